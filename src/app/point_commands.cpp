// The point screens as the application opens them: the coordinate database (kept for the run and shown
// modelessly), the note screen of the store dialog, the raw file editor and its stand-alone comment.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/main_frame.h"
#include "app/point_stake_list.h"
#include "app/setup_drawing.h"
#include "data/point_store.h"
#include "data/ui/coordinate_database_dialog.h"
#include "data/ui/find_points_dialog.h"
#include "data/ui/note_dialog.h"
#include "data/ui/raw_file_editor.h"
#include "instruments/t2.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/view.h"
#include "measure/survey_controller.h"

#include <QPointer>

#include <memory>
#include <optional>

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
  [[nodiscard]] bool HasStakeout() const override { return static_cast<bool>(m_app.Commands().stakePoint); }
  void StakePoint(const Pnt& point) override {
    if (m_app.Commands().stakePoint) m_app.Commands().stakePoint(point);
  }
  [[nodiscard]] bool HasRotateTranslateScale() const override {
    return static_cast<bool>(m_app.Commands().rotateTranslateScale);
  }
  void RotateTranslateScale(const std::vector<int>& rows) override {
    // The page works on the points by name: the grid's rows move when the table is rewritten.
    QStringList names;
    if (lx::CgPointsQV* group = m_app.GetPointStore().Group()) {
      lx::CCgPointDBQV& table = group->Table();
      if (table.RelateRowCount() == 0) table.RelateCreate();
      for (int row : rows)
        if (row >= 1 && table.RelateGoto(row)) names << table.RelateFieldData(1);
    }
    m_app.Commands().rotateTranslateScale(names);
  }
  [[nodiscard]] bool HasFindPoints() const override { return true; }
  void FindPoints(CGridCtrl& grid, CPointGrid& points) override {
    CFindDlg& dialog = m_app.StakeListHost().FindDialog();
    dialog.SetMode(CFindDlg::kGridSelection, &grid, &points, 0);
    dialog.DoModal();
  }

  [[nodiscard]] bool SetupComplete() const override {
    return !m_app.Hosts().OccupiedName().isEmpty() && !m_app.Hosts().BacksightName().isEmpty();
  }
  [[nodiscard]] QString OccupiedName() const override { return m_app.Hosts().OccupiedName(); }
  [[nodiscard]] QString BacksightName() const override { return m_app.Hosts().BacksightName(); }

 private:
  CQuenterlodeApp& m_app;
};

/// The raw file editor's side of the map: its preview is a small window on the project's map, and a record's
/// points are marked in the editor's own marker layer and joined by construction lines of its own group.
class RawEditorHost : public IRawEditorHost {
 public:
  explicit RawEditorHost(CQuenterlodeApp& app) : m_app(app) {}

  [[nodiscard]] QString NextPointName() const override { return m_app.Hosts().NextPointName(); }
  void SetNextPointName(const QString& name) override { m_app.Hosts().SetNextPointNameString(name); }
  QWidget* CreatePreview(QWidget* parent) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame || frame->MapView().Host().MachineType() == kMachine1947) return nullptr;
    m_preview = new CQLMControl(frame->MapView(), parent);
    // A double tap hands the screen to the full map; its back button shows the editor again.
    QObject::connect(m_preview, &CQLMControl::MapRequested, frame, [frame](CKWDialog* dialog) {
      dialog->HideModeless();
      frame->ShowMapViewBar(1, dialog);
    });
    return m_preview;
  }
  void ShowRecordPoints(const RawRecordPoints& points) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    QLMView& view = frame->MapView();
    QLMModel& model = view.Model();
    ClearMarks();
    COrientate setup = CurrentSetupCopy();
    setup.SetOccupiedPoint(points.occupied.IsDefined() ? points.occupied.name : QString());
    setup.SetBacksightPoint(points.backsight.IsDefined() ? points.backsight.name : QString());
    if (!IsUndefined(points.backsightAzimuth)) setup.backsightAzimuth = points.backsightAzimuth;
    DrawSetupOnMap(view, setup, m_app.Units(), m_app.GetT2() && m_app.GetT2()->isConnected);

    const int bitmap = view.Host().LegacyBitmaps() ? kRecordBitmapLegacy : kRecordBitmap;
    const struct {
      const Pnt& point;
      int colour;
    } marked[] = {{points.point, kTargetLineColour}, {points.traverseForesight, kSecondLineColour}};
    for (const auto& [point, colour] : marked) {
      if (!point.IsDefined()) continue;
      model.InsertBitmapMarker(&point, bitmap, kEditorLayer, 1, &point.name, 1);
      if (points.occupied.IsDefined())
        model.DrawConstructionLine(&points.occupied, &point, colour, kSolidLine, kEditorLineGroup);
    }
    // The occupied point when it is the only one, else the target point, and the second point over both.
    const Pnt* centre = points.occupied.IsDefined() ? &points.occupied : nullptr;
    if (points.point.IsDefined()) centre = &points.point;
    if (points.traverseForesight.IsDefined()) centre = &points.traverseForesight;
    if (centre && m_preview)
      m_preview->LookAt(centre->easting - model.Origin()[0], centre->northing - model.Origin()[1]);
    if (m_preview) m_preview->Redraw();
    view.Update();
  }
  void ClearRecordPoints() override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    ClearMarks();
    COrientate setup = CurrentSetupCopy();
    DrawSetupOnMap(frame->MapView(), setup, m_app.Units(), m_app.GetT2() && m_app.GetT2()->isConnected);
    if (m_preview) m_preview->Redraw();
  }
  void EditorClosed() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }

 private:
  static constexpr int kEditorLayer = 6;
  static constexpr int kEditorLineGroup = 98;
  static constexpr int kRecordBitmap = 1448;
  static constexpr int kRecordBitmapLegacy = 3178;
  static constexpr int kTargetLineColour = 3;
  static constexpr int kSecondLineColour = 1;
  static constexpr int kSolidLine = 0;
  /// The handheld model whose editor has no preview map and never moves the map.
  static constexpr int kMachine1947 = 1947;

  /// The measurement controller's setup, with its point look-up, or an empty one without a controller.
  [[nodiscard]] COrientate CurrentSetupCopy() const {
    const CSurveyController* controller = m_app.GetSurveyController();
    return controller ? controller->currentSetup : COrientate();
  }
  void ClearMarks() {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    frame->MapView().Model().ClearBitmapMarkers(kEditorLayer);
    frame->MapView().Model().ClearConstructionLines(kEditorLineGroup);
  }

  CQuenterlodeApp& m_app;
  QPointer<CQLMControl> m_preview;
};

}  // namespace

bool CAppHosts::EditNote(Pnt& point) {
  const QString programFolder = m_app.GetDataPath();
  return RunNoteDialog(point, m_keepNote, m_keptNote, ProjectFolder(), programFolder, App().GetProgramTitle(),
                       m_app.GetFrame());
}

std::optional<QString> ChoosePointFromDatabase(CQuenterlodeApp& app) {
  DatabaseHost host(app);
  CCgPointDBFDlg dialog(app.GetPointStore(), app.Units(), app.Hosts(), &app.RawFile(), host, &host, app.GetFrame());
  if (dialog.DoModalPick() != IdOk || !dialog.ChosenPoint()) return std::nullopt;
  return dialog.ChosenPoint()->getName();
}

void InstallPointCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  auto host = std::make_shared<DatabaseHost>(app);
  // The screens are kept for the run by the main window, which deletes them with itself.
  auto database = std::make_shared<QPointer<CCgPointDBFDlg>>();
  commands.RegisterCommand(kCmdCoordinateDatabase, [&app, host, database] {
    if (!*database)
      *database = new CCgPointDBFDlg(app.GetPointStore(), app.Units(), app.Hosts(), &app.RawFile(), *host, host.get(),
                                     app.GetFrame());
    (*database)->ShowManage();
  });

  auto rawHost = std::make_shared<RawEditorHost>(app);
  auto editor = std::make_shared<QPointer<CRawToolbar>>();
  commands.RegisterAction(KeyMapAction::RawFileView, [&app, rawHost, editor] {
    if (!*editor) *editor = new CRawToolbar(app.RawFile(), *rawHost, app.GetFrame());
    (*editor)->LoadRawFile();
    return true;
  });
  commands.RegisterAction(KeyMapAction::AddComment, [&app] {
    CRawToolbar::AddRawComment(app.RawFile(), app.GetFrame());
    return true;
  });
}
