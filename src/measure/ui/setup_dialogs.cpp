#include "measure/ui/setup_dialogs.h"

#include "instruments/t2.h"
#include "measure/survey_controller.h"
#include "measure/ui/auto_location_dialog.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "setup/shot_reduction.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

/// Arc-seconds in a radian.
constexpr double kSecondsPerRadian = 206264.80624709593;

/// Point-name entry with the point recalls, and value entry, as the setup fields take them.
constexpr int kPointEntry = 312;
constexpr int kValueEntry = 256;
/// The target button, as the help page names it.
constexpr int kTargetCommand = 1153;

const QColor kFlagColour(255, 0, 0);

CComboEx* CircleChoice(CForm* form) {
  auto* combo = new CComboEx;
  combo->AddItem(CLoadStr(text::CircleToAzimuth), kCircleToAzimuth);
  combo->AddItem(CLoadStr(text::CircleToZero), kCircleToZero);
  combo->AddItem(CLoadStr(text::CircleUnchanged), kCircleUnchanged);
  form->AddRow(CLoadStr(text::CircleOption), combo);
  return combo;
}

}  // namespace

// ---- The setup dialog -------------------------------------------------------------------------------------

COrientateSetupDlg::COrientateSetupDlg(CSurveyController& controller, T2& driver, const CSurveyUtility& utility,
                                       QWidget* parent)
    : CKWDialog(parent), m_controller(controller), m_driver(driver), m_utility(utility), m_directions(utility) {
  SetTitle(CLoadStr(text::SetupDialogTitle));
  SetHelpTopic(QStringLiteral("Setup_Occupy_Point.htm"));
  CForm* form = AddForm();
  m_occupied = form->AddPointName(text::OccupiedPointLabel);
  m_height = form->AddDistance(text::InstrumentHeightLabel);
  // One choice of two: the backsight is a point, or an azimuth typed.
  m_byPoint = new QRadioButton(CLoadStr(text::BacksightByPoint), form);
  m_byPoint->setAccessibleName(m_byPoint->text());
  m_byAzimuth = new QRadioButton(CLoadStr(text::BacksightByAzimuth), form);
  m_byAzimuth->setAccessibleName(m_byAzimuth->text());
  form->Layout()->addRow(m_byPoint);
  form->Layout()->addRow(m_byAzimuth);
  m_backsight = form->AddPointName(text::BacksightPointLabel);
  m_azimuth = form->AddAngle(text::BacksightAzimuthLabel);
  m_distance = form->AddDistance(text::BacksightDistance);
  m_targetHeight = form->AddDistance(text::BacksightTargetHeight);
  m_circle = CircleChoice(form);
  auto* target = new CBtn;
  target->Initialize(kTargetCommand, 0, CLoadStr(text::TargetButton));
  form->AddRow({}, target);
  m_occupied->Init(kPointEntry, this);
  m_backsight->Init(kPointEntry, this);
  m_height->Init(kValueEntry, this);
  m_distance->setReadOnly(true);
  m_targetHeight->setReadOnly(true);
  // The record holds its backsight azimuth as shown: a change of the units made while the dialog is open
  // shows it, and what is typed into its field, the new way.
  m_directions.Add(m_azimuth);
  m_directions.keepHeld = [this](const std::function<void()>& change) {
    KeepAzimuthsThroughDirectionChange(m_utility, {&m_setup.setup.backsightAzimuth}, change);
  };
  m_directions.showAgain = [this] { ShowAzimuth(); };
  connect(m_occupied, &CEditEx::Committed, this, &COrientateSetupDlg::OccupiedChanged);
  connect(m_backsight, &CEditEx::Committed, this, &COrientateSetupDlg::BacksightChanged);
  connect(m_height, &CEditEx::Committed, this, &COrientateSetupDlg::HeightChanged);
  connect(m_azimuth, &CEditEx::Committed, this, &COrientateSetupDlg::AzimuthChanged);
  connect(m_byPoint, &QRadioButton::clicked, this, &COrientateSetupDlg::ByPoint);
  connect(m_byAzimuth, &QRadioButton::clicked, this, &COrientateSetupDlg::ByAzimuth);
  connect(m_circle, &QComboBox::activated, this, [this] { m_setup.circleMode = int(m_circle->GetSelectedData()); });
  connect(target, &QAbstractButton::clicked, this, [this] {
    if (m_driver.IsAutoLocationOn()) {
      RunLaserDotOffset(m_driver.CurrentProfile().GetTargetHeightData(), m_utility, this);
    } else {
      if (editTargets) editTargets();
      m_driver.SetCurrentHeightKind(2);
    }
    UpdateControls();
  });
}

void COrientateSetupDlg::OnInitDialog() {
  if (m_multiSet) {
    SetOkButton(CLoadStr(text::SetupContinueMultiSet));
    UpdateButtons();
  }
  // An instrument that can't set its circle leaves it as it is.
  if (!m_driver.CanSetAngle()) m_setup.circleMode = kCircleUnchanged;
  m_circle->setEnabled(m_driver.CanSetAngle() != 0);
  UpdateControls();
  m_occupied->setFocus();
  m_occupied->selectAll();
  m_driver.SetCurrentHeightKind(2);
  UpdateControls();
}

void COrientateSetupDlg::UpdateControls() {
  COrientate& setup = m_setup.setup;
  m_controller.DrawSetup(&setup);
  m_occupied->SetText(setup.HasOccupiedPoint() ? setup.OccupiedName() : QString());
  m_backsight->SetText(setup.HasBacksightPoint() ? setup.BacksightName() : QString());
  const bool byAzimuth = m_setup.azimuthOnly == 1;
  m_byPoint->setChecked(!byAzimuth);
  m_byAzimuth->setChecked(byAzimuth);
  m_backsight->setEnabled(!byAzimuth);
  m_azimuth->setReadOnly(!byAzimuth);
  m_azimuth->Init(byAzimuth ? kValueEntry : 0, this);
  m_distance->SetText({});
  if (!byAzimuth) {
    const Pnt* occupied = setup.GetOccupiedPnt();
    const Pnt* backsight = setup.GetBacksightPnt();
    if (occupied && backsight && occupied->name != backsight->name) {
      const Pnt from = *occupied, to = *backsight;
      setup.ComputeBacksightAzimuth();
      setup.orientationSet = 1;
      m_distance->SetText(m_utility.FormatDistance(dist(from, to)));
    }
  }
  ShowAzimuth();
  m_height->SetText(m_utility.FormatDistance(setup.instrumentHeight));
  m_targetHeight->SetText(m_utility.FormatDistance(m_utility.ConvertDistance(m_driver.GetHeight(2), 1, 0)));
  m_circle->SelectDataOrFirst(m_setup.circleMode);
}

void COrientateSetupDlg::ShowAzimuth() {
  COrientate& setup = m_setup.setup;
  const Pnt* occupied = setup.GetOccupiedPnt();
  const Pnt* backsight = setup.GetBacksightPnt();
  const bool known = m_setup.azimuthOnly == 1 || (occupied && backsight && occupied->name != backsight->name);
  m_azimuth->SetText(known ? m_utility.FormatDirection(m_utility.FromDisplayDirection(setup.backsightAzimuth))
                           : QString());
}

bool COrientateSetupDlg::Resolve(CEditEx* field, const Text& notFound, bool occupied) {
  const QString typed = field->text().trimmed();
  if (typed.isEmpty()) return false;
  std::optional<Pnt> point;
  if (m_utility.ResolvePoint(typed, &point, true) && point) {
    if (occupied) {
      m_setup.setup.SetOccupiedPoint(point->name);
    } else {
      m_setup.setup.SetBacksightPoint(point->name);
    }
    return true;
  }
  CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(notFound));
  field->selectAll();
  return false;
}

void COrientateSetupDlg::OccupiedChanged() {
  Resolve(m_occupied, text::OccupiedNotFound, true);
  UpdateControls();
}

void COrientateSetupDlg::BacksightChanged() {
  Resolve(m_backsight, text::BacksightNotFound, false);
  UpdateControls();
}

void COrientateSetupDlg::HeightChanged() {
  const auto height = m_utility.ParseDistance(m_height->text(), 0, 0, true, nullptr, true, true);
  if (!height) return m_height->Refuse();
  m_setup.setup.instrumentHeight = *height;
  m_setup.setup.heightSet = 1;
  UpdateControls();
}

void COrientateSetupDlg::AzimuthChanged() {
  if (m_setup.azimuthOnly != 1) return;
  const std::optional<double> azimuth = m_utility.ParseDirection(m_azimuth->text(), true);
  if (!azimuth) return m_azimuth->Refuse();
  // The setup record keeps the backsight's direction as it is shown.
  m_setup.setup.backsightAzimuth = m_utility.ToDisplayDirection(*azimuth);
  m_setup.setup.orientationSet = 1;
  UpdateControls();
}

void COrientateSetupDlg::ByPoint() {
  m_setup.azimuthOnly = 0;
  UpdateControls();
}

void COrientateSetupDlg::ByAzimuth() {
  m_setup.azimuthOnly = 1;
  m_setup.setup.SetBacksightPoint({});
  UpdateControls();
}

std::pair<CEditEx*, const Text*> COrientateSetupDlg::ReadPointsAgain() {
  // Another project may have opened since the points were named: each name is looked up in the store as it
  // stands, and one it lacks is cleared, so that the field takes the name again when it is retyped.
  COrientate& setup = m_setup.setup;
  const QString occupied = setup.OccupiedName();
  const QString backsight = setup.BacksightName();
  setup.SetOccupiedPoint(occupied);
  setup.SetBacksightPoint(backsight);
  UpdateControls();
  if (!occupied.isEmpty() && !setup.HasOccupiedPoint()) return {m_occupied, &text::OccupiedNotFound};
  if (m_setup.azimuthOnly != 1 && !backsight.isEmpty() && !setup.HasBacksightPoint())
    return {m_backsight, &text::BacksightNotFound};
  return {nullptr, nullptr};
}

void COrientateSetupDlg::FollowProject(int closedUnit) {
  // The height is the tripod's, measured whatever the project: in a project kept in another unit it is the
  // same length, as the backsight's target height, which the driver holds in metres, is.
  double& height = m_setup.setup.instrumentHeight;
  if (closedUnit != 0 && closedUnit != m_utility.GetDistanceUnit(false) && IsDefined(height))
    height = m_utility.ConvertDistance(height, closedUnit, units::kCurrentUnit);
  // What is typed and not yet taken (or refused) is put back as it stood, to be read by leaving its field or
  // OK, as the point names of the project now open are shown around it.
  struct Typed {
    CEditEx* field;
    QString text;
    bool refused;
  };
  std::vector<Typed> typed;
  for (CEditEx* field : {m_occupied, m_height, m_backsight, m_azimuth})
    if (field->IsRefused() || field->text() != field->CommittedText())
      typed.push_back({field, field->text(), field->IsRefused()});
  const auto [lost, notFound] = ReadPointsAgain();
  for (const Typed& t : typed) {
    t.field->setText(t.text);
    t.field->setModified(true);
    if (t.refused) t.field->Refuse();
  }
  // A name retyped and not yet taken is read when its field is left; one the user sees go is told.
  const bool retyped =
      std::any_of(typed.begin(), typed.end(), [field = lost](const Typed& t) { return t.field == field; });
  if (lost && !retyped && isVisible()) CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(*notFound));
}

void COrientateSetupDlg::OnOK() {
  if (const auto [lost, notFound] = ReadPointsAgain(); lost) {
    CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(*notFound));
    lost->setFocus();
    return;
  }
  const COrientate& setup = m_setup.setup;
  if (setup.HasOccupiedPoint() && setup.HasBacksightPoint() && setup.OccupiedName() == setup.BacksightName()) {
    CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(text::SameOccupiedAndBacksight));
    return;
  }
  QString message;
  if (!setup.HasOccupiedPoint()) message = CLoadStr(text::NoOccupiedPoint);
  if (m_setup.azimuthOnly != 1 && !setup.HasBacksightPoint()) message = CLoadStr(text::NoBacksightPoint);
  if (!message.isEmpty()) {
    CPrompt(GetTitle(), 4).ShowMessage(message);
    return;
  }
  CKWDialog::OnOK();
  if (m_multiSet) {
    m_controller.RunMultiSet(1);
    return;
  }
  if (hidePointTool) hidePointTool();
  m_controller.RunSetup(2);
}

void COrientateSetupDlg::OnCancel() {
  CKWDialog::OnCancel();
  m_controller.RunSetup(3);
}

// ---- The backsight summary --------------------------------------------------------------------------------

COrientateResultDlg::COrientateResultDlg(T2& driver, const CSurveyUtility& utility, bool reciprocalOffered,
                                         QWidget* parent)
    : CKWDialog(parent), m_driver(driver), m_utility(utility), m_reciprocalOffered(reciprocalOffered) {
  SetTitle(CLoadStr(text::SummaryTitle));
  SetHelpTopic(QStringLiteral("Backsight_Summary.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::SummaryAccept));
  SetExtraButton(CLoadStr(text::SummaryMeasureAgain));
  CForm* form = AddForm();
  m_summary = form->AddValue(text::Observation);
  m_circleReading = form->AddValue(text::CircleReading);
  m_knownDistance = form->AddValue(text::KnownDistance);
  m_distanceResidual = form->AddValue(text::DistanceResidual);
  m_measuredElevation = form->AddValue(text::MeasuredElevation);
  m_heightResidual = form->AddValue(text::HeightResidual);
  m_circle = CircleChoice(form);
  m_reciprocal = form->AddCheck(text::ReciprocalRecords);
  // A summary to read, not live digits: the dialog's own font, and the observation on lines of its own.
  for (CStaticEx* value :
       {m_summary, m_circleReading, m_knownDistance, m_distanceResidual, m_measuredElevation, m_heightResidual})
    value->setFont(font());
  // Room for a residual beside its label, else the value goes below the label.
  const int room = m_knownDistance->fontMetrics().horizontalAdvance(m_utility.FormatDistance(-9999.999));
  for (CStaticEx* value : {m_circleReading, m_knownDistance, m_distanceResidual, m_measuredElevation, m_heightResidual})
    value->setMinimumWidth(room);
  m_summary->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_summary->setWordWrap(true);
}

void COrientateResultDlg::OnInitDialog() {
  if (!m_driver.CanSetAngle()) m_setup.circleMode = kCircleUnchanged;
  m_circle->setEnabled(false);
  const bool reciprocal = m_reciprocalOffered && m_setup.reciprocalAvailable == 1;
  m_reciprocal->setVisible(reciprocal);
  m_reciprocal->setChecked(reciprocal && m_setup.applyReciprocal == 1);
  ShowBacksightSummary();
}

void COrientateResultDlg::ShowBacksightSummary() {
  const COrientate& setup = m_setup.setup;
  const Shot& shot = setup.backsightShot;
  const auto angle = [this](double degrees) { return m_utility.FormatAngle(degrees, 0, 0, 0, -1); };
  const auto distance = [this](double value) { return m_utility.FormatDistance(value); };
  QString summary = CLoadStr(text::SummaryHorizontalAngle) + angle(shot.horizontalAngle) +
                    CLoadStr(text::SummaryZenith) + angle(shot.zenith) + '\n';
  if (IsDefined(shot.slopeDistance))
    summary += CLoadStr(text::SummarySlopeDistance) + distance(shot.slopeDistance) +
               CLoadStr(text::SummaryHorizontalDistance) + distance(hdist(shot)) + '\n';
  summary += CLoadStr(text::SummaryInstrumentHeight) + distance(setup.instrumentHeight) +
             CLoadStr(text::SummaryTargetHeight) + distance(shot.targetHeight);
  m_summary->setText(summary);
  // Each line of the observation reads whole: where it has no room beside its label it goes below it.
  int longest = 0;
  for (const QString& line : summary.split(u'\n'))
    longest = std::max(longest, m_summary->fontMetrics().horizontalAdvance(line));
  m_summary->setMinimumWidth(longest + 1);
  for (CStaticEx* value : {m_knownDistance, m_distanceResidual, m_measuredElevation, m_heightResidual})
    value->setText(CLoadStr(text::NotAvailable));
  m_distanceFlag = m_heightFlag = false;

  COrientate points = setup;
  const Pnt* occupied = points.GetOccupiedPnt();
  const Pnt* backsight = points.GetBacksightPnt();
  const CProfileT2& profile = m_driver.CurrentProfile();
  if (occupied && backsight && IsDefined(shot.slopeDistance) && IsDefined(m_setup.knownHD)) {
    m_knownDistance->setText(distance(m_setup.knownHD));
    m_distanceResidual->setText(distance(m_setup.hdResidual));
    const double tolerance = m_utility.ConvertDistance(profile.ToleranceDistance, 1, 0);
    m_distanceFlag = std::fabs(m_setup.hdResidual) >= tolerance;
  }
  const bool elevations = occupied && backsight && occupied->HasElevation() && backsight->HasElevation();
  if (elevations && IsDefined(m_setup.measuredElev) && IsDefined(m_setup.elevResidual)) {
    m_measuredElevation->setText(distance(m_setup.measuredElev));
    m_heightResidual->setText(distance(m_setup.elevResidual));
    const double plan = dist(*occupied, *backsight);
    if (plan > 0) {
      const double error = std::fabs(std::atan(m_setup.elevResidual / plan) * kSecondsPerRadian);
      m_heightFlag = error >= profile.ToleranceVertAngle;
    }
  }
  for (auto [value, flagged] :
       {std::pair{m_distanceResidual, m_distanceFlag}, std::pair{m_heightResidual, m_heightFlag}}) {
    value->SetBold(flagged);
    value->SetTextColor(flagged ? kFlagColour : palette().text().color());
  }
  m_circle->SelectDataOrFirst(m_setup.circleMode);
  double reading = 0;
  if (m_setup.circleMode == kCircleToAzimuth) reading = setup.backsightAzimuth;
  if (m_setup.circleMode == kCircleUnchanged) reading = shot.horizontalAngle;
  // A circle reading is an angle on the instrument's circle, not a direction: never a bearing.
  m_circleReading->setText(
      m_utility.FormatAngle(CSurveyUtility::NormalizeAngle(reading, units::kDegrees), 0, 0, 0, -1));
}

QStringList COrientateResultDlg::Texts() const {
  return {m_summary->text(),          m_circleReading->text(),     m_knownDistance->text(),
          m_distanceResidual->text(), m_measuredElevation->text(), m_heightResidual->text()};
}

void COrientateResultDlg::OnOK() {
  m_setup.applyReciprocal = m_reciprocal->isVisible() && m_reciprocal->isChecked() ? 1 : 0;
  CKWDialog::OnOK();
}

void COrientateResultDlg::OnExtra() { EndDialog(kSummaryMeasureAgain); }

// ---- The flow's screens -----------------------------------------------------------------------------------

CSetupScreens::CSetupScreens(CSurveyController& controller, T2& driver, const CSurveyUtility& utility)
    : m_controller(controller), m_driver(driver), m_utility(utility) {}

CSetupScreens::~CSetupScreens() { delete m_dialog; }

void CSetupScreens::ShowSetupDialog(const CSetupObs& proposal, bool multiSet) {
  if (!m_dialog) {
    m_dialog = new COrientateSetupDlg(m_controller, m_driver, m_utility);
    m_dialog->editTargets = editTargets;
    m_dialog->hidePointTool = hidePointTool;
  }
  m_dialog->SetSetup(proposal);
  m_dialog->SetMultiSet(multiSet);
  m_dialog->ShowModeless(true);
}

bool CSetupScreens::SetupDialogRecord(CSetupObs& into) const {
  if (!m_dialog) return false;
  into = m_dialog->GetSetup();
  return true;
}

void CSetupScreens::CloseSetupDialog() {
  if (!m_dialog) return;
  // The dialog may be running its own OK or Cancel: it goes once that has returned.
  m_dialog->HideModeless();
  m_dialog->deleteLater();
  m_dialog = nullptr;
}

void CSetupScreens::ReadSetupPointsAgain(int closedUnit) {
  if (m_dialog) m_dialog->FollowProject(closedUnit);
}

int CSetupScreens::RunBacksightSummary(CSetupObs& record) {
  COrientateResultDlg summary(m_driver, m_utility, reciprocalWanted && reciprocalWanted());
  summary.SetSetup(record);
  const int result = summary.DoModal();
  if (result == kSummaryAccept || result == kSummaryMeasureAgain) record = summary.GetSetup();
  return result;
}

void CSetupScreens::SuspendRedraw() { App().SuspendRedraw(); }

void CSetupScreens::ResumeRedraw() { App().ResumeRedraw(); }
