// The point screens, on a small job of stored points.

#include "gallery.h"

#include "data/raw_file.h"
#include "data/stake_list.h"
#include "data/ui/advanced_point_options.h"
#include "data/ui/coord_average_dialog.h"
#include "data/ui/coordinate_database_dialog.h"
#include "data/ui/coordinate_export_dialog.h"
#include "data/ui/coordinate_import_dialog.h"
#include "data/ui/cut_sheet_dialog.h"
#include "data/ui/find_points_dialog.h"
#include "data/ui/note_dialog.h"
#include "data/ui/point_grid.h"
#include "data/ui/raw_file_editor.h"
#include "data/ui/store_point_dialog.h"
#include "platform/widgets/button.h"
#include "ui/results_window.h"
#include "units/survey_utility.h"

#include <QFile>
#include <QFrame>
#include <QTemporaryDir>

namespace {

class GalleryStoreHost : public IStorePointHost {
 public:
  QString NextPointName() const override { return QStringLiteral("1043"); }
  QString TopoDescription() const override { return QStringLiteral("EP"); }
  LineworkMode GetLineworkMode() const override { return LineworkMode::Straight; }
  QStringList FeatureCodes() const override {
    return {QStringLiteral("BLD"), QStringLiteral("CLF"), QStringLiteral("EP"), QStringLiteral("FH"),
            QStringLiteral("TREE")};
  }
};

/// The job "Bridge North" in a folder of its own, its distances in metres to the millimetre.
struct BridgeNorth {
  BridgeNorth() {
    raw.OpenProjectRaw(folder.filePath(QStringLiteral("Bridge North.raw")));
    auto group = std::make_unique<lx::CgPointsQV>();
    group->OpenTable(folder.filePath(QStringLiteral("Bridge North.dbf")));
    group->LoadFromTable();
    store.SetGroup(std::move(group));
    gallery::UseMetres(units);
  }
  QTemporaryDir folder;
  CTDSRaw raw{nullptr};
  CSvPnts store{nullptr, nullptr, &raw};
  CSurveyUtility units;
};

}  // namespace

GALLERY_SCREEN(CDlgEditPnts) {
  BridgeNorth job;
  GalleryStoreHost host;
  CDlgEditPnts dialog(job.store, job.units, host);
  Shot shot{123.4512, 91.2034, 48.402, 1.65};
  Pnt point;
  point.northing = 5212.418;
  point.easting = 1846.092;
  point.elevation = 101.374;
  dialog.DoModalStore(&point, store_flag::RoleMeasured, &shot);
  return nullptr;
}

GALLERY_SCREEN(CDlgEditPntsGnss) {
  BridgeNorth job;
  GalleryStoreHost host;
  CDlgEditPnts dialog(job.store, job.units, host);
  GnssHeightRecord gnss;
  gnss.ellipsoidalHeight = 148.902;
  gnss.gridElevation = 101.374;
  Pnt point;
  point.northing = 5212.418;
  point.easting = 1846.092;
  point.elevation = 101.374;
  dialog.DoModalStore(&point, store_flag::RoleMeasured, nullptr, &gnss);
  return nullptr;
}

GALLERY_SCREEN(PointPickList) {
  BridgeNorth job;
  const struct {
    const char* name;
    double n, e, z, latitude, longitude;
  } points[] = {{"1001", 5000, 1000, 100, 47.3769012, 8.5416940}, {"1002", 5100, 1000, 100.412, 47.3778003, 8.5416951}};
  for (const auto& spec : points) {
    Pnt point;
    point.name = QString::fromLatin1(spec.name);
    point.description = QStringLiteral("CP");
    point.northing = spec.n;
    point.easting = spec.e;
    point.elevation = spec.z;
    job.store.StorePoint(&point, 0, 1, 7, 12, 0, 1, 0, 0, 1);
    job.store.FindPoint(point.name)->SetGeodetic(spec.latitude, spec.longitude, 148.9, 0.012, 0.010, 0.021);
  }
  lx::CgPointQV* current = nullptr;
  QString caption;
  CPointGrid::PickPoint(*job.store.Group(), job.units, current, true, caption);
  return nullptr;
}

GALLERY_SCREEN(CDlgResults) {
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("CogoCalcs.txt")));
  if (file.open(QIODevice::WriteOnly)) {
    file.write("Inverse 1001 .. 1042\n  Azimuth      123 45 12\n  Horizontal   48.316 m\n  Slope        48.402 m\n\n");
    file.write("Intersection 1042, 1043 -> 1050\n  Northing     5212.418\n  Easting      1846.092\n");
    file.close();
  }
  CDlgResults::ShowCogoHistory(folder.path());
  return nullptr;
}

GALLERY_SCREEN(CPntEditAdvanced) {
  CPntEditAdvanced page;
  page.role = 1;
  page.timeStamp = QStringLiteral("2026-03-14T09:41:22");
  page.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgImportXYZ) {
  QTemporaryDir folder;
  CTDSRaw raw(nullptr);
  CSvPnts store(nullptr, nullptr, &raw);
  CSurveyUtility units;
  gallery::UseMetres(units);
  CDlgImportXYZ dialog(store, units, &raw, nullptr);
  dialog.SetFilePath(QStringLiteral("/Storage Card/Jobs/Bridge North/control.csv"));
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgExportXYZ) {
  CTDSRaw raw(nullptr);
  CSvPnts store(nullptr, nullptr, &raw);
  CSurveyUtility units;
  gallery::UseMetres(units);
  CDlgExportXYZ dialog(store, units, &raw);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CRawToolbar) {
  static QTemporaryDir folder;
  static int picture = 0;
  // Each picture has a job of its own; the editor keeps its raw file for as long as it is shown.
  auto* raw = new CTDSRaw(nullptr);
  raw->OpenProjectRaw(folder.filePath(QStringLiteral("Bridge North %1.raw").arg(++picture)));
  for (const char* line :
       {"JB,NMBridge North,DT03-14-2026,TM09:41:22", "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0",
        "SP,PN1001,N 5000.0000,E 1000.0000,EL100.0000,--CP", "SP,PN1002,N 5100.0000,E 1000.0000,EL100.0000,--CP",
        "LS,HI1.550,HR1.650", "BK,OP1001,BP1002,BS0.00000,BC0.00000",
        "SS,OP1001,FP1042,AR123.45120,ZE91.20340,SD48.4020,--EP", "--Checked backsight 1002"})
    // The gallery's sample records: the disk does not fill.
    (void)raw->WriteLine(QString::fromLatin1(line));
  static IRawEditorHost host;
  auto* editor = new CRawToolbar(*raw, host, &gallery::Frame());
  editor->LoadRawFile();
  return editor;
}

GALLERY_SCREEN(CRawToolbarMapView) {
  static QTemporaryDir folder;
  static int picture = 0;
  auto* raw = new CTDSRaw(nullptr);
  raw->OpenProjectRaw(folder.filePath(QStringLiteral("Bridge North %1.raw").arg(++picture)));
  for (const char* line :
       {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0", "LS,HI1.550,HR1.650", "BK,OP1001,BP1002,BS0.00000,BC0.00000",
        "SS,OP1001,FP1042,AR123.45120,ZE91.20340,SD48.4020,--EP"})
    // The gallery's sample records: the disk does not fill.
    (void)raw->WriteLine(QString::fromLatin1(line));
  // The program's preview is a window on the project's map; the gallery has no map, so a plain panel stands in.
  class PanelHost : public IRawEditorHost {
   public:
    QWidget* CreatePreview(QWidget* parent) override {
      auto* panel = new QFrame(parent);
      panel->setFrameShape(QFrame::Box);
      return panel;
    }
  };
  static PanelHost host;
  auto* editor = new CRawToolbar(*raw, host, &gallery::Frame());
  editor->LoadRawFile();
  editor->OkButton()->click();
  return editor;
}

GALLERY_SCREEN(CNoteDlg) {
  QTemporaryDir folder;
  CNoteDlg dialog(folder.path(), folder.path(), QStringLiteral("Quenterlode"));
  Pnt point;
  point.name = QStringLiteral("1042");
  point.note = QStringLiteral("fence corner, north side");
  dialog.SetPoint(point);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CCgPointDBFDlg) {
  static BridgeNorth job;
  static GalleryStoreHost storeHost;
  static ICoordinateDatabaseHost host;
  static bool filled = false;
  if (!filled) {
    filled = true;
    const struct {
      const char* name;
      double n, e, z;
      const char* code;
      int role;
    } points[] = {{"1001", 5000, 1000, 100, "CP", 7},
                  {"1002", 5100, 1000, 100.412, "CP", 7},
                  {"1042", 5212.418, 1846.092, 101.374, "EP", 1},
                  {"1043", 5214.902, 1851.330, 101.402, "EP", 1},
                  {"1044", 5219.771, 1860.118, 101.455, "FH", 1},
                  {"2001", 5230.000, 1870.000, 102.000, "TREE", 2}};
    for (const auto& spec : points) {
      Pnt point;
      point.name = QString::fromLatin1(spec.name);
      point.description = QString::fromLatin1(spec.code);
      point.northing = spec.n;
      point.easting = spec.e;
      point.elevation = spec.z;
      job.store.StorePoint(&point, 0, 1, spec.role, 12, 0, 1, 0, 0, 1);
    }
  }
  auto* dialog = new CCgPointDBFDlg(job.store, job.units, storeHost, &job.raw, host, nullptr, &gallery::Frame());
  dialog->ShowManage();
  return dialog;
}

GALLERY_SCREEN(CCoordAveragerDlg) {
  BridgeNorth job;
  const double positions[][3] = {
      {5212.418, 1846.092, 101.374}, {5212.421, 1846.088, 101.369}, {5212.414, 1846.095, 101.380}};
  GalleryStoreHost host;
  CCoordAveragerDlg dialog(job.store, job.units, host, &job.raw);
  int number = 1042;
  for (const auto& position : positions) {
    Pnt point;
    crds_initPnt(point);
    point.name = QString::number(number++);
    point.description = QStringLiteral("CP");
    point.northing = position[0];
    point.easting = position[1];
    point.elevation = position[2];
    job.store.StorePoint(&point, 0, 1, 1, 12, 0, 1, 0, 0, 1);
    dialog.Averager().Add(point.name);
  }
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CFindDlg) {
  QTemporaryDir folder;
  CSvPnts store(nullptr, nullptr, nullptr);
  auto group = std::make_unique<lx::CgPointsQV>();
  group->OpenTable(folder.filePath(QStringLiteral("Bridge North.dbf")));
  store.SetGroup(std::move(group));
  CSurveyUtility units;
  gallery::UseMetres(units);
  StakingListQV list(store);
  CFindDlg dialog(store, units, &list);
  dialog.SetMode(CFindDlg::kStakeList, nullptr, nullptr, 1);
  dialog.ShowPage(CFindDlg::kCoordinatesPage);  // the tallest page
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CCutSheetRpt) {
  QTemporaryDir folder;
  CTDSRaw raw(nullptr);
  CCutSheetRpt dialog(raw, folder.path());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CCSVViewerDlg) {
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("Bridge North cut.csv")));
  file.open(QIODevice::WriteOnly);
  file.write(
      "Point,Staked,Cut,North,East,Elevation,dN,dE,Design code,Staked code\r\n"
      "101,101S,0.030,5000.000,1000.000,100.000,0.012,-0.005,IP,IP\r\n"
      "102,102S,-0.115,5010.000,1000.000,100.250,0.003,0.008,IP,HUB\r\n"
      "103,103S,0.204,5020.000,1000.000,100.500,,,IP,\r\n");
  file.close();
  CCSVViewerDlg dialog;
  dialog.SetFile(file.fileName(), QLatin1Char(','), 1);
  dialog.DoModal();
  return nullptr;
}
