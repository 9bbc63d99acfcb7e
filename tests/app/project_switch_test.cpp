// Changing projects in the running program: the project closed is written as it stood, nothing of it reaches
// the project opened or made next, and a project that fails to open leaves the working project open and last.
// Deleting a project never follows a link out of the data folder.

#include "app/application.h"
#include "app/coordsys_host.h"
#include "app/document.h"
#include "app/project_manager.h"
#include "coordsys/local_transformation.h"

#include "platform/base/ini_file.h"
#include "platform/widgets/grid.h"
#include "support/program_site.h"
#include "support/screen_driver.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

namespace {

using Files = std::map<QString, QByteArray>;

/// Every file below `folder`, by its path there, with its contents.
Files ReadFiles(const QString& folder) {
  Files files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    files[QDir(folder).relativeFilePath(path)] = file.readAll();
  }
  return files;
}

void ExpectSameFiles(const Files& before, const Files& after, const char* project) {
  ASSERT_EQ(before.size(), after.size()) << project;
  for (const auto& [name, contents] : before) {
    const auto found = after.find(name);
    ASSERT_NE(found, after.end()) << project << ": " << name.toStdString();
    EXPECT_EQ(found->second, contents) << project << ": " << name.toStdString();
  }
}

/// Sets values of the project file `path`.
void EditIni(const QString& path, const std::function<void(IniFile&)>& edit) {
  IniFile ini;
  ASSERT_EQ(ini.Load(path), IniFile::LoadResult::Loaded) << path.toStdString();
  edit(ini);
  ASSERT_TRUE(ini.Save(path));
}

/// Chooses the project `name` in the project manager's list.
void ChooseProject(Screen& screen, const QString& name) {
  auto* grid = screen.Dialog().findChild<CGridCtrl*>();
  ASSERT_NE(grid, nullptr);
  for (int row = 1; row <= grid->GetRowCount(); ++row)
    if (grid->GetItemText(row, 0) == name) {
      grid->SetSelectedRow(row);
      return;
    }
  FAIL() << "no project " << name.toStdString();
}

/// From the main menu to the project manager: "Project", then "Projects".
void ToProjectManager(ScreenDriver& driver, const std::function<void(Screen&)>& manager) {
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Project"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CDlgStart", manager);
}

}  // namespace

TEST(ProjectSwitch, TheClosedProjectIsWrittenAsItStoodAndNothingOfItReachesTheNextOrAFailedOne) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ASSERT_NO_FATAL_FAILURE(MakeProject(home, "Other"));
  const QString site = home.filePath("Jobs/Site"), other = home.filePath("Jobs/Other");
  const QString third = home.filePath("Jobs/Third"), broken = home.filePath("Jobs/Broken");
  ASSERT_NO_FATAL_FAILURE(EditIni(site + "/Site.ini", [](IniFile& ini) {
    ini.SetItemValue("JOB", "CrewMembers", "Alice and Bob");
    ini.SetItemValue("JOB", "Temperature", "21");
    ini.SetItemValue("SETTINGS", "LengthUnit", "4");
    ini.SetItemValue("SETTINGS", "LengthPrec", "1");
    ini.SetItemValue("SETTINGS", "AnglePrec", "2");
    ini.SetItemValue("SETTINGS", "GridHorzOriginX", "1000");
    ini.SetItemValue("SETTINGS", "GridHorzOriginY", "2000");
    ini.SetItemValue("SETTINGS", "GridHorzOriginZ", "10");
    ini.SetItemValue("SETTINGS", "GridHorzLengthX", "50");
    ini.SetItemValue("SETTINGS", "GridHorzLengthY", "60");
    ini.SetItemValue("SETTINGS", "GridHorzIntervalX", "5");
    ini.SetItemValue("SETTINGS", "GridHorzIntervalY", "6");
  }));
  // An older project file names no decimals and no grid; its crew is Carol.
  ASSERT_NO_FATAL_FAILURE(EditIni(other + "/Other.ini", [](IniFile& ini) {
    ini.RemoveItem("SETTINGS", "LengthPrec");
    ini.RemoveItem("SETTINGS", "AnglePrec");
    ini.SetItemValue("JOB", "CrewMembers", "Carol");
  }));
  ASSERT_TRUE(QDir().mkpath(broken));
  {
    QFile ini(broken + "/Broken.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SETTINGS]\nLengthUnit=1\n");
  }
  const Files brokenBefore = ReadFiles(broken);

  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  Files siteOpen, otherOpen, thirdMade;
  int defaultLengthPrec = 0, defaultAnglePrec = 0;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); });
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    siteOpen = ReadFiles(site);
    defaultLengthPrec = app.Units().GetDistancePrecision(true);
    defaultAnglePrec = app.Units().GetAnglePrecision(true);
    ASSERT_NE(defaultLengthPrec, 1);
    ASSERT_NE(defaultAnglePrec, 2);
    app.CoordSys().Transformation().SetPairUse("CP1", 1);
    screen.Tap("Project");
  });
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); }).Expect("CDlgStart", [](Screen& screen) {
    ChooseProject(screen, "Other");
    screen.Tap("Open");
  });
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Other");
    ExpectSameFiles(siteOpen, ReadFiles(site), "Site");
    EXPECT_TRUE(app.CoordSys().Transformation().Pairs().empty()) << "Site's control pairs are not Other's";
    IniFile ini;
    ini.Load(other + "/Other.ini");
    EXPECT_EQ(ini.GetItemValue("JOB", "CrewMembers"), "Carol");
    EXPECT_EQ(ini.GetItemValue("SETTINGS", "LengthPrec"), QString::number(defaultLengthPrec));
    EXPECT_EQ(ini.GetItemValue("SETTINGS", "AnglePrec"), QString::number(defaultAnglePrec));
    EXPECT_FALSE(ini.HasItem("SETTINGS", "GridHorzOriginX")) << "Site's grid is not Other's";
    otherOpen = ReadFiles(other);
    screen.Tap("Project");
  });
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CDlgStart", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CDlgNewProj",
              [](Screen& screen) {
                screen.Type("Project name", "Third");
                screen.Tap("OK");
              })
      .Expect("CPageSettingsMisc", [](Screen& screen) { screen.Tap("OK"); });
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Third");
    ExpectSameFiles(otherOpen, ReadFiles(other), "Other");
    IniFile ini;
    ini.Load(third + "/Third.ini");
    EXPECT_EQ(ini.GetItemValue("JOB", "CrewMembers"), "");
    EXPECT_FALSE(ini.HasItem("SETTINGS", "GridHorzOriginX"));
    thirdMade = ReadFiles(third);
    screen.Tap("Project");
  });
  // A project file without its [FILES] is told and refused; Third stays open and the last project.
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Projects"); })
      .Expect("CDlgStart",
              [](Screen& screen) {
                ChooseProject(screen, "Broken");
                screen.Tap("Open");
              })
      .Expect("CPrompt", [](Screen& screen) {
        EXPECT_FALSE(screen.Message().isEmpty());
        screen.Tap("OK");
      });
  driver.Expect("CDlgStart", [](Screen& screen) { screen.Tap("Close"); }).Expect("CMenu1Dlg", [](Screen& screen) {
    screen.Tap("Close");
  });
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Third");
    EXPECT_TRUE(app.GetDocument().GetProjectFolder().startsWith(third))
        << app.GetDocument().GetProjectFolder().toStdString();
    EXPECT_EQ(app.Settings().recentProject, "Third");
    ExpectSameFiles(thirdMade, ReadFiles(third), "Third");
    screen.Tap("Exit");
  });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  ExpectSameFiles(brokenBefore, ReadFiles(broken), "Broken");
  ExpectSameFiles(siteOpen, ReadFiles(site), "Site");
  ExpectSameFiles(otherOpen, ReadFiles(other), "Other");
  IniFile siteIni;
  siteIni.Load(site + "/Site.ini");
  EXPECT_EQ(siteIni.GetItemValue("JOB", "CrewMembers"), "Alice and Bob");
  EXPECT_EQ(siteIni.GetItemValue("JOB", "Temperature"), "21");
  EXPECT_EQ(siteIni.GetItemValue("SETTINGS", "LengthUnit"), "4");
  IniFile settings;
  settings.Load(home.filePath("kelvorn.ini"));
  EXPECT_EQ(settings.GetItemValue("SETTINGS", "RecentProject"), "Third");
}

TEST(ProjectSwitch, DeletingAProjectThatIsALinkLeavesTheLinksTargetWhole) {
  QTemporaryDir home, elsewhere;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  // The target holds a project of its own and a file that the link's project does not name.
  const QString target = elsewhere.filePath("Linked");
  ASSERT_TRUE(QDir().mkpath(target));
  for (const char* name : {"Linked.ini", "Linked.raw", "notes.txt"}) {
    QFile file(target + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(name == QByteArray("Linked.ini") ? "[FILES]\nProjectType=QV2004\n" : "kept");
  }
  const Files before = ReadFiles(target);
  ASSERT_TRUE(QFile::link(target, home.filePath("Jobs/Linked")));

  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); });
  ToProjectManager(driver, [](Screen& screen) {
    ChooseProject(screen, "Linked");
    screen.Tap("Delete");
    auto* grid = screen.Dialog().findChild<CGridCtrl*>();
    ASSERT_NE(grid, nullptr);
    for (int row = 1; row <= grid->GetRowCount(); ++row)
      EXPECT_NE(grid->GetItemText(row, 0), "Linked") << "the project is gone from the list";
    screen.Tap("Close");
  });
  driver.Expect("CPrompt", [](Screen& screen) { screen.Tap("Yes"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Close"); })
      .Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Exit"); });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));

  EXPECT_FALSE(QFileInfo(home.filePath("Jobs/Linked")).isSymLink()) << "the link is gone";
  ExpectSameFiles(before, ReadFiles(target), "the link's target");
}

TEST(ProjectSwitch, AProjectThatCantBeOpenedOrMadeLeavesTheWorkingProjectOpen) {
  QTemporaryDir home;
  ASSERT_NO_FATAL_FAILURE(MakeSite(home));
  ASSERT_NO_FATAL_FAILURE(MakeProject(home, "Other"));
  // Other's project file reads, but its point table is a folder: nothing can be stored in it. Neither that
  // nor a new project that can't be made closes the project at work.
  const QString table = home.filePath("Jobs/Other/Other.dbf");
  ASSERT_TRUE(QFile::remove(table));
  ASSERT_TRUE(QDir().mkpath(table));
  ASSERT_TRUE(QFile::link(home.filePath("Jobs/Gone"), home.filePath("Jobs/Fourth")));

  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  CQuenterlodeApp app;
  ScreenDriver driver;
  driver.Expect("CMenu1Dlg", [](Screen& screen) { screen.Tap("Open Site"); });
  ToProjectManager(driver, [](Screen& screen) {
    ChooseProject(screen, "Other");
    screen.Tap("Open");
  });
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Point Table");
    screen.Tap("OK");
  });
  // A link that leads nowhere is no project, yet no folder can be made in its place.
  driver.Expect("CDlgStart", [](Screen& screen) { screen.Tap("New"); })
      .Expect("CDlgNewProj",
              [](Screen& screen) {
                screen.Type("Project name", "Fourth");
                screen.Tap("OK");
              })
      .Expect("CPrompt", [](Screen& screen) { screen.Tap("OK"); });
  driver.Expect("CDlgStart", [](Screen& screen) { screen.Tap("Close"); }).Expect("CMenu1Dlg", [](Screen& screen) {
    screen.Tap("Close");
  });
  driver.Expect("CMenu1Dlg", [&](Screen& screen) {
    EXPECT_EQ(screen.Title(), "Site");
    EXPECT_TRUE(app.GetDocument().GetProjectFolder().startsWith(home.filePath("Jobs/Site")))
        << app.GetDocument().GetProjectFolder().toStdString();
    EXPECT_NE(app.GetDocument().PointGroup(), nullptr) << "Site's points are still there to store into";
    EXPECT_EQ(app.Settings().recentProject, "Site");
    screen.Tap("Exit");
  });
  ASSERT_NO_FATAL_FAILURE(RunUntilClosed(app, driver));
}
