#include "app/coordsys_host.h"

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "app/menu_app.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/local_transformation.h"
#include "coordsys/ui/calculator_dialog.h"
#include "coordsys/ui/local_transformation_dialogs.h"
#include "coordsys/ui/select_dialog.h"
#include "gnss/core/gnss_data.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/drivers/gnss_manager.h"
#include "measure/survey_controller.h"

#include <cmath>

namespace {

constexpr const char* kFallbackSystem = "UTM83-11";

/// What every coordinate-system screen asks of the application, answered for each kind of screen host.
template <class Base>
class ScreensOf : public Base {
 public:
  ScreensOf(CQuenterlodeApp& app, CCoordSysHost& host) : m_app(app), m_host(host) {}
  [[nodiscard]] CGPSPosition& GetPosition() override { return m_host.Position(); }
  [[nodiscard]] QString GetCoordSys() const override { return m_app.GetCoordSys(); }
  [[nodiscard]] QString GetDefaultHorzCoordSys() const override { return m_app.GetDefaultHorzCoordSys(); }
  [[nodiscard]] CSurveyUtility& GetUnits() override { return m_app.Units(); }
  void BackupUserCoordSys() override { m_app.BackupUserCoordSys(); }

 protected:
  CQuenterlodeApp& m_app;
  CCoordSysHost& m_host;
};

}  // namespace

class CCoordSysHost::SelectHost final : public ScreensOf<ICoordSysSelectHost> {
 public:
  using ScreensOf::ScreensOf;
  [[nodiscard]] QStringList& GetCoordSysList() override { return m_app.GetCoordSysList(); }
  void SetCoordSys(const QString& name) override { m_app.SetCoordSys(name); }
  [[nodiscard]] QString GetGeoidModelName() const override { return m_app.GetGeoidModel(); }
  void SetGeoidModelName(const QString& name) override { m_app.SetGeoidModel(name); }
  [[nodiscard]] QString GetDefaultVertModel() const override { return m_app.Settings().datumVert; }
  void SetDefaultHorzCoordSys(const QString& name) override { m_app.Settings().datumHorz = name; }
  void SetDefaultVertModel(const QString& name) override { m_app.Settings().datumVert = name; }
  [[nodiscard]] int GetCoordinatesOriented() const override {
    return static_cast<int>(std::lround(m_app.Settings().coordinatesOriented));
  }
  void SetCoordinatesOriented(int degrees) override { m_app.Settings().coordinatesOriented = degrees; }
  bool SaveSettings() override { return m_app.SaveSettings(); }
  void WriteCoordSysRecords(const QString& group, const QString& name, const QString& model) override {
    CTDSRaw& raw = m_app.RawFile();
    // A refused record is told by the raw file; the system in force is the program's own.
    (void)raw.WriteCoordSysRecord(group, name);
    (void)raw.WriteVerticalAdjustment(m_app.SurveyState().localization, model);
  }
  [[nodiscard]] bool ProgramClosing() const override { return m_app.IsClosing(); }
};

class CCoordSysHost::CalcHost final : public ScreensOf<ICoordCalcHost> {
 public:
  using ScreensOf::ScreensOf;
  [[nodiscard]] QString GetGeoCalcHorz(int side) const override { return m_host.GeoCalcHorz(side); }
  [[nodiscard]] QString GetGeoCalcVert(int side) const override { return m_host.GeoCalcVert(side); }
  void SetGeoCalcHorz(int side, const QString& name) override { m_host.SetGeoCalcHorz(side, name); }
  void SetGeoCalcVert(int side, const QString& name) override { m_host.SetGeoCalcVert(side, name); }
  bool SaveSettings() override { return m_app.SaveSettings(); }
};

class CCoordSysHost::TransformHost final : public ScreensOf<ILocalTransformHost> {
 public:
  using ScreensOf::ScreensOf;
  [[nodiscard]] CLTParamDlg& Transformation() override { return m_host.Transformation(); }
  [[nodiscard]] bool IsReceiverActive() override { return m_app.Commands().gnssActive(); }
  bool GetLatestPosition(double& latitude, double& longitude, double& height) override {
    G2* receiver = m_app.GetGnss();
    if (!receiver || !IsReceiverActive()) return false;
    G2Data data;
    if (!receiver->GetLatestData(data) || data.valid != 1 || data.position.solutionType == kSolutionNone) return false;
    latitude = data.position.geodetic.latitude;
    longitude = data.position.geodetic.longitude;
    height = data.position.geodetic.height;
    return true;
  }
  [[nodiscard]] QString GetGeoidModelName() const override { return m_app.GetGeoidModel(); }
  void WriteRawNote(const QString& note) override { m_app.RawFile().WriteNote(note); }
  void WriteLocalizationParams(const LocalizationParams& params) override {
    // A refused record is told by the raw file; the system in force is the program's own.
    (void)m_app.RawFile().WriteLocalizationParams(params);
  }
  void WriteVerticalAdjustment(const LocalizationParams& params, const QString& geoidName) override {
    // A refused record is told by the raw file; the system in force is the program's own.
    (void)m_app.RawFile().WriteVerticalAdjustment(params, geoidName);
  }
  // Told by the raw file when refused; the transformation screen keeps its pairs and fits from them.
  void WriteControlPair(const ControlPair& pair) override { (void)m_app.RawFile().WriteControlPair(pair); }
  void WriteLocalPoint(const ControlPair& pair) override { (void)m_app.RawFile().WriteLocalPoint(pair); }
  void ReprocessRawFile() override {
    CTDSRaw& raw = m_app.RawFile();
    raw.ProcessRawFile(4, {}, 1);
    raw.ProcessRawFile(3, {}, 1);
    if (CSurveyController* controller = m_app.GetSurveyController()) {
      controller->currentSetup.Clear();
      controller->DrawSetup();
    }
    m_app.Hosts().RedrawMap();
  }
  [[nodiscard]] bool PointExists(const QString& name) override { return m_app.GetPointStore().PointExists(name); }
  [[nodiscard]] QString FindNearestPoint(double northing, double easting, double radius) override {
    const lx::CgPointQV* nearest = m_app.GetPointStore().FindNearestPoint(northing, easting, {}, 0, false);
    if (!nearest) return {};
    Pnt point;
    nearest->GetPnt(&point);
    if (IsUndefined(point.northing) || IsUndefined(point.easting)) return {};
    if (std::hypot(point.northing - northing, point.easting - easting) > radius) return {};
    return point.name;
  }
  void PickPointOnMap(const QString& prompt, std::function<void(const Pnt*)> picked) override {
    // Any point will do: only its coordinates are taken, so design points are not stored first.
    if (CMainFrame* frame = m_app.GetFrame()) return PickPointWithBar(*frame, prompt, std::move(picked));
    picked(nullptr);
  }
  void ReturnToMainMenu() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }
};

CCoordSysHost::CCoordSysHost(CQuenterlodeApp& app)
    : m_app(app),
      m_transformation(std::make_unique<CLTParamDlg>([&app] { return &app.SurveyState().localization; },
                                                     &app.GetPointStore().Lookup(), &m_position)),
      m_transformHost(std::make_unique<TransformHost>(app, *this)) {
  m_position.SetCollaborators(&app.Prompt(), this);
}

CCoordSysHost::~CCoordSysHost() { CloseScreens(); }

QString CCoordSysHost::GetCoordSys() const { return m_app.GetCoordSys(); }

QString CCoordSysHost::GetGeoidModelName() const { return m_app.GetGeoidModel(); }

bool CCoordSysHost::RunSelectionDialog(const QString& reason) {
  SelectHost host(m_app, *this);
  CGeoSelectDlg dialog(host);
  return dialog.DoModalWithPrompt(CGeoSelectDlg::kPrompt, reason) == 1;
}

void CCoordSysHost::RunSelection() {
  SelectHost host(m_app, *this);
  CGeoSelectDlg dialog(host);
  dialog.DoModalWithPrompt(CGeoSelectDlg::kNormal, {});
}

void CCoordSysHost::RunCalculator() {
  CalcHost host(m_app, *this);
  CGeoCalcDlg dialog(host);
  dialog.DoModal();
}

void CCoordSysHost::ShowLocalTransformation() {
  if (!m_paramScreen) {
    m_paramScreen = std::make_unique<CLTParamScreen>(*m_transformHost);
    m_pairsScreen = std::make_unique<CLTPairsDlg>(*m_transformHost);
    m_paramScreen->SetPairsScreen(m_pairsScreen.get());
    m_pairsScreen->SetParamScreen(m_paramScreen.get());
  }
  m_paramScreen->ShowModeless(true);
  m_paramScreen->Refresh();
}

void CCoordSysHost::ShowMeasuredPair(double northing, double easting, double elevation) {
  ShowLocalTransformation();
  m_pairsScreen->ShowPairs(1, northing, easting, elevation);
}

void CCoordSysHost::CloseScreens() {
  m_pairsScreen.reset();
  m_paramScreen.reset();
}

QString CCoordSysHost::GeoCalcHorz(int side) const {
  QString& name = side == 2 ? m_app.Settings().geoCalcHorz2 : m_app.Settings().geoCalcHorz1;
  CGeoCoordSys system;
  system.SetName(name);
  if (name.isEmpty() || !system.IsValid()) name = QString::fromLatin1(kFallbackSystem);
  return name;
}

QString CCoordSysHost::GeoCalcVert(int side) const {
  return side == 2 ? m_app.Settings().geoCalcVert2 : m_app.Settings().geoCalcVert1;
}

void CCoordSysHost::SetGeoCalcHorz(int side, const QString& name) {
  (side == 2 ? m_app.Settings().geoCalcHorz2 : m_app.Settings().geoCalcHorz1) = name;
}

void CCoordSysHost::SetGeoCalcVert(int side, const QString& name) {
  (side == 2 ? m_app.Settings().geoCalcVert2 : m_app.Settings().geoCalcVert1) = name;
}

void InstallCoordSysCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  commands.RegisterCommand(kCmdCoordSysSelection, [&app] { app.CoordSys().RunSelection(); });
  commands.RegisterCommand(kCmdGeoCalculator, [&app] { app.CoordSys().RunCalculator(); });
  commands.RegisterCommand(kCmdLocalTransformation, [&app] { app.CoordSys().ShowLocalTransformation(); });
}
