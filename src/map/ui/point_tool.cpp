#include "map/ui/point_tool.h"

#include "data/texts.h"
#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"

namespace {
const char* const kSketch = "pointtoolbar";
constexpr int kPointToolMode = 5;
constexpr int kPointListIcon = 394;
}  // namespace

CPointTool::CPointTool(QLMView& view, IPointToolFrame& frame, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_frame(frame) {
  SetHelpTopic("Point_Tool.htm");
  const struct {
    int id;
    int icon;
    int disabled;
    Text caption;
  } buttons[] = {{kClose, 2922, 0, text::PointToolClose},      {kDraw, 641, 3106, text::PointToolDraw},
                 {kInverse, 653, 0, text::PointToolInverse},   {kDelete, 3057, 3203, text::DeletePointTitle},
                 {kOffset, 649, 3104, text::PointToolOffset},  {kZoom, 603, 0, text::PointToolZoom},
                 {kPrevious, 546, 0, text::PointToolPrevious}, {kNext, 547, 0, text::PointToolNext},
                 {kStoreAs, 0, 0, text::PointToolStoreAs},     {kList, kPointListIcon, 3107, text::PointToolList},
                 {kNew, 3055, 3204, text::PointToolNew},       {kEdit, 3098, 3200, text::PointToolEdit},
                 {kStake, 637, 0, text::PointToolStake}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, b.icon, CLoadStr(b.caption), CBtn::Align::Centred, 32);
    if (b.disabled) button->SetDisabledIcon(b.disabled);
    connect(button, &CBtn::Command, this, &CPointTool::OnCommand);
    m_buttons[b.id] = button;
    if (b.id != kStoreAs) m_captions[b.id] = button->text();
  }
  m_nameField = new CEditEx(this);
  m_nameField->Init(256, this);
  connect(m_nameField, &QLineEdit::textEdited, this, &CPointTool::OnNameChanged);
  connect(m_nameField, &CEditEx::Committed, this, &CPointTool::OnNameLeft);
  m_buttons[kStoreAs]->hide();
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[kClose]);
}

CBtn* CPointTool::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CPointTool::ShowPoint(const Pnt* point) {
  m_valid = 0;
  // No point: an empty name and a bar with nothing to act on.
  m_point = point ? std::optional<Pnt>(*point) : std::nullopt;
  m_name = point ? point->name : QString();
  crds_initPnt(m_work);
  if (point) m_work = *point;
  if (!m_bound) {
    m_bound = true;
    ApplyScaling();
  }
  Refresh();
  LoadControls();
}

int CPointTool::Refresh() {
  m_valid = 0;
  QString status;
  const auto showStepping = [&](bool on) {
    m_buttons[kPrevious]->setVisible(on);
    m_buttons[kNext]->setVisible(on);
    m_nameField->setVisible(on);
    m_buttons[kStoreAs]->setVisible(!on);
  };
  switch (m_work.source) {
    case PntSource::DxfObject:
      m_valid = 1;
      status = CLoadStr(text::PointToolDxfStatus);
      showStepping(false);
      m_buttons[kStoreAs]->SetCaption(CLoadStr(text::StoreDxfPoint));
      break;
    case PntSource::OtherGroup: {
      m_valid = 1;
      status = QSprintf(text::PointToolDesignStatus, m_name, m_work.description);
      showStepping(false);
      m_buttons[kStoreAs]->SetCaption(CLoadStr(text::StoreDesignPoint));
      break;
    }
    case PntSource::MainGroup:
      if (!m_name.isEmpty() && m_name != "0") {
        showStepping(true);
        // The bar acts only on a name that is stored: a typed name that is not makes it invalid.
        if (const std::optional<Pnt> stored = m_frame.FindPoint(m_name)) {
          m_valid = 1;
          m_point = stored;
          m_work = *stored;
          status = QSprintf(text::PointToolStatus, m_name, m_work.description);
        }
      }
      break;
    default:
      break;
  }
  m_view.SetStatusText(status, 0);
  MarkPoint(m_valid ? 0 : 1);
  UpdateButtons();
  return m_valid;
}

void CPointTool::UpdateButtons() {
  const PntSource source = m_work.source;
  const bool designOrDrawing = source == PntSource::DxfObject || source == PntSource::OtherGroup;
  const bool valid = m_valid == 1;
  m_buttons[kList]->setEnabled(!designOrDrawing);
  // In the stakeout row the list button opens the stake list, and shows its picture.
  const int listIcon = m_frame.TopoToolbarRow() == 1 ? icon::StakeList.id : kPointListIcon;
  if (m_buttons[kList]->IconId() != listIcon) m_buttons[kList]->SetIcon(listIcon);
  m_buttons[kInverse]->setEnabled(valid);
  m_buttons[kNew]->setEnabled(!designOrDrawing);
  for (int id : {kEdit, kDelete, kOffset, kDraw}) m_buttons[id]->setEnabled(valid && !designOrDrawing);
  m_buttons[kClose]->setEnabled(true);
  for (int id : {kZoom, kPrevious, kNext, kStake}) m_buttons[id]->setEnabled(valid);
  m_buttons[kStoreAs]->setEnabled(designOrDrawing);
  for (int id : {kList, kInverse, kOffset, kDraw, kStake})
    if (!m_frame.HasTool(id)) m_buttons[id]->setEnabled(false);
}

void CPointTool::LoadControls() {
  if (m_nameField->text() != m_name) m_nameField->SetText(m_name);
}

void CPointTool::MarkPoint(int clear) {
  QLMModel& model = m_view.Model();
  model.RemoveSketchSegment(kSketch);
  if (clear == 0 && m_valid == 1 && m_frame.FrameMode() == kPointToolMode) {
    const Key sketch = model.ResetSketchSegment(kSketch);
    model.DrawSketchMarker(sketch, &m_work, 1, "(*)", 4, 1, 2);
  }
  m_view.Update(0);
}

void CPointTool::RemoveMarker() {
  m_view.Model().RemoveSketchSegment(kSketch);
  m_view.Update(0);
}

int CPointTool::InputCallback(int code, const Pnt* point) {
  if (code == kPicked) {
    crds_initPnt(m_work);
    m_point = point ? std::optional<Pnt>(*point) : std::nullopt;
    if (point) {
      m_work = *point;
      m_name = point->name;
    }
    Refresh();
    LoadControls();
    return 1;
  }
  if (code == kCancelled) OnCommand(kClose);
  return 0;
}

void CPointTool::ZoomToPoint() {
  const std::optional<Pnt> stored = m_frame.FindPoint(m_name);
  if (!stored) return;
  m_view.CenterOnPoint(*stored, 0);
  m_view.ZoomStep(1, 0);
  m_view.Update(1);
}

void CPointTool::OnNameChanged() {
  m_name = m_nameField->text();
  m_work.source = PntSource::MainGroup;
  Refresh();
  ZoomToPoint();
}

void CPointTool::OnNameLeft() {
  m_name = m_nameField->text();
  m_work.source = PntSource::MainGroup;
  if (Refresh() == 1) ZoomToPoint();
}

void CPointTool::Delete() {
  if (!m_point || m_valid != 1) return;
  const Pnt deleted = *m_point;
  const bool coded = !deleted.description.isEmpty();
  QString question;
  if (deleted.name == m_frame.OccupiedName())
    question = coded ? QSprintf(text::DeleteOccupiedWithCode, deleted.name, deleted.description)
                     : QSprintf(text::DeleteOccupied, deleted.name);
  else if (deleted.name == m_frame.BacksightName())
    question = coded ? QSprintf(text::DeleteBacksightWithCode, deleted.name, deleted.description)
                     : QSprintf(text::DeleteBacksight, deleted.name);
  else
    question = coded ? QSprintf(text::DeletePointWithCode, deleted.name, deleted.description)
                     : QSprintf(text::DeletePointQuestion, deleted.name);
  if (!m_frame.AskYesNo(CLoadStr(text::DeletePointTitle), question)) return;
  Pnt next = deleted, previous = deleted;
  m_frame.GetNextPnt(next);
  m_frame.GetPrevPnt(previous);
  // The record names the point that is really deleted, whatever the field shows.
  if (!m_frame.DeletePoint(deleted.name)) return;
  RemoveMarker();
  if (next.name != deleted.name) {
    m_work = next;
    m_name = next.name;
    Refresh();
  } else if (previous.name != deleted.name) {
    m_work = previous;
    m_name = previous.name;
    Refresh();
  } else {
    m_name.clear();
    crds_initPnt(m_work);
    m_point.reset();
    m_valid = 0;
    m_view.SetStatusText({}, 0);
    MarkPoint(1);
    UpdateButtons();
  }
  LoadControls();
}

void CPointTool::OnCommand(int id) {
  switch (id) {
    case kClose:
      RemoveMarker();
      m_frame.ClearCurrentPoint();
      m_frame.ShowPointTool(0);
      break;
    case kInverse:
      RemoveMarker();
      if (m_point) m_frame.ShowInverseToolbar(*m_point);
      break;
    case kDraw:
      RemoveMarker();
      m_frame.ShowDrawToolbar(m_work);
      break;
    case kOffset:
      RemoveMarker();
      if (m_point) m_frame.ShowOffsetToolbar(*m_point);
      break;
    case kStake:
      RemoveMarker();
      m_frame.StakePoint(m_work);
      break;
    case kZoom:
      ZoomToPoint();
      break;
    case kNext:
    case kPrevious:
      if (id == kNext ? m_frame.GetNextPnt(m_work) : m_frame.GetPrevPnt(m_work)) {
        m_name = m_work.name;
        Refresh();
        LoadControls();
      }
      break;
    case kEdit: {
      if (m_frame.EditPoint(m_work)) {
        m_name = m_work.name;
        // The bar holds a copy of the point: it takes the edited point back from the store, so that the
        // status line and the inverse, offset and delete that follow act on the point as it now stands.
        Refresh();
      }
      break;
    }
    case kDelete:
      Delete();
      break;
    case kNew: {
      m_frame.PostNewPointCommand();
      Pnt point;
      crds_initPnt(point);
      point.name = m_frame.NextPointName();
      if (m_frame.StoreNewPoint(point)) {
        m_work = point;
        m_work.source = PntSource::MainGroup;
        m_name = point.name;
        Refresh();
        LoadControls();
      }
      break;
    }
    case kStoreAs: {
      if (!m_point || (m_work.source != PntSource::DxfObject && m_work.source != PntSource::OtherGroup)) break;
      Pnt point = *m_point;
      if (m_work.source == PntSource::DxfObject) point.name = "1";
      if (m_frame.StoreNewPoint(point)) {
        m_work = point;
        m_work.source = PntSource::MainGroup;
        m_name = point.name;
        Refresh();
        LoadControls();
      }
      break;
    }
    case kList:
      if (m_frame.TopoToolbarRow() == 1) {
        m_frame.OpenStakeList();
      } else if (const std::optional<QString> chosen = m_frame.ChoosePointFromDatabase()) {
        m_name = *chosen;
        m_work.source = PntSource::MainGroup;
        Refresh();
      }
      LoadControls();
      break;
    default:
      break;
  }
}

QSize CPointTool::sizeHint() const {
  const double scale = CHiDpi::Program().Scale();
  const int gap = std::max(1, static_cast<int>(scale));
  return {static_cast<int>(400 * scale), 2 * static_cast<int>(32 * scale) + 3 * gap};
}

void CPointTool::Layout() {
  const double scale = CHiDpi::Program().Scale();
  const int gap = std::max(1, static_cast<int>(scale));
  const int used = std::min(width(), static_cast<int>(400 * scale));
  const int w = used / 7 - gap, h = static_cast<int>(32 * scale);
  const auto column = [&](int c) { return gap + c * (w + gap); };
  int c = 0;
  for (int id : {kList, kInverse, kNew, kEdit, kDelete, kOffset}) m_buttons[id]->setGeometry(column(c++), gap, w, h);
  m_buttons[kDraw]->setGeometry(column(6), gap, used - gap - column(6), h);
  const int y = height() - gap - h;
  m_buttons[kClose]->setGeometry(column(0), y, w, h);
  m_buttons[kZoom]->setGeometry(column(1), y, w, h);
  m_buttons[kStoreAs]->setGeometry(column(2), y, 4 * w + 3 * gap, h);
  m_buttons[kPrevious]->setGeometry(column(2), y, w, h);
  m_nameField->setGeometry(column(3), y + h - m_nameField->sizeHint().height(), 2 * w + gap,
                           m_nameField->sizeHint().height());
  m_buttons[kNext]->setGeometry(column(5), y, w, h);
  m_buttons[kStake]->setGeometry(column(6), y, used - gap - column(6), h);
  for (const auto& [id, caption] : m_captions) FitCaption(*m_buttons[id], caption);
}

void CPointTool::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (!m_bound) return;
  const bool large = App().GetHiDpi().Scale() > 1;
  m_nameField->setFont(large ? theme::TitleFont() : theme::BodyFont());
  for (const int id : {kDelete, kNew, kEdit, kStoreAs}) m_buttons[id]->EnableLargeFont(large);
  Layout();
}

void CPointTool::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}
