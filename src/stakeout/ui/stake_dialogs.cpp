#include "stakeout/ui/stake_dialogs.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "stakeout/ui/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <QCheckBox>

namespace {
constexpr int kPickCommand = 1151;
}

CStakeHgtDlg::CStakeHgtDlg(const CSurveyUtility& units, std::function<std::optional<Pnt>()> pickPoint, QWidget* parent)
    : CKWDialog(parent), m_units(units), m_pickPoint(std::move(pickPoint)) {
  SetTitle(CLoadStr(text::StakeElevationTitle));
  SetHelpTopic(QStringLiteral("Stake_Elevation.htm"));
  SetButtonMode(ButtonMode::OkCancel);
}

void CStakeHgtDlg::OnInitDialog() {
  CForm* form = AddForm();
  m_field = form->AddDistance(text::DesignElevationField);
  connect(m_field, &CEditEx::Committed, this, &CStakeHgtDlg::ReadElevation);
  auto* pick = new CBtn();
  pick->Initialize(kPickCommand, 0, CLoadStr(text::PickElevationPoint));
  form->AddRow(QString(), pick);
  connect(pick, &CBtn::Command, this, [this](int) { Pick(); });
  ShowElevation();
}

void CStakeHgtDlg::ShowElevation() {
  m_field->SetText(IsDefined(m_elevation) ? m_units.FormatDistance(m_elevation) : QString());
}

void CStakeHgtDlg::ReadElevation(const QString& text) {
  m_elevation = m_units.ParseDistance(text, 0, 0, true, nullptr, true, true);
  ShowElevation();
}

void CStakeHgtDlg::Pick() {
  if (!m_pickPoint) return;
  const std::optional<Pnt> point = m_pickPoint();
  if (!point) return;
  m_elevation = point->elevation;
  ShowElevation();
}

void CStakeHgtDlg::OnOK() {
  CommitFocusedField();
  CKWDialog::OnOK();
}

CStakeInfoDlg::CStakeInfoDlg(const CSurveyUtility& units, IStakeTurnInstrument& instrument, COrientate& setup,
                             CTDSRaw* raw, QWidget* parent)
    : CKWDialog(parent), m_units(units), m_instrument(instrument), m_setup(setup), m_raw(raw) {
  SetHelpTopic(QStringLiteral("Stake_Info.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::TurnButton));
  SetExtraButton(CLoadStr(text::ZeroButton));
  SetCancelButton(CLoadStr(text::CancelStakeButton));
}

void CStakeInfoDlg::OnInitDialog() {
  SetTitle(QSprintf(CLoadStr(text::StakeInfoTitle), m_pointName));
  CForm* form = AddForm();
  m_horizontalAngle = form->AddValue(text::TurnHorizontalAngle);
  m_verticalAngle = form->AddValue(text::TurnVerticalAngle);
  m_slopeDistance = form->AddValue(text::TurnSlopeDistance);
  m_horizontalDistance = form->AddValue(text::TurnHorizontalDistance);
  for (CStaticEx* value : {m_horizontalAngle, m_verticalAngle, m_slopeDistance, m_horizontalDistance})
    value->SetBold(true);
  m_turnBox = form->AddCheck(text::TurnInstrument);
  if (!m_instrument.IsMotorised()) m_turn = 0;
  m_turnBox->setChecked(m_turn == 1);
  m_turnBox->setEnabled(m_instrument.IsMotorised());
  if (!m_instrument.CanCancel() && CancelButton()) CancelButton()->setEnabled(false);
  ShowValues();
}

void CStakeInfoDlg::ShowValues() {
  const auto angle = [&](double value) {
    return IsDefined(value) ? m_units.FormatAngle(value, 0, 0, 0, -1) : QString();
  };
  const auto distance = [&](double value) { return IsDefined(value) ? m_units.FormatDistance(value) : QString(); };
  m_horizontalAngle->setText(angle(m_shot.horizontalAngle));
  m_verticalAngle->setText(angle(m_shot.zenith));
  m_slopeDistance->setText(distance(m_shot.slopeDistance));
  m_horizontalDistance->setText(distance(hdist(m_shot)));
}

void CStakeInfoDlg::OnOK() {
  if (m_instrument.CanTrack()) m_instrument.StopTracking();
  m_turn = m_turnBox->isChecked() ? 1 : 0;
  CKWDialog::OnOK();
}

void CStakeInfoDlg::OnExtra() {
  CPrompt ask(windowTitle(), 4, this);
  if (ask.AskYesNo(CLoadStr(text::AskZeroOnPoint), false) != 1) return;
  ZeroOnPoint(m_instrument, m_setup, m_raw, m_shot);
  ShowValues();
}
