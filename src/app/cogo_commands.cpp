// The calculation tools as the application hosts them: their bars in the frame's slots, the modeless area,
// triangle and rotation screens kept for the run, the calculator, and the commands, keys and hooks that open
// them.

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/map_objects.h"
#include "app/menu_app.h"
#include "app/topo_toolbars.h"

#include "cogo/cogo_calcs.h"
#include "cogo/ui/cogo_bars.h"
#include "cogo/ui/cogo_dialogs.h"
#include "data/point_store.h"
#include "linework/figures.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/survey/survey_settings.h"
#include "ui/edit.h"

#include <QPointer>

#include <memory>

namespace {

/// The marker layer and construction-line group of the calculation tools' marks.
constexpr int kCogoMarkerLayer = 11;
constexpr int kCogoLineGroup = 36;
constexpr int kCogoMarker = 1448, kCogoMarkerLegacy = 3178;
constexpr int kCogoLineColour = 5;
/// The map's pick of stored points and lines.
constexpr int kPickPointsAndLines = 4;
/// What an inverse hands to a field: the distance or the direction, as number or as text.
constexpr int kReturnDistanceValue = 2, kReturnDirectionValue = 4, kReturnDistance = 1024, kReturnDirection = 2048;

/// It lives as long as the application's commands, which hold it: it is no child of the application, whose
/// tools find their own hosts among its children.
class CogoScreens final : public ICogoHost, public IMapPickTarget {
 public:
  explicit CogoScreens(CQuenterlodeApp& app) : m_app(app) {}

  // ---- ICogoHost
  CSurveyUtility& Units() override { return m_app.Units(); }
  CSvPnts& Store() override { return m_app.GetPointStore(); }
  IStorePointHost& StoreHost() override { return m_app.Hosts(); }
  CTDSRaw* Raw() override { return m_app.GetDocument().GetProjectName().isEmpty() ? nullptr : &m_app.RawFile(); }
  double ScaleFactor() const override { return cogoCalc_getScaleFactor(m_app.SurveyState()); }
  QWidget* Window() override { return m_app.GetFrame(); }
  void AppendHistory(const QString& block) override { m_app.AppendCogoHistory(block); }
  void ShowHistory() override { m_app.ShowCogoHistory({}); }
  std::optional<Pnt> CrewPosition() const override { return m_crew; }
  void DialogClosed() override {
    if (CMainFrame* frame = m_app.GetFrame()) frame->PostCommand(kCmdMainMenu);
  }
  void ShowAreaToolbar() override { ShowBar(FrameBar::AreaToolbar, kModeArea); }
  void ShowInverseFor(CEditEx* field, bool distance) override {
    ShowInverse(nullptr, field, distance ? kReturnDistance : kReturnDirection);
  }

  void ShowOnMap(const std::vector<Pnt>& points, bool closed) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    QLMModel& model = frame->MapView().Model();
    model.ClearBitmapMarkers(kCogoMarkerLayer);
    model.ClearConstructionLines(kCogoLineGroup);
    const int bitmap = frame->MapView().Host().LegacyBitmaps() ? kCogoMarkerLegacy : kCogoMarker;
    for (std::size_t i = 0; i < points.size(); ++i) {
      model.InsertBitmapMarker(&points[i], bitmap, kCogoMarkerLayer, 0, nullptr, 1);
      if (i > 0) model.DrawConstructionLine(&points[i - 1], &points[i], kCogoLineColour, 1, kCogoLineGroup);
    }
    if (closed && points.size() >= 3)
      model.DrawConstructionLine(&points.back(), &points.front(), kCogoLineColour, 1, kCogoLineGroup);
    frame->MapView().Update(0);
  }

  void TakeMapPicks(bool on) override {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    if (on)
      frame->SetMouseOperator(kPickPointsAndLines, this);
    else
      frame->ResetMouseOperator();
  }

  void CloseBar(CKWToolbar& bar) override { HideBar(bar, true); }

  /// Gives the screen back; `toMenu` false when another tool takes it over at once.
  void HideBar(CKWToolbar& bar, bool toMenu) {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return;
    const auto found =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const auto& e) { return e.second.bar == &bar; });
    if (found == m_shown.end()) return;
    const Shown shown = found->second;
    m_shown.erase(found);
    frame->LeaveFrameMode(shown.mode, shown.saved);
    if (frame->GetActiveBar() == &bar) frame->SetActiveBar(shown.slot, 0);
    frame->ResetMouseOperator();
    frame->ShowBars();
    // A field that asked for the inverse gets its answer as the bar goes.
    if (shown.slot == FrameBar::InverseToolbar && m_returnField) {
      auto* inverse = static_cast<CInverseToolbar*>(&bar);
      QPointer<CEditEx> field = std::exchange(m_returnField, nullptr);
      const int kind = std::exchange(m_returnKind, 0);
      if (field && inverse->HasResult()) {
        const bool distance = kind == kReturnDistanceValue || kind == kReturnDistance;
        field->ModeReturn(distance ? inverse->FirstResultText() : inverse->SecondResultText(),
                          distance ? inverse->FirstResult() : inverse->SecondResult(), kind);
      }
      return;
    }
    if (toMenu) frame->PostCommand(kCmdMainMenu);
  }

  // ---- The map's picks for the area bar
  int InputCallback(int, MapObject object, MapObject, int kind) override {
    auto* bar = dynamic_cast<CAreaToolbar*>(Frame() ? Frame()->BarIfMade(FrameBar::AreaToolbar) : nullptr);
    if (!bar) return 0;
    if (kind == 2) {
      if (const std::optional<Pnt> point = MapObjectPoint(object)) bar->AddPoint(*point);
      return 1;
    }
    if (kind != 3) return 0;
    CFigures& figures = m_app.GetDocument().GetFigures();
    const segment_pnt* vertex = figures.FindVertexByKey(static_cast<scene::Key>(object));
    if (!vertex || !vertex->figure) return 0;
    const linear_info* figure = vertex->figure;
    cogo::AreaResult result;
    const cogo::Failure failure = figures.ComputeArea(figure, result.area, result.perimeter) == 1 && result.area > 0
                                      ? cogo::Failure::None
                                      : cogo::Failure::NoArea;
    std::vector<Pnt> vertices;
    for (const segment_pnt& v : figure->vertices) vertices.push_back(v.pnt);
    const QString name = figure->codeText.isEmpty() ? QString::number(figure->id)
                                                    : figure->codeText + u' ' + QString::number(figure->id);
    bar->ShowFigure(name, failure, result, vertices);
    return 1;
  }

  // ---- Opening the tools
  /// Shows the bar of a slot in its mode, the mode before it kept for its closing.
  template <class Bar>
  Bar* ShowBar(FrameBar slot, int mode) {
    CMainFrame* frame = m_app.GetFrame();
    if (!frame) return nullptr;
    auto* bar = dynamic_cast<Bar*>(frame->Bar(slot));
    if (!bar) return nullptr;
    Shown& shown = m_shown[slot];
    if (!shown.bar) shown.saved = frame->GetFrameMode() == mode ? kModeTopo : frame->GetFrameMode();
    shown = {bar, slot, mode, shown.saved};
    frame->SetFrameMode(mode);
    frame->SetActiveBar(slot, 1);
    frame->DocumentView().SetSelectOperator(0);
    frame->ShowBars();
    return bar;
  }
  void ShowBar(FrameBar slot, int mode) {
    if (auto* bar = ShowBar<CCogoBar>(slot, mode)) {
      if (auto* area = dynamic_cast<CAreaToolbar*>(bar)) area->Start();
    }
  }

  void ShowInverse(const Pnt* from, CEditEx* field, int returnKind) {
    m_returnField = field;
    m_returnKind = field ? returnKind : 0;
    if (auto* bar = ShowBar<CInverseToolbar>(FrameBar::InverseToolbar, kModeInverse)) bar->Start(from);
  }
  void ShowInvert(const QString& from) {
    if (auto* bar = ShowBar<CInvertTool>(FrameBar::InvertTool, kModeInvert)) bar->Start(from);
  }
  void ShowOffset() {
    if (auto* bar = ShowBar<COffsetX>(FrameBar::OffsetIntersect, kModeOffsetIntersect)) bar->Start();
  }
  void ShowBaseline(const QString& start, const QString& end, const QString& startStation) {
    if (auto* bar = ShowBar<CBaselineToolbar>(FrameBar::BaselineToolbar, kModeBaseline))
      bar->Start(start, end, startStation);
  }
  void ShowTraverse() {
    if (auto* bar = ShowBar<CTravIntersect>(FrameBar::TravIntersect, kModeTraverse)) bar->Start();
  }

  CAreaCalcDlg& AreaDialog() {
    if (!m_area) m_area = new CAreaCalcDlg(*this, m_app.GetFrame());
    return *m_area;
  }
  CTriangleDlg& TriangleDialog() {
    if (!m_triangle) m_triangle = new CTriangleDlg(*this, m_app.GetFrame());
    return *m_triangle;
  }
  CPageRotTrans& RotatePage() {
    if (!m_rotate) m_rotate = new CPageRotTrans(*this, m_app.GetFrame());
    return *m_rotate;
  }
  /// Empty when the calculator is open already (its own header's icon, or a keypad's Calc over it): it stays
  /// the screen, as it was, and gives nothing.
  QString RunCalculator(const QString& initial, int mode) {
    if (m_calculator && m_calculator->isVisible()) {
      m_calculator->raise();
      m_calculator->activateWindow();
      return {};
    }
    if (!m_calculator) m_calculator = new CCalculatorDlg(m_app.GetFrame());
    m_calculator->SetInitialText(initial);
    m_calculator->SetMode(mode);
    m_calculator->DoModal();
    return m_calculator->GetResult();
  }

  /// Each position the map takes: the inverse to the crew follows it.
  void CrewMoved(double northing, double easting, double elevation) {
    Pnt crew;
    crds_initPnt(crew);
    crew.northing = northing;
    crew.easting = easting;
    crew.elevation = elevation;
    m_crew = crew;
    if (CMainFrame* frame = m_app.GetFrame())
      if (frame->GetFrameMode() == kModeInvert)
        if (auto* bar = dynamic_cast<CInvertTool*>(frame->BarIfMade(FrameBar::InvertTool))) bar->PositionChanged();
  }

  /// Project close: the kept screens forget their points.
  void Clear() {
    m_crew.reset();
    if (m_area) m_area->Clear();
  }

 private:
  CMainFrame* Frame() const { return m_app.GetFrame(); }
  struct Shown {
    CKWToolbar* bar = nullptr;
    FrameBar slot = FrameBar::InverseToolbar;
    int mode = kModeTopo;
    int saved = kModeTopo;
  };
  CQuenterlodeApp& m_app;
  std::map<FrameBar, Shown> m_shown;
  QPointer<CEditEx> m_returnField;
  int m_returnKind = 0;
  std::optional<Pnt> m_crew;
  QPointer<CAreaCalcDlg> m_area;
  QPointer<CTriangleDlg> m_triangle;
  QPointer<CPageRotTrans> m_rotate;
  QPointer<CCalculatorDlg> m_calculator;
};

}  // namespace

void InstallCogoCommands(CQuenterlodeApp& app, CAppCommands& commands) {
  const auto screens = std::make_shared<CogoScreens>(app);
  commands.RegisterBarOnFirstUse(FrameBar::InverseToolbar, [screens](CMainFrame&) -> CKWToolbar* {
    auto* bar = new CInverseToolbar(*screens);
    QObject::connect(bar, &CInverseToolbar::CrewRequested, bar, [screens, bar](const QString& from) {
      screens->HideBar(*bar, false);
      screens->ShowInvert(from);
    });
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::InvertTool,
                                 [screens](CMainFrame&) -> CKWToolbar* { return new CInvertTool(*screens); });
  commands.RegisterBarOnFirstUse(FrameBar::OffsetIntersect, [screens](CMainFrame&) -> CKWToolbar* {
    auto* bar = new COffsetX(*screens);
    QObject::connect(bar, &COffsetX::BaselineRequested, bar, [screens, bar] {
      const QString start = bar->StartName(), end = bar->EndName(), station = bar->StartStationText();
      screens->HideBar(*bar, false);
      screens->ShowBaseline(start, end, station);
    });
    return bar;
  });
  commands.RegisterBarOnFirstUse(FrameBar::BaselineToolbar,
                                 [screens](CMainFrame&) -> CKWToolbar* { return new CBaselineToolbar(*screens); });
  commands.RegisterBarOnFirstUse(FrameBar::TravIntersect,
                                 [screens](CMainFrame&) -> CKWToolbar* { return new CTravIntersect(*screens); });
  commands.RegisterBarOnFirstUse(FrameBar::AreaToolbar,
                                 [screens](CMainFrame&) -> CKWToolbar* { return new CAreaToolbar(*screens); });

  commands.RegisterCommand(kCmdCogoInverse, [screens] { screens->ShowInverse(nullptr, nullptr, 0); });
  commands.RegisterCommand(kCmdCogoStationOffset, [screens] { screens->ShowOffset(); });
  commands.RegisterCommand(kCmdCogoTraverse, [screens] { screens->ShowTraverse(); });
  commands.RegisterCommand(kCmdCogoArea, [screens] {
    CAreaCalcDlg& dialog = screens->AreaDialog();
    dialog.ShowModeless(true);
    dialog.Recompute();
  });
  commands.RegisterCommand(kCmdCogoTriangle, [screens] { screens->TriangleDialog().ShowModeless(true); });
  commands.RegisterCommand(kCmdCogoCalculator, [screens] { (void)screens->RunCalculator({}, 0); });

  commands.showCalculator = [screens](const QString& initial, int mode) {
    return screens->RunCalculator(initial, mode);
  };
  commands.inverseFrom = [screens](const Pnt& from) { screens->ShowInverse(&from, nullptr, 0); };
  commands.inverseForField = [screens](CEditEx* field, int kind) { screens->ShowInverse(nullptr, field, kind); };
  commands.rotateTranslateScale = [screens](const QStringList& names) {
    CPageRotTrans& page = screens->RotatePage();
    page.ShowModeless(true);
    page.SetSourceGrid(names);
  };
  commands.crewPosition = [screens](double northing, double easting, double elevation) {
    screens->CrewMoved(northing, easting, elevation);
  };
  commands.cogoProjectClosed = [screens] { screens->Clear(); };

  commands.RegisterAction(KeyMapAction::Inverse, [screens] {
    screens->ShowInverse(nullptr, nullptr, 0);
    return true;
  });
  commands.RegisterAction(KeyMapAction::TravInter, [screens] {
    screens->ShowTraverse();
    return true;
  });
  commands.RegisterAction(KeyMapAction::StnOffset, [screens] {
    screens->ShowOffset();
    return true;
  });
  commands.RegisterAction(KeyMapAction::Calculator, [screens] {
    (void)screens->RunCalculator({}, 0);
    return true;
  });
}
