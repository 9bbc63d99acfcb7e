#include "gnss/ui/reference_page.h"

#include "gnss/core/base_station.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kIconOk = 594, kIconOkDisabled = 628;

}  // namespace

CPageGPSCfgRef::CPageGPSCfgRef(CGPSConfig& config, QWidget* parent) : CKWDialog(parent), m_config(config) {
  SetButtonMode(ButtonMode::OkOnly);
  auto* form = AddForm();
  m_mask = form->AddText(text::ReferenceElevationMask);
  m_pdop = form->AddText(text::ReferencePdop);
  m_satellites = form->AddText(text::ReferenceSatellites);
  for (CEditEx* field : {m_mask, m_pdop, m_satellites})
    connect(field, &CEditEx::Committed, this, &CPageGPSCfgRef::OnFieldLeft);
}

void CPageGPSCfgRef::OnInitDialog() {
  SetTitle(CLoadStr(text::ReferencePageTitle));
  SetOkButton(GetDefaultOkText(), kIconOk, kIconOkDisabled);
  SetHelpTopic(QStringLiteral("gps_reference.htm"));
  UpdateButtons();
  Fill();
}

void CPageGPSCfgRef::Fill() {
  const structToleranceG2& mode = m_config.m_Profile.tolerances[0];
  m_mask->SetText(QSprintf("%d °", mode.SVMask));
  m_satellites->SetText(QSprintf("%d", mode.SVs));
  m_pdop->SetText(QSprintf("%.2f", mode.PDOP));
}

void CPageGPSCfgRef::OnFieldLeft() {
  structToleranceG2& mode = m_config.m_Profile.tolerances[0];
  const std::optional<double> mask = CSurveyUtility::ParseNumber(m_mask->text(), u"°");
  const std::optional<double> pdop = CSurveyUtility::ParseNumber(m_pdop->text());
  const std::optional<double> satellites = CSurveyUtility::ParseNumber(m_satellites->text());
  // A text that is no number keeps the value it replaced; the limits are OK's to check.
  CEditEx* refused = !mask ? m_mask : !pdop ? m_pdop : !satellites ? m_satellites : nullptr;
  const auto whole = [](double value) {
    return IsInRange(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) ? int(std::trunc(value))
                                                                                              : -1;
  };
  if (mask) mode.SVMask = whole(*mask);
  if (pdop) mode.PDOP = *pdop;
  if (satellites) mode.SVs = whole(*satellites);
  if (refused) {
    const QString typed = refused->text();
    Fill();
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(QSprintf(text::TypedNotANumber, typed), {}, nullptr, kIconOk, kIconOkDisabled);
    refused->setFocus();
    refused->selectAll();
    return;
  }
  Fill();
}

void CPageGPSCfgRef::OnOK() {
  const std::optional<ReferenceLimit> broken = CheckReferenceLimits(m_config.m_Profile.tolerances[0]);
  if (!broken) {
    CKWDialog::OnOK();
    return;
  }
  const Text& message = *broken == ReferenceLimit::ElevationMask ? text::ReferenceMaskRange
                        : *broken == ReferenceLimit::Pdop        ? text::ReferencePdopRange
                                                                 : text::ReferenceSatellitesRange;
  CEditEx* field = *broken == ReferenceLimit::ElevationMask ? m_mask
                   : *broken == ReferenceLimit::Pdop        ? m_pdop
                                                            : m_satellites;
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(CLoadStr(message), {}, nullptr, kIconOk, kIconOkDisabled);
  field->setFocus();
  field->selectAll();
}
