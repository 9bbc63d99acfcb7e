// Opening a project's contents: its points come back through the point store, and the raw file's last mode
// record gives back the direction type, the scale factor and the curvature switch.

#include "app/application.h"
#include "app/document.h"
#include "app/texts.h"

#include "app/app_prompt.h"
#include "app/main_frame.h"
#include "app/surface_commands.h"
#include "coordsys/geo_coord_sys.h"
#include "data/raw_file.h"
#include "data/texts.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/design_elements.h"
#include "landxml/point_texts.h"
#include "landxml/surface_elements.h"
#include "map/grid_settings.h"
#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "platform/base/texts.h"
#include "platform/surface/surface_library.h"
#include "support/full_disk.h"
#include "support/point_record.h"
#include "support/screen_driver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>

namespace {

/// Writes the surface "Ground", a square 10 wide rising from 1 to 2, as `file` in the project `folder`, and
/// names that file in the project's layer `slot`; asserts.
void WriteGroundLayer(const QString& folder, const QString& file, const QString& slot) {
  SurfaceLibrary library;
  library.twAddListStart("pile");
  for (auto [e, n, z] : {std::tuple{0.0, 0.0, 1.0}, {10.0, 0.0, 1.0}, {10.0, 10.0, 2.0}, {0.0, 10.0, 2.0}})
    library.twAddListPnt(e, n, z);
  library.twAddListEnd();
  ASSERT_TRUE(library.twWriteTWBfile("pile", folder + "/" + file, "Ground"));
  IniFile project;
  ASSERT_EQ(project.Load(folder + "/Site.ini"), IniFile::LoadResult::Loaded);
  project.SetItemValue("LAYERS", slot, file);
  ASSERT_TRUE(project.Save(folder + "/Site.ini"));
}

/// A program with a home folder, the project folder "Site" in it and no coordinate system dictionary.
class ProjectContents : public ::testing::Test {
 protected:
  ProjectContents() { CGeoCoordSys().SetDictionaryFolder({}); }

  /// Creates the project "Site", opened; asserts.
  void CreateSite() { ASSERT_TRUE(document.CreateProject(folder)); }

  /// Creates the project "Site" and closes it again; asserts.
  void CreateClosedSite() {
    ASSERT_NO_FATAL_FAILURE(CreateSite());
    document.OnCloseDocument();
  }

  QTemporaryDir home;
  const QString folder = home.filePath("Site");
  CQuenterlodeApp app;
  CQuenterlodeDoc& document = app.GetDocument();
};

}  // namespace

TEST_F(ProjectContents, PointsAndTheLastModeRecordComeBackAtTheOpening) {
  ASSERT_NO_FATAL_FAILURE(CreateSite());
  CSvPnts& store = app.GetPointStore();
  ASSERT_NE(document.PointGroup(), nullptr);
  Pnt point = Record("7", 5000, 2000, 100);
  ASSERT_EQ(store.StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
  ASSERT_TRUE(app.RawFile().OpenRaw(1));
  EXPECT_EQ(app.RawFile().WriteModeRecord(2, 1, 8, 0.9996, 0), 1);
  app.RawFile().CloseRaw();

  document.OnCloseDocument();
  EXPECT_EQ(document.PointGroup(), nullptr);
  EXPECT_FALSE(store.PointExists("7")) << "no project, no points";
  app.Units().SetDirectionType(0, false);
  app.SurveyState().scaleFactor = 1;
  app.SetCurrentCorrection(true);

  ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
  Pnt found;
  ASSERT_EQ(store.GetPntByName(found, "7"), 1);
  EXPECT_DOUBLE_EQ(found.northing, 5000);
  EXPECT_EQ(app.Units().GetDirectionType(false), 2);
  EXPECT_DOUBLE_EQ(app.SurveyState().scaleFactor, 0.9996);
  EXPECT_FALSE(app.CurrentCorrection());
  EXPECT_EQ(document.PointGroup()->getName(), "Site");
  document.OnCloseDocument();
}

TEST_F(ProjectContents, TheProjectsFilesAreNamedByTheDocumentsPathBuilderAndNoneWithoutAProject) {
  EXPECT_TRUE(document.MakeProjectFilePath(QStringLiteral(".dbf")).isEmpty());
  ASSERT_NO_FATAL_FAILURE(CreateSite());
  const QString table = document.MakeProjectFilePath(QStringLiteral(".dbf"));
  EXPECT_EQ(table, folder + "/Site.dbf");
  EXPECT_TRUE(QFileInfo::exists(table)) << "the point table is opened under the built name";
  EXPECT_TRUE(QFileInfo::exists(document.MakeProjectFilePath(QStringLiteral("_automap.csv"))));
  document.OnCloseDocument();
  EXPECT_TRUE(document.MakeProjectFilePath(QStringLiteral(".dbf")).isEmpty());
}

TEST_F(ProjectContents, ComputationResultsAreAppendedToTheProjectsHistory) {
  app.AppendCogoHistory("nowhere");  // no project: nothing is written
  ASSERT_NO_FATAL_FAILURE(CreateSite());
  app.AppendCogoHistory("Inverse 1-2");
  app.AppendCogoHistory("Area of 1,2,3");
  QFile history(home.filePath("Site/CogoCalcs.txt"));
  ASSERT_TRUE(history.open(QIODevice::ReadOnly));
  const QByteArray written = history.readAll();
  EXPECT_LT(written.indexOf("Inverse 1-2"), written.indexOf("Area of 1,2,3"));
  EXPECT_FALSE(written.contains("nowhere"));
  document.OnCloseDocument();
}

TEST(ProjectGrid, TheFramesMapGridIsWrittenToTheProjectFileAndEachSetValueComesBack) {
  QTemporaryDir home;
  ASSERT_TRUE(QDir().mkpath(home.filePath("Site")));
  const ProjectPaths paths = ProjectPaths::FromFolder(home.filePath("Site"));
  AppPrompt prompt;
  CMainFrame frame(FrameEnvironment{});
  C3DGridSettings& grid = frame.GridSettings();
  EXPECT_FALSE(SavedProjectGrid(grid).has_value()) << "no origin, no grid keys";

  grid.SetSavedValues({2000, 5000, 100, 50, 60, 5, 6});
  ProjectFileContents contents;
  contents.grid = SavedProjectGrid(grid);
  ASSERT_TRUE(ProjectFile(paths, prompt).Write(contents));
  IniFile file;
  ASSERT_EQ(file.Load(paths.File(".ini")), IniFile::LoadResult::Loaded);
  EXPECT_DOUBLE_EQ(file.GetItemDblValue("SETTINGS", "GridHorzOriginX"), 2000);
  EXPECT_DOUBLE_EQ(file.GetItemDblValue("SETTINGS", "GridHorzIntervalY"), 6);

  // An unset value in the file leaves the map's own.
  file.SetItemValue("SETTINGS", "GridHorzLengthX", "-99999999.0");
  ASSERT_TRUE(file.Save(paths.File(".ini")));
  grid.SetSavedValues({1, 1, 1, 99, 1, 1, 1});
  const auto values = ProjectFile(paths, prompt).ReadValues(home.path());
  ASSERT_TRUE(values.has_value());
  ApplyProjectGrid(values->grid, grid);
  const std::array<double, 7> read = grid.SavedValues();
  EXPECT_DOUBLE_EQ(read[0], 2000);
  EXPECT_DOUBLE_EQ(read[3], 99);
  EXPECT_DOUBLE_EQ(read[6], 6);
  frame.AllowClose();
}

TEST_F(ProjectContents, TheRawFileKeepsTheApplicationsRecordSettingsAcrossOpenings) {
  CTDSRaw& raw = app.RawFile();
  app.Settings().showUnitSettings = false;
  app.Settings().epRecord = false;
  app.Settings().timeStamp = true;
  app.ApplySettingsToOwners();
  ASSERT_TRUE(app.NewProject(folder));
  EXPECT_EQ(raw.GetEpochForm(), 0) << "opening the raw file does not undo EP+Record";
  EXPECT_EQ(raw.GetTimeStamp(), 1);
  EXPECT_EQ(raw.GetProjectName(), "Site");
  ASSERT_TRUE(app.OpenProject(folder + "/"));
  EXPECT_EQ(raw.GetEpochForm(), 0);
  EXPECT_EQ(raw.GetTimeStamp(), 1);
  app.SettingsFromOwners();
  EXPECT_FALSE(app.Settings().epRecord) << "and the settings saved are those the user chose";
  EXPECT_TRUE(app.Settings().timeStamp);

  QFile file(folder + "/Site.raw");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 6) << "note, job header and mode record at each of the two openings";
  EXPECT_EQ(lines[3], "--Quenterlode v 1.0.8.5 (2013-12-05)");
  EXPECT_TRUE(lines[4].startsWith("JB,NMSite,DT")) << lines[4].toStdString();
  EXPECT_TRUE(lines[5].startsWith("MO,")) << lines[5].toStdString();
  document.OnCloseDocument();
}

TEST_F(ProjectContents, APointTableThatCantBeOpenedIsToldAndTheProjectDoesNotOpen) {
  ASSERT_NO_FATAL_FAILURE(CreateClosedSite());
  const QByteArray before = [&] {
    QFile file(folder + "/Site.ini");
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  // Something that is no table stands in its place: it is left alone.
  ASSERT_TRUE(QFile::remove(folder + "/Site.dbf"));
  ASSERT_TRUE(QDir().mkdir(folder + "/Site.dbf"));
  ScreenDriver driver;
  driver.Expect("CPrompt", [](Screen& screen) {
    EXPECT_TRUE(screen.Message().startsWith(CLoadStr(text::TableNotOpened))) << screen.Message().toStdString();
    screen.Tap("OK");
  });
  EXPECT_FALSE(document.OnOpenDocument(folder + "/"));
  driver.Finish();
  EXPECT_TRUE(document.GetProjectName().isEmpty()) << "no project is open";
  EXPECT_EQ(document.PointGroup(), nullptr);
  EXPECT_TRUE(QFileInfo(folder + "/Site.dbf").isDir());
  QFile file(folder + "/Site.ini");
  file.open(QIODevice::ReadOnly);
  EXPECT_EQ(file.readAll(), before) << "the project file is left as it was";
}

TEST_F(ProjectContents, ARawFileThatCantBeOpenedIsToldAtTheOpeningAndEveryStoreIsRefusedAndTold) {
  ASSERT_NO_FATAL_FAILURE(CreateClosedSite());
  const QString raw = folder + "/Site.raw";
  ASSERT_TRUE(QFile::remove(raw));
  ASSERT_TRUE(QDir().mkdir(raw));
  {
    ScreenDriver driver;
    driver.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_TRUE(screen.Message().startsWith(QSprintf(text::RawFileNotOpened, raw))) << screen.Message().toStdString();
      screen.Tap("OK");
    });
    ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
    driver.Finish();
  }
  // Two points through the store dialog: neither is stored, and each refusal is told.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    ScreenDriver driver;
    driver.Expect("Store Point", [&](Screen& screen) {
      screen.Type("Name", QString::number(attempt));
      screen.Tap("Store");
      screen.Tap("Cancel");
    });
    driver.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_TRUE(screen.Message().contains(raw)) << screen.Message().toStdString();
      screen.Tap("OK");
    });
    QString name;
    EXPECT_FALSE(app.StorePointDialog(name)) << attempt;
    driver.Finish();
  }
  EXPECT_EQ(app.GetPointStore().GetCount(), 0);
  document.OnCloseDocument();
  lx::CgPointsQV table;
  ASSERT_EQ(table.OpenTable(folder + "/Site.dbf"), 1);
  ASSERT_EQ(table.LoadFromTable(), 1);
  EXPECT_EQ(table.getCount(), 0) << "the table's file holds no point without its record";
}

TEST_F(ProjectContents, PointsOfTheRawFileThatTheTableLacksAreOfferedAtTheOpening) {
  ASSERT_NO_FATAL_FAILURE(CreateSite());
  Pnt point = Record("1", 5000, 2000, 100);
  ASSERT_EQ(app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1), 1);
  ASSERT_EQ(app.RawFile().WriteStorePoint(point), 1);
  // An import stopped after its raw records had reached the disk and before the table's block did.
  ASSERT_EQ(app.RawFile().WriteStorePoint(Record("2", 5010, 2000, 100)), 1);
  ASSERT_EQ(app.RawFile().WriteStorePoint(Record("3", 5020, 2000, 100)), 1);
  document.OnCloseDocument();

  for (const bool store : {false, true}) {
    ScreenDriver driver;
    driver.Expect("CPrompt", [&](Screen& screen) {
      EXPECT_EQ(screen.Message(), QSprintf(text::RawPointsNotInTable, 2));
      screen.Tap(store ? "Yes" : "No");
    });
    ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
    driver.Finish();
    EXPECT_EQ(app.GetPointStore().GetCount(), store ? 3 : 1) << store;
    document.OnCloseDocument();
  }
  ScreenDriver quiet;  // nothing is missing any more: no question
  ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
  Pnt three;
  ASSERT_EQ(app.GetPointStore().GetPntByName(three, "3"), 1);
  EXPECT_DOUBLE_EQ(three.northing, 5020);
  document.OnCloseDocument();
}

TEST_F(ProjectContents, ANewProjectsAutomapTableCopiesTheDataFoldersCodeLibraryOrHoldsTheHeaderLineAlone) {
  const QByteArray library = QByteArray(kAutomapHeader) + "KERB,Kerb,KERB,,1,,,,,,,1,KERB,,1,,1,,\n";
  const struct {
    bool libraryThere;
    QByteArray table;
  } cases[] = {{true, library}, {false, QByteArray(kAutomapHeader)}};
  for (const auto& [libraryThere, table] : cases) {
    const QString data = home.filePath(libraryThere ? "Library" : "Bare");
    ASSERT_TRUE(QDir().mkpath(data));
    app.Settings().dataPath = data + "/";
    if (libraryThere) {
      QFile file(data + "/default.csv");
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(library);
    }
    ASSERT_TRUE(document.CreateProject(data + "/Site"));
    QFile made(data + "/Site/Site_automap.csv");
    ASSERT_TRUE(made.open(QIODevice::ReadOnly)) << libraryThere;
    EXPECT_EQ(made.readAll(), table) << libraryThere;
    document.OnCloseDocument();
  }
  EXPECT_EQ(QByteArray(kAutomapHeader).size(), 167) << "the header line with its line feed";
}

TEST_F(ProjectContents, AnAutomapTableThatTheDiskHasNoRoomToCopyIsToldAndTheProjectOpens) {
  app.Settings().dataPath = home.path() + "/";
  QByteArray library = QByteArray(kAutomapHeader);
  for (int code = 0; code < 100; ++code)
    library += QSprintf("K%d,Kerb,KERB,,1,,,,,,,1,KERB,,1,,1,,\n", code).toLatin1();
  {
    QFile file(home.filePath("default.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(library);
  }
  ASSERT_NO_FATAL_FAILURE(CreateClosedSite());
  const QString automap = folder + "/Site_automap.csv";
  ASSERT_TRUE(QFile::remove(automap));
  {
    // Room for the project file, the table and the raw file's records, not for the code library's copy.
    const DiskFullAfter full(automap, library.size() / 2);
    ScreenDriver driver;
    driver.Expect("CPrompt", [&](Screen& screen) {
      const QString notWritten = QSprintf(text::FileNotWritten, automap, QString()).split(QStringLiteral(": ")).first();
      EXPECT_TRUE(screen.Message().startsWith(notWritten)) << screen.Message().toStdString();
      screen.Tap("OK");
    });
    // The project then goes on without its codes' styles, and says so.
    driver.Expect("CPrompt", [&](Screen& screen) { screen.Tap("OK"); });
    EXPECT_TRUE(document.OnOpenDocument(folder + "/"));
    driver.Finish();
  }
  EXPECT_FALSE(QFileInfo::exists(automap)) << "no table cut short";
  document.OnCloseDocument();
}

TEST_F(ProjectContents, ASurfaceFileOfTheLayersIsLoadedWhateverTheCaseOfItsExtensionAndWrittenBackOnce) {
  ASSERT_NO_FATAL_FAILURE(CreateClosedSite());
  ASSERT_NO_FATAL_FAILURE(WriteGroundLayer(folder, "ground.TWB", "File07"));

  ASSERT_TRUE(document.OnOpenDocument(folder + "/"));
  QStringList names;
  for (const auto& group : *app.LandXml().GetSurfaces())
    if (group.value)
      for (const auto& surface : *group.value->GetSurfaces())
        if (surface.value) names << surface.value->getName();
  EXPECT_TRUE(names.contains("Ground")) << "slot 7 alone, upper-case extension: " << names.join(",").toStdString();
  document.OnCloseDocument();

  IniFile project;
  ASSERT_EQ(project.Load(folder + "/Site.ini"), IniFile::LoadResult::Loaded);
  QStringList files;
  for (int slot = 0; slot < 50; ++slot)
    if (const QString file = project.GetItemValue("LAYERS", QString::asprintf("File%02d", slot)); !file.isEmpty())
      files << file;
  EXPECT_EQ(files, QStringList{"ground.TWB"}) << "numbered from 0, the project folder taken off";
}

TEST_F(ProjectContents, AStoredPointJoinsTheProjectsOwnSurfaceAndNeverTheSurfaceStakedTo) {
  ASSERT_NO_FATAL_FAILURE(CreateSite());
  const auto store = [&](const char* name, double easting, double northing, double elevation) {
    Pnt point;
    point.name = name;
    point.easting = easting;
    point.northing = northing;
    point.elevation = elevation;
    return app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1);
  };
  for (auto [name, e, n] : {std::tuple{"1", 0.0, 0.0}, {"2", 100.0, 0.0}, {"3", 0.0, 100.0}})
    ASSERT_EQ(store(name, e, n, 50.0), 1);
  document.OnCloseDocument();
  ASSERT_NO_FATAL_FAILURE(WriteGroundLayer(folder, "ground.twb", "File02"));
  ASSERT_TRUE(document.OnOpenDocument(folder + "/"));

  // The crew stakes to the surface file while the project's own surface is shown.
  lx::SurfaceQV* ground = nullptr;
  lx::ForEachSurface(*app.LandXml().GetSurfaces(), [&](lx::SurfacesQV&, lx::SurfaceQV& s) {
    if (s.getName() == "Ground") ground = &s;
  });
  ASSERT_NE(ground, nullptr);
  lx::SurfaceQV* own = app.LandXml().GetPointDatabaseSurface();
  ASSERT_NE(own, nullptr);
  const lx::SurfaceBuildContext context;
  for (lx::SurfaceQV* surface : {ground, own}) {
    surface->setFlag(lx::kFlagDisplay200 | lx::kFlagDisplay1000);
    ASSERT_EQ(surface->Build(0, context), 1);
  }
  SetActiveStakeSurface(app, ground);
  ASSERT_DOUBLE_EQ(lx::SurfaceElevationAt(*own, 5, 5).value_or(0), 50.0);

  ASSERT_EQ(store("9", 5, 5, 30.0), 1);
  EXPECT_DOUBLE_EQ(lx::SurfaceElevationAt(*ground, 5, 5).value_or(0), 1.5) << "the staked surface is as its file";
  EXPECT_DOUBLE_EQ(lx::SurfaceElevationAt(*own, 5, 5).value_or(0), 30.0) << "the point joined the project's surface";

  // A deleted point leaves the project's surface, which is built again from the points that stay.
  ASSERT_EQ(app.GetPointStore().DeletePoint(app.GetPointStore().FindPoint("9"), false), 1);
  EXPECT_DOUBLE_EQ(lx::SurfaceElevationAt(*own, 5, 5).value_or(0), 50.0);
  EXPECT_DOUBLE_EQ(lx::SurfaceElevationAt(*ground, 5, 5).value_or(0), 1.5);
  document.OnCloseDocument();
}
