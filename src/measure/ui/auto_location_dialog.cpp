#include "measure/ui/auto_location_dialog.h"

#include "measure/ui/texts.h"
#include "platform/base/undefined.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kValueEntry = 256;
constexpr int kMessageIcon = 4;
/// The ids of the radio group, mode 0 to 3.
constexpr int kModeIds[] = {1195, 1202, 1424, 2855};

}  // namespace

CAutoLocTHDlg::CAutoLocTHDlg(const CSurveyUtility& utility, QWidget* parent) : CKWDialog(parent), m_utility(utility) {
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  m_note = form->AddNote(QString());
  m_note->setObjectName(QStringLiteral("note%1").arg(kNote));

  auto* modes = new QWidget;
  auto* grid = new QGridLayout(modes);
  grid->setContentsMargins(0, 0, 0, 0);
  m_modeGroup = new QButtonGroup(modes);
  const Text* captions[] = {&text::LaserDotOnPoint, &text::LaserDotAtA, &text::LaserDotAtB, &text::LaserDotAtC};
  for (int mode = 0; mode < 4; ++mode) {
    m_modes[mode] = new QRadioButton(CLoadStr(*captions[mode]), modes);
    m_modes[mode]->setObjectName(QStringLiteral("mode%1").arg(kModeIds[mode]));
    // A radio button takes taps on its mark and caption only: keep it no wider than they are.
    m_modes[mode]->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_modeGroup->addButton(m_modes[mode], mode);
    grid->addWidget(m_modes[mode], mode / 2, mode % 2);
  }
  form->AddRow(CLoadStr(text::LaserDotPosition), modes);

  const Text* labels[] = {&text::LaserDotHeightA, &text::LaserDotHeightB, &text::LaserDotHeightC};
  const int ids[] = {kHeightA, kHeightB, kHeightC};
  for (int k = 0; k < 3; ++k) {
    m_heights[k] = form->AddDistance(*labels[k]);
    m_heights[k]->setObjectName(QStringLiteral("edit%1").arg(ids[k]));
    connect(m_heights[k], &CEditEx::Committed, this, [this, k] { OnHeightLeft(k + 1); });
  }
  m_autoLocator = form->AddCheck(text::LaserDotAutoLocator);
  // The box is the record's switch: whatever else refreshes the fields shows what the user last chose.
  connect(m_autoLocator, &QCheckBox::clicked, this, [this](bool on) { m_record.SetAutoLocator(on ? 1 : 0); });
  connect(m_modeGroup, &QButtonGroup::idClicked, this, [this] { OnModeChosen(); });
  SetTargetHeightData(CTH_Data(), kLaserDotOffset);
}

void CAutoLocTHDlg::SetTargetHeightData(const CTH_Data& record, int kind) {
  m_record.SetMode(record.GetMode());
  m_record.SetAutoLocator(record.UseAutoLocator(0));
  for (int which = 1; which <= 3; ++which) {
    m_record.SetHeight(which, record.GetHeight(which));
    DistanceFormat format;
    format.fromUnit = units::kMetre;
    m_heights[which - 1]->SetText(m_utility.FormatDistance(record.GetHeight(which), format));
  }
  m_modeIndex = m_record.GetMode();
  m_kind = kind;
  ShowFields();
}

void CAutoLocTHDlg::OnInitDialog() {
  if (m_kind == kInaccessiblePoint) {
    SetTitle(CLoadStr(text::InaccessiblePointTitle));
    SetHelpTopic(QStringLiteral("screen_inaccessible_point.htm"));
    m_autoLocator->setText(CLoadStr(text::InaccessibleAutoLocator));
    m_note->hide();
  } else {
    SetTitle(CLoadStr(text::LaserDotOffsetTitle));
    SetHelpTopic(QStringLiteral("screen_laser_dot_offset.htm"));
    m_note->setText(CLoadStr(text::LaserDotOffsetNote));
    m_note->show();
  }
  for (CEditEx* edit : m_heights) {
    edit->Init(kValueEntry, this);
    edit->setMaxLength(kValueEntry);
  }
  UpdateSwitch();
}

void CAutoLocTHDlg::ReadFields() {
  const int checked = m_modeGroup->checkedId();
  if (checked >= 0) m_modeIndex = checked;
}

void CAutoLocTHDlg::ShowFields() {
  if (m_modeIndex >= 0 && m_modeIndex < 4) m_modes[m_modeIndex]->setChecked(true);
}

void CAutoLocTHDlg::UpdateSwitch() {
  m_autoLocator->setChecked(m_record.UseAutoLocator(0) == 1);
  m_autoLocator->setEnabled(m_modeIndex == 0);
  ShowFields();
}

void CAutoLocTHDlg::OnModeChosen() {
  ReadFields();
  m_record.SetAutoLocator(m_autoLocator->isChecked() ? 1 : 0);
  UpdateSwitch();
}

void CAutoLocTHDlg::OnHeightLeft(int which) {
  ReadFields();
  CEditEx* edit = m_heights[which - 1];
  const auto value =
      m_utility.ParseDistance(edit->text(), units::kCurrentUnit, units::kCurrentUnit, false, nullptr, true, true);
  // A text that doesn't evaluate stays as typed; OK reports it.
  if (!value || !IsDefined(*value)) return;
  edit->SetText(m_utility.FormatDistance(*value));
  UpdateSwitch();
}

int CAutoLocTHDlg::Apply() {
  ReadFields();
  m_record.SetAutoLocator(m_autoLocator->isChecked() ? 1 : 0);
  for (int which = 1; which <= 3; ++which) {
    CEditEx* edit = m_heights[which - 1];
    QString error;
    const auto metres =
        m_utility.ParseDistance(edit->text(), units::kCurrentUnit, units::kMetre, false, &error, true, true);
    if (!metres) {
      CPrompt(GetTitle(), kMessageIcon, this).ShowMessage(error);
      edit->setFocus();
      edit->selectAll();
      return 0;
    }
    m_record.SetHeight(which, *metres);
  }
  m_record.SetMode(m_modeIndex);
  return 1;
}

void CAutoLocTHDlg::OnOK() {
  if (Apply() != 0) CKWDialog::OnOK();
}

int RunLaserDotOffset(CTH_Data& record, const CSurveyUtility& utility, QWidget* parent) {
  CAutoLocTHDlg dialog(utility, parent);
  dialog.SetTargetHeightData(record, CAutoLocTHDlg::kLaserDotOffset);
  if (dialog.DoModal() != IdOk) return 0;
  if (dialog.GetTargetHeightData().IsDifferent(record)) record = dialog.GetTargetHeightData();
  return 1;
}
