#include "gnss/ui/auto_record_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QComboBox>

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
  const auto distance = m_units.ParseDistance(m_distance->text(), 0, units::kMetre, true, nullptr, true, true);
  if (!distance) return m_distance->Refuse();
  m_profile.AutoRecordDistance = *distance;
  Fill();
}

void CPageGPSCfgAuto::OnTimeLeft() {
  m_profile.AutoRecordTime = static_cast<int>(CSurveyUtility::ParseNumber(m_time->text()));
  Fill();
}
