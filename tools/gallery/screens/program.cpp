// The screens that work on the program itself, on an application object with a project of its own: the
// settings, the instrument choice, the project's units and job texts, the tip of the day, the three topo
// rows, the measurement-mode menu, the GNSS point measurement and the stake list.

#include "gallery.h"

#include "app/application.h"
#include "app/document.h"
#include "app/gnss_screens.h"
#include "app/inst_prof_dialog.h"
#include "app/job_info_page.h"
#include "app/settings_dialog.h"
#include "app/start_tips_dialog.h"
#include "app/topo_toolbars.h"
#include "app/units_page.h"
#include "data/point_store.h"
#include "data/stake_list.h"
#include "data/ui/point_grid.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/measure_dialog.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/cgpoints_qv.h"
#include "map/grid_settings.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/ui/grid_settings_dialog.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/distance_offset_dialog.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/stake_list_dialog.h"
#include "units/survey_utility.h"

#include "support/point_record.h"
#include "support/quiet_bar_host.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimer>

namespace {

/// The program's application object on a program folder of its own, with the project "Site12" open and a
/// few of its points stored; made at first use and gone with the toolkit. The gallery stays the
/// application that the screens see: its frame, its help pages.
class Program {
 public:
  static CQuenterlodeApp& App() {
    static Program* program = [] {
      auto* made = new Program;
      qAddPostRoutine([] { delete program; });
      return made;
    }();
    return program->m_app;
  }

 private:
  /// The program folder for as long as the application lives.
  struct Home {
    Home() : previous(qgetenv("QUENTERLODE_HOME")) { qputenv("QUENTERLODE_HOME", folder.path().toUtf8()); }
    ~Home() {
      if (previous.isEmpty())
        qunsetenv("QUENTERLODE_HOME");
      else
        qputenv("QUENTERLODE_HOME", previous);
    }
    QByteArray previous;
    QTemporaryDir folder;
  };

  Program() : m_gallery(&::App()) {
    SetApp(m_gallery);
    gallery::UseMetres(m_app.Units());
    if (!m_app.GetDocument().CreateProject(m_home.folder.filePath(QStringLiteral("Site12")))) return;
    for (Pnt point :
         {Record("1001", 5000.000, 2000.000, 100.000, "CP"), Record("1002", 5048.316, 2012.870, 101.252, "CP"),
          Record("1042", 5012.384, 2207.915, 101.250, "FENCE"), Record("1043", 5015.902, 2231.447, 101.318, "FENCE"),
          Record("1044", 5021.115, 2254.020, 101.402, "FENCE"), Record("1045", 4998.671, 2269.554, 100.967, "TREE")})
      m_app.GetPointStore().StorePoint(&point, 0, 1, 0, 0, 0, 1, 0, 0, 1);
  }
  ~Program() {
    m_app.GetDocument().OnCloseDocument();
    SetApp(m_gallery);
  }

  CZUZezeApp* m_gallery;
  Home m_home;
  CQuenterlodeApp m_app;
};

/// A topo row docked across the frame, as tall as it asks.
QWidget* Docked(CKWToolbar* bar) {
  bar->setParent(&gallery::Frame());
  const int width = gallery::Frame().width();
  bar->resize(width, bar->heightForWidth(width) > 0 ? bar->heightForWidth(width) : bar->sizeHint().height());
  return bar;
}

}  // namespace

GALLERY_SCREEN(CSettingsDlg) {
  auto* dialog = new CSettingsDlg(Program::App(), CSettingsDlg::AllSections, &gallery::Frame());
  dialog->ShowModeless(true);
  return dialog;
}

GALLERY_SCREEN(CSettingsDlgStakeout) {
  auto* dialog = new CSettingsDlg(Program::App(), CSettingsDlg::StakeoutOnly, &gallery::Frame());
  dialog->ShowModeless(true);
  return dialog;
}

GALLERY_SCREEN(CInstProfDlg) {
  CQuenterlodeApp& app = Program::App();
  app.SetInstrumentKind(2);
  CInstProfDlg dialog(app, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CPageSettingsMisc) {
  CPageSettingsMisc page(Program::App(), &gallery::Frame());
  page.DoModalMode(CPageSettingsMisc::ProjectMode);
  return nullptr;
}

GALLERY_SCREEN(CPageSettingsMiscNewProject) {
  CPageSettingsMisc page(Program::App(), &gallery::Frame());
  page.DoModalMode(CPageSettingsMisc::NewProjectMode);
  return nullptr;
}

GALLERY_SCREEN(CPageProjJob) {
  CPageProjJob page(&gallery::Frame());
  page.values = {QStringLiteral("J. Marsh, K. Obi"),
                 QStringLiteral("Total station 5\""),
                 QStringLiteral("3812044"),
                 QStringLiteral("18 °C"),
                 QStringLiteral("1012 hPa"),
                 QStringLiteral("+4"),
                 QStringLiteral("Bridge north abutment, day 2"),
                 QStringLiteral("Overcast, light wind")};
  page.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CStartTipsDlg) {
  int setting = 3;
  CStartTipsDlg tips(
      setting, [] {}, &gallery::Frame());
  tips.DoModalTips(App().GetHelpFolder());
  return nullptr;
}

GALLERY_SCREEN(CTopoToolbar1) {
  auto* bar = new CTopoToolbar1(Program::App());
  bar->Init();
  bar->SetPointId(QStringLiteral("1046"), false);
  bar->SetDescription(QStringLiteral("FENCE"));
  bar->UpdateLineworkMode();
  return Docked(bar);
}

GALLERY_SCREEN(CTopoToolbar2) {
  auto* bar = new CTopoToolbar2(Program::App());
  bar->Init();
  return Docked(bar);
}

GALLERY_SCREEN(CTopoToolbar3) { return Docked(new CTopoToolbar3(Program::App())); }

// The instrument bar's measurement-mode menu, its current mode ticked.
GALLERY_SCREEN(CMenu1Dlg) {
  static QuietBarHost host;
  static CSurveyController controller;
  T2& driver = *Program::App().GetT2();
  driver.SetInstrumentKind(kKindManual);
  CT2DialogBar bar(driver, controller, host, &gallery::Frame());
  bar.ResetForInstrument();
  bar.ShowMeasureModeMenu();
  return nullptr;
}

namespace {

/// The program's measurement host on a rover that has held a fixed solution for five epochs.
class GalleryMeasureHost : public CAppGnssMeasureHost {
 public:
  GalleryMeasureHost() : CAppGnssMeasureHost(Program::App(), *Program::App().GetGnss()) {
    m_profile = CAppGnssMeasureHost::WorkingProfile();
    m_profile.AntennaHeight = 2.0;
    m_profile.tolerances[0].Observations = 10;
    m_latest.position.solutionType = kSolutionRtkFixed;
    m_profile.tolerances[0].Solution = kSolutionRtkFixed;
    m_latest.position.time = QDateTime(QDate(2026, 5, 4), QTime(13, 7, 9), Qt::UTC);
    m_latest.position.geodetic.sigmaLatitude = 0.008;
    m_latest.position.geodetic.sigmaLongitude = 0.007;
    m_latest.position.geodetic.sigmaHeight = 0.019;
    m_latest.satellites.pdop = 1.6;
    m_latest.satellites.satellitesUsed = 14;
    m_statistics.grid.x = 2207.915;
    m_statistics.grid.y = 5012.384;
    m_statistics.grid.z = 101.250;
    m_statistics.grid.sigmaX = 0.007;
    m_statistics.grid.sigmaY = 0.008;
    m_statistics.grid.sigmaZ = 0.015;
  }
  bool GetLatestData(G2Data& data) override {
    data = m_latest;
    return true;
  }
  [[nodiscard]] structProfileG2 WorkingProfile() const override { return m_profile; }
  [[nodiscard]] bool IsRawLoggingActive() override { return false; }
  void SetStatic(bool) override {}
  void SetPositionNotices(bool) override {}
  bool TakeMeasureEpoch(G2Data& data) override { return GetLatestData(data); }
  void ResetOccupation(const structToleranceG2&) override { m_epochs = 0; }
  int ProcessOccupationEpoch(const G2Data&, G2DataStatistics& statistics, int) override {
    statistics = m_statistics;
    statistics.acceptedEpochs = ++m_epochs;
    return m_epochs >= m_profile.tolerances[0].Observations ? 1 : 4;
  }
  [[nodiscard]] double ReduceAntennaHeight(int) const override { return m_profile.AntennaHeight; }

 private:
  structProfileG2 m_profile;
  G2Data m_latest;
  G2DataStatistics m_statistics;
  int m_epochs = 0;
};

}  // namespace

GALLERY_SCREEN(CGPSMeasureDlg) {
  GalleryMeasureHost host;
  CGPSMeasureDlg dialog(host, &gallery::Frame());
  // Four epochs of the occupation have come in when it is pictured.
  QTimer::singleShot(0, &dialog, [&dialog] {
    for (int epoch = 0; epoch < 4; ++epoch) dialog.OnPositionNotice();
  });
  dialog.DoModalMode(kGnssModeMeasure);
  return nullptr;
}

namespace {

/// The stake list on the project's points, with a total station set up on 1001.
class GalleryStakeListHost : public IStakeListDlgHost {
 public:
  [[nodiscard]] bool TotalStationConnected() const override { return true; }
  [[nodiscard]] bool ReceiverActive() const override { return false; }
  [[nodiscard]] QString OccupiedName() const override { return QStringLiteral("1001"); }
  [[nodiscard]] lx::CgPointQV* StoredPoint(const QString& name) const override {
    return Program::App().GetPointStore().FindPoint(name);
  }
  [[nodiscard]] bool CanFindPoints() const override { return true; }
  void PickPointOnMap(const QString&, std::function<void(std::optional<QString>)> picked) override {
    picked(std::nullopt);
  }
  bool RunSetup() override { return true; }
  void ChooseInstrument() override {}
  void StakePoint(const Pnt&) override {}
};

}  // namespace

GALLERY_SCREEN(CStakeListDlg) {
  static GalleryStakeListHost host;
  CQuenterlodeApp& app = Program::App();
  StakingListQV& list = app.GetStakeList();
  for (const char* name : {"1042", "1043", "1044", "1045"})
    list.AddPoint(app.GetPointStore().FindPoint(QString::fromLatin1(name)), nullptr);
  static StkManager settings(app.Units());
  auto* dialog = new CStakeListDlg(list, settings, host, &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->Load(nullptr, QStringLiteral("1043"));
  return dialog;
}

GALLERY_SCREEN(CSmartMenu) {
  CQuenterlodeApp& app = Program::App();
  lx::CgPointQV* current = app.GetPointStore().FindPoint(QStringLiteral("1043"));
  QString caption;
  CPointGrid::PickPoint(*app.GetDocument().PointGroup(), app.Units(), current, false, caption);
  return nullptr;
}

GALLERY_SCREEN(CDistOffsetDlg) {
  CQuenterlodeApp& app = Program::App();
  CDistOffsetDlg dialog(*app.GetT2(), app.Units(), &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

namespace {

/// A map of its own with the project's horizontal grid: 100 m by 60 m from 2000, 5000 in 20 m cells.
struct GridMap {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost host;
  QLMView view{model, host};
  C3DGridSettings grids{view};
  GridMap() {
    view.Init();
    grids.origin.easting = 2000;
    grids.origin.northing = 5000;
    grids.origin.elevation = 100;
    grids.extentX = 100;
    grids.extentY = 60;
    grids.spacingX = grids.spacingY = 20;
    grids.xyOn = 1;
  }
};

}  // namespace

GALLERY_SCREEN(C3DSettingsDlg) {
  static GridMap* map = new GridMap;
  C3DSettingsDlg dialog(map->grids, map->host, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}
