// A first start on an empty program folder, making a new job through the real screens.

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "app/project_manager.h"
#include "measure/survey_controller.h"
#include "setup/setup_record.h"

#include "app/texts.h"
#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "support/file_bytes.h"
#include "support/point_record.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "ui/combo.h"
#include "ui/file_browser.h"
#include "ui/form.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

CComboEx* Combo(Screen& screen, const char* name) { return screen.Dialog().findChild<CComboEx*>(name); }

/// Chooses the entry of `value` in the list `name`, as a tap on it would.
void Choose(Screen& screen, const char* name, int value) {
  CComboEx* combo = Combo(screen, name);
  ASSERT_NE(combo, nullptr) << name;
  combo->SelectByData(value, true);
  emit combo->SelectionChanged(combo->currentIndex());
}

/// From the main menu to the page `page` of the project's settings.
ScreenDriver& ToProjectSettings(ScreenDriver& driver, const char* page) {
  return driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Settings"); })
      .Expect("CMenu1Dlg", [page](Screen& screen) { screen.Tap(page); });
}

/// From the start, on a later day, to the units page of the recent project Site12.
ScreenDriver& ToUnitsOfSite12(ScreenDriver& driver) {
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); }).Expect("CMenu1Dlg", [](Screen& screen) {
    screen.Tap("Open Site12");
  });
  return ToProjectSettings(driver, "Units");
}

}  // namespace

TEST(NewJob, FirstStartMakesSite12AndComesBackToItTheNextDay) {
  QTemporaryDir home;
  ScreenDriver driver;
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      // The program folder is the data folder of a first start, taken without a word.
      .Expect("CDlgStart",
              [&](Screen& screen) {
                EXPECT_EQ(QDir(static_cast<CDlgStart&>(screen.Dialog()).GetFolder()), QDir(home.path()));
                screen.Tap("New");
              })
      .Expect("CDlgNewProj",
              [](Screen& screen) {
                screen.Type("Project name", "Site12");
                screen.Tap("OK");
              })
      .Expect("CPageSettingsMisc",
              [](Screen& screen) {
                Choose(screen, "distanceFamily", 1);
                Choose(screen, "angleFamily", 8);
                Choose(screen, "angleFormat", 8);
                Choose(screen, "direction", 0);
                EXPECT_EQ(screen.Read("Scale factor"), "1.000000");
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg",
              [](Screen& screen) {
                EXPECT_EQ(screen.Title(), "Site12");
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();

  const QString job = home.path() + "/Site12/";
  IniFile project;
  ASSERT_EQ(project.Load(job + "Site12.ini"), IniFile::LoadResult::Loaded);
  EXPECT_EQ(project.GetItemValue("FILES", "ProjectType"), "QV2004");
  EXPECT_EQ(project.GetItemValue("FILES", "RAW"), "Site12.raw");
  EXPECT_EQ(project.GetItemValue("FILES", "RAWEncrypt"), "1");
  EXPECT_EQ(project.GetItemValue("SETTINGS", "LengthUnit"), "1");
  EXPECT_TRUE(QFileInfo::exists(job + "Site12.dbf"));
  // The data folder is the program folder, which the first start gave its library of feature codes; the new
  // project's automap table is a copy of it. Only a data folder without that library gives the table of the
  // header line alone (167 bytes).
  const QByteArray library = ReadFile(home.path() + "/default.csv");
  EXPECT_GT(library.size(), 167);
  EXPECT_EQ(ReadFile(job + "Site12_automap.csv"), library);
  const QList<QByteArray> raw = ReadFile(job + "Site12.raw").split('\n');
  ASSERT_GE(raw.size(), 3);
  EXPECT_EQ(raw[0], "--Quenterlode v 1.0.8.5 (2013-12-05)");
  EXPECT_TRUE(raw[1].startsWith("JB,NMSite12,")) << raw[1].toStdString();
  EXPECT_TRUE(raw[2].startsWith("MO,AD0,UN1,SF1.000000,EC")) << raw[2].toStdString();
  EXPECT_TRUE(raw[2].endsWith(",EO0.0,AU0")) << raw[2].toStdString();

  IniFile settings;
  ASSERT_EQ(settings.Load(home.path() + "/kelvorn.ini"), IniFile::LoadResult::Loaded);
  EXPECT_EQ(settings.GetItemValue("SETTINGS", "RecentProject"), "Site12");
  EXPECT_EQ(settings.GetItemValue("SETTINGS", "StartTips"), "2");
  EXPECT_TRUE(settings.HasGroup("INSTRUMENT")) << "the instrument profiles are kept with the settings";
  EXPECT_TRUE(settings.HasGroup("GNSS01")) << "and the GNSS profiles, the samples at first";

  // The next day: the recent project is offered and opens with the program note, a job header and a mode
  // record; the temperature of the
  // job information changes.
  ToUnitsOfSite12(driver).Expect("CPageSettingsMisc", [](Screen& screen) {
    EXPECT_FALSE(Combo(screen, "distanceFamily")->isEnabled()) << "families are fixed in a project";
    // The scale factor typed first survives the lists chosen after it.
    screen.Type("Scale factor", "0.9996");
    Choose(screen, "angleFormat", 8);
    Choose(screen, "distanceDecimals", 3);
    Choose(screen, "direction", 2);
    EXPECT_EQ(screen.Read("Scale factor"), "0.9996");
    screen.Tap("OK");
  });
  ToProjectSettings(driver, "Job Information")
      .Expect("CPageProjJob",
              [](Screen& screen) {
                screen.Type("Temperature", "21");
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
  const QList<QByteArray> again = ReadFile(job + "Site12.raw").trimmed().split('\n');
  ASSERT_EQ(again.size(), 3 + 3 + 1 + 8)
      << "note, job header and mode record at each opening, one mode record from the units page, eight job notes";
  EXPECT_EQ(again[3], "--Quenterlode v 1.0.8.5 (2013-12-05)");
  EXPECT_TRUE(again[4].startsWith("JB,NMSite12,")) << "the reopened project is named" << again[4].toStdString();
  EXPECT_TRUE(again[5].startsWith("MO,AD0,UN1,SF1.000000"));
  EXPECT_TRUE(again[6].startsWith("MO,AD2,UN1,SF0.999600")) << again[6].toStdString();
  EXPECT_EQ(again[7], "--Crew: ");
  EXPECT_EQ(again[10], "--Temperature: 21");
  project.Load(job + "Site12.ini");
  EXPECT_EQ(project.GetItemValue("JOB", "Temperature"), "21");

  // The day after: the raw file's last mode record gives back the bearings and the scale factor.
  ToUnitsOfSite12(driver)
      .Expect("CPageSettingsMisc",
              [](Screen& screen) {
                EXPECT_EQ(Combo(screen, "direction")->GetSelectedData(), 2);
                EXPECT_EQ(screen.Read("Scale factor"), "0.999600");
                EXPECT_DOUBLE_EQ(CQuenterlodeApp::Instance()->GetSurveyController()->SurveyState().scaleFactor, 0.9996)
                    << "the shots are reduced with the restored scale factor";
                screen.Tap("Cancel");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
  const QList<QByteArray> third = ReadFile(job + "Site12.raw").trimmed().split('\n');
  ASSERT_EQ(third.size(), again.size() + 3) << "note, job header and mode record at the opening";
  EXPECT_TRUE(third[third.size() - 2].startsWith("JB,NMSite12,")) << third[third.size() - 2].toStdString();
  EXPECT_TRUE(third.back().startsWith("MO,AD2,UN1,SF0.999600")) << third.back().toStdString();
}

TEST(NewJob, EntryFieldsShowTheProjectsUnits) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  RunOnSite(home, [](CQuenterlodeApp& app) {
    const struct {
      int distance, angle;
      const char *distanceLabel, *angleLabel;
    } cases[] = {{units::kMetre, units::kDegreesMinutesSeconds, "m", "°"},
                 {units::kFootUs, units::kGon, "ft", "gon"},
                 {units::kFootIntl, units::kRadians, "ft", "rad"},
                 {units::kFeetInchUs, units::kDegrees, "", "°"}};  // feet and inches mark their own
    for (const auto& c : cases) {
      SCOPED_TRACE(c.distance);
      app.Units().SetDistanceUnit(c.distance, false);
      app.Units().SetAngleUnit(c.angle, false);
      CForm form;
      form.AddDistance(text::ProgramTitle);
      QStringList shown;
      for (const QLabel* unit : form.findChildren<QLabel*>("unit")) shown << unit->text();
      EXPECT_EQ(shown, c.distanceLabel[0] ? QStringList{c.distanceLabel} : QStringList{});
      EXPECT_EQ(app.GetAngleUnitLabel(), QString::fromUtf8(c.angleLabel));
    }
    app.Units().SetDistanceUnit(units::kMetre, false);
  });
}

TEST(NewJob, CancellingTheProjectMenuAtStartClosesTheProgram) {
  QTemporaryDir home;
  ScreenDriver driver;
  driver.Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("Next Tip"), screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  IniFile state;
  state.Load(home.path() + "/state.ini");
  EXPECT_EQ(state.GetItemValue("Quenterlode", "StatusRunning"), "NO");
  IniFile settings;
  settings.Load(home.path() + "/kelvorn.ini");
  EXPECT_EQ(settings.GetItemValue("SETTINGS", "StartTips"), "3") << "paged once, then OK";
}

TEST(NewJob, MissingCoordinateSystemsAreNamedAtStartAndLeaveTheList) {
  QTemporaryDir home;
  {
    QFile settings(home.path() + "/kelvorn.ini");
    settings.open(QIODevice::WriteOnly);
    settings.write(
        "[SETTINGS]\nStartTips=-1\n[COORDSYSLIST]\nCSListCount=6\nCSList00=UTM83-11\nCSList01=GONE1\n"
        "CSList02=GONE2\nCSList03=gone3\nCSList04=GONE4\nCSList05=GONE5\n");
  }
  ScreenDriver driver;
  driver
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_TRUE(screen.Message().contains("GONE4"));
                EXPECT_FALSE(screen.Message().contains("GONE5")) << "only the first four are named";
                EXPECT_TRUE(screen.Message().contains("BackupUserCoordSys.csmap"));
                screen.Tap("No");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  IniFile settings;
  settings.Load(home.path() + "/kelvorn.ini");
  EXPECT_EQ(settings.GetItemValue("COORDSYSLIST", "CSListCount"), "1");
  EXPECT_EQ(settings.GetItemValue("COORDSYSLIST", "CSList00"), "UTM83-11");
}

TEST(NewJob, RestoringMissingSystemsLetsTheUserPickTheFileInTheMappingFolder) {
  QTemporaryDir home;
  {
    QFile settings(home.path() + "/kelvorn.ini");
    settings.open(QIODevice::WriteOnly);
    settings.write("[SETTINGS]\nStartTips=-1\n[COORDSYSLIST]\nCSListCount=2\nCSList00=UTM83-11\nCSList01=GONE:1\n");
  }
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })
      .Expect("CFileBrowseQV",
              [&](Screen& screen) {
                EXPECT_EQ(screen.Title(), CLoadStr(text::ImportUserCoordSysTitle));
                const auto& browser = static_cast<CFileBrowseQV&>(screen.Dialog());
                EXPECT_EQ(QDir(browser.Folder()).canonicalPath(), QDir(home.filePath("mapping")).canonicalPath());
                screen.Tap("Cancel");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
}

TEST(NewJob, AToolOpenedFromTheDataMenuBringsTheMainMenuBackWhenItCloses) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Data"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Coordinates"); })
      .Expect("CCgPointDBFDlg", [](Screen& screen) { screen.Tap("Close"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
}

TEST(NewJob, WithoutADataFolderProjectsGoBesideAProgramsFolderOrIntoTheProgramFolder) {
  const struct {
    const char* program;
    bool firstStart;
    const char* folder;
    bool create, tell;
  } cases[] = {
      {"/media/card/Programs", false, "/media/card/Projects", true, false},
      {"/media/card/programs/", false, "/media/card/Projects", true, false},  // case-free, a trailing separator
      {"/media/card/Programs/App", false, "/media/card/Programs/App", false, true},
      {"/opt/App", false, "/opt/App", false, true},
      {"/opt/App", true, "/opt/App", false, false},  // the program folder is where a first start keeps projects
      {"/media/card/Programs", true, "/media/card/Projects", true, false},
  };
  for (const auto& c : cases) {
    const DataFolderChoice choice = ChooseDataFolder(c.program, c.firstStart);
    EXPECT_EQ(choice.folder, c.folder) << c.program << c.firstStart;
    EXPECT_EQ(choice.create, c.create) << c.program << c.firstStart;
    EXPECT_EQ(choice.tellUser, c.tell) << c.program << c.firstStart;
  }
}

TEST(NewJob, ADataFolderThatHasGoneIsReportedAndTheProgramFolderTakesItsPlace) {
  QTemporaryDir home;
  IniFile settings;
  settings.SetItemValue("SETTINGS", "DataPath", home.path() + "/Gone/");
  settings.SetItemValue("SETTINGS", "StartTips", "-1");
  ASSERT_TRUE(settings.Save(home.path() + "/kelvorn.ini"));
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(screen.Message(), CLoadStr(text::DataFolderIsProgramFolder));
                screen.Tap("OK");
              })
      .Expect("CDlgStart",
              [&](Screen& screen) {
                EXPECT_EQ(QDir(static_cast<CDlgStart&>(screen.Dialog()).GetFolder()), QDir(home.path()));
                screen.Tap("Close");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  settings.Load(home.path() + "/kelvorn.ini");
  EXPECT_EQ(QDir(settings.GetItemValue("SETTINGS", "DataPath")), QDir(home.path())) << "and is saved";
}

TEST(NewJob, TheMainMenusLeftButtonShowsTheStakeoutRowAndTheMiddleOneTheCollectionRow) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  std::vector<int> rows;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                screen.Tap(CLoadStr(text::MenuTopo));
                // Once the menu has gone: the row it chose, then the main menu again for the other button.
                QTimer::singleShot(0, [&] {
                  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                  rows.push_back(app.GetFrame()->GetTopoToolbarRow());
                  app.GetMenuApp().RunMainMenu();
                  rows.push_back(app.GetFrame()->GetTopoToolbarRow());
                  app.CloseApplication();
                });
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap(CLoadStr(text::MenuLinework)); });
  RunProgram(home.path());
  driver.Finish();
  EXPECT_EQ(rows, (std::vector<int>{1, 0}));
}

TEST(NewJob, ANewProjectTakesTheDefaultDecimalsAlsoWithoutTheUnitsPage) {
  QTemporaryDir home;
  CQuenterlodeApp app;
  app.Settings().showUnitSettings = false;
  app.Units().SetDistancePrecision(3, true);
  app.Units().SetDistancePrecision(4, false);  // the previous project's
  ASSERT_TRUE(app.NewProject(home.filePath("Site")));
  EXPECT_EQ(app.Units().GetDistancePrecision(false), 3);
  IniFile project;
  ASSERT_EQ(project.Load(home.filePath("Site/Site.ini")), IniFile::LoadResult::Loaded);
  EXPECT_EQ(project.GetItemValue("SETTINGS", "LengthPrec"), "3");
  app.GetDocument().OnCloseDocument();
}

TEST(NewJob, AnOldProjectAndOldSettingsOpenWithTheirUnitFolderAndMap) {
  QTemporaryDir home;
  const QString job = home.filePath("Jobs/Old");
  ASSERT_TRUE(QDir().mkpath(job));
  {
    QFile project(job + "/Old.ini");
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("[FILES]\r\nUnits=USFEET\r\nRAW=D:\\Other\\day1.raw\r\n");
    QFile settings(home.filePath("kelvorn.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[SETTINGS]\r\nDataDir=" + home.filePath("Jobs").toUtf8() +
                   "\r\nRecentProject=Old\r\nStartTips=-1\r\n[DISPLAY]\r\nWhiteBackground=0\r\nViewRes=200\r\n");
  }
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Old"); })
      .Expect("CMenu1Dlg",
              [&](Screen& screen) {
                CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
                EXPECT_EQ(app.Units().GetDistanceUnit(false), 4) << "US survey feet";
                EXPECT_EQ(app.RawFile().GetPath(), job + "/day1.raw") << "the raw file lies in the project folder";
                EXPECT_EQ(QDir(app.GetDataPath()), QDir(home.filePath("Jobs")));
                EXPECT_EQ(app.GetFrame()->Host().WindowColourIndex(), 0) << "a black map";
                EXPECT_EQ(app.Settings().viewRes, 96);
                screen.Tap("Exit");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); });
  RunProgram(home.path());
  driver.Finish();
  IniFile project;
  ASSERT_EQ(project.Load(job + "/Old.ini"), IniFile::LoadResult::Loaded);
  EXPECT_FALSE(project.HasItem("FILES", "Units")) << "the legacy key is read, never written";
  EXPECT_EQ(project.GetItemValue("SETTINGS", "LengthUnit"), "4");
  EXPECT_EQ(project.GetItemValue("FILES", "RAW"), "day1.raw");
  IniFile settings;
  settings.Load(home.filePath("kelvorn.ini"));
  EXPECT_EQ(QDir(settings.GetItemValue("SETTINGS", "DataPath")), QDir(home.filePath("Jobs")));
}

TEST(NewJob, ADamagedSettingsOrProjectFileIsToldAndLeftAsItWas) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  const QString project = home.filePath("Jobs/Site/Site.ini");
  const QByteArray damaged("\x00\x01\xff not a project file\n", 24);
  {
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
  }
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); })
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(
                    screen.Message(),
                    "The project could not be opened. The project file cannot be opened or has no FILES section.");
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  QFile file(project);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), damaged);

  // Settings that can't be read are told at the start and never written over, not even at the close.
  const QString settings = home.filePath("kelvorn.ini");
  ASSERT_TRUE(QFile::remove(settings));
  ASSERT_TRUE(QDir().mkpath(settings + "/inside"));
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CStartTipsDlg", [](Screen& screen) { screen.Tap("OK"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  EXPECT_TRUE(QFileInfo(settings + "/inside").isDir());
}

TEST(NewJob, FontSizesTooLargeForTheScreensComeBackToTheirDefaultsAtStart) {
  const struct {
    int observation, hud;
    int observationAfter, hudAfter;
  } cases[] = {{19, 7, 11, 10}, {11, 26, 11, 10}, {18, 25, 18, 25}};
  for (const auto& c : cases) {
    QTemporaryDir home;
    {
      QFile settings(home.filePath("kelvorn.ini"));
      ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
      settings.write(QSprintf("[SETTINGS]\nStartTips=-1\n[DISPLAY]\nObservationFontSize=%d\nHUDFontSize=%d\n",
                              c.observation, c.hud)
                         .toUtf8());
    }
    ScreenDriver driver;
    driver.Expect("CMenu1Dlg", [&](Screen& screen) {
      const AppSettings& settings = CQuenterlodeApp::Instance()->Settings();
      EXPECT_EQ(settings.observationFontSize, c.observationAfter) << c.observation << " " << c.hud;
      EXPECT_EQ(settings.hudFontSize, c.hudAfter) << c.observation << " " << c.hud;
      screen.Tap("Exit");
    });
    RunProgram(home.path());
    driver.Finish();
  }
}

TEST(NewJob, ALanguageFileThatCantBeLoadedIsToldTheProgramRunsInEnglishAndRemembersIt) {
  QTemporaryDir home;
  {
    QFile language(home.filePath("ResDeutsch.qm"));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("not a language file");
    QFile settings(home.filePath("kelvorn.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[SETTINGS]\nStartTips=-1\n");
  }
  ScreenDriver driver;
  driver
      .Expect("CPrompt",
              [](Screen& screen) {
                EXPECT_EQ(screen.Message(), CLoadStr(text::LanguageNotLoaded));
                screen.Tap("OK");
              })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  RunProgram(home.path());
  driver.Finish();
  IniFile settings;
  settings.Load(home.filePath("kelvorn.ini"));
  EXPECT_EQ(settings.GetItemValue("SETTINGS", "Language"), home.filePath("ResDeutsch.qm"))
      << "the first language file of the program folder is the language";
}

TEST(NewJob, TheLastSetupIsOfferedWithATotalStationAndNoForgetsItOrNeverAsksAgain) {
  QTemporaryDir home;
  const Pnt station = Record("1", 1000, 2000, 100);
  ASSERT_NO_FATAL_FAILURE(MakeSite(home, std::vector<Pnt>{station}));
  const struct {
    const char* answer;
    bool dontAsk;
    bool setupKept;
    std::vector<int> barModes;  ///< set, then selected
  } cases[] = {{"No", false, false, {36}}, {"Yes", true, true, {-2}}};
  for (const auto& c : cases) {
    std::vector<int> modes;
    bool asked = false;
    RunOnSite(
        home,
        [&](CQuenterlodeApp& app) {
          app.Commands().setInstrumentBarMode = [&](int mode) { modes.push_back(mode); };
          app.Commands().selectInstrumentBarMode = [&](int mode) { modes.push_back(-mode); };
          COrientate& setup = app.GetSurveyController()->currentSetup;
          app.SetInstrumentKind(64);
          app.OfferLastSetup();
          EXPECT_TRUE(modes.empty()) << "no total station, no question";
          app.SetInstrumentKind(2);
          setup.SetOccupiedPoint("1");
          setup.orientationSet = setup.heightSet = 1;
          app.OfferLastSetup();
          EXPECT_EQ(setup.HasOccupiedPoint(), c.setupKept) << c.answer;
          EXPECT_EQ(app.Settings().showUseLastSetup, !c.dontAsk) << c.answer;
        },
        [&](ScreenDriver& driver) {
          driver.Expect("CPrompt", [&](Screen& screen) {
            asked = true;
            EXPECT_EQ(screen.Message(), CLoadStr(text::UseLastSetupQuestion));
            if (c.dontAsk) screen.Check(CLoadStr(text::UseLastSetupCheck), true);
            screen.Tap(c.answer);
          });
        });
    EXPECT_TRUE(asked) << c.answer;
    EXPECT_EQ(modes, c.barModes) << c.answer;
  }
}
