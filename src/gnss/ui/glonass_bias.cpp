#include "gnss/ui/glonass_bias.h"

#include "gnss/core/receiver_driver.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <optional>

namespace {

constexpr int kIconOk = 594, kIconOkDisabled = 628;
constexpr const char* kKindNames[] = {"Off",     "Unknown", "Manual", "Brevin", "Novatel",
                                      "Trimble", "Javad",   "Pylvar", "Ridaz"};

}  // namespace

CGPSDlgGlonassBias::CGPSDlgGlonassBias(G2Base& driver, QWidget* parent) : CKWDialog(parent), m_driver(driver) {
  SetButtonMode(ButtonMode::OkOnly);
  auto* form = AddForm();
  m_kindList = new CComboEx;
  form->AddRow(CLoadStr(text::GlonassBiasKind), m_kindList);
  m_value = form->AddText(text::GlonassBiasValue);
  connect(m_kindList, &CComboEx::SelectionChanged, this, &CGPSDlgGlonassBias::OnKindChanged);
  connect(m_value, &CEditEx::Committed, this, &CGPSDlgGlonassBias::OnValueLeft);
}

void CGPSDlgGlonassBias::OnInitDialog() {
  SetTitle(CLoadStr(text::TaskGlonassBias));
  SetHelpTopic(QStringLiteral("gps_glonass_bias.htm"));
  UpdateButtons();
  int kind = 0;
  double value = 0;
  if (m_driver.GetGlonassBias(kind, value) != 1) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::GlonassBiasNotRead), {}, nullptr, kIconOk, kIconOkDisabled);
    EndDialog(IdCancel);
    return;
  }
  m_kind = kind;
  m_manual = value;
  m_kindList->clear();
  for (int i = 0; i < int(std::size(kKindNames)); ++i) m_kindList->AddItem(QString::fromLatin1(kKindNames[i]), i);
  m_kindList->SelectByData(m_kind, true);
  ShowValue();
}

void CGPSDlgGlonassBias::ShowValue() {
  m_value->SetText(QSprintf("%.4f", m_manual));
  AddForm()->SetRowVisible(m_value, m_kind == kManual);
}

void CGPSDlgGlonassBias::OnKindChanged(int index) {
  if (index < 0) return;
  m_kind = int(m_kindList->GetSelectedData());
  ShowValue();
}

void CGPSDlgGlonassBias::OnValueLeft() {
  // A text that is no number is told and stays for mending; OK waits for it and sends nothing. An emptied
  // field is no value either.
  const QString typed = m_value->text().trimmed();
  const std::optional<double> value = CSurveyUtility::ParseNumber(typed);
  if (!value) {
    if (!typed.isEmpty()) {
      CPrompt prompt(GetTitle(), 4, this);
      prompt.ShowMessage(QSprintf(text::TypedNotANumber, typed), {}, nullptr, kIconOk, kIconOkDisabled);
    }
    return m_value->Refuse();
  }
  m_manual = *value;
  ShowValue();
}

void CGPSDlgGlonassBias::OnOK() {
  if (m_driver.SetGlonassBias(m_kind, m_manual) == 0) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::GlonassBiasNotSet), {}, nullptr, kIconOk, kIconOkDisabled);
  }
  CKWDialog::OnOK();
}
