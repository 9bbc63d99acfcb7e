#include "app/units_page.h"

#include "app/application.h"
#include "app/document.h"
#include "app/texts.h"
#include "measure/survey_controller.h"
#include "platform/survey/survey_state.h"
#include "setup/shot_reduction.h"

#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include "platform/base/format.h"

#include <QCheckBox>

#include <optional>

namespace {

int DistanceFamily(int unit) { return unit == 2 || unit == 3 ? 2 : unit == 4 || unit == 5 ? 4 : 1; }
int AngleFamily(int unit) { return unit == 11 ? 11 : unit == 12 ? 12 : 8; }

CComboEx* AddCombo(CForm* form, const Text& label, const char* name) {
  auto* combo = new CComboEx(form);
  combo->setObjectName(QString::fromLatin1(name));
  form->AddRow(CLoadStr(label), combo);
  return combo;
}

}  // namespace

CPageSettingsMisc::CPageSettingsMisc(CQuenterlodeApp& app, QWidget* parent) : CKWDialog(parent), m_app(app) {
  setObjectName(QStringLiteral("CPageSettingsMisc"));
  SetTitle(CLoadStr(text::UnitsTitle));
  CForm* form = AddForm();
  m_distanceFamily = AddCombo(form, text::DistanceUnitLabel, "distanceFamily");
  m_distanceForm = AddCombo(form, text::DistanceFormLabel, "distanceForm");
  m_distanceDecimals = AddCombo(form, text::DistanceDecimalsLabel, "distanceDecimals");
  m_angleFamily = AddCombo(form, text::AngleUnitLabel, "angleFamily");
  m_angleFormat = AddCombo(form, text::AngleFormatLabel, "angleFormat");
  m_angleDecimals = AddCombo(form, text::AngleDecimalsLabel, "angleDecimals");
  m_direction = AddCombo(form, text::DirectionLabel, "direction");
  m_scale = form->AddText(text::ScaleFactorLabel);

  auto setDistance = [this](CComboEx* combo) {
    distanceUnit = static_cast<int>(combo->GetSelectedData());
    distancePrecision = m_app.Units().GetDefaultDistancePrecision(distanceUnit);
    RefreshChoices(false);
  };
  auto setAngle = [this](CComboEx* combo) {
    angleUnit = static_cast<int>(combo->GetSelectedData());
    anglePrecision = m_app.Units().GetDefaultAnglePrecision(angleUnit);
    RefreshChoices(false);
  };
  connect(m_distanceFamily, &CComboEx::SelectionChanged, this, [this, setDistance] { setDistance(m_distanceFamily); });
  connect(m_distanceForm, &CComboEx::SelectionChanged, this, [this, setDistance] { setDistance(m_distanceForm); });
  connect(m_angleFamily, &CComboEx::SelectionChanged, this, [this, setAngle] { setAngle(m_angleFamily); });
  connect(m_angleFormat, &CComboEx::SelectionChanged, this, [this, setAngle] { setAngle(m_angleFormat); });
  connect(m_distanceDecimals, &CComboEx::SelectionChanged, this, [this] {
    if (m_distanceDecimals->isEnabled()) distancePrecision = static_cast<int>(m_distanceDecimals->GetSelectedData());
  });
  connect(m_angleDecimals, &CComboEx::SelectionChanged, this,
          [this] { anglePrecision = static_cast<int>(m_angleDecimals->GetSelectedData()); });
  connect(m_direction, &CComboEx::SelectionChanged, this,
          [this] { directionType = static_cast<int>(m_direction->GetSelectedData()); });
}

int CPageSettingsMisc::DoModalMode(int mode) {
  m_mode = mode;
  return DoModal();
}

void CPageSettingsMisc::OnInitDialog() {
  SetTitle(CLoadStr(text::UnitsTitle));
  if (m_mode == ProjectMode) {
    SetButtonMode(ButtonMode::ThreeEqual);
    SetExtraButton(CLoadStr(text::SaveAsDefault));
  } else {
    SetButtonMode(ButtonMode::OkCancel);
    SetCancelButton(CLoadStr(text::SaveAsDefault), 0);
  }
  UpdateButtons();
  SetHelpTopic(QStringLiteral("units_scale.htm"));
  const CSurveyUtility& units = m_app.Units();
  const bool defaults = m_mode == NewProjectMode;
  distanceUnit = units.GetDistanceUnit(defaults);
  distancePrecision = units.GetDistancePrecision(defaults);
  angleUnit = units.GetAngleUnit(defaults);
  anglePrecision = units.GetAnglePrecision(defaults);
  directionType = units.GetDirectionType(defaults);
  curvature = defaults ? m_app.Settings().defaultCorr : m_app.CurrentCorrection();
  scaleFactor = defaults ? m_app.Settings().defaultScale : m_app.SurveyState().scaleFactor;
  m_scale->Init(edit_mode::Text);
  m_distanceFamily->setEnabled(!(m_mode == ProjectMode));
  m_angleFamily->setEnabled(!(m_mode == ProjectMode));
  RefreshChoices(true);
}

void CPageSettingsMisc::RefreshChoices(bool full) {
  const QSignalBlocker b1(m_distanceFamily), b2(m_distanceForm), b3(m_distanceDecimals), b4(m_angleFamily),
      b5(m_angleFormat), b6(m_angleDecimals), b7(m_direction);
  if (full) {
    m_distanceFamily->clear();
    m_distanceFamily->AddItem(CLoadStr(text::UnitMetres), 1);
    m_distanceFamily->AddItem(CLoadStr(text::UnitInternationalFeet), 2);
    m_distanceFamily->AddItem(CLoadStr(text::UnitUsFeet), 4);
  }
  m_distanceFamily->SelectByData(DistanceFamily(distanceUnit), false);
  m_distanceForm->clear();
  const int family = DistanceFamily(distanceUnit);
  m_distanceForm->setEnabled(family != 1);
  if (family != 1) {
    m_distanceForm->AddItem(CLoadStr(text::FormDecimal), family);
    m_distanceForm->AddItem(CLoadStr(text::FormFeetInches), family + 1);
    m_distanceForm->SelectByData(distanceUnit, false);
  }
  m_distanceDecimals->clear();
  if (distanceUnit == 3 || distanceUnit == 5) {
    m_distanceDecimals->setEnabled(false);
    m_distanceDecimals->AddItem(QStringLiteral("1/16"), 16);
    m_distanceDecimals->SelectByData(16, true);
  } else {
    m_distanceDecimals->setEnabled(true);
    for (int d = 0; d <= 6; ++d) m_distanceDecimals->AddItem(QString::number(d), d);
    if (distancePrecision > 6) distancePrecision = m_app.Units().GetDefaultDistancePrecision(distanceUnit);
    m_distanceDecimals->SelectByData(distancePrecision, false);
  }
  if (full) {
    m_angleFamily->clear();
    m_angleFamily->AddItem(CLoadStr(text::AngleDegrees), 8);
    m_angleFamily->AddItem(CLoadStr(text::AngleGon), 12);
    m_angleFamily->AddItem(CLoadStr(text::AngleRadians), 11);
  }
  m_angleFamily->SelectByData(AngleFamily(angleUnit), true);
  m_angleFormat->clear();
  const bool degrees = AngleFamily(angleUnit) == 8;
  m_angleFormat->setEnabled(degrees);
  if (degrees) {
    m_angleFormat->AddItem(QStringLiteral("DDD°MM'SS.s\""), 8);
    m_angleFormat->AddItem(QStringLiteral("DDD°MM.m'"), 7);
    m_angleFormat->AddItem(QStringLiteral("DDD.d°"), 6);
    m_angleFormat->SelectByData(angleUnit, false);
  }
  m_angleDecimals->clear();
  for (int d = 0; d <= 8; ++d) m_angleDecimals->AddItem(QString::number(d), d);
  m_angleDecimals->SelectByData(anglePrecision, false);
  if (full) {
    m_direction->clear();
    m_direction->AddItem(CLoadStr(text::DirectionNorthAzimuth), 0);
    m_direction->AddItem(CLoadStr(text::DirectionSouthAzimuth), 1);
    m_direction->AddItem(CLoadStr(text::DirectionBearing), 2);
    m_direction->SelectByData(directionType, false);
  }
  // The scale factor is shown once, on opening: a unit, form or format chosen later keeps what was typed.
  if (full) m_scale->SetText(QString::fromStdString(Sprintf("%.6f", scaleFactor)));
}

bool CPageSettingsMisc::ReadScale() {
  const std::optional<double> scale = CSurveyUtility::ParseNumber(m_scale->text());
  if (!scale || !(*scale > 0)) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::ScaleFactorInvalid));
    m_scale->setFocus();
    m_scale->selectAll();
    return false;
  }
  scaleFactor = *scale;
  return true;
}

void CPageSettingsMisc::ApplyToProject() {
  CSurveyUtility& units = m_app.Units();
  units.SetDistanceUnit(distanceUnit, false);
  units.SetDistancePrecision(distancePrecision, false);
  units.SetAngleUnit(angleUnit, false);
  units.SetAnglePrecision(anglePrecision, false);
  const auto setDirection = [&] { units.SetDirectionType(directionType, false); };
  if (CSurveyController* controller = m_app.GetSurveyController()) {
    // The setups keep their backsight azimuths as shown: a south azimuth shown from now on must still name
    // the direction they were set up by.
    KeepAzimuthsThroughDirectionChange(
        units,
        {&controller->currentSetup.backsightAzimuth, &controller->workSetup.setup.backsightAzimuth,
         &controller->multiSetSetup.backsightAzimuth, &controller->SurveyState().traverse.backsightAzimuth},
        setDirection);
  } else {
    setDirection();
  }
  m_app.SetCurrentCorrection(curvature);
  m_app.SurveyState().scaleFactor = scaleFactor;
  m_app.GetDocument().SaveProjectIni();
  if (m_mode == ProjectMode) m_app.WriteModeRecord();
}

void CPageSettingsMisc::OnOK() {
  if (!ReadScale()) return;
  ApplyToProject();
  EndDialog(IdOk);
}

void CPageSettingsMisc::SaveAsDefault() {
  if (!ReadScale()) return;
  CSurveyUtility& units = m_app.Units();
  units.SetDistanceUnit(distanceUnit, true);
  units.SetDistancePrecision(distancePrecision, true);
  units.SetAngleUnit(angleUnit, true);
  units.SetAnglePrecision(anglePrecision, true);
  units.SetDirectionType(directionType, true);
  m_app.Settings().defaultCorr = curvature;
  m_app.Settings().defaultScale = scaleFactor;
  m_app.SaveSettings();
  CPrompt prompt(CLoadStr(text::DefaultsSavedTitle), 4, this);
  prompt.SetHelpTopic(QStringLiteral("save_as_default_settings.htm"));
  if (m_mode == NewProjectMode)
    prompt.ShowMessage(CLoadStr(text::DefaultsSaved), CLoadStr(text::DontShowUnitsAgain));
  else
    prompt.ShowMessage(CLoadStr(text::DefaultsSaved));
  if (m_mode == NewProjectMode && prompt.IsChecked()) {
    m_app.Settings().showUnitSettings = false;
    m_app.SaveSettings();
  }
  ApplyToProject();
  EndDialog(IdOk);
}

void CPageSettingsMisc::OnExtra() { SaveAsDefault(); }

void CPageSettingsMisc::OnCancel() {
  if (m_mode == NewProjectMode) {
    SaveAsDefault();
    return;
  }
  EndDialog(IdCancel);
}
