// The map's bars on a small job: the line selection bar building an arc through three stored points, the point
// selection bar with a stored point chosen, and the point tool on a stored point.

#include "gallery.h"

#include "linework/feature_list.h"
#include "linework/figures.h"
#include "map/grid_settings.h"
#include "map/ui/control_bar_3d.h"
#include "map/ui/map_toolbar.h"
#include "map/ui/point_tool.h"
#include "map/ui/select_line_toolbar.h"
#include "map/ui/select_point_toolbar.h"
#include "map/ui/view_bars.h"
#include "map/ui/view_control_bar.h"
#include "platform/base/user_prompt.h"
#include "support/silent_prompt.h"
#include "ui/edit.h"

#include <map>

namespace {

Pnt Point(const QString& name, double easting, double northing) {
  Pnt p;
  p.name = name;
  p.easting = easting;
  p.northing = northing;
  p.elevation = 41.2;
  p.description = "KERB";
  p.source = PntSource::MainGroup;
  return p;
}

const std::map<QString, Pnt>& Points() {
  static const std::map<QString, Pnt> points = {{"101", Point("101", 500010, 4000020)},
                                                {"102", Point("102", 500030, 4000020)},
                                                {"103", Point("103", 500020, 4000030)}};
  return points;
}

std::optional<Pnt> Stored(const QString& name) {
  const auto found = Points().find(name);
  return found == Points().end() ? std::nullopt : std::optional(found->second);
}

class LineFrame : public ISelectLineFrame {
 public:
  void SetMouseOperator(int) override {}
  void ResetMouseOperator() override {}
  std::optional<Pnt> ResolvePoint(const QString& name, bool) override { return Stored(name); }
  void ShowSelectLineToolbar(int) override {}
};

class PointFrame : public ISelectPointFrame {
 public:
  std::optional<Pnt> ResolvePoint(const QString& name) const override { return Stored(name); }
  std::optional<QString> ChoosePointFromDatabase() override { return std::nullopt; }
  std::optional<Pnt> StoreNewPoint(const Pnt&) override { return std::nullopt; }
  bool AskYesNo(const QString&, const QString&) override { return false; }
  void PlaySoundEvent(int) override {}
  void ShowSelectPointToolbar(int) override {}
  QString CoordinateLabel(int axis) const override {
    return QStringList{QStringLiteral("N:"), QStringLiteral("E:"), QStringLiteral("Z:")}.value(axis);
  }
  QString FormatCoordinate(const Pnt& point, int axis) const override {
    const double values[] = {point.northing, point.easting, point.elevation};
    return QString::number(values[axis], 'f', 3);
  }
  int ColourState() const override { return 1; }
  void SetColourState(int) override {}
};

class ToolFrame : public IPointToolFrame {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override { return Stored(name); }
  bool GetNextPnt(Pnt&) const override { return false; }
  bool GetPrevPnt(Pnt&) const override { return false; }
  bool DeletePoint(const QString&) override { return false; }
  bool EditPoint(Pnt&) override { return false; }
  bool StoreNewPoint(Pnt&) override { return false; }
  QString NextPointName() const override { return QStringLiteral("104"); }
  QString OccupiedName() const override { return {}; }
  QString BacksightName() const override { return {}; }
  bool AskYesNo(const QString&, const QString&) override { return false; }
  int FrameMode() const override { return 5; }
  int TopoToolbarRow() const override { return 0; }
  void ShowPointTool(int) override {}
  void ClearCurrentPoint() override {}
  void ShowInverseToolbar(const Pnt&) override {}
  void ShowDrawToolbar(const Pnt&) override {}
  void ShowOffsetToolbar(const Pnt&) override {}
  void StakePoint(const Pnt&) override {}
  void OpenStakeList() override {}
  std::optional<QString> ChoosePointFromDatabase() override { return std::nullopt; }
  void PostNewPointCommand() override {}
};

/// The map the bar draws its choice on; kept for the run, since the bar refers to it.
struct Map {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost host;
  QLMView view{model, host};
  FeatureList features;
  SilentPrompt prompt;
  CFigures figures{features, prompt};
  LineFrame lineFrame;
  PointFrame pointFrame;
  ToolFrame toolFrame;
  Map() {
    host.frameMode = 10;
    view.Init();
  }
};

Map& TheMap() {
  static Map* map = new Map;
  return *map;
}

/// A bar docked along the bottom of the frame, as the frame docks it.
QWidget* Docked(QWidget* bar) {
  QWidget& frame = gallery::Frame();
  // Twice: a bar whose captions go onto two lines at the frame's width asks for more height once laid out.
  for (int pass = 0; pass < 2; ++pass) {
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, frame.height() - height, frame.width(), height);
    bar->show();  // delivers the resize, which lays the bar out
  }
  return bar;
}

}  // namespace

GALLERY_SCREEN(CSelectLineToolbar) {
  Map& map = TheMap();
  auto* bar = new CSelectLineToolbar(map.view, map.figures, map.lineFrame, &gallery::Frame());
  bar->Start(0);
  bar->SelectMode(CSelectLineToolbar::kPoints);
  const char* const names[] = {"101", "102", "103"};
  for (int field = CSelectLineToolbar::kStart; field <= CSelectLineToolbar::kThird; ++field)
    bar->PointField(field)->SetText(names[field - 1]);
  // Choosing the kind of line resolves the names typed.
  bar->SelectLineType(CSelectLineToolbar::kArcThrough);
  return Docked(bar);
}

GALLERY_SCREEN(CSelectPointToolbar) {
  Map& map = TheMap();
  auto* bar = new CSelectPointToolbar(map.view, map.pointFrame, &gallery::Frame());
  bar->Start(QStringLiteral("Backsight point"), QStringLiteral("102"), {}, 0);
  return Docked(bar);
}

GALLERY_SCREEN(CPointTool) {
  Map& map = TheMap();
  auto* bar = new CPointTool(map.view, map.toolFrame, &gallery::Frame());
  const std::optional<Pnt> point = Stored(QStringLiteral("101"));
  bar->ShowPoint(&*point);
  return Docked(bar);
}

namespace {

class MapToolbarFrame : public IMapToolbarFrame {
 public:
  QString CoordinateLabel(int axis) const override { return QStringList{"N", "E", "Z"}.value(axis); }
  QString FormatCoordinate(const Pnt& point, int axis) const override {
    const double values[] = {point.northing, point.easting, point.elevation};
    return QString::number(values[axis], 'f', 3);
  }
  QString FormatDistance(double value) const override { return QString::number(value, 'f', 3); }
  QString FormatDirection(double azimuth) const override { return QString::number(azimuth, 'f', 4); }
  int InstrumentKind() const override { return 0; }
  bool CanTurn() const override { return false; }
  std::optional<Setup> CurrentSetup() const override { return std::nullopt; }
  void TurnToAngles(double, double) override {}
  bool StoreNewPoint(Pnt&) override { return false; }
  void HideMapToolbar() override {}
};

class BarFrame3D : public I3DBarFrame {
 public:
  void Show3DControlBar(int) override {}
  void ShowSelectPointToolbar(int, const QString&, std::function<void(int, const Pnt*)>) override {}
  void ResetMouseOperator() override {}
  void SetOrbitFlag(bool) override {}
  int RecordedOperator() const override { return 0; }
  void RecordOperator(int) override {}
  void SetOrbitMode(int) override {}
  bool IsSetupComplete() const override { return false; }
  std::pair<Pnt, Pnt> SetupPoints() const override { return {}; }
  std::optional<Pnt> OccupiedPoint() const override { return std::nullopt; }
  int RunGridSettings() override { return 0; }
};

class ViewControlFrame : public IViewControlFrame {
 public:
  void ZoomExtents() override {}
  void SetZoomMode(int) override {}
  void SetZoomWindowMode(int) override {}
  void SetPanMode(int) override {}
  void SetOrbitMode(int) override {}
  void RestorePreviousCamera() override {}
  void ShowObservationToolbar(bool) override {}
  bool ObservationToolbarShown() const override { return false; }
  void OpenBackgroundManager() override {}
  void OpenSurfaceManager() override {}
  void OpenMapSettings() override {}
  bool InstrumentBarVisible() const override { return false; }
  int CurrentBarType() const override { return 0; }
  bool HasBarHelp(int) const override { return true; }
  void ShowBarHelp(int) override {}
  int ChooseFromMenu(const std::vector<std::pair<int, QString>>&, QPoint) override { return -1; }
  void Show3DControlBar() override {}
};

}  // namespace

GALLERY_SCREEN(CMapToolbar) {
  static MapToolbarFrame frame;
  auto* bar = new CMapToolbar(TheMap().view, frame, &gallery::Frame());
  const std::optional<Pnt> point = Stored(QStringLiteral("103"));
  bar->SetPoint(&*point);
  return Docked(bar);
}

GALLERY_SCREEN(C3DCtrlBar) {
  static BarFrame3D frame;
  static C3DGridSettings grids(TheMap().view);
  auto* bar = new C3DCtrlBar(TheMap().view, grids, frame, &gallery::Frame());
  bar->Refresh();
  return Docked(bar);
}

GALLERY_SCREEN(CViewControlDlg) {
  static ViewControlFrame frame;
  auto* bar = new CViewControlDlg(TheMap().view, frame, &gallery::Frame());
  bar->InitButtons();
  bar->Refresh();
  return Docked(bar);
}

GALLERY_SCREEN(CMapViewBar) {
  auto* bar = new CMapViewBar(&gallery::Frame());
  bar->Show(nullptr);
  return Docked(bar);
}
