// The point screens, on a small job of stored points.

#include "gallery.h"

#include "data/raw_file.h"
#include "data/ui/advanced_point_options.h"
#include "data/ui/coordinate_export_dialog.h"
#include "data/ui/coordinate_import_dialog.h"
#include "data/ui/results_window.h"
#include "data/ui/store_point_dialog.h"
#include "units/survey_utility.h"

#include <QFile>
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

}  // namespace

GALLERY_SCREEN(CDlgEditPnts) {
  QTemporaryDir folder;
  CTDSRaw raw(nullptr);
  raw.OpenProjectRaw(folder.filePath(QStringLiteral("Bridge North.raw")));
  CSvPnts store(nullptr, nullptr, &raw);
  auto group = std::make_unique<lx::CgPointsQV>();
  group->OpenTable(folder.filePath(QStringLiteral("Bridge North.dbf")));
  group->LoadFromTable();
  store.SetGroup(std::move(group));
  CSurveyUtility units;
  units.SetDistanceUnit(units::kMetre, false);
  units.SetDistancePrecision(3, false);
  GalleryStoreHost host;
  CDlgEditPnts dialog(store, units, host);
  Shot shot{123.4512, 91.2034, 48.402, 1.65};
  Pnt point;
  point.northing = 5212.418;
  point.easting = 1846.092;
  point.elevation = 101.374;
  dialog.DoModalStore(&point, store_flag::RoleMeasured, &shot);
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
  CDlgImportXYZ dialog(store, units, &raw, nullptr);
  dialog.SetFilePath(QStringLiteral("/Storage Card/Jobs/Bridge North/control.csv"));
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CDlgExportXYZ) {
  CTDSRaw raw(nullptr);
  CSvPnts store(nullptr, nullptr, &raw);
  CSurveyUtility units;
  CDlgExportXYZ dialog(store, units, &raw);
  dialog.DoModal();
  return nullptr;
}
