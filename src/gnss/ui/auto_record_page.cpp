#include "gnss/ui/auto_record_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QComboBox>

#include <cmath>
#include <limits>
#include <optional>

CPageGPSCfgAuto::CPageGPSCfgAuto(structProfileG2& profile, CSurveyUtility& units, QWidget* parent)
    : CKWDialog(parent), m_profile(profile), m_units(units) {
  SetButtonMode(ButtonMode::OkOnly);
  auto* form = AddForm();
  m_mode = form->AddChoice(text::AutoRecordModeChoice);
  m_distance = form->AddDistance(text::AutoRecordDistanceField);
  m_time = form->AddText(text::AutoRecordTimeField);
  connect(m_mode, &QComboBox::currentIndexChanged, this, &CPageGPSCfgAuto::OnModeChosen);
  connect(m_distance, &CEditEx::Committed, this, &CPageGPSCfgAuto::OnDistanceLeft);
  connect(m_time, &CEditEx::Committed, this, &CPageGPSCfgAuto::OnTimeLeft);
}

void CPageGPSCfgAuto::OnInitDialog() {
  SetTitle(CLoadStr(text::AutoRecordTitle));
  SetOkButton(GetDefaultOkText(), 594, 628);
  SetHelpTopic(QStringLiteral("GPS_Auto_Recording.htm"));
  UpdateButtons();
  Fill();
}

void CPageGPSCfgAuto::Fill() {
  m_filling = true;
  m_mode->clear();
  m_mode->addItem(CLoadStr(text::AutoRecordByDistance), 1);
  m_mode->addItem(CLoadStr(text::AutoRecordByTime), 0);
  const bool byDistance = m_profile.AutoRecordMode != 0;
  m_mode->setCurrentIndex(byDistance ? 0 : 1);
  m_filling = false;
  m_distance->setEnabled(byDistance);
  m_time->setEnabled(!byDistance);
  m_distance->SetText(m_units.FormatDistance(m_profile.AutoRecordDistance, {0, units::kMetre, 0, -1}));
  m_time->SetText(QSprintf("%ds", m_profile.AutoRecordTime));
}

void CPageGPSCfgAuto::OnModeChosen(int index) {
  if (m_filling || index < 0) return;
  m_profile.AutoRecordMode = m_mode->itemData(index).toInt();
  Fill();
}

void CPageGPSCfgAuto::OnDistanceLeft() {
  const auto metres = m_units.ParseDistance(m_distance->text(), 0, units::kMetre, true, nullptr, true, true);
  // The reader has told why a text is no distance; a distance of 0 or less would record at every epoch.
  if (!metres) return Refuse(m_distance, {});
  if (!std::isfinite(*metres) || !(*metres > 0)) return Refuse(m_distance, CLoadStr(text::AutoRecordDistanceRange));
  m_profile.AutoRecordDistance = *metres;
  Fill();
}

void CPageGPSCfgAuto::OnTimeLeft() {
  const std::optional<double> seconds = CSurveyUtility::ParseNumber(m_time->text(), u"s");
  if (!seconds || !IsInRange(*seconds, 1, std::numeric_limits<int>::max()))
    return Refuse(m_time, CLoadStr(text::AutoRecordTimeRange));
  m_profile.AutoRecordTime = static_cast<int>(std::trunc(*seconds));
  Fill();
}

void CPageGPSCfgAuto::Refuse(CEditEx* field, const QString& message) {
  if (!message.isEmpty()) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(message);
  }
  // The text stays in the field for mending, and OK waits for it.
  field->Refuse();
}
