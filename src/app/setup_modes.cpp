#include "app/setup_modes.h"

#include "app/application.h"
#include "app/map_objects.h"
#include "app/texts.h"
#include "map/model.h"
#include "map/view.h"
#include "measure/survey_controller.h"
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

}  // namespace

CSetupModes::CSetupModes(CQuenterlodeApp& app, CMainFrame& frame, QObject* parent)
    : QObject(parent), m_app(app), m_frame(frame) {}

CSetupModes::~CSetupModes() {
  if (m_pick != Pick::None) EndPick();
}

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
