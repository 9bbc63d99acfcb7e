// The drawing toolbar in frame mode 16: opened by the third topo row and the main menu, by the point tool at
// its point and by the line command bar to draw on from a figure's end; its points go into the point store
// under the controller's next names, its segments into the figures, and its observations into the raw file.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/frame_mode_bar.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/map_objects.h"
#include "app/texts.h"
#include "app/topo_toolbars.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/enumerations.h"
#include "linework/figures.h"
#include "linework/ui/draw_toolbar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "ui/prompt.h"
#include "units/unit_codes.h"

#include <QPointer>

#include <memory>

namespace {

/// Store-dialog options of a drawn point: entered, no height, coordinates read-only, and a stored point
/// within 1 mm offered first.
constexpr int kDrawStoreFlags =
    store_flag::RoleEntered | store_flag::NoHeight | store_flag::CoordinatesReadOnly | store_flag::CoincidenceCheck;
constexpr int kMapPickCode = 2382;
constexpr int kPromptKind = 4;

class DrawHost final : public IDrawBarHost, public IDrawPoints, public IMapPickTarget {
 public:
  explicit DrawHost(CQuenterlodeApp& app) : m_app(app), m_frameBar(app, FrameBar::DrawToolbar, kModeDraw) {}

  void Attach(CDrawToolbar* bar) { m_bar = bar; }

  /// Shows the bar in frame mode 16, saving the mode before it, and starts a run at `start` or on from the
  /// end of `figure`.
  void Show(const Pnt* start, linear_info* figure) {
    // The frame makes its bar on first asking, which attaches it here.
    CMainFrame* frame = m_app.GetFrame();
    if (!frame || !frame->Bar(FrameBar::DrawToolbar) || !m_bar || !m_frameBar.Show()) return;
    ListenToLaser();
    m_bar->Open(start, figure);
  }

  /// The third topo row's drawing: an empty project first offers to store a point to start from.
  void OpenFromTopoRow() {
    if (m_app.GetPointStore().GetCount() > 0) return Show(nullptr, nullptr);
    CPrompt prompt(CLoadStr(text::DrawNoPointsTitle), kPromptKind, m_app.GetFrame());
    if (prompt.AskYesNo(CLoadStr(text::DrawNoPointsQuestion)) != 1) return;
    Pnt point;
    point.name = NextPointName();
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), m_app.GetFrame());
    dialog.SetRecordWriter(StoreRecordWriter(m_app.RawFile()));
    if (dialog.DoModalStore(&point, store_flag::RoleEntered) != IdOk) return;
    m_app.Hosts().RedrawMap();
    Show(&point, nullptr);
  }

  // IDrawBarHost
  [[nodiscard]] QLMView* MapView() const override { return m_frameBar.MapView(); }
  void StartPointPick() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->SetMouseOperator(2, this);
  }
  void EndPickStep() override { map_endPickMode(); }
  [[nodiscard]] bool BarShown() const override { return m_frameBar.Shown(); }
  /// The map is drawn again before the main menu, which the frame brings back after this.
  void HideBar() override {
    if (!m_app.GetFrame()) return;
    m_frameBar.Hide();
    m_app.Hosts().RedrawMap();
  }
  [[nodiscard]] bool IsLandscape() const override {
    const CMainFrame* frame = m_app.GetFrame();
    return !frame || frame->IsLandscape();
  }

  // IDrawPoints
  [[nodiscard]] std::optional<Pnt> FindPoint(const QString& name) const override {
    Pnt point;
    if (name.isEmpty() || m_app.GetPointStore().GetPntByName(point, name) != 1) return std::nullopt;
    return point;
  }
  [[nodiscard]] std::optional<Pnt> FindPointNear(const Pnt& position, double tolerance) const override {
    const lx::CgPointsQV* group = m_app.GetPointStore().Group();
    if (!group) return std::nullopt;
    lx::CgPointQV* near = group->FindPointNear(tolerance, position.northing, position.easting, position.elevation,
                                               lx::CgPoint::kSpatialDistance);
    if (!near) return std::nullopt;
    Pnt found;
    near->GetPnt(&found);
    return found;
  }
  [[nodiscard]] double Millimetre() const override {
    return m_app.Units().ConvertDistance(0.001, units::kMetre, m_app.Units().GetDistanceUnit(false));
  }
  [[nodiscard]] double ScaleFactor() const override {
    const CSurveyController* controller = m_app.GetSurveyController();
    const double scale = controller ? controller->SurveyState().scaleFactor : m_app.SurveyState().scaleFactor;
    return scale > 0 ? scale : 1.0;
  }
  [[nodiscard]] QString NextPointName() const override {
    QString name;
    if (const CSurveyController* controller = m_app.GetSurveyController()) controller->CopyNextPointName(name);
    return name;
  }
  void AdvancePastName(const QString& name) override {
    if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointName(name, 0, 1);
  }
  bool StorePoint(Pnt& point, QString& reason, const RecordWriter& writeRecord) override {
    CSvPnts& store = m_app.GetPointStore();
    if (store.PointExists(point.name)) {
      reason = CLoadStr(text::DrawNameTaken);
      return false;
    }
    bool refused = false;
    const PointRecordWriter write = [&](const Pnt& stored) {
      refused = writeRecord && !writeRecord(stored);
      return !refused;
    };
    if (store.StorePointWithRecord(&point, 0, 1, lx::kRoleEntered, lx::kDtmNull, 0, 1, 0, 0, 1, write) == 1)
      return true;
    // A refused record has been told by the raw file.
    if (refused) return false;
    QString detail, third;
    store.GetErrorText(reason, detail, third);
    if (reason.isEmpty()) reason = CLoadStr(text::DrawStoreRefused);
    return false;
  }
  DialogStore StoreWithDialog(Pnt& point, const QString& caption, const RecordWriter& writeRecord) override {
    CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), m_app.GetFrame());
    dialog.SetRecordWriter(writeRecord);
    const QString wanted = point.name;
    const bool existed = m_app.GetPointStore().PointExists(wanted);
    const int before = dialog.StoredCount();
    if (dialog.DoModalStore(&point, kDrawStoreFlags, nullptr, nullptr, caption) != IdOk) return DialogStore::Cancelled;
    // A point of a new name that this dialog stored; anything else was stored before.
    const bool storedNew = dialog.StoredCount() > before && !(existed && point.name == wanted);
    return storedNew ? DialogStore::StoredNew : DialogStore::Existing;
  }
  bool WriteObservation(const Pnt& from, const Pnt& to, double azimuth, double zenith, double distance) override {
    return m_app.RawFile().WriteAzimuthObservation(from, to, azimuth, zenith, distance) == 1;
  }
  void DeletePoint(const QString& name) override {
    // The store writes the delete record with it and tells a failure of either.
    if (m_app.GetPointStore().DeletePointAndRecord(name, false) == 1) m_app.Hosts().RedrawMap();
  }
  [[nodiscard]] FEATURE_CONTROL* TopoFeature() const override { return m_app.Linework().GetTopoFeature(); }
  bool AskYesNo(const QString& title, const QString& question) override {
    CPrompt prompt(title, kPromptKind, m_app.GetFrame());
    return prompt.AskYesNo(question) == 1;
  }
  void Tell(const QString& title, const QString& message) override {
    CPrompt prompt(title, kPromptKind, m_app.GetFrame());
    prompt.ShowMessage(message);
  }

  // IMapPickTarget: a point tapped on the map fills the point field that asked.
  int InputCallback(int code, MapObject object, MapObject, int kind) override {
    if (code != kMapPickCode || kind != 2 || !m_bar) return 0;
    const std::optional<Pnt> point = MapObjectPoint(object);
    if (!point) return 0;
    m_bar->PointPicked(*point);
    return 1;
  }

 private:
  /// A connected laser rangefinder sends its readings to the bar while it is shown.
  void ListenToLaser() {
    T2* driver = m_app.GetT2();
    const int kind = m_app.GetInstrumentKind();
    if (!driver || (kind != kKindTotalStation && kind != kKindLaserMeter) || !driver->IsRangefinderModel() ||
        driver->isConnected != 1)
      return;
    driver->SetDistoNotify(true);
    if (m_listening == driver) return;
    m_listening = driver;
    QObject::connect(
        driver, &T2::DistoReadingReady, m_bar,
        [this, driver](int reading) {
          if (!m_bar || m_listening != driver) return;
          const DistoReading last = driver->GetDistoReading();
          m_bar->OnLaserReading(reading, last.distance, last.referenceDirection);
        },
        Qt::QueuedConnection);
  }

  CQuenterlodeApp& m_app;
  QPointer<CDrawToolbar> m_bar;
  QPointer<T2> m_listening;
  FrameModeBar m_frameBar;
};

}  // namespace

void InstallDrawCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto host = std::make_shared<DrawHost>(app);
  commands.RegisterBarOnFirstUse(FrameBar::DrawToolbar, [&app, host](CMainFrame& frame) -> CKWToolbar* {
    auto* bar = new CDrawToolbar(app.Units(), app.GetDocument().GetFigures(), *host, *host, &frame);
    host->Attach(bar);
    return bar;
  });
  commands.RegisterCommand(CTopoToolbar3::kCmdDraw, [host] { host->OpenFromTopoRow(); });
  commands.showDrawToolbar = [host](const Pnt* start, linear_info* figure) { host->Show(start, figure); };
}
