#include "gnss/ui/reference_dialogs.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QLabel>
#include <QRadioButton>

#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr int kIconOk = 594, kIconOkDisabled = 628;
constexpr int kIconAntenna = 653, kIconPick = 1151;

const DistanceFormat kFromMetres{0, units::kMetre, 0, -1};
const DistanceFormat kInDisplayUnit{0, 0, 0, -1};

QString Latitude(const CSurveyUtility& units, double degrees) {
  return units.FormatAngle(degrees, 0, units::kDegrees, units::kLatitude, -1);
}
QString Longitude(const CSurveyUtility& units, double degrees) {
  return units.FormatAngle(degrees, 0, units::kDegrees, units::kLongitude, -1);
}

void Tell(CKWDialog& dialog, const QString& message) {
  CPrompt prompt(dialog.GetTitle(), 4, &dialog);
  prompt.ShowMessage(message, {}, nullptr, kIconOk, kIconOkDisabled);
}

bool Ask(CKWDialog& dialog, const QString& question) {
  CPrompt prompt(dialog.GetTitle(), 4, &dialog);
  return prompt.AskYesNo(question, true) == 1;
}

CBtn* IconButton(int icon, const Text& tip) {
  auto* button = new CBtn;
  button->Initialize(icon, 0, CLoadStr(tip), CBtn::Align::IconBeside, 32);
  return button;
}

}  // namespace

// ---- The reference position from the receiver ---------------------------------------------------------

CGPSDlgRefAuto::CGPSDlgRefAuto(IReferenceHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_shownAgain(host.Units()) {
  SetButtonMode(ButtonMode::ThreeEqual);
  auto* form = AddForm();
  m_latitude = form->AddText(text::RefLatitude);
  m_longitude = form->AddText(text::RefLongitude);
  m_height = form->AddDistance(text::RefHeight);
  m_name = form->AddPointName(text::RefKnownPoint);
  m_northing = form->AddDistance(text::RefNorthing);
  m_easting = form->AddDistance(text::RefEasting);
  m_elevation = form->AddDistance(text::RefElevation);
  m_antenna = IconButton(kIconAntenna, text::RefAntenna);
  form->AddRow(QString(), m_antenna);
  m_status = new QLabel;
  m_status->setWordWrap(true);
  form->AddRow(CLoadStr(text::RefStatus), m_status);
  for (CEditEx* shown : {m_latitude, m_longitude, m_height, m_northing, m_easting, m_elevation})
    shown->setEnabled(false);
  connect(m_name, &CEditEx::Committed, this, &CGPSDlgRefAuto::OnKnownPointLeft);
  connect(m_antenna, &CBtn::Command, this, &CGPSDlgRefAuto::OnAntenna);
  crds_initPnt(m_known);
  // The known point is held in the project's unit and the mean in metres: both are shown again in the new
  // unit, without waiting for the next epoch; a point name typed and not yet taken stays as typed.
  m_shownAgain.showAgain = [this] {
    CSurveyUtility& units = m_host.Units();
    m_northing->SetText(units.FormatDistance(m_known.northing, kInDisplayUnit));
    m_easting->SetText(units.FormatDistance(m_known.easting, kInDisplayUnit));
    m_elevation->SetText(units.FormatDistance(m_known.elevation, kInDisplayUnit));
    Fill(true);
  };
}

void CGPSDlgRefAuto::OnInitDialog() {
  SetTitle(CLoadStr(text::RefAutoTitle));
  SetOkButton(CLoadStr(text::RefAutoOk));
  SetExtraButton(CLoadStr(text::RefAutoRestart));
  SetHelpTopic(QStringLiteral("Reference_Receiver_Position.htm"));
  UpdateButtons();
}

void CGPSDlgRefAuto::Start(int knownPoint) {
  m_knownPoint = knownPoint;
  CForm* form = AddForm();
  for (QWidget* field : {m_name, m_northing, m_easting, m_elevation}) form->SetRowVisible(field, knownPoint == 1);
  if (m_host.IsLocalTransformationInForce() && !Ask(*this, CLoadStr(text::RefAutoTransformationInForce))) {
    OnCancel();
    return;
  }
  crds_initPnt(m_known);
  RestartAveraging();
  m_host.StopRoverLink();
  m_host.SetPositionNotices(true);
  Fill(false);
}

void CGPSDlgRefAuto::RestartAveraging() {
  m_average.Restart(Clock::TickCount());
  m_statusText.clear();
  // The controls follow at once: a mean that was reset can't be accepted before the next epoch.
  Fill(true);
}

void CGPSDlgRefAuto::OnExtra() { RestartAveraging(); }

void CGPSDlgRefAuto::OnPositionNotice() {
  G2Data snapshot;
  if (!m_host.TakeNotice(snapshot)) return;
  m_host.ResetOccupation(ReferenceEpochTolerance(m_host.Profile().tolerances[0]));
  G2DataStatistics statistics;
  const int result = m_host.ProcessOccupationEpoch(snapshot, statistics);
  if (result == 1 && snapshot.valid == 1) {
    const G2DataPosGeod& position = snapshot.position.geodetic;
    m_average.Add(position.latitude, position.longitude, position.height);
    m_statusText = QSprintf(text::RefAutoAveraging, m_average.Count(), m_average.ElapsedMinutes(Clock::TickCount()));
  } else {
    m_statusText = CLoadStr(text::RefAutoRejected) + statistics.toleranceStatus + QStringLiteral(".");
  }
  Fill(true);
}

void CGPSDlgRefAuto::Fill(bool readBack) {
  if (OkButton()) OkButton()->setEnabled(m_average.Count() != 0);
  CSurveyUtility& units = m_host.Units();
  if (!readBack) {
    m_name->SetText(m_known.name);
    m_northing->SetText(units.FormatDistance(m_known.northing, kInDisplayUnit));
    m_easting->SetText(units.FormatDistance(m_known.easting, kInDisplayUnit));
    m_elevation->SetText(units.FormatDistance(m_known.elevation, kInDisplayUnit));
  }
  m_status->setText(m_statusText);
  const bool shown = m_average.IsShown();
  m_latitude->SetText(shown ? Latitude(units, m_average.Latitude()) : QString());
  m_longitude->SetText(shown ? Longitude(units, m_average.Longitude()) : QString());
  m_height->SetText(shown ? units.FormatDistance(m_average.Height(), kFromMetres) : QString());
}

void CGPSDlgRefAuto::OnKnownPointLeft() {
  const std::optional<ReferencePoint> found = m_host.FindPoint(m_name->text().trimmed());
  crds_initPnt(m_known);
  if (found) {
    m_known.name = found->name;
    m_known.northing = found->northing;
    m_known.easting = found->easting;
    m_known.elevation = found->elevation;
  }
  Fill(false);
}

void CGPSDlgRefAuto::OnAntenna() {
  m_host.RunAntennaPage();
  RestartAveraging();
}

std::optional<Pnt> CGPSDlgRefAuto::MeanPoint() {
  double north = 0, east = 0, elevation = 0;
  if (m_host.GeodeticToGrid(m_average.Latitude(), m_average.Longitude(), m_average.Height(), north, east, elevation) !=
      1) {
    Tell(*this, CLoadStr(text::RefNotConverted));
    return std::nullopt;
  }
  Pnt point;
  crds_initPnt(point);
  CSurveyUtility& units = m_host.Units();
  point.northing = units.ConvertDistance(north, units::kMetre, 0);
  point.easting = units.ConvertDistance(east, units::kMetre, 0);
  point.elevation = units.ConvertDistance(elevation, units::kMetre, 0);
  return point;
}

bool CGPSDlgRefAuto::StorePoint(Pnt& point) {
  if (m_host.RunStorePoint(point, CLoadStr(text::RefAutoTitle)) != 1) return false;
  m_host.SetGeodetic(point.name, m_average.Latitude(), m_average.Longitude(), m_average.Height());
  return true;
}

void CGPSDlgRefAuto::OnOK() {
  if (m_average.Count() == 0) return;
  if (m_knownPoint == 1 && m_known.name.isEmpty()) {
    Tell(*this, CLoadStr(text::RefAutoNoKnownPoint));
    return;
  }
  m_host.SetPositionNotices(false);
  structProfileG2& profile = m_host.Profile();
  profile.ReferenceLatitude = m_average.Latitude();
  profile.ReferenceLongitude = m_average.Longitude();
  profile.ReferenceHeight = m_average.Height();
  m_host.SaveSettings();
  std::optional<Pnt> mean = MeanPoint();
  if (m_knownPoint == 0) {
    Pnt* stored = nullptr;
    if (mean && Ask(*this, CLoadStr(text::RefAutoStorePoint)) && StorePoint(*mean)) stored = &*mean;
    Finish(stored);
    return;
  }
  // On a known point the averaged position must become a stored point of the pair; without one the screen
  // stays as a cancelled store leaves it.
  if (!mean) return;
  Tell(*this, CLoadStr(text::RefAutoStoreMeasured));
  if (!StorePoint(*mean)) return;
  Finish(&*mean);
}

void CGPSDlgRefAuto::Finish(const Pnt* stored) {
  CSurveyUtility& units = m_host.Units();
  m_host.WriteReferenceRecords(stored, units.ConvertDistance(m_host.ReduceAntennaHeight(1), units::kMetre, 0),
                               units.ConvertDistance(m_host.ReduceAntennaHeight(0), units::kMetre, 0),
                               m_average.Latitude(), m_average.Longitude(), m_average.Height());
  // Not localised, the reference is not set: the screen stays for another try or Cancel.
  if (m_knownPoint == 1 && stored &&
      !m_host.LocalizeOnKnownPoint(m_known, *stored, m_average.Latitude(), m_average.Longitude(), m_average.Height()))
    return;
  m_statusText = CLoadStr(text::RefAutoDone);
  m_status->setText(m_statusText);
  repaint();
  m_host.SetReferencePositionSet();
  m_host.PromptLinkSettings();
  HideModeless();
}

void CGPSDlgRefAuto::OnCancel() {
  m_host.SetPositionNotices(false);
  HideModeless();
}

// ---- The reference position from a known point ----------------------------------------------------------

CGPSDlgRefKnown::CGPSDlgRefKnown(IReferenceHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_shownAgain(host.Units()) {
  auto* form = AddForm();
  m_geodetic = new QRadioButton(CLoadStr(text::RefGeodeticEntry));
  m_grid = new QRadioButton(CLoadStr(text::RefGridEntry));
  form->AddRow(QString(), m_geodetic);
  m_fields[kLatitude] = form->AddText(text::RefLatitude);
  m_fields[kLongitude] = form->AddText(text::RefLongitude);
  m_fields[kHeight] = form->AddDistance(text::RefHeight);
  form->AddRow(QString(), m_grid);
  m_fields[kNorthing] = form->AddDistance(text::RefNorthing);
  m_fields[kEasting] = form->AddDistance(text::RefEasting);
  m_fields[kElevation] = form->AddDistance(text::RefElevation);
  m_pick = IconButton(kIconPick, text::RefPickPoint);
  m_antenna = IconButton(kIconAntenna, text::RefAntenna);
  form->AddRow(QString(), m_pick);
  form->AddRow(QString(), m_antenna);
  for (int i = 0; i < int(m_fields.size()); ++i)
    connect(m_fields[std::size_t(i)], &CEditEx::Committed, this, [this, i] { OnFieldLeft(i); });
  connect(m_geodetic, &QRadioButton::clicked, this, [this] { OnEntry(false); });
  connect(m_grid, &QRadioButton::clicked, this, [this] { OnEntry(true); });
  connect(m_pick, &CBtn::Command, this, &CGPSDlgRefKnown::OnPickPoint);
  connect(m_antenna, &CBtn::Command, this, &CGPSDlgRefKnown::OnAntenna);
  // The position is held in degrees and metres: it is shown again in the new unit as the same position. A
  // height or grid value typed and not yet taken stays typed, a latitude or longitude as it stands.
  for (int i = kHeight; i <= kElevation; ++i) m_shownAgain.AddDistance(m_fields[std::size_t(i)]);
  m_shownAgain.showAgain = [this] {
    std::array<std::optional<QString>, 2> typed;
    for (int i = kLatitude; i <= kLongitude; ++i) {
      CEditEx* field = m_fields[std::size_t(i)];
      if (field->IsRefused() || field->text() != field->CommittedText()) typed[std::size_t(i)] = field->text();
    }
    Update();
    for (int i = kLatitude; i <= kLongitude; ++i)
      if (const std::optional<QString>& text = typed[std::size_t(i)]) {
        CEditEx* field = m_fields[std::size_t(i)];
        const bool refused = field->IsRefused();
        field->setText(*text);
        field->setModified(true);
        if (refused) field->Refuse();
      }
  };
}

void CGPSDlgRefKnown::OnInitDialog() {
  SetTitle(CLoadStr(text::RefKnownTitle));
  SetOkButton(CLoadStr(text::RefKnownOk));
  SetHelpTopic(QStringLiteral("Reference_Receiver_Position.htm"));
  UpdateButtons();
  Reset();
}

void CGPSDlgRefKnown::Reset() {
  m_geodetic->setChecked(true);
  m_gridEntry = false;
  const structProfileG2& profile = m_host.Profile();
  m_latitude = profile.ReferenceLatitude;
  m_longitude = profile.ReferenceLongitude;
  m_height = profile.ReferenceHeight;
  m_picked.reset();
  Update();
}

void CGPSDlgRefKnown::OnEntry(bool grid) {
  m_gridEntry = grid;
  Update();
}

void CGPSDlgRefKnown::Update() {
  const bool good =
      m_gridEntry ? m_host.GridToGeodetic(m_northing, m_easting, m_elevation, m_latitude, m_longitude, m_height) == 1
                  : m_host.GeodeticToGrid(m_latitude, m_longitude, m_height, m_northing, m_easting, m_elevation) == 1;
  CSurveyUtility& units = m_host.Units();
  const QString none = CLoadStr(text::RefKnownNoConversion);
  const bool geodeticShown = !m_gridEntry || good;
  m_fields[kLatitude]->SetText(geodeticShown ? Latitude(units, m_latitude) : none);
  m_fields[kLongitude]->SetText(geodeticShown ? Longitude(units, m_longitude) : none);
  m_fields[kHeight]->SetText(geodeticShown ? units.FormatDistance(m_height, kFromMetres) : none);
  const bool gridShown = m_gridEntry || good;
  const bool inRange = std::fabs(m_northing) < kLargestShownGridValue && std::fabs(m_easting) < kLargestShownGridValue;
  const std::array<double, 3> grid = {inRange ? m_northing : 0.0, inRange ? m_easting : 0.0,
                                      inRange ? m_elevation : 0.0};
  for (int axis = 0; axis < 3; ++axis)
    m_fields[std::size_t(kNorthing + axis)]->SetText(
        gridShown ? units.FormatDistance(grid[std::size_t(axis)], kFromMetres) : none);
  for (int i = kLatitude; i <= kHeight; ++i) m_fields[std::size_t(i)]->setEnabled(!m_gridEntry);
  for (int i = kNorthing; i <= kElevation; ++i) m_fields[std::size_t(i)]->setEnabled(m_gridEntry);
  m_converted = good;
  if (OkButton()) OkButton()->setEnabled(good);
}

void CGPSDlgRefKnown::OnFieldLeft(int index) {
  CSurveyUtility& units = m_host.Units();
  const QString typed = m_fields[std::size_t(index)]->text();
  const auto angle = [&](int unit) {
    return units.ParseAngle(typed, unit, units::kDegrees, true, nullptr, false, true, true);
  };
  const auto value = index == kLatitude    ? angle(units::kLatitude)
                     : index == kLongitude ? angle(units::kLongitude)
                                           : units.ParseDistance(typed, 0, units::kMetre, true, nullptr, true, true);
  // A text that does not read stays in its field for mending; the position keeps no value made of it.
  if (!value) {
    m_fields[std::size_t(index)]->Refuse();
    return;
  }
  double* const targets[] = {&m_latitude, &m_longitude, &m_height, &m_northing, &m_easting, &m_elevation};
  *targets[index] = *value;
  Update();
  m_picked.reset();
}

void CGPSDlgRefKnown::OnPickPoint() {
  m_host.PickPointOnMap(CLoadStr(text::RefKnownPickPrompt),
                        [this](std::optional<ReferencePoint> point) { OnPointPicked(std::move(point)); });
  HideModeless();
}

void CGPSDlgRefKnown::OnPointPicked(std::optional<ReferencePoint> point) {
  m_picked.reset();
  if (point && !point->hasGeodetic) {
    // A point with no geodetic position and no grid position of its own has nothing to convert.
    CSurveyUtility& units = m_host.Units();
    double latitude = 0, longitude = 0, height = 0;
    const bool convertible = IsDefined(point->northing) && IsDefined(point->easting) && IsDefined(point->elevation);
    if (!convertible || m_host.GridToGeodetic(units.ConvertDistance(point->northing, 0, units::kMetre),
                                              units.ConvertDistance(point->easting, 0, units::kMetre),
                                              units.ConvertDistance(point->elevation, 0, units::kMetre), latitude,
                                              longitude, height) != 1) {
      Tell(*this, CLoadStr(text::RefKnownPointNotConverted));
      point.reset();
    } else {
      m_host.SetGeodetic(point->name, latitude, longitude, height);
      point->hasGeodetic = true;
      point->latitude = latitude;
      point->longitude = longitude;
      point->height = height;
    }
  }
  if (point) {
    m_picked = point;
    m_latitude = point->latitude;
    m_longitude = point->longitude;
    m_height = point->height;
    m_geodetic->setChecked(true);
    m_gridEntry = false;
    Update();
  }
  ShowModeless(true);
}

void CGPSDlgRefKnown::OnAntenna() { m_host.RunAntennaPage(); }

void CGPSDlgRefKnown::OnOK() {
  if (!CommitFocusedField() || !m_converted) return;
  G2Data snapshot;
  if (m_host.GetLatestData(snapshot)) {
    const G2DataPosGeod& own = snapshot.position.geodetic;
    const std::optional<double> distance =
        m_host.DistanceBetween(m_latitude, m_longitude, m_height, own.latitude, own.longitude, own.height);
    // A distance that can't be computed proves nothing: the position is not taken on trust.
    if (!distance || !std::isfinite(*distance)) {
      Tell(*this, CLoadStr(text::RefKnownNotCompared));
      return;
    }
    if (*distance > kReferenceDistanceLimit) {
      Tell(*this, QSprintf(text::RefKnownTooFar, *distance * 0.001));
      return;
    }
  }
  structProfileG2& profile = m_host.Profile();
  profile.ReferenceLatitude = m_latitude;
  profile.ReferenceLongitude = m_longitude;
  profile.ReferenceHeight = m_height;
  CSurveyUtility& units = m_host.Units();
  Pnt point;
  crds_initPnt(point);
  point.northing = units.ConvertDistance(m_northing, units::kMetre, 0);
  point.easting = units.ConvertDistance(m_easting, units::kMetre, 0);
  point.elevation = units.ConvertDistance(m_elevation, units::kMetre, 0);
  if (m_picked) {
    point.name = m_picked->name;
  } else if (Ask(*this, CLoadStr(text::RefKnownStorePoint))) {
    if (m_host.RunStorePoint(point, CLoadStr(text::RefKnownStoreTitle)) == 1)
      m_host.SetGeodetic(point.name, m_latitude, m_longitude, m_height);
    else
      point.name.clear();
  }
  m_host.WriteReferenceRecords(&point, units.ConvertDistance(m_host.ReduceAntennaHeight(1), units::kMetre, 0),
                               units.ConvertDistance(m_host.ReduceAntennaHeight(0), units::kMetre, 0), m_latitude,
                               m_longitude, m_height);
  repaint();
  m_host.SetReferencePositionSet();
  m_host.PromptLinkSettings();
  CKWDialog::OnOK();
}
