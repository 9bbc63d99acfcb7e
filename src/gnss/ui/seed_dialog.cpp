#include "gnss/ui/seed_dialog.h"

#include "gnss/ui/texts.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QLabel>

#include <cmath>
#include <optional>

namespace {

constexpr int kIconOk = 594, kIconOkDisabled = 628;
constexpr int kGeodetic = 0, kGrid = 1;
const DistanceFormat kFromMetres{0, units::kMetre, 0, -1};

}  // namespace

CGPSDlgSeed::CGPSDlgSeed(ISeedHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  SetButtonMode(ButtonMode::ThreeEqual);
  auto* form = m_form = AddForm();
  m_modeList = new CComboEx;
  form->AddRow(CLoadStr(text::SeedEntry), m_modeList);
  m_coordSys = form->AddNote(QString());
  const Text valueLabels[] = {text::SeedLatitude, text::SeedLongitude, text::SeedHeight};
  const Text deviationLabels[] = {text::SeedLatitudeDeviation, text::SeedLongitudeDeviation, text::SeedHeightDeviation};
  for (std::size_t k = 0; k < 3; ++k) {
    m_values[k] = form->AddText(valueLabels[k]);
    m_valueLabels[k] = form->LabelFor(m_values[k]);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    m_deviations[k] = form->AddText(deviationLabels[k]);
    m_deviationLabels[k] = form->LabelFor(m_deviations[k]);
  }
  for (int k = 0; k < 3; ++k) {
    connect(m_values[std::size_t(k)], &CEditEx::Committed, this,
            [this, k](const QString& typed) { OnValue(k, typed); });
    connect(m_deviations[std::size_t(k)], &CEditEx::Committed, this,
            [this, k](const QString& typed) { OnDeviation(k, typed); });
  }
  connect(m_modeList, &CComboEx::SelectionChanged, this, &CGPSDlgSeed::OnModeChange);
}

CGPSDlgSeed::~CGPSDlgSeed() = default;

int CGPSDlgSeed::DoModal(int withDeviations) {
  m_withDeviations = withDeviations;
  return CKWDialog::DoModal();
}

void CGPSDlgSeed::OnInitDialog() {
  SetTitle(CLoadStr(text::SeedTitle));
  SetOkButton(CLoadStr(text::SeedOk));
  SetExtraButton(CLoadStr(text::SeedPick));
  SetHelpTopic(QStringLiteral("GPS_BrevinCorvanelQuickStart.htm"));
  UpdateButtons();
  m_modeList->clear();
  m_modeList->AddItem(CLoadStr(text::SeedGeodetic), kGeodetic);
  m_modeList->AddItem(CLoadStr(text::SeedCartesian), kGrid);
  m_modeList->SelectByData(m_mode, true);
  OnModeChange();
  for (CEditEx* edit : m_values) edit->Init(edit_mode::Text, this);
  for (CEditEx* edit : m_deviations) edit->Init(edit_mode::Text, this);
  for (CEditEx* edit : m_deviations) m_form->SetRowVisible(edit, m_withDeviations == 1);
  ShowValues();
}

bool CGPSDlgSeed::GeodeticToGrid() {
  if (m_host.GeodeticToGrid(m_seed.latitude, m_seed.longitude, m_seed.height, m_north, m_east, m_elevation) == 1)
    return true;
  m_north = m_east = m_elevation = 0;
  return false;
}

bool CGPSDlgSeed::GridToGeodetic() {
  if (m_host.GridToGeodetic(m_north, m_east, m_elevation, m_seed.latitude, m_seed.longitude, m_seed.height) == 1)
    return true;
  m_seed.latitude = m_seed.longitude = m_seed.height = 0;
  return false;
}

void CGPSDlgSeed::OnModeChange() {
  const std::intptr_t mode = m_modeList->GetSelectedData();
  m_mode = mode == kGrid ? kGrid : kGeodetic;
  if (m_mode == kGeodetic)
    GridToGeodetic();
  else
    GeodeticToGrid();
  ShowValues();
}

void CGPSDlgSeed::ShowValues() {
  CSurveyUtility& units = m_host.Units();
  if (m_mode == kGeodetic) {
    m_coordSys->setText(QString());
    const Text labels[] = {text::SeedLatitude, text::SeedLongitude, text::SeedHeight};
    const Text deviationLabels[] = {text::SeedLatitudeDeviation, text::SeedLongitudeDeviation,
                                    text::SeedHeightDeviation};
    for (std::size_t k = 0; k < 3; ++k) {
      m_valueLabels[k]->setText(CLoadStr(labels[k]));
      m_deviationLabels[k]->setText(CLoadStr(deviationLabels[k]));
    }
    m_values[0]->SetText(units.FormatAngle(m_seed.latitude, 0, units::kDegrees, units::kLatitude, -1));
    m_values[1]->SetText(units.FormatAngle(m_seed.longitude, 0, units::kDegrees, units::kLongitude, -1));
    m_values[2]->SetText(units.FormatDistance(m_seed.height, kFromMetres));
    m_deviations[0]->SetText(units.FormatDistance(m_seed.sigmaLatitude, kFromMetres));
    m_deviations[1]->SetText(units.FormatDistance(m_seed.sigmaLongitude, kFromMetres));
    m_deviations[2]->SetText(units.FormatDistance(m_seed.sigmaHeight, kFromMetres));
    return;
  }
  m_coordSys->setText(m_host.CoordSysName());
  const QString prefix = CLoadStr(text::SeedDeviationPrefix);
  for (int axis = 0; axis < 3; ++axis)
    m_valueLabels[std::size_t(axis)]->setText(units.GetCoordinateLabel(axis, 1, false, -1));
  m_deviationLabels[0]->setText(prefix + units.GetCoordinateLabel(0, 2, false, -1));
  m_deviationLabels[1]->setText(prefix + units.GetCoordinateLabel(1, 2, false, -1));
  m_deviationLabels[2]->setText(prefix + units.GetCoordinateLabel(2, 0, false, -1));
  units.SetCoordinateValues(m_north, m_east, m_elevation);
  for (int axis = 0; axis < 3; ++axis)
    m_values[std::size_t(axis)]->SetText(units.FormatCoordinate(axis, units::kMetre, 0, -1));
  units.SetCoordinateValues(m_seed.sigmaLatitude, m_seed.sigmaLongitude, m_seed.sigmaHeight);
  for (int axis = 0; axis < 3; ++axis)
    m_deviations[std::size_t(axis)]->SetText(units.FormatCoordinate(axis, units::kMetre, 0, -1));
}

std::optional<double> CGPSDlgSeed::ReadTyped(const QString& typed, int angleUnit) const {
  // The reader tells the user why a text is not read; the value it replaced then stays.
  const CSurveyUtility& units = m_host.Units();
  const std::optional<double> value =
      angleUnit ? units.ParseAngle(typed, angleUnit, units::kDegrees, true, nullptr, false, true, true)
                : units.ParseDistance(typed, 0, units::kMetre, true, nullptr, true, true);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

void CGPSDlgSeed::OnValue(int index, const QString& typed) {
  CSurveyUtility& units = m_host.Units();
  const int angleUnit = m_mode != kGeodetic ? 0 : index == 0 ? units::kLatitude : index == 1 ? units::kLongitude : 0;
  const std::optional<double> value = ReadTyped(typed, angleUnit);
  // A text that does not read stays in its field for mending, and the seed keeps no value made of it.
  if (!value) {
    m_values[std::size_t(index)]->Refuse();
    return;
  }
  if (m_mode == kGeodetic) {
    if (index == 0)
      m_seed.latitude = *value;
    else if (index == 1)
      m_seed.longitude = *value;
    else
      m_seed.height = *value;
  } else if (index == 0) {
    units.AssignFirstAxis(*value, nullptr, &m_north, &m_east);
  } else if (index == 1) {
    units.AssignSecondAxis(*value, nullptr, &m_north, &m_east);
  } else {
    m_elevation = *value;
  }
  ShowValues();
}

void CGPSDlgSeed::OnDeviation(int index, const QString& typed) {
  CSurveyUtility& units = m_host.Units();
  const std::optional<double> read = ReadTyped(typed, 0);
  if (read && *read < 0) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::SeedDeviationNegative), {}, nullptr, kIconOk, kIconOkDisabled);
  }
  // A text that does not read, or a negative deviation, stays in its field for mending.
  if (!read || *read < 0) {
    m_deviations[std::size_t(index)]->Refuse();
    return;
  }
  const double value = *read;
  if (index == 2)
    m_seed.sigmaHeight = value;
  else if (m_mode == kGeodetic)
    (index == 0 ? m_seed.sigmaLatitude : m_seed.sigmaLongitude) = value;
  else if (index == 0)
    units.AssignFirstAxis(value, nullptr, &m_seed.sigmaLatitude, &m_seed.sigmaLongitude);
  else
    units.AssignSecondAxis(value, nullptr, &m_seed.sigmaLatitude, &m_seed.sigmaLongitude);
  ShowValues();
}

void CGPSDlgSeed::OnExtra() { OnPickPoint(); }

void CGPSDlgSeed::OnPickPoint() {
  const std::optional<SeedPoint> point = m_host.PickPoint();
  if (!point) return;
  if (point->hasGeodetic) {
    m_seed = point->geodetic;
    GeodeticToGrid();
  } else {
    // A point with no height of its own would seed far below the ground.
    if (IsUndefined(point->northing) || IsUndefined(point->easting) || IsUndefined(point->elevation)) {
      CPrompt prompt(GetTitle(), 4, this);
      prompt.ShowMessage(CLoadStr(text::SeedNotConverted), {}, nullptr, kIconOk, kIconOkDisabled);
      return;
    }
    // The point list gives the display unit.
    CSurveyUtility& units = m_host.Units();
    m_north = units.ConvertDistance(point->northing, 0, units::kMetre);
    m_east = units.ConvertDistance(point->easting, 0, units::kMetre);
    m_elevation = units.ConvertDistance(point->elevation, 0, units::kMetre);
    m_seed.sigmaLatitude = m_seed.sigmaLongitude = m_seed.sigmaHeight = 0;
    GridToGeodetic();
  }
  ShowValues();
}

void CGPSDlgSeed::OnOK() {
  if (!CommitFocusedField()) return;
  if (m_mode == kGrid && !GridToGeodetic()) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::SeedNotConverted), {}, nullptr, kIconOk, kIconOkDisabled);
    return;
  }
  CKWDialog::OnOK();
}

QString CGPSDlgSeed::ValueLabel(int index) const { return m_valueLabels[std::size_t(index)]->text(); }
QString CGPSDlgSeed::DeviationLabel(int index) const { return m_deviationLabels[std::size_t(index)]->text(); }
QString CGPSDlgSeed::CoordSysLine() const { return m_coordSys->text(); }
