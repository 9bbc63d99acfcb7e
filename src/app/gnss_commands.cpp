// The GNSS screens in the program: the receiver's face of the instrument bar, the point measurement, the
// sky plot, the position and receiver information, and the GNSS readings of the observation bar, each
// answered by the application's point store, raw file, coordinate system and linework.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/coordsys_host.h"
#include "app/gnss_host.h"
#include "app/gnss_screens.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/texts.h"
#include "coordsys/local_transformation.h"
#include "coordsys/texts.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/point_grid.h"
#include "data/ui/store_point_dialog.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/antenna_page.h"
#include "gnss/ui/auto_record_page.h"
#include "gnss/ui/command_console.h"
#include "gnss/ui/glonass_bias.h"
#include "gnss/ui/gnss_bar.h"
#include "gnss/ui/lband_dialog.h"
#include "gnss/ui/link_info.h"
#include "gnss/ui/link_page.h"
#include "gnss/ui/measure_host.h"
#include "gnss/ui/modem_page.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/position_info.h"
#include "gnss/ui/radio_dialog.h"
#include "gnss/ui/radio_page.h"
#include "gnss/ui/raw_logging_dialog.h"
#include "gnss/ui/receiver_page.h"
#include "gnss/ui/reference_dialogs.h"
#include "gnss/ui/reference_page.h"
#include "gnss/ui/seed_dialog.h"
#include "gnss/ui/sensor_info.h"
#include "gnss/ui/sky_plot.h"
#include "gnss/ui/texts.h"
#include "gnss/ui/tolerance_page.h"
#include "instruments/ui/instrument_bar.h"
#include "landxml/point_elements.h"
#include "measure/survey_controller.h"
#include "measure/ui/check_shot_dialog.h"
#include "measure/ui/observation_bar.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "stakeout/ui/stake_bar.h"
#include "ui/menu_dialog.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QApplication>
#include <QPointer>
#include <QStackedLayout>

#include <optional>

namespace {

bool IsGnssKind(int kind) { return kind == 4 || kind == 16 || kind == 32; }

CObservationToolbar* ObservationBar(CQuenterlodeApp& app) {
  CMainFrame* frame = app.GetFrame();
  return frame ? dynamic_cast<CObservationToolbar*>(frame->Bar(FrameBar::ObservationToolbar)) : nullptr;
}

QWidget* ScreenParent(CQuenterlodeApp& app) {
  CMainFrame* frame = app.GetFrame();
  return frame ? frame->Window() : nullptr;
}

/// The position information's view of the manager and the project's coordinate system.
class AppPositionInfoSource : public IPositionInfoSource {
 public:
  AppPositionInfoSource(CQuenterlodeApp& app, G2& manager) : m_app(app), m_manager(manager) {}
  bool GetLatestData(G2Data& data) override { return m_manager.GetLatestData(data) == 1; }
  // The height as entered; an unset one is 0.
  double AntennaHeight() override { return m_manager.Config().ReduceAntennaHeight(0); }
  std::uint32_t ModelCode() override { return m_manager.Config().m_Profile.GNSSModel; }
  QString SolutionText(int code) override { return m_manager.GetSolutionText(code, 1); }
  int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                     double& elevation) override {
    return m_manager.Position().GeodeticToGrid(latitude, longitude, height, &north, &east, &elevation);
  }
  QString CoordSysName() override { return m_app.CoordSys().GetCoordSys(); }
  QString GeoidModelName() override { return m_app.CoordSys().GetGeoidModelName(); }
  bool IsLocalTransformationActive() override { return m_app.CoordSys().Transformation().IsActive() != 0; }
  void TransformPoint(double& easting, double& northing, double& elevation) override {
    m_app.CoordSys().Transformation().TransformPoint(easting, northing, elevation);
  }
  CSurveyUtility& Units() override { return m_app.Units(); }

 private:
  CQuenterlodeApp& m_app;
  G2& m_manager;
};

/// The correction link status's view of the manager, its driver and the working profile.
class AppLinkInfoSource : public ILinkInfoSource {
 public:
  AppLinkInfoSource(CQuenterlodeApp& app, G2& manager) : m_app(app), m_manager(manager) {}
  bool GetLatestData(G2Data& data) override { return m_manager.GetLatestData(data) == 1; }
  int LinkInfoMask() override { return m_manager.Driver() ? m_manager.Driver()->GetLinkInfoMask() : 0; }
  void QueryStatus(int linkKind) override {
    G2Base* driver = m_manager.Driver();
    if (!driver) return;
    if (linkKind == 32)
      driver->QueryLBandStatus(0, 0);
    else if (linkKind == 2048)
      driver->QueryServiceStatus(6);
    else
      driver->QueryLinkStatus();
  }
  std::uint32_t ModelCode() override { return m_manager.Config().m_Profile.GNSSModel; }
  int OmniStarMode() override { return m_manager.Config().m_Profile.OmniStarMode; }
  CSurveyUtility& Units() override { return m_app.Units(); }

 private:
  CQuenterlodeApp& m_app;
  G2& m_manager;
};

/// The receiver information's view of the manager and its driver.
class AppSensorInfoSource : public ISensorInfoSource {
 public:
  explicit AppSensorInfoSource(G2& manager) : m_manager(manager) {}
  void QueryReceiverInfo() override {
    if (G2Base* driver = m_manager.Driver()) driver->QueryReceiverInfo();
  }
  bool GetLatestData(G2Data& data) override { return m_manager.GetLatestData(data) == 1; }
  const structG2Model& Model() override { return m_manager.Config().m_Model; }

 private:
  G2& m_manager;
};

/// The receiver page's view of the manager: a connection made here sets the instrument bar up as the
/// instrument choice does.
class AppReceiverPageSource : public IReceiverPageSource {
 public:
  AppReceiverPageSource(CQuenterlodeApp& app, G2& manager) : m_app(app), m_manager(manager) {}
  CGPSConfig& Config() override { return m_manager.Config(); }
  bool IsReceiverActive() override { return m_manager.IsReceiverActive() != 0; }
  int Connect() override {
    const int result = m_manager.Connect();
    if (m_app.Commands().resetInstrumentBar) m_app.Commands().resetInstrumentBar();
    if (CMainFrame* frame = m_app.GetFrame()) frame->ShowBars();
    return result;
  }
  void Disconnect() override { m_manager.Disconnect(0); }
  bool PickBluetoothDevice(structPortSettings& port) override { return m_app.GetGnssHost().PickBluetoothDevice(port); }
  void SaveSettings() override { m_app.SaveSettings(); }

 private:
  CQuenterlodeApp& m_app;
  G2& m_manager;
};

/// The correction link page's view of the manager and its current driver. The link's device is configured
/// through the profile store, on the configuration sheet's screens: the modem and network source page for
/// the modem and internet links, the link device dialog of the radio, L-band and fixed-frequency links.
class AppLinkPageSource : public ILinkPageSource {
 public:
  AppLinkPageSource(CQuenterlodeApp& app, G2& manager, IGnssConfigScreens& screens)
      : m_app(app), m_manager(manager), m_screens(screens) {}
  CGPSConfig& Config() override { return m_manager.Config(); }
  bool HasDriver() override { return m_manager.Driver() != nullptr; }
  int LinkState() override { return m_manager.Driver() ? m_manager.Driver()->LinkState() : 0; }
  void SetLinkState(int state) override {
    if (G2Base* driver = m_manager.Driver()) driver->SetLinkState(state);
  }
  bool HasReferencePosition() override { return m_manager.Driver() && m_manager.Driver()->HasReferencePosition(); }
  int StartLink(int role) override {
    G2Base* driver = m_manager.Driver();
    if (!driver) return 0;
    driver->SetLinkKind(role);
    return driver->RunConfigurationTask(kTaskStartRoverLink, QString()) ? 1 : 0;
  }
  void StopLink() override {
    if (G2Base* driver = m_manager.Driver()) driver->RunConfigurationTask(kTaskStopLink, QString());
  }
  int ConnectMountpoint() override {
    G2Base* driver = m_manager.Driver();
    return driver && driver->RunConfigurationTask(kTaskConnectMountpoint, QString()) ? 1 : 0;
  }
  bool RequireFix(int sendPosition) override { return m_manager.RequireFix(sendPosition) == 1; }
  void StoreSelectedMountpoint(const QByteArray& name, int format, int sendPosition) override {
    if (G2Base* driver = m_manager.Driver()) driver->StoreSelectedMountpoint(name, format, sendPosition);
  }
  void SetRoverCorrections(int format) override {
    if (G2Base* driver = m_manager.Driver()) driver->SetRoverCorrections(format);
  }
  int InstrumentKind() override { return m_app.GetInstrumentKind(); }
  bool HasDeviceScreen(int linkKind) override {
    if (linkKind == 8 || linkKind == 1024) return m_screens.HasScreen(GnssScreen::ModemPage);
    const std::optional<GnssScreen> screen = m_manager.Config().LinkDeviceScreen(linkKind);
    return screen && m_screens.HasScreen(*screen);
  }
  void OpenLinkDeviceDialog(int linkKind) override { m_manager.Config().OpenLinkDeviceDialog(m_screens, linkKind); }
  void RunModemPage() override { m_manager.Config().RunModemPage(m_screens); }
  bool RunMountpointDialog() override {
    G2MountpointSource source(m_manager, m_app.Units());
    CGPSDlgNTRIP dialog(source, ScreenParent(m_app));
    return dialog.DoModal() == IdOk;
  }
  int RunMenu(const GnssMenu& menu) override { return m_screens.RunMenu(menu); }
  void SaveSettings() override { m_app.SaveSettings(); }

 private:
  CQuenterlodeApp& m_app;
  G2& m_manager;
  IGnssConfigScreens& m_screens;
};

/// The configuration sheet's pages and menus, and the GNSS task menu.
class AppGnssConfigScreens : public IGnssConfigScreens {
 public:
  AppGnssConfigScreens(CQuenterlodeApp& app, G2& manager) : m_app(app), m_manager(manager) {}

  [[nodiscard]] bool HasScreen(GnssScreen screen) const override {
    switch (screen) {
      case GnssScreen::ReceiverPage:
      case GnssScreen::TolerancePage:
      case GnssScreen::AntennaPage:
      case GnssScreen::AutoRecordPage:
      case GnssScreen::LinkPage:
      case GnssScreen::ModemPage:
      case GnssScreen::LinkInfo:
      case GnssScreen::ReferencePage:
      case GnssScreen::RawLogging:
      case GnssScreen::GlonassBias:
      case GnssScreen::Console:
      case GnssScreen::UhfRadioDialog:
      case GnssScreen::RadioPage:
      case GnssScreen::LBand:
      case GnssScreen::Seed:
        return true;
      default:
        return false;
    }
  }
  int RunMenu(const GnssMenu& menu) override {
    CMenu1Dlg dialog(ScreenParent(m_app));
    dialog.SetTitle(menu.title);
    dialog.SetHelpTopic(menu.helpPage);
    if (menu.alternativeRightCaption) dialog.SetCancelButton(dialog.GetAltRightCaption());
    for (const GnssMenuItem& item : menu.items) {
      const int position = dialog.AddItem(item.text, item.id, item.icon);
      if (!item.enabled) dialog.SetItemEnabled(position, false);
    }
    if (dialog.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return -1;
    return dialog.GetSelectedId();
  }
  void RunReceiverPage() override {
    AppReceiverPageSource source(m_app, m_manager);
    CPageGPSCfgSen page(source, ScreenParent(m_app));
    page.DoModal();
  }
  void RunTolerancePage(int mode) override {
    CPageGPSCfgTol page(
        m_manager.Config(), m_app.Units(), [this](int code) { return m_manager.GetSolutionText(code, 0); },
        IsViewDebug(), ScreenParent(m_app));
    page.DoModalMode(mode);
  }
  void RunAntennaPage(int mode) override {
    CPageGPSCfgAnt page(
        m_manager.Config(), m_app.Units(), [this] { return m_manager.IsReceiverActive() != 0; },
        [this] {
          G2Base* driver = m_manager.Driver();
          return driver ? driver->SetAntenna() : 0;
        },
        ScreenParent(m_app));
    page.DoModalMode(mode);
  }
  void RunLinkPage() override {
    AppLinkPageSource source(m_app, m_manager, *this);
    CPageGPSCfgLnk page(source, ScreenParent(m_app));
    page.DoModal();
  }
  void RunAutoRecordPage() override {
    CPageGPSCfgAuto page(m_manager.Config().m_Profile, m_app.Units(), ScreenParent(m_app));
    page.DoModal();
  }
  void RunModemPage() override {
    CPageGPSCfgMod page(m_manager.Config(), ScreenParent(m_app));
    page.DoModal();
  }
  void RunReferencePage() override {
    CPageGPSCfgRef page(m_manager.Config(), ScreenParent(m_app));
    page.DoModal();
  }
  void RunUhfRadioDialog() override {
    CGPSDlgRadio dialog(m_manager, ScreenParent(m_app));
    dialog.DoModal();
  }
  void RunRadioPage(int linkKind) override {
    CPageGPSCfgRad page(m_manager, ScreenParent(m_app));
    page.DoModal(linkKind);
  }

  [[nodiscard]] bool IsReceiverActive() const override { return m_manager.IsReceiverActive() != 0; }
  /// The program has no administrator mode: every user may edit.
  bool IsAdminMode() override { return true; }
  [[nodiscard]] bool IsViewDebug() const override { return m_app.Settings().viewDebug; }
  void SaveSettings() override { m_app.SaveSettings(); }
  void ApplyTolerances() override {
    G2Base* driver = m_manager.Driver();
    if (!driver) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    driver->ApplyTolerances();
    QApplication::restoreOverrideCursor();
  }

 private:
  CQuenterlodeApp& m_app;
  G2& m_manager;
};

/// The reference-position screens' view of the program: the project's points, the raw file, the local
/// transformation, the map pick and the configuration screens.
class AppReferenceHost : public G2ReferenceHost {
 public:
  AppReferenceHost(CQuenterlodeApp& app, G2& manager, IGnssConfigScreens& screens)
      : G2ReferenceHost(manager), m_app(app), m_screens(screens) {}
  void PromptLinkSettings() override { m_manager.Config().PromptLinkSettings(m_screens); }
  void RunAntennaPage() override {
    m_screens.RunAntennaPage(0);
    m_manager.Config().ValidateProfile();
    m_app.SaveSettings();
  }
  void SaveSettings() override { m_app.SaveSettings(); }
  CSurveyUtility& Units() override { return m_app.Units(); }
  bool IsLocalTransformationInForce() override {
    return m_app.CoordSys().Transformation().Parameters().sourceEasting != 0;
  }
  std::optional<ReferencePoint> FindPoint(const QString& name) override {
    lx::CgPointQV* stored = name.isEmpty() ? nullptr : m_app.GetPointStore().FindPoint(name);
    if (!stored) return std::nullopt;
    Pnt point;
    stored->GetPnt(&point);
    ReferencePoint found{point.name, point.northing, point.easting, point.elevation};
    found.hasGeodetic = IsDefined(stored->getLatitude()) && IsDefined(stored->getLongitude());
    if (found.hasGeodetic) {
      found.latitude = stored->getLatitude();
      found.longitude = stored->getLongitude();
      found.height = stored->getEllipsoidHeight();
    }
    return found;
  }
  int RunStorePoint(Pnt& point, const QString& title) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), ScreenParent(m_app));
    // The base point goes with its store-point record; its GNSS records follow once the base is set.
    dialog.SetRecordWriter(StoreRecordWriter(m_app.RawFile()));
    return dialog.DoModalStore(&point, 1, nullptr, nullptr, title);
  }
  void SetGeodetic(const QString& name, double latitude, double longitude, double height) override {
    if (lx::CgPointQV* stored = m_app.GetPointStore().FindPoint(name))
      stored->SetGeodetic(latitude, longitude, height, 0, 0, 0);
  }
  void WriteReferenceRecords(const Pnt* point, double trueHeight, double measuredHeight, double latitude,
                             double longitude, double height) override {
    m_app.GetGnssHost().WriteReferenceRecords(point, trueHeight, measuredHeight, latitude, longitude, height);
  }
  bool LocalizeOnKnownPoint(const Pnt& known, const Pnt& measured, double latitude, double longitude,
                            double height) override {
    CTDSRaw& raw = m_app.RawFile();
    ControlPair pair;
    pair.controlPoint = known;
    pair.measuredNorthing = measured.northing;
    pair.measuredEasting = measured.easting;
    pair.measuredElevation = measured.elevation;
    pair.useMode = kPairBoth;
    // The fit reads its pairs from the raw file: without these records it would leave this one out.
    if (!raw.WriteControlPair(pair) || !raw.WriteLocalPoint(pair)) return false;
    if (raw.ProcessRawFile(1, {}, 1) != 1) {
      m_app.Prompt().Tell(PromptKind::Error, QSprintf(text::LocalizationNotFitted, raw.GetPath()),
                          CLoadStr(text::RefAutoTitle));
      return false;
    }
    CLTParamDlg& transformation = m_app.CoordSys().Transformation();
    transformation.ComputeFromPairs(CLTParamDlg::HorizontalMode::ScaleFree,
                                    CLTParamDlg::VerticalMode::PlaneWhenPossible);
    // One pair fixes the site to ground distances: its scale is the combined grid and elevation factor.
    QString note;
    // Without a grid factor here the fitted scale stays, and the note and the user are told why.
    if (!transformation.SetScaleFromPosition(note, latitude, longitude, height))
      m_app.Prompt().Tell(PromptKind::Warning, note, CLoadStr(text::Localization));
    // The fit stands; records the disk refuses now are told by the raw file.
    raw.WriteNote(note);
    (void)raw.WriteLocalizationParams(transformation.Parameters());
    (void)raw.WriteVerticalAdjustment(transformation.Parameters(), m_app.CoordSys().GetGeoidModelName());
    return true;
  }
  void PickPointOnMap(const QString& prompt, std::function<void(std::optional<ReferencePoint>)> picked) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return picked(std::nullopt);
    PickPointWithBar(
        *frame, prompt, [this, picked](const Pnt* point) { picked(point ? FindPoint(point->name) : std::nullopt); }, {},
        1);
  }

 private:
  CQuenterlodeApp& m_app;
  IGnssConfigScreens& m_screens;
};

/// The seed dialog's view of the program: the coordinate system and the project's points.
class AppSeedHost : public ISeedHost {
 public:
  AppSeedHost(CQuenterlodeApp& app, G2& manager) : m_app(app), m_manager(manager) {}
  CSurveyUtility& Units() override { return m_app.Units(); }
  int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                     double& elevation) override {
    return m_manager.Position().GeodeticToGrid(latitude, longitude, height, &north, &east, &elevation);
  }
  int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                     double& height) override {
    return m_manager.Position().GridToGeodetic(north, east, elevation, &latitude, &longitude, &height);
  }
  QString CoordSysName() override { return m_app.CoordSys().GetCoordSys(); }
  std::optional<SeedPoint> PickPoint() override {
    lx::CgPointsQV* group = m_app.GetPointStore().Group();
    lx::CgPointQV* picked = nullptr;
    QString caption;
    if (!group || CPointGrid::PickPoint(*group, m_app.Units(), picked, false, caption, ScreenParent(m_app)) != 1 ||
        !picked)
      return std::nullopt;
    SeedPoint point;
    point.northing = picked->getNorthing();
    point.easting = picked->getEasting();
    point.elevation = picked->getElevation();
    point.hasGeodetic = IsDefined(picked->getLatitude()) && IsDefined(picked->getLongitude()) &&
                        IsDefined(picked->getEllipsoidHeight());
    if (point.hasGeodetic) {
      // The point keeps its geodetic height and deviations in metres, as the seed takes them.
      const auto metres = [](double value) { return IsDefined(value) ? value : 0.0; };
      point.geodetic.latitude = picked->getLatitude();
      point.geodetic.longitude = picked->getLongitude();
      point.geodetic.height = picked->getEllipsoidHeight();
      point.geodetic.sigmaLatitude = metres(picked->getSigmaNorth());
      point.geodetic.sigmaLongitude = metres(picked->getSigmaEast());
      point.geodetic.sigmaHeight = metres(picked->getSigmaHeight());
    }
    return point;
  }

 private:
  CQuenterlodeApp& m_app;
  G2& m_manager;
};

/// The instrument bar's two faces: the total station's and the GNSS receiver's, the current instrument's
/// shown.
class CInstrumentFaces : public CKWToolbar {
 public:
  CInstrumentFaces(CT2DialogBar* station, CGnssBar* gnss, std::function<int()> instrumentKind)
      : m_station(station), m_gnss(gnss), m_kind(std::move(instrumentKind)) {
    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);
    if (m_station) m_faces->addWidget(m_station);
    m_faces->addWidget(m_gnss);
    ShowCurrentFace();
  }
  [[nodiscard]] CGnssBar* Gnss() const { return m_gnss; }
  [[nodiscard]] CT2DialogBar* Station() const { return m_station; }

  /// The face of the current instrument, set up for it.
  void ResetForInstrument() {
    ShowCurrentFace();
    const int kind = m_kind();
    if (IsGnssKind(kind)) {
      m_gnss->ResetForInstrument(kind);
    } else if (m_station) {
      m_station->ResetForInstrument();
    }
  }
  void ShowCurrentFace() {
    QWidget* face = IsGnssKind(m_kind()) || !m_station ? static_cast<QWidget*>(m_gnss) : m_station;
    // Only the face shown sizes the bar, so that the receiver's wider face doesn't narrow the map.
    for (QWidget* each : {static_cast<QWidget*>(m_station), static_cast<QWidget*>(m_gnss)}) {
      const QSizePolicy::Policy policy = each == face ? QSizePolicy::Preferred : QSizePolicy::Ignored;
      if (each) each->setSizePolicy(policy, policy);
    }
    m_faces->setCurrentWidget(face);
    updateGeometry();
    SetHelpTopic(static_cast<CKWToolbar*>(face)->HelpTopic());
  }
  void ApplyScaling() override {
    CKWToolbar::ApplyScaling();
    if (m_station) m_station->ApplyScaling();
    m_gnss->ApplyScaling();
  }
  /// The faces cover the slot, so they draw its border.
  void SetBorderEdge(Qt::Edge edge) override {
    CKWToolbar::SetBorderEdge(edge);
    if (m_station) m_station->SetBorderEdge(edge);
    m_gnss->SetBorderEdge(edge);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    ShowCurrentFace();
    CKWToolbar::showEvent(event);
  }

 private:
  CT2DialogBar* m_station;
  CGnssBar* m_gnss;
  std::function<int()> m_kind;
  QStackedLayout* m_faces = nullptr;
};

}  // namespace

// ---- The point measurement's host ---------------------------------------------------------------------

CAppGnssMeasureHost::CAppGnssMeasureHost(CQuenterlodeApp& app, G2& manager) : G2MeasureHost(manager), m_app(app) {}

bool CAppGnssMeasureHost::ReceiverNeedsPointName() const { return m_manager.Config().m_Model.needsPointName != 0; }

void CAppGnssMeasureHost::RunConfigurationSheet() {
  if (IGnssConfigScreens* screens = m_app.GetGnssHost().ConfigScreens())
    m_manager.Config().RunConfigurationSheet(*screens);
}

void CAppGnssMeasureHost::RunRawLoggingDialog() { m_app.GetGnssHost().RunRawLoggingDialog(); }

CSurveyUtility& CAppGnssMeasureHost::Units() { return m_app.Units(); }

void CAppGnssMeasureHost::TransformPoint(double& easting, double& northing, double& elevation) {
  m_app.CoordSys().Transformation().TransformPoint(easting, northing, elevation);
}

void CAppGnssMeasureHost::SuspendMapRedraws(bool suspend) {
  if (suspend == m_suspended) return;
  m_suspended = suspend;
  if (suspend)
    m_app.SuspendRedraw();
  else
    m_app.ResumeRedraw();
}

void CAppGnssMeasureHost::PlaySound(int sound) { m_app.PlaySoundEvent(sound); }

int CAppGnssMeasureHost::RunStorePoint(Pnt& point, int flags, const G2DataStatistics* statistics,
                                       const std::function<bool(const Pnt& stored)>& writeRecords) {
  CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), ScreenParent(m_app));
  dialog.SetRecordWriter(writeRecords);
  if (!statistics) return dialog.DoModalStore(&point, flags);
  // The antenna height row: editing it moves the point's heights with it.
  GnssHeightRecord height;
  height.antennaHeightKind = 1;
  height.ellipsoidalHeight = statistics->geodetic.height;
  height.gridElevation = point.elevation;
  return dialog.DoModalStore(&point, flags, nullptr, &height);
}

void CAppGnssMeasureHost::SetGeodetic(const QString& name, const G2DataPosGeod& geodetic) {
  if (lx::CgPointQV* stored = m_app.GetPointStore().FindPoint(name))
    stored->SetGeodetic(geodetic.latitude, geodetic.longitude, geodetic.height, geodetic.sigmaLatitude,
                        geodetic.sigmaLongitude, geodetic.sigmaHeight);
}

bool CAppGnssMeasureHost::WriteGnssStatistics(const Pnt& point, double trueHeight, double measuredHeight, int timeOfDay,
                                              const G2DataStatistics& statistics, const RawGnssOffset& offset,
                                              bool stake) {
  return m_app.GetGnssHost().WritePointRecords(point, trueHeight, measuredHeight, timeOfDay, statistics, offset, stake);
}

bool CAppGnssMeasureHost::GetCheckPoint(Pnt& point) {
  CSurveyController* controller = m_app.GetSurveyController();
  const Pnt* picked = controller ? controller->GetCheckPoint() : nullptr;
  if (!picked) return false;
  point = *picked;
  return true;
}

bool CAppGnssMeasureHost::RunCheckShot(const Pnt& checkPoint, const Pnt& measured) {
  CDlgCheckShot dialog(m_app.Units(), nullptr, &m_app.RawFile(), ScreenParent(m_app));
  return dialog.RunCheck(checkPoint, nullptr, &measured) == 1;
}

void CAppGnssMeasureHost::EndCheckShot() {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->EndCheckShot();
}

void CAppGnssMeasureHost::ShowPairs(double northing, double easting, double elevation) {
  m_app.CoordSys().ShowMeasuredPair(northing, easting, elevation);
}

namespace {

/// The stakeout bar while it stakes a target; null otherwise.
CStakeBar* ActiveStakeBar(CQuenterlodeApp& app) {
  CMainFrame* frame = app.GetFrame();
  auto* bar = frame ? qobject_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar)) : nullptr;
  return bar && bar->IsActive() ? bar : nullptr;
}

}  // namespace

int CAppGnssMeasureHost::ShowStakeResults(Pnt& point) {
  CStakeBar* bar = ActiveStakeBar(m_app);
  if (!bar) return kStakeRefused;
  const int judged = bar->ShowStakeResults(point);
  if (judged == kStakeStore) bar->GetStakedPointName(point);
  return judged;
}

bool CAppGnssMeasureHost::FillStakeRecord(const Pnt& point) {
  CStakeBar* bar = ActiveStakeBar(m_app);
  return !bar || bar->FillStakeRecord(point, 1);
}

void CAppGnssMeasureHost::AfterStore(const Pnt&) {
  if (CStakeBar* bar = ActiveStakeBar(m_app)) bar->AfterStore();
}

QString CAppGnssMeasureHost::TopoDescription() const { return m_app.Linework().TopoDescription(); }

bool CAppGnssMeasureHost::TopoFeatureIsLine() const {
  const FEATURE_CONTROL* feature = m_app.Linework().GetTopoFeature();
  return feature && feature->Connects();
}

// The linework host makes the figure that takes the point the survey state's active figure itself.
void CAppGnssMeasureHost::NoteActiveFigure() {}

QString CAppGnssMeasureHost::NextPointName() const {
  CSurveyController* controller = m_app.GetSurveyController();
  return controller ? controller->nextPointName : QString();
}

void CAppGnssMeasureHost::AdvanceNextPointName(const QString& stored) {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointName(stored, 0, 1);
}

GnssNameRules CAppGnssMeasureHost::NameRules() const {
  const AppSettings& settings = m_app.Settings();
  return {settings.alphaNumericIds, double(settings.pointIdRangeMin), double(settings.pointIdRangeMax)};
}

bool CAppGnssMeasureHost::PointExists(const QString& name) const { return m_app.GetPointStore().PointExists(name); }

bool CAppGnssMeasureHost::StoreMeasuredPoint(const Pnt& point, int codeKind,
                                             const std::function<bool(const Pnt& stored)>& writeRecords) {
  Pnt stored = point;
  return m_app.GetPointStore().StorePointWithRecord(&stored, 0, 1, crds_roleMeas(), codeKind, 0, 1, 0,
                                                    m_app.Linework().LineworkMode(), 1, writeRecords) == 1;
}

void CAppGnssMeasureHost::AddToLinework(const Pnt& point) {
  CLineworkHost& linework = m_app.Linework();
  if (linework.LineworkMode() != 0) linework.AddToFigure(point);
}

// ---- The hooks ----------------------------------------------------------------------------------------

void InstallGnssScreenCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  G2* manager = app.GetGnss();
  if (!manager) return;
  GnssScreenHooks& hooks = commands.gnss;
  auto bar = std::make_shared<QPointer<CInstrumentFaces>>();
  auto skyPlotOpen = std::make_shared<bool>(false);

  const auto runSkyPlot = [&app, manager, skyPlotOpen] {
    if (*skyPlotOpen) return;
    *skyPlotOpen = true;
    G2SkyPlotSource source(*manager);
    CGPSDlgSkyPlot dialog(source, ScreenParent(app));
    dialog.DoModal();
    *skyPlotOpen = false;
  };

  auto screens = std::make_shared<AppGnssConfigScreens>(app, *manager);

  // The instrument bar: the station's face as the instrument tools make it, and the receiver's.
  CAppCommands::BarFactory station = commands.BarFactoryOf(FrameBar::Instrument);
  commands.RegisterBar(FrameBar::Instrument, [&app, manager, station, bar, runSkyPlot, screens](CMainFrame& frame) {
    auto* stationFace = station ? qobject_cast<CT2DialogBar*>(station(frame)) : nullptr;
    if (stationFace) {
      // The follow-ups that a notice of the receiver offers once the user has read it.
      QObject::connect(stationFace, &CT2DialogBar::OpenCoordinateSystemRequested, stationFace,
                       [&app] { app.Commands().RunCommand(kCmdCoordSysSelection); });
      QObject::connect(stationFace, &CT2DialogBar::OpenGnssConfigRequested, stationFace,
                       [manager, screens] { manager->Config().PromptLinkSettings(*screens); });
    }
    auto* source = new G2BarSource(*manager, [&app](int sound) { app.PlaySoundEvent(sound); });
    auto* gnssFace = new CGnssBar(*source);
    gnssFace->modeOffered = [&app](int mode) {
      // Staking stores through the stakeout bar while it stakes a target.
      if (mode == kBarModeStake) return ActiveStakeBar(app) != nullptr;
      return true;
    };
    gnssFace->endCheckShot = [&app] {
      if (CSurveyController* controller = app.GetSurveyController()) controller->EndCheckShot();
    };
    QObject::connect(gnssFace, &QObject::destroyed, [source] { delete source; });
    QObject::connect(gnssFace, &CGnssBar::SkyPlotRequested, gnssFace, runSkyPlot);
    auto* faces = new CInstrumentFaces(stationFace, gnssFace, [&app] { return app.GetInstrumentKind(); });
    *bar = faces;
    return faces;
  });
  commands.resetInstrumentBar = [bar] {
    if (*bar) (*bar)->ResetForInstrument();
  };

  // The receiver's face.
  hooks.refreshBar = [bar] {
    if (*bar) (*bar)->Gnss()->Refresh();
  };
  // The receiver's notices show through the instrument bar, which then opens the follow-up they offer.
  hooks.postBarNotice = [&app, bar](const QString& title, const QString& text, bool offerCoordSys,
                                    bool offerGnssConfig) {
    if (!*bar)
      if (CMainFrame* frame = app.GetFrame()) (void)frame->Bar(FrameBar::Instrument);  // made on first use
    if (CT2DialogBar* station = *bar ? (*bar)->Station() : nullptr)
      station->PostNotice(title, text, offerCoordSys, offerGnssConfig);
    else
      app.Prompt().Tell(PromptKind::Information, text, title);
  };
  hooks.satelliteButtonChecked = [skyPlotOpen] { return *skyPlotOpen; };
  hooks.setPanButtonChecked = [bar](bool checked) {
    if (*bar) (*bar)->Gnss()->Button(CGnssBar::kPanButton)->setChecked(checked);
  };
  hooks.measurePressCount = [bar] { return *bar ? (*bar)->Gnss()->MeasurePressCount() : 0; };

  // The observation bar's GNSS readings, converted by the project's system and calibration.
  hooks.setObservationMode = [&app](int mode) {
    if (CObservationToolbar* observation = ObservationBar(app)) observation->SetDisplayMode(mode);
  };
  hooks.showObservationToolbar = [&app](bool on) {
    if (CMainFrame* frame = app.GetFrame()) frame->ShowObservationToolbar(on);
  };
  hooks.showReading = [&app](const G2Data& data) {
    CObservationToolbar* observation = ObservationBar(app);
    if (!observation) return;
    observation->Pages().SetGnssConversion(&app.CoordSys().Position(), &app.CoordSys().Transformation());
    observation->ShowGnssReading(data);
  };

  // The topo toolbar and the linework of automatically recorded points.
  hooks.topoDescription = [&app] { return app.Linework().TopoDescription(); };
  hooks.topoFeatureIsLine = [&app] {
    const FEATURE_CONTROL* feature = app.Linework().GetTopoFeature();
    return feature && feature->Connects();
  };
  hooks.addToLinework = [&app](const Pnt& point) {
    if (app.Linework().LineworkMode() != 0) app.Linework().AddToFigure(point);
  };

  // The configuration sheet and the task menu.
  hooks.configScreens = [screens]() -> IGnssConfigScreens* { return screens.get(); };
  commands.RegisterCommand(kCmdConfigureGnssProfile,
                           [manager, screens] { manager->Config().RunConfigurationSheet(*screens); });

  // The screens.
  hooks.measureDialog = [&app, manager](int mode) {
    CAppGnssMeasureHost host(app, *manager);
    RunGnssMeasurement(*manager, host, mode, ScreenParent(app));
  };
  hooks.hasCheckPoint = [&app] {
    CSurveyController* controller = app.GetSurveyController();
    return controller && controller->GetCheckPoint() != nullptr;
  };
  hooks.startCheckPointPick = [&app] {
    if (CSurveyController* controller = app.GetSurveyController()) controller->StartCheckPointPick();
  };
  hooks.positionInfo = [&app, manager] {
    AppPositionInfoSource source(app, *manager);
    CGPSDlgDatumInfo dialog(source, ScreenParent(app));
    dialog.DoModal();
  };
  hooks.linkInfo = [&app, manager](int kind) {
    AppLinkInfoSource source(app, *manager);
    CGPSDlgLinkInfo dialog(source, ScreenParent(app));
    dialog.DoModal(kind);
  };
  hooks.mountpointDialog = [&app, manager] {
    G2MountpointSource source(*manager, app.Units());
    CGPSDlgNTRIP dialog(source, ScreenParent(app));
    dialog.DoModal();
  };
  // The two reference screens are modeless, made once and kept; the frame's window owns them.
  auto referenceHost = std::make_shared<AppReferenceHost>(app, *manager, *screens);
  auto ownPosition = std::make_shared<QPointer<CGPSDlgRefAuto>>();
  hooks.referenceFromOwnPosition = [&app, manager, referenceHost, ownPosition](int mode) {
    if (!*ownPosition) {
      *ownPosition = new CGPSDlgRefAuto(*referenceHost, ScreenParent(app));
      QObject::connect(manager, &G2::RefAutoDialogNotice, *ownPosition, &CGPSDlgRefAuto::OnPositionNotice,
                       Qt::QueuedConnection);
    }
    (*ownPosition)->ShowModeless(true);
    (*ownPosition)->Start(mode);
  };
  auto knownPoint = std::make_shared<QPointer<CGPSDlgRefKnown>>();
  hooks.referenceFromKnownPoint = [&app, referenceHost, knownPoint] {
    if (!*knownPoint) *knownPoint = new CGPSDlgRefKnown(*referenceHost, ScreenParent(app));
    (*knownPoint)->ShowModeless(true);
    (*knownPoint)->Reset();
  };
  hooks.rawLogging = [&app, manager] {
    CGPSDlgLogCtrl dialog(
        *manager, [&app] { app.SaveSettings(); }, ScreenParent(app));
    dialog.DoModal();
  };
  hooks.lBandDialog = [&app, manager] {
    CGPSDlgLBand dialog(
        *manager, app.Units(), [&app] { app.SaveSettings(); }, ScreenParent(app));
    dialog.DoModal();
  };
  hooks.seedDialog = [&app, manager](int withDeviations, G2DataPosGeod& seed) {
    AppSeedHost host(app, *manager);
    CGPSDlgSeed dialog(host, ScreenParent(app));
    if (dialog.DoModal(withDeviations) != IdOk) return false;
    dialog.GetSeedPosition(seed);
    return true;
  };
  hooks.glonassBias = [&app, manager] {
    if (G2Base* driver = manager->Driver()) {
      CGPSDlgGlonassBias dialog(*driver, ScreenParent(app));
      dialog.DoModal();
    }
  };
  // One console for the run: its history and its log stay between openings.
  // The frame's window owns it.
  auto console = std::make_shared<QPointer<CGPSDlgTerminal>>();
  hooks.commandConsole = [&app, manager, console] {
    if (!*console) *console = new CGPSDlgTerminal(*manager, app.GetDataPath(), ScreenParent(app));
    (*console)->DoModal();
  };
  hooks.receiverInfo = [&app, manager] {
    AppSensorInfoSource source(*manager);
    CGPSDlgInfo dialog(source, ScreenParent(app));
    dialog.DoModal();
  };
}
