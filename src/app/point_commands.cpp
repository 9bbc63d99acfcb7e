// The point screens as the application opens them: the coordinate database (kept for the run and shown
// modelessly), the note screen of the store dialog, the raw file editor and its stand-alone comment.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "data/ui/coordinate_database_dialog.h"
#include "data/ui/note_dialog.h"
#include "map/model.h"
#include "map/view.h"

#include <memory>

namespace {

constexpr int kMarkerLayer = 0;
constexpr int kMarkerBitmap = 521;
constexpr int kMarkerBitmapLegacy = 3175;

class DatabaseHost : public ICoordinateDatabaseHost, public IPointGridHost {
 public:
  explicit DatabaseHost(CQuenterlodeApp& app) : m_app(app) {}

  [[nodiscard]] bool HasMap() const override { return m_app.GetFrame() != nullptr; }
  void ShowOnMap(const std::vector<Pnt>& points, const Pnt* centre, CKWDialog& requester) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    QLMView& view = frame->MapView();
    view.Model().ClearBitmapMarkers(kMarkerLayer);
    const int bitmap = view.Host().LegacyBitmaps() ? kMarkerBitmapLegacy : kMarkerBitmap;
    for (const Pnt& point : points) view.Model().InsertBitmapMarker(&point, bitmap, kMarkerLayer, 0, nullptr, 1);
    if (centre) view.CenterOnPoint(*centre, 0);
    view.Update();
    frame->ShowMapViewBar(1, &requester);
  }
  void ClearMapMarkers() override {
    if (CMainFrame* frame = m_app.GetFrame()) {
      frame->MapView().Model().ClearBitmapMarkers(kMarkerLayer);
      frame->MapView().Update();
    }
  }
  void ShowMainMenu() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }

  [[nodiscard]] bool SetupComplete() const override {
    return !m_app.Hosts().OccupiedName().isEmpty() && !m_app.Hosts().BacksightName().isEmpty();
  }
  [[nodiscard]] QString OccupiedName() const override { return m_app.Hosts().OccupiedName(); }
  [[nodiscard]] QString BacksightName() const override { return m_app.Hosts().BacksightName(); }

 private:
  CQuenterlodeApp& m_app;
};

}  // namespace

bool CAppHosts::EditNote(Pnt& point) {
  const QString programFolder = m_app.GetDataPath();
  return RunNoteDialog(point, m_keepNote, m_keptNote, ProjectFolder(), programFolder, App().GetProductTitle(),
                       m_app.GetFrame());
}

void InstallPointCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto host = std::make_shared<DatabaseHost>(app);
  auto database = std::make_shared<std::unique_ptr<CCgPointDBFDlg>>();
  commands.RegisterCommand(kCmdCoordinateDatabase, [&app, host, database] {
    if (!*database)
      *database = std::make_unique<CCgPointDBFDlg>(app.GetPointStore(), app.Units(), app.Hosts(), &app.RawFile(), *host,
                                                   host.get(), app.GetFrame());
    (*database)->ShowManage();
  });
}
