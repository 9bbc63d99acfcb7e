// The coordinate-system screens, on a program folder of their own.

#include "gallery.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/texts.h"
#include "coordsys/ui/calculator_dialog.h"
#include "coordsys/ui/details_dialog.h"
#include "coordsys/ui/list_dialog.h"
#include "coordsys/ui/local_transformation_dialogs.h"
#include "coordsys/ui/predefined_picker.h"
#include "coordsys/ui/select_dialog.h"
#include "support/points_by_name.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

struct GalleryCoordSys : ICoordSysScreens {
  CGPSPosition position;
  CGPSPosition& GetPosition() override { return position; }
  QString GetCoordSys() const override { return QStringLiteral("UTM83-11"); }
  QString GetDefaultHorzCoordSys() const override { return QStringLiteral("UTM83-11"); }
  CSurveyUtility& GetUnits() override { return gallery::MetricUnits(); }
  void BackupUserCoordSys() override {}
};

GalleryCoordSys& App() {
  static GalleryCoordSys app;
  return app;
}

/// The project of the selection dialog: two systems on the list and no geoid.
struct GallerySelect : ICoordSysSelectHost {
  QStringList list{QStringLiteral("UTM83-11"), QStringLiteral("LL84")};
  CGPSPosition& GetPosition() override { return App().position; }
  QString GetCoordSys() const override { return QStringLiteral("UTM83-11"); }
  QString GetDefaultHorzCoordSys() const override { return QStringLiteral("UTM83-11"); }
  CSurveyUtility& GetUnits() override { return gallery::MetricUnits(); }
  void BackupUserCoordSys() override {}
  QStringList& GetCoordSysList() override { return list; }
  void SetCoordSys(const QString&) override {}
  QString GetGeoidModelName() const override { return CLoadStr(text::NoGeoidModel); }
  void SetGeoidModelName(const QString&) override {}
  QString GetDefaultVertModel() const override { return CLoadStr(text::NoGeoidModel); }
  void SetDefaultHorzCoordSys(const QString&) override {}
  void SetDefaultVertModel(const QString&) override {}
  int GetCoordinatesOriented() const override { return 0; }
  void SetCoordinatesOriented(int) override {}
  bool SaveSettings() override { return true; }
  void WriteCoordSysRecords(const QString&, const QString&, const QString&) override {}
};

/// The calculator's two sides: geographic WGS84 and UTM zone 11 on NAD83, without geoids.
struct GalleryCalc : ICoordCalcHost {
  CGPSPosition& GetPosition() override { return App().position; }
  QString GetCoordSys() const override { return QStringLiteral("UTM83-11"); }
  QString GetDefaultHorzCoordSys() const override { return QStringLiteral("UTM83-11"); }
  CSurveyUtility& GetUnits() override { return gallery::MetricUnits(); }
  void BackupUserCoordSys() override {}
  QString GetGeoCalcHorz(int side) const override {
    return side == 1 ? QStringLiteral("LL84") : QStringLiteral("UTM83-11");
  }
  QString GetGeoCalcVert(int) const override { return CLoadStr(text::NoGeoidModel); }
  void SetGeoCalcHorz(int, const QString&) override {}
  void SetGeoCalcVert(int, const QString&) override {}
  bool SaveSettings() override { return true; }
};

/// A site calibration of three control points, fitted, for the two local transformation screens.
PointsByName ControlPoints() {
  PointsByName points;
  points.Add("CP1", 7000, 5000, 12);
  points.Add("CP2", 7000, 5100, 12.4);
  points.Add("CP3", 7080, 5050, 11.7);
  return points;
}

struct GalleryTransform : ILocalTransformHost {
  PointsByName points = ControlPoints();
  CLTParamDlg transformation{nullptr, &points, nullptr};
  GalleryTransform() {
    transformation.SetPairSource(QStringLiteral("CP1"), 2000, 1000, 10);
    transformation.SetPairSource(QStringLiteral("CP2"), 2100.003, 1000.002, 10.41);
    transformation.SetPairSource(QStringLiteral("CP3"), 2049.996, 920.001, 9.69);
    // CP3 is held only horizontally, and CP9 names no project point: all three use images show.
    transformation.SetPairSource(QStringLiteral("CP9"), 2080, 1010, 10);
    for (structPntPairs& pair : transformation.Pairs())
      if (pair.point.name == QLatin1String("CP3")) pair.use = kPairHorizontal;
    transformation.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree,
                                    CLTParamDlg::VerticalMode::PlaneWhenPossible);
  }
  CGPSPosition& GetPosition() override { return App().position; }
  QString GetCoordSys() const override { return QStringLiteral("UTM83-11"); }
  QString GetDefaultHorzCoordSys() const override { return QStringLiteral("UTM83-11"); }
  CSurveyUtility& GetUnits() override { return gallery::MetricUnits(); }
  void BackupUserCoordSys() override {}
  CLTParamDlg& Transformation() override { return transformation; }
  bool IsReceiverActive() override { return true; }
  bool GetLatestPosition(double&, double&, double&) override { return false; }
  QString GetGeoidModelName() const override { return CLoadStr(text::NoGeoidModel); }
  void WriteRawNote(const QString&) override {}
  void WriteLocalizationParams(const LocalizationParams&) override {}
  void WriteVerticalAdjustment(const LocalizationParams&, const QString&) override {}
  void WriteControlPair(const ControlPair&) override {}
  void WriteLocalPoint(const ControlPair&) override {}
  void ReprocessRawFile() override {}
  bool PointExists(const QString& name) override { return points.FindPoint(name).has_value(); }
  QString FindNearestPoint(double northing, double easting, double radius) override {
    QString nearest;
    for (const QString name : {"CP1", "CP2", "CP3"}) {
      const std::optional<Pnt> point = points.FindPoint(name);
      const double distance = std::hypot(point->northing - northing, point->easting - easting);
      if (distance <= radius) {
        nearest = name;
        radius = distance;
      }
    }
    return nearest;
  }
  void PickPointOnMap(const QString&, std::function<void(const Pnt*)> picked) override { picked(nullptr); }
  void ReturnToMainMenu() override {}
};

GalleryTransform& Transform() {
  static GalleryTransform host;
  return host;
}

/// The screens read the dictionaries of the program folder; for as long as one is shown that is a folder of
/// its own with empty dictionaries.
class ProgramFolder {
 public:
  ProgramFolder() : m_previous(qgetenv("QUENTERLODE_HOME")) {
    qputenv("QUENTERLODE_HOME", m_home.path().toUtf8());
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(m_home.filePath("mapping"));
  }
  ~ProgramFolder() {
    if (m_previous.isEmpty())
      qunsetenv("QUENTERLODE_HOME");
    else
      qputenv("QUENTERLODE_HOME", m_previous);
  }

 private:
  QByteArray m_previous;
  QTemporaryDir m_home;
};

}  // namespace

GALLERY_SCREEN(CGeoPredefDlg) {
  const ProgramFolder folder;
  CGeoPredefDlg picker(App(), &gallery::Frame());
  picker.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGeocsDetailsDlg) {
  const ProgramFolder folder;
  CGeoCoordSys system;
  system.SetName(QStringLiteral("UTM83-11"));
  CGeocsDetailsDlg details(App(), &gallery::Frame());
  details.SetCoordSys(&system, true);
  details.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGeocsListDlg) {
  const ProgramFolder folder;
  CGeocsListDlg list(App(), &gallery::Frame());
  list.SetList({QStringLiteral("UTM83-11"), QStringLiteral("LL84")}, QStringLiteral("UTM83-11"));
  list.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGeoSelectDlg) {
  const ProgramFolder folder;
  GallerySelect host;
  CGeoSelectDlg select(host, &gallery::Frame());
  select.DoModalWithPrompt(CGeoSelectDlg::kNormal, {});
  return nullptr;
}

GALLERY_SCREEN(CGeoCalcDlg) {
  const ProgramFolder folder;
  GalleryCalc host;
  CGeoCalcDlg calculator(host, &gallery::Frame());
  calculator.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGeoCalcSelectDlg) {
  const ProgramFolder folder;
  GalleryCalc host;
  CGeoCalcSelectDlg select(host, &gallery::Frame());
  select.Init(QStringLiteral("LL84"), CLoadStr(text::NoGeoidModel), QStringLiteral("UTM83-11"),
              CLoadStr(text::NoGeoidModel));
  select.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CLTParamScreen) {
  auto* screen = new CLTParamScreen(Transform(), &gallery::Frame());
  screen->ShowModeless(true);
  screen->Refresh();
  return screen;
}

GALLERY_SCREEN(CLTPairsDlg) {
  auto* screen = new CLTPairsDlg(Transform(), &gallery::Frame());
  screen->ShowModeless(true);
  screen->ShowPairs(0, kUndefined, kUndefined, kUndefined);
  return screen;
}

/// A new pair from a measured position close to CP2, which the name field suggests.
GALLERY_SCREEN(CLTPairsDlgNewPair) {
  auto* screen = new CLTPairsDlg(Transform(), &gallery::Frame());
  screen->ShowModeless(true);
  screen->ShowPairs(1, 2100.01, 1000.0, 10.4);
  return screen;
}
