#include "app/settings_dialog.h"

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/texts.h"
#include "app/topo_toolbars.h"

#include "instruments/t2.h"
#include "landxml/document.h"
#include "measure/survey_controller.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_bar.h"
#include "ui/combo.h"
#include "ui/file_browser.h"
#include "ui/menu_dialog.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/direction_keeper.h"
#include "units/survey_utility.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <QFileInfo>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace {

constexpr int kTreeId = 2578;

/// The chosen entry's value, or `stored` while no entry is chosen.
int Datum(const COptionTreeItemComboBox* list, int stored) {
  return list->Combo()->currentIndex() < 0 ? stored : static_cast<int>(list->GetSelectedData());
}
constexpr int kCheckOption = 0x400;

QString FileNamePart(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.mid(cut + 1);
}

constexpr double kLargest = std::numeric_limits<double>::max();

}  // namespace

CSettingsDlg::CSettingsDlg(CQuenterlodeApp& app, int mode, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_mode(mode), m_tree(new COptionTree) {
  setObjectName(QStringLiteral("CSettingsDlg"));
  SetTitle(CLoadStr(text::SettingsTitle));
  SetHelpTopic(QStringLiteral("Program_Settings.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  m_tree->setParent(Body());
  layout->addWidget(m_tree, 1);
}

CSettingsDlg::~CSettingsDlg() { delete m_tree; }

COptionTreeItem* CSettingsDlg::Section(const Text& title) {
  return m_tree->InsertItem(new COptionTreeItem, nullptr, CLoadStr(title));
}

COptionTreeItemCheckBox* CSettingsDlg::Check(COptionTreeItem* section, const Text& label, bool checked) {
  auto* item = m_tree->Insert(new COptionTreeItemCheckBox, section, CLoadStr(label));
  item->CreateCheckBoxItem(false, kCheckOption);
  item->SetCheck(checked);
  return item;
}

COptionTreeItemComboBox* CSettingsDlg::List(COptionTreeItem* section, const Text& label, Entries entries, int value) {
  auto* item = m_tree->Insert(new COptionTreeItemComboBox, section, CLoadStr(label));
  item->CreateComboItem();
  for (const auto& [entry, datum] : entries) item->AddItem(CLoadStr(*entry), datum);
  item->SelectByData(value, true);
  // A stored value that no entry offers shows no entry and is kept on OK.
  if (entries.size() != 0 && item->GetSelectedData() != value) item->Combo()->setCurrentIndex(-1);
  return item;
}

COptionTreeItemEdit* CSettingsDlg::Edit(COptionTreeItem* section, const Text& label, int options, const QString& text) {
  auto* item = m_tree->Insert(new COptionTreeItemEdit, section, CLoadStr(label));
  item->CreateEditItem(options);
  item->SetEditText(text);
  return item;
}

void CSettingsDlg::OnInitDialog() {
  m_app.SettingsFromOwners();
  m_pendingDistance = m_app.Units().GetDistanceUnit(true);
  m_pendingAngle = m_app.Units().GetAngleUnit(true);
  // The language shown starts from the program's own, so that OK without a choice keeps it.
  m_languagePath = m_app.Settings().language;
  if (!m_tree->Create(kShadedMargin | kShadedCategories, kTreeId)) {
    EndDialog(IdCancel);
    return;
  }
  m_tree->SetNotify(true, this);
  const bool all = m_mode == AllSections;
  if (all) BuildDisplay();
  if (all) BuildPoints();
  if (all || m_mode == MapLabelsOnly) BuildMapLabels();
  if (all) BuildUnits();
  if (all) BuildGnss();
  if (all) BuildInput();
  if (all || m_mode == StationsOnly) BuildStations();
  if (all || m_mode == StakeoutOnly) BuildStakeout();
  if (all) BuildGeneral();
  if (m_mode == StakeoutOnly) m_tree->ExpandAllChildren(m_stakeout);
  if (m_mode == StationsOnly) m_tree->ExpandAllChildren(m_stations);
  if (m_mode == MapLabelsOnly) m_tree->ExpandAllChildren(m_mapLabels);
  m_tree->setFocus();
}

void CSettingsDlg::BuildDisplay() {
  const AppSettings& s = m_app.Settings();
  m_display = Section(text::SetDisplay);
  m_theme = List(m_display, text::SetTheme,
                 {{&text::SetTheme0, 0}, {&text::SetTheme1, 1}, {&text::SetTheme2, 2}, {&text::SetTheme3, 3}},
                 s.displayTheme);
  m_largeFont =
      List(m_display, text::SetFontSize, {{&text::SetFontNormal, 0}, {&text::SetFontLarge, 1}}, s.largeFont ? 1 : 0);
}

void CSettingsDlg::BuildPoints() {
  const AppSettings& s = m_app.Settings();
  m_points = Section(text::SetPoints);
  m_coordinateOrder =
      List(m_points, text::SetCoordinateOrder, {{&text::SetOrderNE, 1}, {&text::SetOrderEN, 2}, {&text::SetOrderXY, 3}},
           m_app.Units().CoordinateOrder);
  m_alphaNumeric = Check(m_points, text::SetAlphaNumeric, s.alphaNumericIds);
  m_rangeMin = Edit(m_points, text::SetRangeMin, kDigitsOnly, QSprintf("%.0ld", static_cast<long>(s.pointIdRangeMin)));
  m_rangeMax = Edit(m_points, text::SetRangeMax, kDigitsOnly, QSprintf("%.0ld", static_cast<long>(s.pointIdRangeMax)));
  m_rangeMin->SetReadOnly(s.alphaNumericIds);
  m_rangeMax->SetReadOnly(s.alphaNumericIds);
  m_promptDescription = Check(m_points, text::SetPromptDescription, s.promptNewDescription);
  m_timeStamp = Check(m_points, text::SetTimeStamp, m_app.RawFile().GetTimeStamp() != 0);
}

void CSettingsDlg::BuildMapLabels() {
  const AppSettings& s = m_app.Settings();
  m_mapLabels = Section(text::SetMapLabels);
  m_labelId = Check(m_mapLabels, text::SetLabelId, s.labelId);
  m_labelDescription = Check(m_mapLabels, text::SetLabelDescription, s.labelDescription);
  m_labelElevation = Check(m_mapLabels, text::SetLabelElevation, s.labelElevation);
  m_labelLod = Check(m_mapLabels, text::SetLabelLod, s.labelLod);
  m_hudFont = Edit(m_mapLabels, text::SetHudFont, 0, QSprintf("%d", s.hudFontSize));
}

void CSettingsDlg::BuildUnits() {
  const AppSettings& s = m_app.Settings();
  m_units = Section(text::SetUnits);
  m_distanceFamily = List(m_units, text::SetDistanceUnit, {}, 0);
  m_distanceForm = List(m_units, text::SetDistanceForm, {}, 0);
  m_distanceDecimals = List(m_units, text::SetDistanceDecimals, {}, 0);
  m_angleFamily = List(m_units, text::SetAngleUnit, {}, 0);
  m_angleFormat = List(m_units, text::SetAngleFormat, {}, 0);
  m_angleDecimals = List(m_units, text::SetAngleDecimals, {}, 0);
  m_showUnits = Check(m_units, text::SetShowUnitsPage, s.showUnitSettings);
  m_direction =
      List(m_units, text::SetDirection,
           {{&text::DirectionNorthAzimuth, 0}, {&text::DirectionSouthAzimuth, 1}, {&text::DirectionBearing, 2}},
           m_app.Units().GetDirectionType(true));
  m_scaleShown = QSprintf("%.6f", s.defaultScale);
  m_scale = Edit(m_units, text::SetScale, 0, m_scaleShown);
  RefreshUnitChoices();
}

void CSettingsDlg::RefreshUnitChoices() {
  const CSurveyUtility& units = m_app.Units();
  const int family = CSurveyUtility::GetDecimalDistanceUnit(m_pendingDistance);
  if (m_distanceFamily) {
    m_distanceFamily->Combo()->clear();
    m_distanceFamily->AddItem(CLoadStr(text::UnitMetres), 1);
    m_distanceFamily->AddItem(CLoadStr(text::UnitInternationalFeet), 2);
    m_distanceFamily->AddItem(CLoadStr(text::UnitUsFeet), 4);
    m_distanceFamily->SelectByData(family, true);
    if (m_distanceForm) {
      m_distanceForm->Combo()->clear();
      if (family == 1) {
        m_distanceForm->SetHidden(true);
      } else if (family == 2 || family == 4) {
        m_distanceForm->SetHidden(false);
        m_distanceForm->AddItem(CLoadStr(text::FormDecimal), family);
        m_distanceForm->AddItem(CLoadStr(text::FormFeetInches), family + 1);
      }
      m_distanceForm->SelectByData(m_pendingDistance, true);
    }
  }
  if (m_distanceDecimals) {
    CComboEx* combo = m_distanceDecimals->Combo();
    // Decimals chosen on the screen stay chosen when another unit list changes.
    const int picked = combo->currentIndex() < 0 ? -1 : static_cast<int>(m_distanceDecimals->GetSelectedData());
    combo->clear();
    if (m_pendingDistance == 3 || m_pendingDistance == 5) {
      combo->setEnabled(false);
      m_distanceDecimals->AddItem(QStringLiteral("1/16"), 16);
      m_distanceDecimals->SelectByData(16, true);
    } else {
      combo->setEnabled(true);
      for (int i = 0; i <= 6; ++i) m_distanceDecimals->AddItem(QString::number(i), i);
      // Leaving a feet-inch unit, the decimals become those the newly chosen unit starts with; so do
      // sixteenths left in the settings.
      const bool leftFeetInches = m_shownDistance == 3 || m_shownDistance == 5;
      const int decimals = picked >= 0 && picked <= 6 ? picked : units.GetDistancePrecision(true);
      m_distanceDecimals->SelectByData(
          leftFeetInches || decimals > 6 ? units.GetDefaultDistancePrecision(m_pendingDistance) : decimals, true);
    }
  }
  m_shownDistance = m_pendingDistance;
  const int angleFamily = CSurveyUtility::GetAngleUnitFamily(m_pendingAngle);
  if (m_angleFamily) {
    m_angleFamily->Combo()->clear();
    m_angleFamily->AddItem(CLoadStr(text::AngleDegrees), 8);
    m_angleFamily->AddItem(CLoadStr(text::AngleGon), 12);
    m_angleFamily->AddItem(CLoadStr(text::AngleRadians), 11);
    m_angleFamily->SelectByData(angleFamily, true);
    if (m_angleFormat) {
      m_angleFormat->Combo()->clear();
      if (angleFamily == 8) {
        m_angleFormat->SetHidden(false);
        m_angleFormat->AddItem(QString::fromUtf8("DDD°MM'SS.s\""), 8);
        m_angleFormat->AddItem(QString::fromUtf8("DDD°MM.m'"), 7);
        m_angleFormat->AddItem(QString::fromUtf8("DDD.d°"), 6);
      } else if (angleFamily == 11 || angleFamily == 12) {
        m_angleFormat->SetHidden(true);
      }
      m_angleFormat->SelectByData(m_pendingAngle, true);
    }
  }
  if (m_angleDecimals) {
    const int picked = m_angleDecimals->Combo()->currentIndex() < 0
                           ? units.GetAnglePrecision(true)
                           : static_cast<int>(m_angleDecimals->GetSelectedData());
    m_angleDecimals->Combo()->clear();
    for (int i = 0; i <= 8; ++i) m_angleDecimals->AddItem(QString::number(i), i);
    m_angleDecimals->SelectByData(picked, true);
  }
  m_tree->UpdatedItems();
}

void CSettingsDlg::BuildGnss() {
  const AppSettings& s = m_app.Settings();
  m_gnss = Section(text::SetGnss);
  m_epRecord = Check(m_gnss, text::SetEpRecord, s.epRecord);
  m_pozTagging = Check(m_gnss, text::SetPozTagging, s.gpsOnPozTagging);
  m_autoStats = Check(m_gnss, text::SetAutoStats, s.gpsAutoStats);
  m_autoStore = Check(m_gnss, text::SetAutoStore, s.gpsAutoStore);
  m_maxAgeShown = QSprintf("%.1f", s.gpsRealTimeMaxAge);
  m_maxAge = Edit(m_gnss, text::SetMaxAge, 0, m_maxAgeShown);
  m_promptRawLogging = Check(m_gnss, text::SetPromptRawLogging, s.gpsPromptRawLogging);
  m_skipModem = Check(m_gnss, text::SetSkipModem, s.gpsSkipModemSetting);
  m_refSetup = Check(m_gnss, text::SetRefSetup, s.showGpsRefSetup);
}

void CSettingsDlg::BuildInput() {
  const AppSettings& s = m_app.Settings();
  m_input = Section(text::SetInput);
  m_sipType =
      List(m_input, text::SetSipType, {{&text::SetSip1, 1}, {&text::SetSip2, 2}, {&text::SetSip3, 3}}, s.sipType);
  m_extendedEdit = List(m_input, text::SetExtendedEdit,
                        {{&text::SetEdit1, 1}, {&text::SetEdit2, 2}, {&text::SetEdit3, 3}}, s.extendedEditEnable);
}

void CSettingsDlg::BuildStations() {
  const AppSettings& s = m_app.Settings();
  m_stations = Section(text::SetStations);
  m_stationFormat =
      List(m_stations, text::SetStationFormat,
           {{&text::SetStation1, 1}, {&text::SetStation0, 0}, {&text::SetStation2, 2}}, m_app.Units().StationFormat);
  m_forceTangential = Check(m_stations, text::SetForceTangential, s.forceTangential);
  m_dynamicHorizontal = Check(m_stations, text::SetDynamicHorizontal, s.dynamicHorizontal);
}

void CSettingsDlg::BuildStakeout() {
  const AppSettings& s = m_app.Settings();
  m_stakeout = Section(text::SetStakeout);
  m_toleranceShown = m_app.Units().FormatDistance(
      m_app.Units().ConvertDistance(s.tolerance, units::kMetre, m_app.Units().GetDistanceUnit(false)));
  m_tolerance = Edit(m_stakeout, text::SetTolerance, 0, m_toleranceShown);
  m_refModeTs = List(m_stakeout, text::SetRefModeTs,
                     {{&text::SetRefNone, 0},
                      {&text::SetRefInstrument, 1},
                      {&text::SetRefBacksight, 2},
                      {&text::SetRefPoint, 4},
                      {&text::SetRefNorth, 6}},
                     s.refModeTs);
  m_refModeGs = List(m_stakeout, text::SetRefModeGs,
                     {{&text::SetRefNone, 0}, {&text::SetRefPoint, 4}, {&text::SetRefNorth, 6}}, s.refModeGs);
  if (m_app.GetPointStore().Group()) {
    m_refPoint = Edit(m_stakeout, text::SetRefPointName, 0, s.refPnt);
    m_refLine1 = Edit(m_stakeout, text::SetRefLine1, 0, s.refLine1);
    m_refLine2 = Edit(m_stakeout, text::SetRefLine2, 0, s.refLine2);
    UpdateReferencePoint();
  }
  m_addToId = Edit(m_stakeout, text::SetAddToId, 0, s.addToId);
  m_turn3D = List(m_stakeout, text::SetTurn3D, {{&text::SetTurn2D, 0}, {&text::SetTurn3DOn, 1}}, s.turn3D ? 1 : 0);
  m_lineMode = List(m_stakeout, text::SetLineMode,
                    {{&text::SetLineMode0, 0}, {&text::SetLineMode1, 1}, {&text::SetLineMode2, 2}}, s.lineMode);
  const T2* driver = m_app.GetT2();
  if (!driver || driver->CanAutoLocate(1) == 0) m_robotic = Check(m_stakeout, text::SetRobotic, s.roboticMode);
  m_surface = List(m_stakeout, text::SetStakeSurface, {}, 0);
  // The surfaces are offered by name; a name can't outlive its surface.
  m_surface->Combo()->clear();
  m_surface->AddItem(CLoadStr(text::SetEdit1), 0);
  int index = 0, chosen = 0;
  if (lx::SurfacesCollectionQV* groups = m_app.LandXml().GetSurfaces())
    for (const auto& group : *groups)
      if (group.value)
        for (const auto& surface : *group.value->GetSurfaces())
          if (surface.value && surface.value->hasFlag(lx::kFlagLoaded)) {
            m_surface->AddItem(surface.value->getName(), ++index);
            if (m_app.StakeSurface() == surface.value->getName()) chosen = index;
          }
  m_surface->SelectByData(chosen, true);
  m_fade = Check(m_stakeout, text::SetFade, s.fadeStakedOut);
  m_layoutDialog = Check(m_stakeout, text::SetLayoutDialog, s.showPointLayoutDlg);
  // The stake point dialog can't be skipped while its offset is set.
  m_layoutDialog->SetReadOnly(m_app.HasStkManager() && m_app.GetStkManager().HasPointOffset());
  m_resultsDialog = Check(m_stakeout, text::SetResultsDialog, s.showPointResultsDlg);
  m_storeStake = Check(m_stakeout, text::SetStoreStake, s.storeStakePoint);
  m_showStakeStored = Check(m_stakeout, text::SetShowStakeStored, s.showStakedStoredPoints);
  m_stakeList = Check(m_stakeout, text::SetStakeList, s.useStakeList);
  m_nextNearest = Check(m_stakeout, text::SetNextNearest, s.findNextNearest);
}

void CSettingsDlg::UpdateReferencePoint() {
  if (!m_refPoint) return;
  // A stored mode that no entry offers keeps the list's own value.
  const auto either = [&](int mode) {
    return Datum(m_refModeTs, m_app.Settings().refModeTs) == mode ||
           Datum(m_refModeGs, m_app.Settings().refModeGs) == mode;
  };
  m_refPoint->SetHidden(!either(4));
  const bool line = either(7);
  m_refLine1->SetHidden(!line);
  m_refLine2->SetHidden(!line);
  m_tree->UpdatedItems();
}

void CSettingsDlg::BuildGeneral() {
  const AppSettings& s = m_app.Settings();
  m_general = Section(text::SetGeneral);
  m_language = m_tree->Insert(new COptionTreeItemStatic, m_general, CLoadStr(text::SetLanguage));
  m_language->CreateStaticItem(0);
  m_language->SetStaticText(m_languagePath.isEmpty() ? CLoadStr(text::SetLanguageDefault)
                                                     : FileNamePart(m_languagePath));
  m_startTips = Check(m_general, text::SetStartTips, s.startTips >= 1);
  m_traceLog = Check(m_general, text::SetTraceLog, s.traceLog);
  m_lastSetup = Check(m_general, text::SetLastSetup, s.showUseLastSetup);
  m_bluetooth = Check(m_general, text::SetBluetooth, !s.bluetoothOff);
}

long CSettingsDlg::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  if (!item) return 0;
  if (code == kItemClicked) {
    if (item == m_language) ChooseLanguage();
    return 0;
  }
  if (code != kItemChanged) return 0;
  if (item == m_alphaNumeric) {
    if (m_rangeMin) m_rangeMin->SetReadOnly(m_alphaNumeric->GetCheck());
    if (m_rangeMax) m_rangeMax->SetReadOnly(m_alphaNumeric->GetCheck());
  } else if (item == m_refModeTs || item == m_refModeGs) {
    UpdateReferencePoint();
  } else if (item == m_distanceFamily || item == m_distanceForm) {
    m_pendingDistance = static_cast<int>(static_cast<COptionTreeItemComboBox*>(item)->GetSelectedData());
    RefreshUnitChoices();
  } else if (item == m_angleFamily || item == m_angleFormat) {
    m_pendingAngle = static_cast<int>(static_cast<COptionTreeItemComboBox*>(item)->GetSelectedData());
    RefreshUnitChoices();
  }
  return 0;
}

void CSettingsDlg::ChooseLanguage() {
  CMenu1Dlg menu(this);
  menu.SetTitle(CLoadStr(text::SetLanguageTitle));
  menu.AddItem(CLoadStr(text::SetLanguageDefault), 0, 0);
  menu.AddItem(CLoadStr(text::SetLanguageChoose), 1, 0);
  if (menu.DoModalMenu(true) != CMenu1Dlg::kItemChosen) return;
  if (menu.GetSelectedId() == 0) {
    m_languagePath.clear();
    m_language->SetStaticText(CLoadStr(text::SetLanguageDefault));
  } else {
    CFileBrowse browse;
    browse.SetTitle(CLoadStr(text::SetLanguageFileTitle));
    browse.SetFlags(258);
    browse.SetFolder(m_app.AppFolder());
    browse.SetFilter(QStringLiteral("Res*.qm"), QStringLiteral("Language Resource(Res*.qm)|Res*.qm||"));
    browse.SetFileName(QStringLiteral("Res*.qm"));
    if (browse.DoModal() != IdOk) return;
    m_languagePath = browse.GetPathName();
    m_language->SetStaticText(FileNamePart(m_languagePath));
  }
  m_tree->UpdatedItems();
}

void CSettingsDlg::Refuse(COptionTreeItem* item, const QString& message) {
  if (m_failing) return;
  m_failing = item;
  m_failure = message;
}

bool CSettingsDlg::ApplyDisplay() {
  if (!m_display) return false;
  AppSettings& s = m_app.Settings();
  const int theme = Datum(m_theme, s.displayTheme);
  const bool notice = theme != s.displayTheme;
  s.displayTheme = theme;
  s.largeFont = Datum(m_largeFont, s.largeFont ? 1 : 0) == 1;
  // The bars with large captions lay themselves out again.
  if (CTopoToolbar1* topo = m_app.TopoBar()) topo->Relayout();
  if (CMainFrame* frame = m_app.GetFrame())
    if (CKWToolbar* instrument = frame->Bar(FrameBar::Instrument)) instrument->ApplyScaling();
  return notice;
}

void CSettingsDlg::ApplyInput() {
  if (!m_input) return;
  AppSettings& s = m_app.Settings();
  s.extendedEditEnable = Datum(m_extendedEdit, s.extendedEditEnable);
  s.sipType = Datum(m_sipType, s.sipType);
}

bool CSettingsDlg::ApplyGeneral() {
  if (!m_general) return false;
  AppSettings& s = m_app.Settings();
  bool notice = false;
  if (m_language && s.language != m_languagePath) {
    s.language = m_languagePath;
    notice = true;
  }
  if (!m_startTips->GetCheck())
    s.startTips = -1;
  else if (s.startTips == -1)
    s.startTips = 1;
  s.traceLog = m_traceLog->GetCheck();
  s.showUseLastSetup = m_lastSetup->GetCheck();
  if (CSurveyController* controller = m_app.GetSurveyController())
    controller->showUseLastSetup = s.showUseLastSetup ? 1 : 0;
  s.bluetoothOff = !m_bluetooth->GetCheck();
  return notice;
}

void CSettingsDlg::ApplyGnss() {
  if (!m_gnss) return;
  AppSettings& s = m_app.Settings();
  s.epRecord = m_epRecord->GetCheck();
  s.gpsOnPozTagging = m_pozTagging->GetCheck();
  s.gpsAutoStats = m_autoStats->GetCheck();
  s.gpsAutoStore = m_autoStore->GetCheck();
  // Read back only when edited: the age is shown to one decimal.
  if (m_maxAge->GetEditText() != m_maxAgeShown) {
    if (const auto age = ReadDouble(m_maxAge->GetEditText(), 0, kLargest))
      s.gpsRealTimeMaxAge = *age;
    else
      Refuse(m_maxAge, CLoadStr(text::SetNotANumberFromZero));
  }
  s.gpsPromptRawLogging = m_promptRawLogging->GetCheck();
  s.gpsSkipModemSetting = m_skipModem->GetCheck();
  s.showGpsRefSetup = m_refSetup->GetCheck();
}

bool CSettingsDlg::ApplyPoints() {
  if (!m_points) return false;
  AppSettings& s = m_app.Settings();
  const int order = Datum(m_coordinateOrder, m_app.Units().CoordinateOrder);
  const bool notice = order != m_app.Units().CoordinateOrder;
  s.coordinateOrder = order;
  m_app.Units().CoordinateOrder = order;
  s.alphaNumericIds = m_alphaNumeric->GetCheck();
  // The range shows a 0 as an empty field.
  const auto bound = [](const COptionTreeItemEdit* edit) {
    return edit->GetEditText().trimmed().isEmpty() ? std::optional<int>(0) : edit->GetEditInt();
  };
  const std::optional<int> lowest = bound(m_rangeMin);
  const std::optional<int> highest = bound(m_rangeMax);
  if (!lowest) {
    Refuse(m_rangeMin, CLoadStr(text::SetNotAWholeNumber));
  } else if (!highest) {
    Refuse(m_rangeMax, CLoadStr(text::SetNotAWholeNumber));
  } else if (*lowest < *highest) {
    s.pointIdRangeMin = *lowest;
    s.pointIdRangeMax = *highest;
  } else {
    Refuse(m_rangeMin, CLoadStr(text::SetRangeWrong));
  }
  s.promptNewDescription = m_promptDescription->GetCheck();
  s.timeStamp = m_timeStamp->GetCheck();
  m_app.RawFile().SetTimeStamp(s.timeStamp ? 1 : 0);
  m_app.ApplyPointNameRules();
  return notice;
}

bool CSettingsDlg::ApplyStakeout() {
  if (!m_stakeout) return false;
  AppSettings& s = m_app.Settings();
  // The tolerance is read back only when it was edited: the shown value is rounded.
  const QString typed = m_tolerance->GetEditText();
  if (typed != m_toleranceShown) {
    QString error;
    const auto value = m_app.Units().ParseDistance(typed, 0, units::kMetre, true, &error, true, true);
    if (!value || typed.trimmed().isEmpty())
      Refuse(m_tolerance, error.isEmpty() ? CLoadStr(text::SetNotANumber) : error);
    else
      s.tolerance = *value;
  }
  // A stored mode that no entry offers (such as the reference line) is kept.
  s.refModeTs = Datum(m_refModeTs, s.refModeTs);
  s.refModeGs = Datum(m_refModeGs, s.refModeGs);
  if (m_refPoint) s.refPnt = m_refPoint->GetEditText();
  if (m_refLine1) s.refLine1 = m_refLine1->GetEditText();
  if (m_refLine2) s.refLine2 = m_refLine2->GetEditText();
  s.addToId = m_addToId->GetEditText();
  s.turn3D = Datum(m_turn3D, s.turn3D ? 1 : 0) == 1;
  s.lineMode = Datum(m_lineMode, s.lineMode);
  if (m_robotic) s.roboticMode = m_robotic->GetCheck();
  const int surface = static_cast<int>(m_surface->GetSelectedData());
  m_app.StakeSurface() = surface > 0 ? m_surface->Combo()->currentText() : QString();
  if (m_app.HasStkManager()) m_app.GetStkManager().StakeToSurface = surface > 0 ? 1 : 0;
  const bool notice =
      s.fadeStakedOut != m_fade->GetCheck() || s.showStakedStoredPoints != m_showStakeStored->GetCheck();
  s.fadeStakedOut = m_fade->GetCheck();
  s.showPointLayoutDlg = m_layoutDialog->GetCheck();
  s.showPointResultsDlg = m_resultsDialog->GetCheck();
  s.storeStakePoint = m_storeStake->GetCheck();
  s.showStakedStoredPoints = m_showStakeStored->GetCheck();
  s.useStakeList = m_stakeList->GetCheck();
  s.findNextNearest = m_nextNearest->GetCheck();
  return notice;
}

void CSettingsDlg::ApplyStations() {
  if (!m_stations) return;
  AppSettings& s = m_app.Settings();
  s.stationFormat = Datum(m_stationFormat, s.stationFormat);
  // The open screens show their stations again in the new form (units/direction_keeper.h).
  if (s.stationFormat != m_app.Units().StationFormat)
    KeepDirectionsThrough(m_app.Units(), [&] { m_app.Units().StationFormat = s.stationFormat; });
  s.forceTangential = m_forceTangential->GetCheck();
  s.dynamicHorizontal = m_dynamicHorizontal->GetCheck();
}

bool CSettingsDlg::ApplyMapLabels() {
  if (!m_mapLabels) return false;
  AppSettings& s = m_app.Settings();
  s.labelId = m_labelId->GetCheck();
  s.labelDescription = m_labelDescription->GetCheck();
  s.labelElevation = m_labelElevation->GetCheck();
  s.labelLod = m_labelLod->GetCheck();
  const auto size = ReadDouble(m_hudFont->GetEditText(), 1, std::numeric_limits<int>::max());
  if (!size)
    Refuse(m_hudFont, CLoadStr(text::SetNotAPositiveNumber));
  else
    s.hudFontSize = static_cast<int>(*size);
  return false;
}

bool CSettingsDlg::ApplyUnits() {
  if (!m_units) return false;
  AppSettings& s = m_app.Settings();
  CSurveyUtility& units = m_app.Units();
  if (m_distanceForm) units.SetDistanceUnit(m_pendingDistance, true);
  units.SetDistancePrecision(static_cast<int>(m_distanceDecimals->GetSelectedData()), true);
  if (m_angleFormat) units.SetAngleUnit(m_pendingAngle, true);
  units.SetAnglePrecision(static_cast<int>(m_angleDecimals->GetSelectedData()), true);
  units.SetDirectionType(Datum(m_direction, units.GetDirectionType(true)), true);
  // The settings hold the defaults, which every later application of the settings hands the unit services.
  s.defaultLengthUnit = units.GetDistanceUnit(true);
  s.defaultLengthPrec = units.GetDistancePrecision(true);
  s.defaultAngleUnit = units.GetAngleUnit(true);
  s.defaultAnglePrec = units.GetAnglePrecision(true);
  s.defaultDirection = units.GetDirectionType(true);
  if (m_scale->GetEditText() != m_scaleShown) {
    const auto scale = ReadDouble(m_scale->GetEditText(), 0, kLargest);
    if (!scale || *scale <= 0)
      Refuse(m_scale, CLoadStr(text::SetNotAPositiveNumber));
    else
      s.defaultScale = *scale;
  }
  s.showUnitSettings = m_showUnits->GetCheck();
  return false;
}

void CSettingsDlg::OnOK() {
  m_failing = nullptr;
  m_failure.clear();
  // A refused OK takes back whatever the other pages had applied, so that Cancel after it keeps none of them.
  const AppSettings before = m_app.Settings();
  const QString surfaceBefore = m_app.StakeSurface();
  const int stakeToSurfaceBefore = m_app.HasStkManager() ? m_app.GetStkManager().StakeToSurface : 0;
  bool notice = ApplyDisplay();
  ApplyInput();
  notice |= ApplyGeneral();
  ApplyGnss();
  notice |= ApplyPoints();
  notice |= ApplyStakeout();
  ApplyStations();
  notice |= ApplyMapLabels();
  notice |= ApplyUnits();
  if (m_failing) {
    m_app.Settings() = before;
    m_app.RawFile().SetTimeStamp(before.timeStamp ? 1 : 0);
    m_app.StakeSurface() = surfaceBefore;
    if (m_app.HasStkManager()) m_app.GetStkManager().StakeToSurface = stakeToSurfaceBefore;
  }
  m_app.ApplySettingsToOwners();
  if (m_failing) {
    CPrompt prompt(CLoadStr(text::SettingsTitle), 4, this);
    prompt.ShowMessage(m_failure);
    m_tree->EnsureVisible(m_failing);
    m_tree->SelectItems(nullptr, false);
    m_failing->Select(true);
    m_tree->setFocus();
    return;
  }
  m_app.SaveSettings();
  m_app.Hosts().RedrawMap();
  if (notice) {
    CPrompt prompt(CLoadStr(text::SettingsTitle), 4, this);
    prompt.ShowMessage(CLoadStr(text::ChangesAfterRestart));
  }
  Close(true);
}

void CSettingsDlg::OnCancel() { Close(false); }

void CSettingsDlg::Close(bool accepted) {
  EndDialog(accepted ? IdOk : IdCancel);
  CMainFrame* frame = m_app.GetFrame();
  if (!frame) return;
  frame->PostCommand(kCmdMainMenu);
  if (m_mode == StakeoutOnly)
    if (auto* bar = qobject_cast<CStakeBar*>(frame->BarIfMade(FrameBar::StakeBar)))
      bar->ApplySettings(accepted ? 1 : 0);
}
