#include "roads/surface_manager.h"

#include "platform/base/format.h"
#include "roads/surface_settings.h"
#include "roads/surface_volumes.h"
#include "roads/texts.h"
#include "surface_test_host.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using lx::SurfaceQV;

namespace {

/// A surface file with one surface under `stored`, written from a stockpile in a library of its own.
QString WriteFile(const QString& path, const std::string& stored) {
  SurfaceLibrary other;
  other.twAddListStart("pile");
  for (auto [e, n, z] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, {10.0, 10.0, 0.0}, {0.0, 10.0, 0.0}})
    other.twAddListPnt(e, n, z);
  other.twAddListEnd();
  EXPECT_TRUE(other.twWriteTWBfile("pile", path, stored));
  return path;
}

}  // namespace

TEST(SurfaceManager, IconTapsSwitchPartsAndTheActiveSurface) {
  TestSurfaceHost host;
  host.AddStockpile();
  CSurfaceManager manager(host);
  SurfaceQV& s = host.Pdb();
  EXPECT_EQ(SurfaceImageOf(s), SurfaceImage::Off);

  EXPECT_TRUE(manager.ToggleSurface(s).empty());
  EXPECT_EQ(SurfaceImageOf(s), SurfaceImage::On);
  EXPECT_EQ(host.active, &s);
  EXPECT_TRUE(host.elevations);
  EXPECT_TRUE(s.built);

  manager.TogglePart(s, SurfacePart::Contours);
  EXPECT_EQ(PartImage(s, SurfacePart::Contours), SurfaceImage::Off);
  EXPECT_EQ(SurfaceImageOf(s), SurfaceImage::Partly);
  EXPECT_EQ(host.active, &s) << "a part's tap never changes the active surface";

  manager.ToggleSurface(s);
  EXPECT_EQ(SurfaceImageOf(s), SurfaceImage::Off) << "partly on: the tap switches every part off";
  EXPECT_EQ(host.active, nullptr);
  EXPECT_FALSE(host.elevations);
  EXPECT_FALSE(s.built);
}

TEST(SurfaceManager, OnlyBuiltSurfacesAreListedWithTheActiveOneChosen) {
  TestSurfaceHost host;
  host.AddStockpile();
  CSurfaceManager manager(host);
  int selected = 5;
  EXPECT_TRUE(BuiltSurfaces(host.document, nullptr, selected).empty());
  EXPECT_EQ(selected, -1);
  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "a.twb", "A")), CSurfaceManager::LoadResult::Loaded);
  SurfaceQV* a = host.document.GetSurfaces()->Lookup("a")->GetSurfaces()->Lookup("A");
  manager.ToggleSurface(*a);
  manager.ToggleSurface(host.Pdb());
  const auto list = BuiltSurfaces(host.document, &host.Pdb(), selected);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[selected].surface, &host.Pdb());
  (void)BuiltSurfaces(host.document, nullptr, selected);
  EXPECT_EQ(selected, 0) << "else the first";
}

TEST(SurfaceManager, SurfaceFilesLoadWriteAndLeaveByTheirOwnGroup) {
  TestSurfaceHost host;
  CSurfaceManager manager(host);
  lx::SurfacesQV* group = nullptr;
  EXPECT_EQ(manager.LoadFile(host.folder + "my -pile.twb", &group), CSurfaceManager::LoadResult::DashName);
  EXPECT_EQ(manager.m_strLastSurfaceFile, host.folder + "my -pile.twb") << "the path is remembered";
  QFile bad(host.folder + "bad.twb");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("xx");
  bad.close();
  QString error;
  EXPECT_EQ(manager.LoadFile(bad.fileName(), &group, &error), CSurfaceManager::LoadResult::Failed);
  EXPECT_FALSE(error.isEmpty());

  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "a.twb", "A"), &group), CSurfaceManager::LoadResult::Loaded);
  lx::SurfacesQV* first = group;
  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "b.twb", "B"), &group), CSurfaceManager::LoadResult::Loaded);
  lx::SurfacesQV* second = group;
  SurfaceQV* a = first->GetSurfaces()->Lookup("A");
  manager.ToggleSurface(*a);
  ASSERT_EQ(host.active, a);

  EXPECT_TRUE(manager.WriteSurface(*a, host.folder + "copy.twb", "Copy"));
  EXPECT_FALSE(manager.WriteSurface(*a, host.folder + "no/such/dir/copy.twb", "Copy", &error));

  // The project file lists each loaded file once, relative inside the project folder.
  EXPECT_EQ(manager.GetSurfaceFileEntry(0), "a.twb");
  EXPECT_EQ(manager.GetSurfaceFileEntry(1), "b.twb");
  EXPECT_EQ(manager.GetSurfaceFileEntry(2), "");
  EXPECT_EQ(manager.GetSurfaceFileConf(0), "0,User Surfaces,a,b");

  EXPECT_FALSE(manager.RemoveFileGroup(host.document.GetSurfaces()->Lookup("User Surfaces")));
  EXPECT_TRUE(manager.RemoveFileGroup(first));
  EXPECT_EQ(host.active, nullptr) << "a removed surface is no longer active";
  EXPECT_FALSE(host.elevations);
  EXPECT_EQ(host.forgotten, std::vector<const SurfaceQV*>{a});
  EXPECT_EQ(host.document.GetSurfaces()->Lookup("a"), nullptr);
  EXPECT_EQ(host.document.GetSurfaces()->Lookup("b"), second) << "exactly the chosen group goes";
  EXPECT_FALSE(host.library.twHasSurface("A"));
  EXPECT_TRUE(host.library.twHasSurface("B"));

  // A file's "." surface gives no surface of the document but lives in the library until the project closes.
  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "dot.twb", ".")), CSurfaceManager::LoadResult::Loaded);
  EXPECT_TRUE(host.library.twHasSurface("."));

  // At the next opening the relative entry comes back from the project folder.
  manager.ClearSurfaces();
  EXPECT_TRUE(host.library.twSurfaceNames().empty()) << "the library is emptied for the next project";
  EXPECT_EQ(host.document.GetSurfaces()->GetCount(), 1) << "the user surfaces stay";
  EXPECT_NE(host.document.GetPointDatabaseSurface(), nullptr);
  ASSERT_NE(manager.LoadSurfaceFileEntry("b.twb", "0,User Surfaces,b"), nullptr);
  EXPECT_TRUE(host.library.twHasSurface("B"));
}

TEST(SurfaceManager, ClosingTheProjectTakesTheFileGroupsSegmentsOffTheMap) {
  TestSurfaceHost host;
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  host.model = &model;
  CSurfaceManager manager(host);
  lx::SurfacesQV* shown = nullptr;
  lx::SurfacesQV* hidden = nullptr;
  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "a.twb", "A"), &shown), CSurfaceManager::LoadResult::Loaded);
  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "b.twb", "B"), &hidden), CSurfaceManager::LoadResult::Loaded);
  SurfaceQV* a = shown->GetSurfaces()->Lookup("A");
  manager.ToggleSurface(*a);
  const std::vector<scene::Key> keys = {shown->segmentKey(), hidden->segmentKey(), a->segmentKey()};
  for (scene::Key key : keys) ASSERT_TRUE(key && scene.Exists(key));

  manager.ClearSurfaces();
  for (scene::Key key : keys) EXPECT_FALSE(scene.Exists(key)) << "segment " << key << " outlived its group";
  EXPECT_EQ(host.document.GetSurfaces()->GetCount(), 1);

  // The same files come back in the next project as new segments.
  ASSERT_NE(manager.LoadSurfaceFileEntry("a.twb", "0"), nullptr);
  EXPECT_TRUE(scene.Exists(host.document.GetSurfaces()->Lookup("a")->segmentKey()));
}

TEST(SurfaceManager, AFileWhoseSurfaceNameIsTakenIsRefusedAndTakesNothingsPlace) {
  TestSurfaceHost host;
  host.AddStockpile();
  CSurfaceManager manager(host);
  manager.ToggleSurface(host.Pdb());
  ASSERT_EQ(manager.LoadFile(WriteFile(host.folder + "a.twb", "A")), CSurfaceManager::LoadResult::Loaded);
  for (const std::string name : {"A", "Point Database"}) {
    SCOPED_TRACE(name);
    QString error;
    const QString path = WriteFile(host.folder + "same.twb", name);
    EXPECT_EQ(manager.LoadFile(path, nullptr, &error), CSurfaceManager::LoadResult::Failed);
    EXPECT_TRUE(error.contains(QString::fromStdString(name)));
    EXPECT_EQ(manager.LoadSurfaceFileEntry(path, "0"), nullptr);
    EXPECT_EQ(host.document.GetSurfaces()->GetCount(), 2) << "no group was added";
  }
  // The user surface is still the stockpile, not the file's flat square.
  double z = 0;
  ASSERT_TRUE(host.library.twGetZ("Point Database", 5, 5, z));
  EXPECT_DOUBLE_EQ(z, 3.0);
  // Removing the first file frees its name.
  ASSERT_TRUE(manager.RemoveFileGroup(host.document.GetSurfaces()->Lookup("a")));
  EXPECT_EQ(manager.LoadFile(host.folder + "same.twb"), CSurfaceManager::LoadResult::Failed) << "Point Database";
  EXPECT_EQ(manager.LoadFile(WriteFile(host.folder + "again.twb", "A")), CSurfaceManager::LoadResult::Loaded);
}

TEST(SurfaceManager, AProjectFolderInsideAPathIsNotCutOut) {
  TestSurfaceHost host;
  CSurfaceManager manager(host);
  QDir(host.folder).mkpath("elsewhere/" + QDir(host.folder).dirName());
  host.folder = host.dir.path() + "/elsewhere/";
  // The file lies below a folder that merely contains the project folder's path text in the middle.
  const QString path = host.dir.path() + "/x" + host.dir.path() + "/elsewhere/c.twb";
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_EQ(manager.LoadFile(WriteFile(path, "C")), CSurfaceManager::LoadResult::Loaded);
  EXPECT_EQ(QDir::fromNativeSeparators(manager.GetSurfaceFileEntry(0)), path);
}

TEST(SurfaceManager, AFolderThatDiffersFromTheProjectFolderOnlyInCaseIsWrittenInFull) {
  TestSurfaceHost host;
  CSurfaceManager manager(host);
  QDir(host.folder).mkpath("Job");
  QDir(host.folder).mkpath("job");
  host.folder = host.dir.path() + "/Job/";
  WriteFile(host.folder + "pile.twb", "Project");  // the project folder has a surface file of the same name
  const QString other = WriteFile(host.dir.path() + "/job/pile.twb", "Other");
  ASSERT_EQ(manager.LoadFile(other), CSurfaceManager::LoadResult::Loaded);
  const QString stored = manager.GetSurfaceFileEntry(0);
  EXPECT_EQ(QDir::fromNativeSeparators(stored), other);
  manager.ClearSurfaces();
  const lx::SurfacesQV* group = manager.LoadSurfaceFileEntry(stored, manager.GetSurfaceFileConf(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->sourceFile, other);
  EXPECT_TRUE(host.library.twHasSurface("Other"));
  EXPECT_FALSE(host.library.twHasSurface("Project"));
}

TEST(SurfaceVolumes, TheStockpileAgainstItsBaseAndInsideABoundary) {
  TestSurfaceHost host;
  host.AddStockpile();
  CSurfaceManager manager(host);
  manager.ToggleSurface(host.Pdb());
  SurfaceVolumeRequest request;
  request.first = &host.Pdb();
  SurfaceVolumeReport report = ComputeSurfaceVolume(request, host.library, host.utility);
  ASSERT_EQ(report.outcome, SurfaceVolumeOutcome::Done);
  EXPECT_NEAR(report.results[0], 100.0, 1e-9);
  EXPECT_TRUE(report.text.contains("Cut: 100.0 m³")) << report.text.toStdString();
  EXPECT_TRUE(report.text.contains("Area: 100.000m²"));
  EXPECT_TRUE(report.text.contains("Compared with elevation: "));
  EXPECT_EQ(VolumeHistoryBlock("Volume", report.text), "Volume\r\n" + report.text);

  request.inside = true;
  for (auto [e, n] : {std::pair{0.0, 0.0}, {10.0, 0.0}}) {
    Pnt p;
    p.easting = e;
    p.northing = n;
    request.boundary.push_back(p);
  }
  EXPECT_EQ(ComputeSurfaceVolume(request, host.library, host.utility).outcome, SurfaceVolumeOutcome::TooFewPoints);
  Pnt apex;
  apex.easting = 10;
  apex.northing = 10;
  request.boundary.push_back(apex);  // Half the square: the triangle below the diagonal.
  report = ComputeSurfaceVolume(request, host.library, host.utility);
  ASSERT_EQ(report.outcome, SurfaceVolumeOutcome::Done);
  EXPECT_NEAR(report.results[0], 50.0, 1e-9);
  EXPECT_NEAR(report.results[4], 50.0, 1e-9);

  SurfaceQV missing;
  missing.setName("gone");
  request.first = &missing;
  request.inside = false;
  report = ComputeSurfaceVolume(request, host.library, host.utility);
  EXPECT_EQ(report.outcome, SurfaceVolumeOutcome::SurfaceFailed);
  EXPECT_TRUE(report.text.endsWith("gone"));
  request.inside = true;
  EXPECT_EQ(ComputeSurfaceVolume(request, host.library, host.utility).outcome, SurfaceVolumeOutcome::AreaFailed);
}

TEST(SurfaceSettings, ValuesActAndRejectedTextsKeepTheOldSetting) {
  TestSurfaceHost host;
  SurfaceLibrary& lib = host.library;
  SetSurfaceDefaults(lib);
  SurfaceSettingValues v = ReadSurfaceSettings(lib, host.utility, true, false);
  EXPECT_FALSE(v.gridModel);
  EXPECT_FALSE(v.limitSide);
  EXPECT_TRUE(v.preserveTin);
  v.contourInterval = "0.5";
  v.lowestElevation = "not a number";
  v.gridSize = "3";
  v.longestSide = "40";
  v.gridModel = true;
  ApplySurfaceSettings(v, lib, host.utility);
  EXPECT_EQ(lib.twGetContourInterval(), 0.5);
  EXPECT_EQ(lib.twGetMinZ(), -100.0) << "a refused text leaves the setting as it was";
  EXPECT_EQ(lib.twGetGridSize(), 3.0);
  EXPECT_EQ(lib.twGetMaxside(), 0.0) << "unlimited whatever the field shows";
  EXPECT_EQ(lib.twGetTinOrTgrid(), 1);
  v.limitSide = true;
  ApplySurfaceSettings(v, lib, host.utility);
  EXPECT_EQ(lib.twGetMaxside(), 40.0);
  EXPECT_TRUE(ReadSurfaceSettings(lib, host.utility, false, false).limitSide);
  lib.twSetTinOrTgrid(7);
  EXPECT_FALSE(ReadSurfaceSettings(lib, host.utility, false, false).gridModel);
}

TEST(SurfaceTruth, AVolumeWithNoGroundInCommonSaysThereIsNothingToCompute) {
  TestSurfaceHost host;
  host.AddStockpile();  // over [0, 10]^2
  CSurfaceManager manager(host);
  manager.ToggleSurface(host.Pdb());
  host.library.twAddListStart("far");  // over [50, 60]^2
  for (auto [e, n] : {std::pair{50.0, 50.0}, {60.0, 50.0}, {60.0, 60.0}, {50.0, 60.0}})
    host.library.twAddListPnt(e, n, 1);
  host.library.twAddListEnd();
  SurfaceQV far;
  far.setName("far");

  SurfaceVolumeRequest request;
  request.first = &host.Pdb();
  request.second = &far;
  SurfaceVolumeReport report = ComputeSurfaceVolume(request, host.library, host.utility);
  EXPECT_EQ(report.outcome, SurfaceVolumeOutcome::NothingToCompute);
  EXPECT_EQ(report.text, QSprintf(text::VolumeNoOverlap, host.Pdb().getName(), QStringLiteral("far")));

  request.second = nullptr;
  request.inside = true;
  for (auto [e, n] : {std::pair{20.0, 0.0}, {30.0, 0.0}, {30.0, 10.0}}) {
    Pnt p;
    p.easting = e;
    p.northing = n;
    request.boundary.push_back(p);
  }
  report = ComputeSurfaceVolume(request, host.library, host.utility);
  EXPECT_EQ(report.outcome, SurfaceVolumeOutcome::NothingToCompute);
  EXPECT_EQ(report.text, QSprintf(text::VolumeAreaOffSurface, host.Pdb().getName()));
  request.second = &far;
  report = ComputeSurfaceVolume(request, host.library, host.utility);
  EXPECT_EQ(report.outcome, SurfaceVolumeOutcome::NothingToCompute);
  EXPECT_EQ(report.text, QSprintf(text::VolumeAreaOffOverlap, host.Pdb().getName(), QStringLiteral("far")));
}
