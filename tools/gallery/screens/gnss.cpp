// The GNSS screens, on a rover with a fix and a sky of eleven satellites.

#include "gallery.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_models.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/antenna_page.h"
#include "gnss/ui/auto_record_page.h"
#include "gnss/ui/command_console.h"
#include "gnss/ui/file_list.h"
#include "gnss/ui/glonass_bias.h"
#include "gnss/ui/gnss_bar.h"
#include "gnss/ui/lband_dialog.h"
#include "gnss/ui/link_info.h"
#include "gnss/ui/link_page.h"
#include "gnss/ui/modem_page.h"
#include "gnss/ui/mountpoint_dialog.h"
#include "gnss/ui/offset_dialog.h"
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
#include "gnss/ui/tolerance_page.h"
#include "units/survey_utility.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

struct GallerySky : ISkyPlotSource {
  G2Data data;
  GallerySky() {
    const struct {
      int id, system, azimuth, elevation, used;
      double snr1, snr2;
    } sky[] = {
        {2, kSystemGps, 45, 62, 1, 47.0, 41.5},       {5, kSystemGps, 120, 35, 1, 44.0, 38.0},
        {12, kSystemGps, 210, 18, 1, 39.5, 31.0},     {15, kSystemGps, 300, 51, 1, 46.0, 40.5},
        {24, kSystemGps, 350, 8, 0, 28.0, 0},         {65, kSystemGlonass, 80, 70, 1, 45.0, 39.0},
        {71, kSystemGlonass, 160, 24, 1, 40.0, 33.5}, {79, kSystemGlonass, 260, 12, 0, 31.5, 0},
        {11, kSystemGalileo, 20, 40, 1, 43.0, 42.0},  {30, kSystemGalileo, 235, 55, 1, 45.5, 44.0},
        {133, kSystemSbas, 190, 30, 0, 37.0, 0},
    };
    for (const auto& s : sky) {
      G2DataSatellite satellite;
      satellite.id = s.id;
      satellite.system = s.system;
      satellite.azimuth = s.azimuth;
      satellite.elevation = s.elevation;
      satellite.used = s.used;
      satellite.snr = {s.snr1, s.snr2, 0, 0, 0, 0};
      data.satellites.AddCopy(satellite);
    }
    data.satellites.signalMask = 3;
  }
  void RequestSatellites() override {}
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  bool IsGlonassCapable() override { return true; }
  bool IsGlonassOn() override { return true; }
  void SetGlonass(bool) override {}
  int ElevationMask() override { return 10; }
  int ReportedSystems() override { return kSystemGps | kSystemGlonass | kSystemGalileo | kSystemSbas; }
};

struct GalleryBarSource : IGnssBarSource {
  QString BarSolutionText() override { return QStringLiteral("RTK Fixed"); }
  bool IsMeasureAllowed() override { return true; }
  bool IsReceiverActive() override { return true; }
  bool IsMeasuring() const override { return false; }
  bool IsAutoPan() const override { return true; }
  QString SatelliteCountText() override { return QStringLiteral("14"); }
  QString DopText() override { return QStringLiteral("PDOP 1.4"); }
  void NextDopIndex() override {}
  void OnMeasureButton(int) override {}
  void OnPanButton() override {}
  void RunTaskMenu() override {}
  void PlaySound(int) override {}
};

struct GalleryPosition : IPositionInfoSource {
  G2Data data;
  GalleryPosition() {
    data.position.solutionType = kSolutionRtkFixed;
    data.position.geodetic = {45.523064, -122.676483, 61.842, 0.008, 0.011, 0.019};
    data.position.baselineDx = 812.4;
    data.position.baselineDy = -1203.9;
    data.position.baselineDz = 455.0;
    data.position.time = QDateTime(QDate(2026, 6, 18), QTime(17, 42, 9), Qt::UTC);
    data.satellites.pdop = 1.42;
    data.satellites.satellitesUsed = 14;
  }
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  double AntennaHeight() override { return 2.0; }
  std::uint32_t ModelCode() override { return 0x10000001; }
  QString SolutionText(int) override { return QStringLiteral("RTK Fixed"); }
  int GeodeticToGrid(double, double, double, double& north, double& east, double& elevation) override {
    north = 205114.873;
    east = 2331072.459;
    elevation = 84.118;
    return 1;
  }
  QString CoordSysName() override { return QStringLiteral("Oregon North (NAD83)"); }
  QString GeoidModelName() override { return QStringLiteral("GEOID18"); }
  bool IsLocalTransformationActive() override { return false; }
  void TransformPoint(double&, double&, double&) override {}
  CSurveyUtility& Units() override { return gallery::MetricUnits(); }
};

struct GallerySensor : ISensorInfoSource {
  structG2Model model;
  G2Data data;
  GallerySensor() {
    model.name = QStringLiteral("NMEA receiver");
    model.infoLabels[0] = QStringLiteral("Serial number");
    model.infoLabels[1] = QStringLiteral("Firmware");
    model.powerLabels[0] = QStringLiteral("Battery");
    data.hardware.identityTexts[0] = QStringLiteral("5214K80417");
    data.hardware.identityTexts[1] = QStringLiteral("4.62");
    data.hardware.powerTexts[0] = QStringLiteral("82 %");
  }
  void QueryReceiverInfo() override {}
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  const structG2Model& Model() override { return model; }
};

/// A receiver that logs raw data and lists its files, replaying one position from a demonstration file.
class GalleryLoggingReceiver : public G2Base {
 public:
  using G2Base::G2Base;
  ~GalleryLoggingReceiver() override { StopReceiveThread(); }
  int InitializeReceiver() override { return 1; }
  int SupportsGlonassBias() override { return 1; }
  int GetGlonassBias(int& kind, double& value) override {
    kind = 2;
    value = 0.125;
    return 1;
  }
  int QueryStorage(void*) override {
    {
      std::lock_guard lock(m_workDataLock);
      m_WorkData.files.totalKB = 1024000;
      m_WorkData.files.freeKB = 655360;
    }
    PublishData(0);
    return 1;
  }
  int ListFiles(void*) override {
    {
      std::lock_guard lock(m_workDataLock);
      m_WorkData.files.RemoveAll();
      m_WorkData.files.AddCopy({QStringLiteral("BASE0615.T02"), QDateTime(QDate(2026, 6, 15), QTime(7, 12, 3)), 20480});
      m_WorkData.files.AddCopy({QStringLiteral("SRV-01_A.T02"), QDateTime(QDate(2026, 6, 15), QTime(9, 40, 51)), 3120});
      m_WorkData.files.AddCopy({QStringLiteral("NODATE.T02"), GpsEpoch(), -1});
    }
    PublishData(0);
    return 1;
  }
  int StartLink(int kind, void* argument, double, double, double, int) override {
    if (kind == kLinkReadRadio && argument) {
      // A digital radio on the receiver's second port, with every row of the radio page.
      auto& radio = *static_cast<structRadioSettings*>(argument);
      radio = {};
      radio.channelCount = 2;
      radio.channels[0] = {QStringLiteral("CH1"), 450125000};
      radio.channels[1] = {QStringLiteral("CH2"), 451250000};
      radio.frequency = 450125000;
      radio.protocolCount = 4;
      radio.protocols = {1, 2, 14, 15};
      radio.protocol = 15;
      radio.channelSpacing = 12500;
      radio.powerMinimum = 100;
      radio.powerMaximum = 2000;
      radio.power = 500;
    } else if (kind == kLinkReadRadio) {
      m_RadioConfig.Clear();
      m_RadioConfig.texts = {QStringLiteral("Model"), QStringLiteral("M3-R"), QStringLiteral("Firmware"),
                             QStringLiteral("3.1.0")};
      m_RadioConfig.AddChannel(5, QString(), 445500000, 1);
      m_RadioConfig.AddProtocol(0, QStringLiteral("Satel 3AS"), 1);
      m_RadioConfig.AddBandwidth(12500, QStringLiteral("12.5 kHz"), 1);
      m_RadioConfig.AddPower(500, QStringLiteral("500 mW"), 1);
    }
    return 1;
  }
  int QueryLBandConfig() override {
    m_LBandConfig.Clear();
    m_LBandConfig.pppMode = 1;
    m_LBandConfig.userId = QStringLiteral("4412-0917");
    m_LBandConfig.accessText = QStringLiteral("ACTIVE");
    m_LBandConfig.accessFile = QStringLiteral("None");
    m_LBandConfig.ipFallback = 0;
    m_LBandConfig.dovrekinEnabled = 1;
    m_LBandConfig.lbandSetting2 = 1;
    return 1;
  }
  int ConfigureLBand() override { return 1; }
  int ParseData(const char*, int, int*) override { return 0; }
};

/// A manager connected to the gallery's receiver, which logs into names of eight characters.
G2& GalleryManager() {
  static QTemporaryDir folder;
  static G2 manager;
  static bool connected = false;
  if (!connected) {
    connected = true;
    QFile demo(folder.filePath("DemoNMEA.txt"));
    if (demo.open(QIODevice::WriteOnly))
      demo.write("$GPGGA,170001,3403.000,N,11712.000,W,4,14,0.8,350.0,M,-32.0,M,1.0,0017*50\r\n");
    demo.close();
    manager.SetDriverFactory([](CGPSConfig* config, IReceiverHost* host) -> std::unique_ptr<G2Base> {
      auto driver = std::make_unique<GalleryLoggingReceiver>(config, host);
      driver->SetProgramFolder(folder.path());
      return driver;
    });
    structProfileG2& profile = manager.Config().m_Profile;
    profile.GNSSMode = kRoleDemo;
    profile.RawLoggingRate = 5;
    structG2Model& model = manager.Config().m_Model;
    model.maxLogNameLength = 8;
    model.logIntervals = "01111111111";
    model.logFileList = model.logFormat = model.logDeleteOne = model.logDeleteAll = 1;
    manager.CreateDriver();
  }
  return manager;
}

}  // namespace

/// The reference screens on the gallery's receiver, with the project's points and raw file left out.
struct GalleryReferenceHost : G2ReferenceHost {
  GalleryReferenceHost() : G2ReferenceHost(GalleryManager()) {
    Profile().ReferenceLatitude = 34.05;
    Profile().ReferenceLongitude = -117.2;
    Profile().ReferenceHeight = 350;
  }
  void PromptLinkSettings() override {}
  void RunAntennaPage() override {}
  void SaveSettings() override {}
  CSurveyUtility& Units() override { return gallery::MetricUnits(); }
  bool IsLocalTransformationInForce() override { return false; }
  std::optional<ReferencePoint> FindPoint(const QString&) override { return std::nullopt; }
  int RunStorePoint(Pnt&, const QString&) override { return 0; }
  void SetGeodetic(const QString&, double, double, double) override {}
  void WriteReferenceRecords(const Pnt*, double, double, double, double, double) override {}
  bool LocalizeOnKnownPoint(const Pnt&, const Pnt&, double, double, double) override { return true; }
  void PickPointOnMap(const QString&, std::function<void(std::optional<ReferencePoint>)>) override {}
};

GALLERY_SCREEN(CGPSDlgRefAuto) {
  static GalleryReferenceHost host;
  auto* dialog = new CGPSDlgRefAuto(host, &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->Start(1);
  return dialog;
}

GALLERY_SCREEN(CGPSDlgRefKnown) {
  static GalleryReferenceHost host;
  auto* dialog = new CGPSDlgRefKnown(host, &gallery::Frame());
  dialog->ShowModeless(true);
  return dialog;
}

GALLERY_SCREEN(CGPSDlgRadio) {
  G2& manager = GalleryManager();
  manager.Config().m_Profile.RadioModel = 8;
  CGPSDlgRadio(manager, &gallery::Frame()).DoModal();
  return nullptr;
}

namespace {

/// Runs a screen on the gallery's receiver with the working profile and model row set up for it, and puts
/// them back afterwards for the screens that follow.
void WithSetUp(const std::function<void(CGPSConfig&)>& setUp, const std::function<void(G2&)>& run) {
  G2& manager = GalleryManager();
  const structProfileG2 profile = manager.Config().m_Profile;
  const structG2Model model = manager.Config().m_Model;
  setUp(manager.Config());
  run(manager);
  manager.Config().m_Profile = profile;
  manager.Config().m_Model = model;
}

}  // namespace

GALLERY_SCREEN(CPageGPSCfgRad) {
  WithSetUp(
      [](CGPSConfig& config) {
        config.m_Profile.RadioModel = 0x2000;
        config.m_Profile.correctionPort.Port = 2;
        config.m_Model.externalRadioAntenna = 1;
      },
      [](G2& manager) { CPageGPSCfgRad(manager, &gallery::Frame()).DoModal(4); });
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgLBand) {
  WithSetUp(
      [](CGPSConfig& config) {
        structProfileG2& profile = config.m_Profile;
        profile.GNSSModel = 0x20000001;
        profile.LBandChannelSelection = 1;
        profile.LBandUserDefSatID = 543;
        profile.LBandUserDefSatFreq = 15450000;
        profile.LBandDatumTransMode = 3;
      },
      [](G2& manager) { CGPSDlgLBand(manager, gallery::MetricUnits(), {}, &gallery::Frame()).DoModal(); });
  return nullptr;
}

/// The seed dialog on a grid of its own: 1 m per 1e-5 degree.
struct GallerySeedHost : ISeedHost {
  CSurveyUtility& Units() override { return gallery::MetricUnits(); }
  int GeodeticToGrid(double latitude, double longitude, double height, double& north, double& east,
                     double& elevation) override {
    north = latitude * 1e5;
    east = longitude * 1e5;
    elevation = height - 32;
    return 1;
  }
  int GridToGeodetic(double north, double east, double elevation, double& latitude, double& longitude,
                     double& height) override {
    latitude = 34.05 + north * 1e-5;
    longitude = -117.2 + east * 1e-5;
    height = elevation + 32;
    return 1;
  }
  QString CoordSysName() override { return QStringLiteral("UTM Zone 11 North"); }
  std::optional<SeedPoint> PickPoint() override { return std::nullopt; }
};

GALLERY_SCREEN(CGPSDlgSeed) {
  static GallerySeedHost host;
  CGPSDlgSeed(host, &gallery::Frame()).DoModal(1);
  return nullptr;
}

GALLERY_SCREEN(CPageGPSCfgRef) {
  static CGPSConfig config;
  CPageGPSCfgRef(config, &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgTerminal) {
  static CGPSDlgTerminal* console = nullptr;
  if (!console) {
    console = new CGPSDlgTerminal(GalleryManager(), QString(), &gallery::Frame());
    QObject::connect(console, &CKWDialog::Opened, console, [] {
      console->SendCommand(QStringLiteral("GET,VERSION"));
      console->SendCommand(QStringLiteral("SET,ELEVMASK,10"));
    });
  }
  console->DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgGlonassBias) {
  G2Base* driver = GalleryManager().Driver();
  if (driver) CGPSDlgGlonassBias(*driver, &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgLogCtrl) {
  CGPSDlgLogCtrl(GalleryManager(), {}, &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgLogView) {
  CGPSDlgLogView(GalleryManager(), &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgDatumInfo) {
  static GalleryPosition position;
  CGPSDlgDatumInfo(position, &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgInfo) {
  static GallerySensor sensor;
  CGPSDlgInfo dialog(sensor, &gallery::Frame());
  QObject::connect(&dialog, &CKWDialog::Opened, &dialog, [&dialog] { dialog.Fill(); });
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGPSOffsetDlg) {
  CGPSOffsetDlg(gallery::MetricUnits(), &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CPageGPSCfgAuto) {
  static structProfileG2 profile;
  CPageGPSCfgAuto(profile, gallery::MetricUnits(), &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CPageGPSCfgMod) {
  static CGPSConfig config;
  structProfileG2& p = config.m_Profile;
  p.GNSSMode = kRoleRover;
  p.CorrectionMode = 8;
  p.MobileModel = 4;
  p.MobileMode = 8;
  p.InternetAPN = "internet.example";
  p.NTRIPIPAddress = "127.0.0.1";
  p.NTRIPPort = 2101;
  p.NTRIPUsername = "crew";
  p.NTRIPPassword = "secret";
  config.m_Model.mobileModes = 2 | 4 | 8 | 32 | 64;
  config.m_Model.modemOptions = 0x46;
  CPageGPSCfgMod(config, &gallery::Frame()).DoModal();
  return nullptr;
}

struct GalleryLinkInfo : ILinkInfoSource {
  G2Data data;
  GalleryLinkInfo() {
    data.correction.format = "RTCM3";
    data.correction.messageCount = 1204;
    data.correction.age = 1.0;
    data.correction.linkQuality = 96;
    data.correction.statusText = "Connected";
    data.correction.stationId = "0042";
    data.correction.basePosition.latitude = 49.2512;
    data.correction.basePosition.longitude = -123.1003;
    data.correction.basePosition.height = 61.204;
  }
  bool GetLatestData(G2Data& out) override {
    out = data;
    return true;
  }
  int LinkInfoMask() override { return 127; }
  void QueryStatus(int) override {}
  std::uint32_t ModelCode() override { return 0x00080001; }
  int OmniStarMode() override { return 1; }
  CSurveyUtility& Units() override { return gallery::MetricUnits(); }
};

GALLERY_SCREEN(CGPSDlgLinkInfo) {
  static GalleryLinkInfo source;
  CGPSDlgLinkInfo dialog(source, &gallery::Frame());
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.Refresh(); });
  dialog.DoModal(8);
  return nullptr;
}

GALLERY_SCREEN(CGPSDlgSkyPlot) {
  static GallerySky sky;
  CGPSDlgSkyPlot(sky, &gallery::Frame()).DoModal();
  return nullptr;
}

// The list with all six signal columns: more than a narrow screen shows beside the fixed satellite column.
GALLERY_SCREEN(SatelliteList) {
  static GallerySky sky;
  sky.data.satellites.signalMask = 0x3F;
  for (int i = 0; i < sky.data.satellites.GetCount(); ++i) {
    auto& snr = sky.data.satellites.GetAt(i)->snr;
    if (snr[1] > 0) snr = {snr[0], snr[1], snr[1] - 2.5, snr[0] - 1.0, snr[1] - 4.0, snr[0] - 3.5};
  }
  CGPSDlgSkyPlot dialog(sky, &gallery::Frame());
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.SetViewMode(CGPSDlgSkyPlot::kList); });
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CGnssBar) {
  static GalleryBarSource source;
  return new CGnssBar(source, &gallery::Frame());
}

namespace {

struct GalleryCaster : IMountpointSource {
  G2DataNTRIPSourcetable table;
  structProfileG2 profile;
  GalleryCaster() {
    const struct {
      const char *name, *format;
      int carrier, nmea, solution;
      double latitude, longitude;
      const char* authentication;
    } casters[] = {
        {"PORTLAND_RTCM3", "RTCM 3.2", 2, 1, 0, 45.52, -122.68, "B"},
        {"VRS_RTCM3", "RTCM 3.1", 2, 1, 1, 45.0, -122.5, "D"},
        {"DGPS_RTCM2", "RTCM 2.3", 0, 0, 0, 45.3, -122.9, "N"},
        {"SALEM_CMR", "CMR+", 1, 0, 0, 44.94, -123.03, "B"},
    };
    for (const auto& c : casters) {
      G2DataNTRIPMountpoint record;
      record.mountpoint = c.name;
      record.identifier = "Oregon";
      record.format = c.format;
      record.carrier = c.carrier;
      record.navSystem = "GPS+GLO";
      record.network = "ORGN";
      record.country = "USA";
      record.latitude = c.latitude;
      record.longitude = c.longitude;
      record.nmea = c.nmea;
      record.solution = c.solution;
      record.authentication = c.authentication;
      record.fee = "N";
      record.bitrate = "9600";
      table.AddCopy(record);
    }
    profile.NTRIPCasterMountpoint = "VRS_RTCM3";
  }
  bool OffersSourceTableChoice() override { return false; }
  bool FetchSourceTable(int) override { return true; }
  const G2DataNTRIPSourcetable& SourceTable() override { return table; }
  const structProfileG2& Profile() override { return profile; }
  GnssChoiceList Formats() override { return {{{"RTCM 2", 1}, {"RTCM 3", 2}, {"CMR", 4}}, -1}; }
  bool RequireFix(int) override { return true; }
  void StoreMountpoint(const QByteArray&, int, int) override {}
  bool ConnectMountpoint() override { return true; }
  CSurveyUtility& Units() override { return gallery::MetricUnits(); }
};

}  // namespace

GALLERY_SCREEN(CGPSDlgNTRIP) {
  static GalleryCaster caster;
  CGPSDlgNTRIP(caster, &gallery::Frame()).DoModal();
  return nullptr;
}

GALLERY_SCREEN(CPageGPSCfgTol) {
  static CGPSConfig config;
  config.m_Model.solutionMask = 8 | 32 | 2048 | 0x8000;
  config.m_Model.elevationMask = 1;
  config.m_Model.postProcessing = 1;
  const auto names = [](int code) {
    switch (code) {
      case 8:
        return QStringLiteral("Autonomous");
      case 32:
        return QStringLiteral("DGPS");
      case 2048:
        return QStringLiteral("RTK Float");
      default:
        return QStringLiteral("RTK Fixed");
    }
  };
  CPageGPSCfgTol(config, gallery::MetricUnits(), names, false, &gallery::Frame()).DoModalMode(0);
  return nullptr;
}

GALLERY_SCREEN(CPageGPSCfgAnt) {
  static CGPSConfig config;
  config.m_Profile.GNSSModel = 0x00080002;
  config.m_Profile.AntennaModel = "Triumph-1";
  config.m_Profile.AntennaDesc = "Slant height point";
  config.m_Profile.AntennaHeight = 1.652;
  CPageGPSCfgAnt(
      config, gallery::MetricUnits(), [] { return false; }, [] { return 1; }, &gallery::Frame())
      .DoModalMode(0);
  return nullptr;
}

namespace {

struct GalleryReceiver : IReceiverPageSource {
  CGPSConfig config;
  CGPSConfig& Config() override { return config; }
  bool IsReceiverActive() override { return false; }
  int Connect() override { return 0; }
  void Disconnect() override {}
  bool PickBluetoothDevice(structPortSettings&) override { return false; }
  void SaveSettings() override {}
};

}  // namespace

GALLERY_SCREEN(CPageGPSCfgSen) {
  static GalleryReceiver receiver;
  receiver.config.m_Profile.GNSSMode = kRoleRover;
  receiver.config.m_Profile.port.Port = 3;
  CPageGPSCfgSen(receiver, &gallery::Frame()).DoModal();
  return nullptr;
}

namespace {

/// A rover whose model offers every list of the link page, its link stopped.
struct GalleryLink : ILinkPageSource {
  CGPSConfig config;
  CGPSConfig& Config() override { return config; }
  bool HasDriver() override { return true; }
  int LinkState() override { return 0; }
  void SetLinkState(int) override {}
  bool HasReferencePosition() override { return true; }
  int StartLink(int) override { return 0; }
  void StopLink() override {}
  int ConnectMountpoint() override { return 0; }
  bool RequireFix(int) override { return false; }
  void StoreSelectedMountpoint(const QByteArray&, int, int) override {}
  void SetRoverCorrections(int) override {}
  int InstrumentKind() override { return kRoleRover; }
  void OpenLinkDeviceDialog(int) override {}
  void RunModemPage() override {}
  bool RunMountpointDialog() override { return false; }
  int RunMenu(const GnssMenu&) override { return -1; }
  void SaveSettings() override {}
};

}  // namespace

GALLERY_SCREEN(CPageGPSCfgLnk) {
  static GalleryLink link;
  structG2Model& m = link.config.m_Model;
  m.correctionModes = 1 | 2 | 4 | 0x400;
  m.radioModels = 2;
  m.mode2Ports = 2u << 0 | 2u << 1;
  m.radioPorts = 2u << 1;
  for (int i = 0; i < 9; ++i) m.portNames[std::size_t(i)] = QStringLiteral("Port %1").arg(i + 1);
  m.correctionBauds = "10000001111";
  m.flowChoice = "110";
  m.parityFlag = m.dataBitsFlag = m.stopBitsFlag = 1;
  m.formatMask = 1 | 2 | 4;
  m.features2[1] = 1;
  link.config.m_Profile.GNSSMode = kRoleRover;
  link.config.m_Profile.CorrectionMode = 2;
  link.config.m_Profile.CorrectionMsg = 2;
  CPageGPSCfgLnk(link, &gallery::Frame()).DoModal();
  return nullptr;
}
