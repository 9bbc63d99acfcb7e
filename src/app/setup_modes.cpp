#include "app/setup_modes.h"

#include "app/app_commands.h"
#include "app/app_hosts.h"
#include "app/application.h"
#include "app/frame_modes.h"
#include "app/map_objects.h"
#include "app/setup_drawing.h"
#include "app/texts.h"
#include "data/ui/store_point_dialog.h"
#include "instruments/ui/instrument_bar.h"
#include "map/model.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/multi_set_dialogs.h"
#include "measure/ui/occupy_room_dialog.h"
#include "measure/ui/resection_bar.h"
#include "measure/ui/traverse_dialogs.h"
#include "platform/survey/survey_state.h"

#include <QMetaObject>

namespace {

/// The map's operators: points only while a point is picked, else the usual selection.
constexpr int kPickPointsOperator = 2;
constexpr int kSelectOperator = 1;
/// The kind of map callback that carries a picked point.
constexpr int kPickedPoint = 2;

/// The traverse is drawn as dashed construction lines of its own group.
constexpr int kTraverseColour = 5;
constexpr int kDashedLine = 1;
constexpr int kTraverseLineGroup = 0;

/// The resection's sketch.
const char* const kResectionSegment = "resection";
constexpr int kSightColour = 1;
constexpr int kUnsolvedColour = 5;

/// Store-dialog options of a computed station.
constexpr int kStationStoreOptions = 1;

}  // namespace

CSetupModes::CSetupModes(CQuenterlodeApp& app, CMainFrame& frame, QObject* parent)
    : QObject(parent), m_app(app), m_frame(frame) {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetMultiSetScreens(this);
  m_app.Commands().RegisterBarOnFirstUse(FrameBar::ResectionToolbar, [this](CMainFrame&) -> CKWToolbar* {
    CSurveyController* controller = m_app.GetSurveyController();
    if (!controller) return nullptr;
    ResectionFrame hooks;
    hooks.pickPoints = [this](bool on) {
      if (on)
        StartPick(Pick::ResectionPoint, CLoadStr(text::PickResectionPoint));
      else if (m_pick == Pick::ResectionPoint)
        EndPick();
    };
    hooks.statusText = [this](const QString& status) { m_frame.MapView().SetStatusText(status, 0); };
    hooks.sketch = [this](const ResectionSketch* sketch) { DrawResectionSketch(sketch); };
    hooks.storeStation = [this](Pnt& station, const std::function<bool(const Pnt&)>& writeRecords) {
      CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), m_app.GetFrame());
      dialog.SetRecordWriter(writeRecords);
      return dialog.DoModalStore(&station, kStationStoreOptions) == IdOk;
    };
    hooks.endMode = [this] {
      ShowResection(false);
      RestoreMeasureMode();
    };
    hooks.refreshInstrumentBar = [this] {
      if (m_bar) m_bar->RefreshButtons();
    };
    return new CResectionToolbar(*controller, m_app.GetPointStore(), m_app.RawFile(), m_app.GetT2(), m_app.Units(),
                                 hooks);
  });
}

CSetupModes::~CSetupModes() {
  if (m_pick != Pick::None) EndPick();
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetMultiSetScreens(nullptr);
}

void CSetupModes::RestoreMeasureMode() {
  if (m_bar) m_bar->RestoreMeasureMode();
}

// ---- The traverse ---------------------------------------------------------------------------------------

void CSetupModes::OpenTraverse() {
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return;
  QLMView& view = m_frame.MapView();
  TraverseDrawing drawing;
  drawing.draw = [&view](const std::vector<Pnt>& points) {
    for (std::size_t i = 1; i < points.size(); ++i)
      view.Model().DrawConstructionLine(&points[i - 1], &points[i], kTraverseColour, kDashedLine, kTraverseLineGroup);
    view.Update();
  };
  drawing.clear = [&view] {
    view.Model().ClearConstructionLines(kTraverseLineGroup);
    view.Update();
  };
  CTravDefineDlg dialog(*controller, m_app.RawFile(), m_app.GetPointStore(), m_app.Units(), drawing, m_app.GetFrame());
  const int result = dialog.DoModal();
  if (result == CTravDefineDlg::kPickReference)
    StartPick(Pick::TraverseReference, CLoadStr(text::PickTraverseReference));
  else if (result == CTravDefineDlg::kPickClosingPoint)
    StartPick(Pick::TraverseClosingPoint, CLoadStr(text::PickTraverseClosingPoint));
}

// ---- The resection --------------------------------------------------------------------------------------

CResectionToolbar* CSetupModes::ResectionBar() const {
  return qobject_cast<CResectionToolbar*>(m_frame.BarIfMade(FrameBar::ResectionToolbar));
}

bool CSetupModes::ShowResection(bool show) {
  if (show) {
    if (m_frame.GetFrameMode() != kModeResection) m_savedFrameMode = m_frame.GetFrameMode();
    m_frame.SetFrameMode(kModeResection);
    m_frame.SetActiveBar(FrameBar::ResectionToolbar, 1);
    m_frame.ShowBars();
    auto* bar = qobject_cast<CResectionToolbar*>(m_frame.Bar(FrameBar::ResectionToolbar));
    if (!bar) return false;
    bar->Activate();
    return true;
  }
  if (m_pick == Pick::ResectionPoint) EndPick();
  if (CResectionToolbar* bar = ResectionBar()) bar->DrawSketch(1);
  if (m_frame.GetFrameMode() == kModeResection)
    m_frame.SetFrameMode(m_savedFrameMode == kModeResection || m_savedFrameMode == 0 ? kModeTopo : m_savedFrameMode);
  m_frame.SetActiveBar(FrameBar::ResectionToolbar, 0);
  m_frame.ShowBars();
  return true;
}

void CSetupModes::DrawResectionSketch(const ResectionSketch* sketch) {
  QLMView& view = m_frame.MapView();
  QLMModel& model = view.Model();
  model.RemoveSketchSegment(QString::fromLatin1(kResectionSegment));
  if (sketch && m_frame.GetFrameMode() == kModeResection) {
    const scene::Key segment = model.ResetSketchSegment(QString::fromLatin1(kResectionSegment));
    if (sketch->solved) model.InsertImageMarker(&sketch->station, kOccupiedMarkerBitmap, 0);
    for (const ResectionSketch::Sight& sight : sketch->sights) {
      if (sketch->solved)
        model.DrawSketchLine(segment, &sketch->station, &sight.point, kSightColour,
                             sight.position ? QStringLiteral("----") : QStringLiteral("- - "), 1, 1);
      else
        model.DrawSketchMarker(segment, &sight.point, kUnsolvedColour, QStringLiteral("(*)"), 4, 3, kSightColour);
    }
    if (sketch->chosen)
      model.DrawSketchMarker(segment, &*sketch->chosen, kSightColour, QStringLiteral("(*)"), 4, 0, kSightColour);
  }
  view.Update();
}

// ---- The multi-set rounds and the room setup ------------------------------------------------------------

int CSetupModes::RunMultiSetList() {
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return 0;
  CMultiSetListDlg dialog(*controller, m_app.GetPointStore(), &m_app.RawFile(), m_app.GetT2(), m_app.Units(),
                          m_app.GetFrame());
  return dialog.DoModal();
}

void CSetupModes::RunOccupyRoom(const Shot* shot, bool start) {
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return;
  if (!m_occupyRoom) {
    OccupyRoomFrame hooks;
    hooks.statusText = [this](const QString& status) { m_frame.MapView().SetStatusText(status, 0); };
    hooks.setMeasureMode = [this](int mode) {
      if (m_bar) m_bar->SetMeasureMode(mode);
    };
    hooks.storeStation = [this](Pnt& station, const QString& title,
                                const std::function<bool(const Pnt&)>& writeRecords) {
      CDlgEditPnts dialog(m_app.GetPointStore(), m_app.Units(), m_app.Hosts(), m_app.GetFrame());
      dialog.SetRecordWriter(writeRecords);
      return dialog.DoModalStore(&station, kStationStoreOptions, nullptr, nullptr, title) == IdOk;
    };
    m_occupyRoom = std::make_unique<COccupyRoomDlg>(*controller, m_app.RawFile(), m_app.GetT2(), m_app.Units(), hooks,
                                                    m_app.GetFrame());
  }
  if (start) {
    m_occupyRoom->Reset();
  } else if (shot && m_occupyRoom->AddShot(*shot) != 1) {
    return;
  }
  if (m_occupyRoom->DoModal() != COccupyRoomDlg::kMeasure) RestoreMeasureMode();
}

// ---- Map picks ------------------------------------------------------------------------------------------

void CSetupModes::StartPick(Pick pick, const QString& prompt) {
  m_pick = pick;
  m_frame.MapView().SetStatusText(prompt, 0);
  m_frame.SetMouseOperator(kPickPointsOperator, this);
}

void CSetupModes::EndPick() {
  m_pick = Pick::None;
  m_frame.SetMouseOperator(kSelectOperator, nullptr);
  m_frame.ResetMouseOperator();
}

int CSetupModes::InputCallback(int, MapObject object, MapObject, int kind) {
  if (kind != kPickedPoint || m_pick == Pick::None) return 0;
  const std::optional<Pnt> point = MapObjectPoint(object);
  if (!point) return 0;
  // What follows ends the pick and replaces the map's operator, so it waits until the operator has returned.
  QMetaObject::invokeMethod(
      this, [this, picked = *point] { Picked(picked); }, Qt::QueuedConnection);
  return 1;
}

void CSetupModes::Picked(const Pnt& point) {
  const Pick pick = m_pick;
  if (pick == Pick::ResectionPoint) {
    if (CResectionToolbar* bar = ResectionBar()) bar->OnPointPicked(point);
    return;
  }
  EndPick();
  CSurveyController* controller = m_app.GetSurveyController();
  if (!controller) return;
  TraverseState& traverse = controller->SurveyState().traverse;
  if (pick == Pick::TraverseReference) {
    traverse.closingReference = point;
    OpenTraverse();
  } else if (pick == Pick::TraverseClosingPoint) {
    traverse.closingPoint = point;
    OpenTraverse();
  }
}
