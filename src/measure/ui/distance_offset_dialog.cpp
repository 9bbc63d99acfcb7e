#include "measure/ui/distance_offset_dialog.h"

#include "instruments/t2.h"
#include "instruments/ui/texts.h"
#include "measure/ui/texts.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/survey_utility.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <cmath>

namespace {

constexpr int kValueEntry = 256;
/// Control ids of the three direction buttons.
constexpr int kAlongButton = 2596;
constexpr int kLeftRightButton = 1838;
constexpr int kVerticalButton = 2597;

}  // namespace

CDistOffsetDlg::CDistOffsetDlg(T2& driver, const CSurveyUtility& utility, QWidget* parent)
    : CKWDialog(parent),
      m_driver(driver),
      m_utility(utility),
      m_alongButton(new CBtn),
      m_leftRightButton(new CBtn),
      m_verticalButton(new CBtn),
      m_fromInstrument(new QRadioButton(CLoadStr(text::OffsetFromInstrument))),
      m_fromPrism(new QRadioButton(CLoadStr(text::OffsetFromPrism))) {
  SetTitle(CLoadStr(text::DistanceOffsetTitle));
  SetOkButton(CLoadStr(text::DistanceOffsetOk));
  SetHelpTopic(QStringLiteral("measurement_mode_distance_offset.htm"));
  CForm* form = AddForm();
  m_alongEdit = form->AddDistance(text::OffsetAlong);
  form->AddRow({}, m_alongButton);
  m_leftRightEdit = form->AddDistance(text::OffsetLeftRight);
  form->AddRow({}, m_leftRightButton);
  m_verticalEdit = form->AddDistance(text::OffsetVertical);
  form->AddRow({}, m_verticalButton);
  form->AddNote(CLoadStr(text::OffsetViewpointNote));
  form->AddRow({}, m_fromInstrument);
  form->AddRow({}, m_fromPrism);
  auto* viewpoint = new QButtonGroup(this);
  viewpoint->addButton(m_fromInstrument);
  viewpoint->addButton(m_fromPrism);
  m_alongButton->Initialize(kAlongButton, 0, CLoadStr(text::OffsetAlongButton));
  m_leftRightButton->Initialize(kLeftRightButton, 0, CLoadStr(text::OffsetLeftRightButton));
  m_verticalButton->Initialize(kVerticalButton, 0, CLoadStr(text::OffsetVerticalButton));
  const auto flip = [this](int& positive) {
    positive = positive ? 0 : 1;
    UpdateControls();
  };
  connect(m_alongButton, &QAbstractButton::clicked, this, [=, this] { flip(m_alongPositive); });
  connect(m_leftRightButton, &QAbstractButton::clicked, this, [=, this] { flip(m_leftRightPositive); });
  connect(m_verticalButton, &QAbstractButton::clicked, this, [=, this] { flip(m_verticalPositive); });
  connect(m_fromInstrument, &QRadioButton::clicked, this, [this] {
    m_atInstrument = 1;
    UpdateControls();
  });
  connect(m_fromPrism, &QRadioButton::clicked, this, [this] {
    m_atInstrument = 0;
    UpdateControls();
  });
  connect(m_alongEdit, &CEditEx::Committed, this, [this] {
    if (ReadOffset(m_alongEdit, m_along)) UpdateControls();
  });
  connect(m_leftRightEdit, &CEditEx::Committed, this, [this] {
    if (ReadOffset(m_leftRightEdit, m_leftRight)) UpdateControls();
  });
  connect(m_verticalEdit, &CEditEx::Committed, this, [this] {
    if (ReadOffset(m_verticalEdit, m_vertical)) UpdateControls();
  });
}

CDistOffsetDlg::~CDistOffsetDlg() = default;

void CDistOffsetDlg::OnInitDialog() {
  m_atInstrument = m_driver.GetDistanceOffsetMode() ? 1 : 0;
  m_along = m_leftRight = m_vertical = 0.0;
  for (CEditEx* edit : {m_alongEdit, m_leftRightEdit, m_verticalEdit}) edit->Init(kValueEntry, this);
  UpdateControls();
  m_alongEdit->setFocus();
  m_alongEdit->selectAll();
}

bool CDistOffsetDlg::ReadOffset(CEditEx* edit, double& offset) {
  // The size only: the direction comes from the button beside it. An emptied field is no offset; a text that
  // does not read stays in the field for mending.
  const std::optional<double> typed =
      edit->text().trimmed().isEmpty() ? 0.0 : m_utility.ParseDistance(edit->text(), 0, 0, true, nullptr, true, true);
  if (!typed) {
    edit->Refuse();
    return false;
  }
  offset = std::fabs(*typed);
  return true;
}

void CDistOffsetDlg::UpdateControls() {
  m_alongEdit->SetText(m_utility.FormatDistance(m_along));
  m_leftRightEdit->SetText(m_utility.FormatDistance(m_leftRight));
  m_verticalEdit->SetText(m_utility.FormatDistance(m_vertical));
  m_fromInstrument->setChecked(m_atInstrument == 1);
  m_fromPrism->setChecked(m_atInstrument != 1);
  m_alongButton->SetCaption(CLoadStr(m_alongPositive ? text::OffsetFarther : text::OffsetNearer));
  m_leftRightButton->SetCaption(CLoadStr(m_leftRightPositive ? text::OffsetRight : text::OffsetLeft));
  m_verticalButton->SetCaption(CLoadStr(m_verticalPositive ? text::OffsetUp : text::OffsetDown));
}

void CDistOffsetDlg::OnOK() {
  // Every field is read as it stands; one that does not read keeps the dialog open, and no shot is taken.
  if (!ReadOffset(m_alongEdit, m_along) || !ReadOffset(m_leftRightEdit, m_leftRight) ||
      !ReadOffset(m_verticalEdit, m_vertical))
    return;
  if (!m_alongPositive) m_along = -m_along;
  if (!m_leftRightPositive) m_leftRight = -m_leftRight;
  if (!m_verticalPositive) m_vertical = -m_vertical;
  // Facing the instrument, farther and right are nearer and left; up stays up.
  if (m_atInstrument == 0) {
    m_along = -m_along;
    m_leftRight = -m_leftRight;
  }
  m_driver.SetDistanceOffsetMode(m_atInstrument);
  if (saveSettings) saveSettings();
  CKWDialog::OnOK();
}
