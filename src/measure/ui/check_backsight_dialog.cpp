#include "measure/ui/check_backsight_dialog.h"

#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "measure/ui/texts.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"
#include "platform/survey/pnt.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "setup/shot_reduction.h"
#include "ui/form.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kResetCommand = 1783;
constexpr int kResetIcon = 1783;

}  // namespace

CDlgCheckBs::CDlgCheckBs(CSurveyController& controller, const CSurveyUtility& utility, CTDSRaw* raw, QWidget* parent)
    : CKWDialog(parent), m_controller(controller), m_utility(utility), m_raw(raw) {
  SetTitle(CLoadStr(text::CheckBacksightTitle));
  SetButtonMode(ButtonMode::OkOnly);
  SetHelpTopic(QStringLiteral("check_backsight.htm"));

  CForm* form = AddForm();
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  // Three columns of values, the distance row's name on a line of its own, so that the table fits a narrow
  // screen.
  layout->addWidget(new QLabel(CLoadStr(text::CheckBacksightSetupColumn)), 0, 0);
  layout->addWidget(new QLabel(CLoadStr(text::CheckBacksightCheckColumn)), 0, 1);
  layout->addWidget(new QLabel(CLoadStr(text::CheckBacksightDifferenceColumn)), 0, 2);
  for (int value = 0; value < kValueCount; ++value) m_values[value] = new CStaticEx;
  const auto row = [&](int at, Value first) {
    for (int column = 0; column < 3; ++column) layout->addWidget(m_values[first + column], at, column);
  };
  row(1, kSetupHorizontal);
  row(2, kSetupZenith);
  layout->addWidget(new QLabel(CLoadStr(text::CheckBacksightDistanceRow)), 3, 0, 1, 3);
  row(4, kCoordinateDistance);
  form->AddRow({}, grid);
  form->AddRow(CLoadStr(text::CheckBacksightHeightRow), m_values[kHeightDifference]);
  m_summaryValue = form->AddValue(text::CheckBacksightShotRow);
  // A summary to read on lines of its own, in the dialog's font.
  m_summaryValue->setFont(font());
  m_summaryValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_summaryValue->setWordWrap(true);
  m_resetButton = new CBtn;
  m_resetButton->Initialize(kResetCommand, kResetIcon, CLoadStr(text::CheckBacksightReset));
  form->AddRow({}, m_resetButton);
  connect(m_resetButton, &QAbstractButton::clicked, this, &CDlgCheckBs::OnResetBacksight);
}

CDlgCheckBs::~CDlgCheckBs() = default;

void CDlgCheckBs::OnInitDialog() {
  ComputeTexts();
  for (int value = 0; value < kValueCount; ++value) m_values[value]->setText(m_texts[value]);
  m_summaryValue->setText(m_summary);
}

void CDlgCheckBs::ComputeTexts() {
  COrientate& setup = m_controller.currentSetup;
  const Shot base = FaceLeft(setup.backsightShot);
  const auto angle = [this](double degrees) { return m_utility.FormatAngle(degrees, 0, 0, 0, -1); };
  const auto distance = [this](double value) { return m_utility.FormatDistance(value); };
  const QString none = CLoadStr(text::CheckBacksightNoValue);
  const QString hz = CLoadStr(text::CheckBacksightHz);
  const QString v = CLoadStr(text::CheckBacksightV);

  // The readings show as measured; a check taken in face right is compared in face left, as the setup keeps
  // its backsight.
  const Shot check = FaceLeft(m_shot);
  m_texts[kSetupHorizontal] = hz + angle(base.horizontalAngle);
  m_texts[kCheckHorizontal] = hz + angle(m_shot.horizontalAngle);
  m_texts[kHorizontalDifference] = hz + angle(difazm(base.horizontalAngle, check.horizontalAngle));
  m_texts[kSetupZenith] = v + angle(base.zenith);
  m_texts[kCheckZenith] = v + angle(m_shot.zenith);
  m_texts[kZenithDifference] = v + angle(difazm(base.zenith, check.zenith));

  const Pnt* occupied = setup.GetOccupiedPnt();
  const Pnt* backsight = setup.GetBacksightPnt();
  const double known = occupied && backsight ? dist(*occupied, *backsight) : kUndefined;
  const bool hasDistance = IsDefined(m_shot.slopeDistance);
  const double checkHd = hasDistance ? hdist(m_shot) : kUndefined;
  m_texts[kCoordinateDistance] = IsDefined(known) ? distance(known) : none;
  m_texts[kCheckDistance] = IsDefined(checkHd) ? distance(checkHd) : none;
  m_texts[kDistanceDifference] = IsDefined(known) && IsDefined(checkHd) ? distance(known - checkHd) : none;
  m_texts[kHeightDifference] = ComputeHeightDifference();

  m_summary = CLoadStr(text::CheckBacksightSummaryHz) + angle(m_shot.horizontalAngle) +
              CLoadStr(text::CheckBacksightSummaryV) + angle(m_shot.zenith);
  if (hasDistance) m_summary += CLoadStr(text::CheckBacksightSummarySd) + distance(m_shot.slopeDistance);
  m_summary += CLoadStr(text::CheckBacksightSummaryHr) + distance(m_shot.targetHeight);
}

QString CDlgCheckBs::ComputeHeightDifference() {
  const QString none = CLoadStr(text::CheckBacksightNoValue);
  COrientate& setup = m_controller.currentSetup;
  if (!IsDefined(m_shot.zenith) || !IsDefined(m_shot.slopeDistance)) return none;
  // Both elevations come from the same station; without its elevation or the setup shot's distance they
  // are not known, and a difference of them would be made up.
  const Pnt* occupied = setup.GetOccupiedPnt();
  if (!occupied || !occupied->HasElevation() || !IsDefined(setup.backsightShot.slopeDistance) ||
      !IsDefined(setup.backsightShot.zenith))
    return none;
  Pnt check, base;
  crds_initPnt(check);
  crds_initPnt(base);
  if (!m_controller.ReduceShot(m_shot, check, false) || !m_controller.ReduceShot(setup.backsightShot, base, false))
    return none;
  if (!check.HasElevation() || !base.HasElevation()) return none;
  return m_utility.FormatDistance(check.elevation - base.elevation);
}

void CDlgCheckBs::OnResetBacksight() {
  if (m_reset) return;
  COrientate& setup = m_controller.currentSetup;
  // The setup keeps its backsight in face left, or every later shot would turn by 180 degrees.
  setup.backsightShot = FaceLeft(m_shot);
  setup.backsightMeasured = 1;
  if (m_raw) {
    if (const Pnt* occupied = setup.GetOccupiedPnt()) {
      const double heightMetres = m_utility.ConvertDistance(setup.instrumentHeight, units::kCurrentUnit, units::kMetre);
      // A refused record is told by the raw file; the setup stands in the program.
      (void)m_raw->WriteSetupRecords(*occupied, setup.GetBacksightPnt(), setup.backsightAzimuth, setup.backsightShot,
                                     heightMetres);
    }
  }
  m_resetButton->SetCaption(CLoadStr(text::CheckBacksightResetDone));
  m_resetButton->setEnabled(false);
  m_reset = true;
  WriteNotes();
}

void CDlgCheckBs::WriteNotes() {
  m_notesWritten = true;
  if (!m_raw) return;
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteHead));
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteShot) + m_summary);
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteSetup) +
                   CLoadStr(m_reset ? text::CheckBacksightWasReset : text::CheckBacksightKept));
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteSetupHz) + m_texts[kSetupHorizontal]);
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteCheckHz) + m_texts[kCheckHorizontal]);
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteHzDifference) + m_texts[kHorizontalDifference]);
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteKnownHd) + m_texts[kCoordinateDistance]);
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteCheckHd) + m_texts[kCheckDistance]);
  m_raw->WriteNote(CLoadStr(text::CheckBacksightNoteHdDifference) + m_texts[kDistanceDifference]);
}

void CDlgCheckBs::OnOK() {
  if (!m_notesWritten) WriteNotes();
  CKWDialog::OnOK();
}
