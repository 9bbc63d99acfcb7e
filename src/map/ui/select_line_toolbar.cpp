#include "map/ui/select_line_toolbar.h"

#include "linework/figures.h"
#include "map/texts.h"
#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>

namespace {

const char* const kSketch = "selectline";
constexpr int kSketchColour = 1;
constexpr int kRadiusColour = 5;
const char* const kSketchPattern = "----";
/// Point fields pass this mode to their recall pop-up: point names.
constexpr int kPointFieldMode = 304;

}  // namespace

CSelectLineToolbar::CSelectLineToolbar(QLMView& view, CFigures& figures, ISelectLineFrame& frame, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_figures(figures), m_frame(frame) {
  SetHelpTopic("Select_Line_Toolbar.htm");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(1, 1, 1, 1);
  grid->setSpacing(1);
  m_grid = grid;
  m_modeLabel = new QLabel(CLoadStr(text::SelectLineMode), this);
  m_modeList = new CComboEx(this);
  m_modeList->setObjectName(QStringLiteral("mode"));
  auto* reverse = new CBtn(this);
  reverse->Initialize(kReverse, 0, CLoadStr(text::SelectLineReverse), CBtn::Align::IconBeside, 32);
  auto* accept = new CBtn(this);
  accept->Initialize(kAccept, 559, {}, CBtn::Align::IconBeside, 16);
  accept->SetDisabledIcon(3219);
  accept->setToolTip(CLoadStr(text::SelectAccept));
  auto* cancel = new CBtn(this);
  cancel->Initialize(kCancel, 593, {}, CBtn::Align::IconBeside, 16);
  cancel->setToolTip(CLoadStr(text::SelectCancel));
  m_buttons = {{kReverse, reverse}, {kAccept, accept}, {kCancel, cancel}};

  m_infoText = new QLabel(this);
  m_infoText->setWordWrap(true);
  m_infoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const Text labels[] = {text::SelectLineType, text::SelectLineStart, text::SelectLineEnd, text::SelectLineArcPoint};
  for (int row = 0; row < 4; ++row) m_labels[row] = new QLabel(CLoadStr(labels[row]), this);
  m_typeList = new CComboEx(this);
  m_typeList->setObjectName(QStringLiteral("lineType"));
  const char* const names[] = {"startPoint", "endPoint", "thirdPoint"};
  for (int i = 0; i < 3; ++i) {
    m_fields[i] = new CEditEx(this);
    m_fields[i]->setObjectName(QString::fromLatin1(names[i]));
    m_labels[i + 1]->setBuddy(m_fields[i]);
    m_fields[i]->installEventFilter(this);
  }
  m_labels[0]->setBuddy(m_typeList);
  m_modeList->installEventFilter(this);
  m_typeList->installEventFilter(this);
  Arrange(false);

  connect(accept, &CBtn::Command, this, &CSelectLineToolbar::OnAccept);
  connect(cancel, &CBtn::Command, this, &CSelectLineToolbar::OnCancel);
  new CTypingGate(*this);
  CTypingGate::LetThrough(cancel);
  connect(reverse, &CBtn::Command, this, &CSelectLineToolbar::OnReverse);
  connect(m_modeList, &CComboEx::SelectionChanged, this, [this] { ApplyMode(); });
  connect(m_typeList, &CComboEx::SelectionChanged, this, [this] { ApplyLineType(); });
}

CSelectLineToolbar::~CSelectLineToolbar() {
  if (m_temporary) m_figures.DeleteFigure(m_temporary.get(), 0);
}

CBtn* CSelectLineToolbar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CSelectLineToolbar::Start(int segmentOnly) {
  if (!m_ready) {
    for (CEditEx* field : m_fields) field->Init(kPointFieldMode, this);
    GiveLargeFont(App().GetHiDpi().Scale() > 1);
    const Text types[] = {text::SelectLineStraight, text::SelectLineArcClockwise, text::SelectLineArcCounterClockwise,
                          text::SelectLineArcThrough};
    m_typeList->blockSignals(true);
    for (int type = kStraight; type <= kArcThrough; ++type) m_typeList->AddItem(CLoadStr(types[type]), type);
    m_typeList->blockSignals(false);
    m_ready = true;
  }
  if (segmentOnly != m_segmentOnly) {
    m_segmentOnly = segmentOnly;
    FillModeList();
  }
  m_typeList->blockSignals(true);
  m_typeList->SelectByData(m_lineType, true);
  m_typeList->blockSignals(false);
  ApplyMode();
  ApplyLineType();
  ResolvePoints();
}

void CSelectLineToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (!m_ready) return;
  GiveLargeFont(App().GetHiDpi().Scale() > 1);
  Layout();
}

void CSelectLineToolbar::GiveLargeFont(bool on) {
  for (auto& [id, button] : m_buttons) button->EnableLargeFont(on);
  const QFont large = on ? theme::TitleFont() : theme::BodyFont();
  for (QWidget* control : std::initializer_list<QWidget*>{m_modeList, m_typeList, m_modeLabel, m_infoText})
    control->setFont(large);
  for (CEditEx* field : m_fields) field->setFont(large);
  for (QLabel* label : m_labels) label->setFont(large);
}

void CSelectLineToolbar::FillModeList() {
  m_modeList->blockSignals(true);
  m_modeList->clear();
  if (m_segmentOnly == 1) {
    m_modeList->AddItem(CLoadStr(text::SelectLineOneSegment), kSegment);
  } else {
    m_modeList->AddItem(CLoadStr(text::SelectLineWholeFigure), kFigure);
    m_modeList->AddItem(CLoadStr(text::SelectLineOneSegment), kSegment);
    m_modeList->AddItem(CLoadStr(text::SelectLineByPoints), kPoints);
  }
  m_modeList->SelectByData(m_segmentOnly == 1 ? kSegment : m_mode, true);
  if (m_modeList->currentIndex() < 0) m_modeList->setCurrentIndex(0);
  m_modeList->blockSignals(false);
}

void CSelectLineToolbar::SelectMode(int mode) {
  m_modeList->SelectByData(mode, true);
  ApplyMode();
}

void CSelectLineToolbar::SelectLineType(int type) {
  m_typeList->SelectByData(type, true);
  ApplyLineType();
}

void CSelectLineToolbar::ApplyMode() {
  m_mode = static_cast<int>(m_modeList->currentData().toLongLong());
  if (m_mode == kFigure || m_mode == kSegment) {
    m_view.SetStatusText(CLoadStr(m_mode == kFigure ? text::SelectLinePickFigure : text::SelectLinePickSegment), 0);
    m_frame.SetMouseOperator(3);
  } else if (m_mode == kPoints) {
    EndPointPick();
  }
  const bool picking = m_mode == kFigure || m_mode == kSegment, byPoints = m_mode == kPoints;
  m_infoText->setVisible(picking);
  m_typeList->setVisible(byPoints);
  for (QLabel* label : m_labels) label->setVisible(byPoints);
  for (CEditEx* field : m_fields) field->setVisible(byPoints);
  m_figure = nullptr;
  m_segment = nullptr;
  for (CEditEx* field : m_fields) field->SetText({});
  for (auto& point : m_points) point.reset();
  m_extra.clear();
  LoadControls();
  DrawSelection();
}

void CSelectLineToolbar::ApplyLineType() {
  m_lineType = static_cast<int>(m_typeList->currentData().toLongLong());
  const bool arcByCentre = m_lineType == kArcClockwise || m_lineType == kArcCounterClockwise;
  m_labels[3]->setText(CLoadStr(arcByCentre ? text::SelectLineCentre : text::SelectLineArcPoint));
  m_fields[kThird - 1]->setEnabled(m_lineType != kStraight);
  // The start point stays; the others are taken afresh for the new kind of line.
  PointOf(kEnd).reset();
  PointOf(kThird).reset();
  ResolvePoints();
  LoadControls();
  DrawSelection();
}

void CSelectLineToolbar::ResolvePoints() {
  for (int field = kStart; field <= kThird; ++field) {
    CEditEx* edit = m_fields[field - 1];
    const QString name = edit->text().trimmed();
    PointOf(field) = name.isEmpty() ? std::nullopt : m_frame.ResolvePoint(name, false);
    if (!PointOf(field)) edit->SetText({});
  }
  LoadControls();
  DrawSelection();
}

void CSelectLineToolbar::LoadControls() {
  m_infoText->setText(m_info);
  const bool focused = hasFocus() || (focusWidget() && focusWidget()->hasFocus());
  QWidget* keep = focused ? focusWidget() : nullptr;
  m_buttons[kAccept]->setEnabled(m_drawn);
  m_buttons[kReverse]->setEnabled(m_drawn && m_segmentOnly != 1);
  if (keep && !keep->hasFocus()) keep->setFocus();
}

void CSelectLineToolbar::RemoveSketch() { m_view.Model().RemoveSketchSegment(kSketch); }

void CSelectLineToolbar::DrawSelection() {
  m_drawn = false;
  RemoveSketch();
  if (m_view.Host().FrameMode() == 10) {
    QLMModel& model = m_view.Model();
    const Key sketch = model.ResetSketchSegment(kSketch);
    const auto& start = PointOf(kStart);
    const auto& end = PointOf(kEnd);
    const auto& third = PointOf(kThird);
    if (m_mode == kFigure && m_figure) {
      m_figures.DrawFigure(m_figure, model.CreateSketchGroup(sketch, kSketchColour, kSketchPattern, 2), true);
      m_drawn = true;
    } else if (m_mode == kSegment && m_segment) {
      m_figures.DrawSegment(m_segment, model.CreateSketchGroup(sketch, kSketchColour, kSketchPattern, 2),
                            m_segmentOnly != 1);
      m_drawn = true;
    } else if (m_mode == kPoints && start && end) {
      if (m_lineType == kStraight) {
        model.DrawSketchLine(sketch, &*start, &*end, kSketchColour, kSketchPattern, 2, 1);
        m_drawn = true;
      } else if ((m_lineType == kArcClockwise || m_lineType == kArcCounterClockwise) && third) {
        const int sense = m_lineType == kArcClockwise ? 0 : 1;
        model.DrawSketchArc(sketch, &*start, &*end, &*third, sense, kSketchColour, kSketchPattern, 2, 1);
        model.DrawSketchLine(sketch, &*third, &*start, kRadiusColour, kSketchPattern, 1, 0);
        model.DrawSketchLine(sketch, &*third, &*end, kRadiusColour, kSketchPattern, 1, 0);
        m_drawn = true;
      } else if (m_lineType == kArcThrough && third) {
        model.DrawSketchArcThroughPoint(sketch, &*start, &*end, &*third, kSketchColour, kSketchPattern, 2, 1);
        m_drawn = true;
      }
    }
  }
  m_view.Update(0);
  UpdateInfo();
}

QString CSelectLineToolbar::LineName() const {
  const bool drawing = m_figure && m_figure->figureType == 6;
  return QSprintf(drawing ? text::SelectLineDrawingLine : text::SelectLineFigure, CFigures::GetFigureLabel(m_figure));
}

void CSelectLineToolbar::UpdateInfo() {
  m_info.clear();
  if (m_mode == kFigure || m_mode == kSegment) {
    m_info = CLoadStr(m_mode == kFigure ? text::SelectLineFigureHeading : text::SelectLineSegmentHeading);
    const bool chosen = m_mode == kFigure ? m_figure != nullptr : m_segment != nullptr;
    if (chosen && m_extra.isEmpty()) {
      m_info += QSprintf(text::SelectLineName, LineName());
      if (m_figure->figureType != 6) {
        const segment_pnt* first = m_mode == kFigure ? m_figure->firstVertex() : m_segment;
        const segment_pnt* last =
            m_mode == kFigure ? CFigures::GetLastVertex(m_figure) : CFigures::GetSegmentEndVertex(m_segment);
        m_info += QSprintf(text::SelectLineFrom, first ? first->pnt.name : QString());
        m_info += QSprintf(text::SelectLineTo, last ? last->pnt.name : QString());
      }
      const double length =
          m_mode == kFigure ? m_figures.GetFigureLength(m_figure, true) : m_figures.GetSegmentLength(m_segment, true);
      m_info += QSprintf(text::SelectLineLength, m_view.Host().FormatDistance(length, -1));
    }
  }
  m_info += m_extra;
  LoadControls();
}

void CSelectLineToolbar::EndPointPick() {
  m_view.SetStatusText({}, 0);
  m_frame.ResetMouseOperator();
}

int CSelectLineToolbar::InputCallback(int code, segment_pnt* vertex) {
  if (code != kPicked || (m_mode != kFigure && m_mode != kSegment) || !vertex) return 0;
  m_segment = vertex;
  m_figure = vertex->figure;
  m_extra.clear();
  const auto refuse = [this](Text why) {
    m_extra = CLoadStr(why);
    m_figure = nullptr;
    m_segment = nullptr;
  };
  if (CFigures::HasCurvedVertex(m_figure))
    refuse(text::SelectLineCurvedRefused);
  else if (m_mode == kSegment && m_figure && m_figure->figureType == 6)
    refuse(text::SelectLineDrawingRefused);
  ResolvePoints();
  return 1;
}

int CSelectLineToolbar::InputCallback(int code, const Pnt* point) {
  if (code != kPicked || m_mode != kPoints || !point) return 0;
  const int field = m_pickedField;
  m_fields[field - 1]->setText(point->name);
  if (m_ready) EndPointPick();
  FieldLeft(field);
  return 1;
}

bool CSelectLineToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (m_ready && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const bool in = event->type() == QEvent::FocusIn;
    for (int field = kStart; field <= kThird; ++field) {
      if (watched != m_fields[field - 1]) continue;
      if (in) {
        FieldEntered(field);
      } else {
        // The field takes its leaving first, so that a focus given back here stays with the text selected.
        const QString before = m_fields[field - 1]->CommittedText();
        watched->event(event);
        FieldLeft(field, before);
        return true;
      }
    }
    if (in && m_mode == kPoints && (watched == m_modeList || watched == m_typeList)) EndPointPick();
  }
  return CKWToolbar::eventFilter(watched, event);
}

void CSelectLineToolbar::FieldEntered(int field) {
  const Text prompts[] = {text::SelectLinePickStart, text::SelectLinePickEnd, text::SelectLinePickThird};
  m_view.SetStatusText(CLoadStr(prompts[field - 1]), 0);
  m_frame.SetMouseOperator(2);
  m_pickedField = field;
}

void CSelectLineToolbar::FieldLeft(int field) { FieldLeft(field, m_fields[field - 1]->CommittedText()); }

void CSelectLineToolbar::FieldLeft(int field, const QString& committedBefore) {
  // Telling the user moves the focus too; that leaving is this one.
  if (m_leaving) return;
  m_leaving = true;
  CEditEx* edit = m_fields[field - 1];
  const QString name = edit->text().trimmed();
  const bool changed = name != committedBefore.trimmed();
  edit->Commit();
  PointOf(field) = name.isEmpty() ? std::nullopt : m_frame.ResolvePoint(name, true);
  if (PointOf(field)) {
    DrawSelection();
    if (changed && field == kStart) m_fields[kEnd - 1]->setFocus();
    if (changed && field == kEnd && m_fields[kThird - 1]->isEnabled()) m_fields[kThird - 1]->setFocus();
  } else if (!name.isEmpty()) {
    edit->setFocus();
    edit->selectAll();
  } else {
    DrawSelection();
  }
  m_leaving = false;
}

void CSelectLineToolbar::OnAccept() {
  if (!m_drawn) return;
  EndPointPick();
  m_drawn = false;
  RemoveSketch();
  m_view.Update(0);
  UpdateInfo();
  if (m_temporary) {
    m_figures.DeleteFigure(m_temporary.get(), 0);
    m_temporary.reset();
  }
  if (m_mode == kSegment || m_mode == kPoints) {
    m_temporary = CFigures::NewFigure();
    linear_info* figure = m_temporary.get();
    segment_pnt* last = nullptr;
    const auto add = [&](const Pnt& pnt, int kind) { last = m_figures.NewVertex(figure, pnt, kind, last); };
    if (m_mode == kSegment && m_segment) {
      const int kind = CFigures::GetNextSegmentKind(m_segment);
      int count = 0;
      if (kind == 0) count = 2;
      if (kind == 1 || kind == 2 || kind == 3) count = 3;
      const segment_pnt* v = m_segment;
      for (int i = 0; i < count && v; ++i, v = v->next()) add(v->pnt, v->kind);
    } else if (m_mode == kPoints && PointOf(kStart) && PointOf(kEnd)) {
      const Pnt& start = *PointOf(kStart);
      const Pnt& end = *PointOf(kEnd);
      if (m_lineType == kStraight) {
        add(start, 0);
        add(end, 0);
      } else if ((m_lineType == kArcClockwise || m_lineType == kArcCounterClockwise) && PointOf(kThird)) {
        const int sense = m_lineType == kArcClockwise ? 0 : 1;
        add(start, 0);
        add(*PointOf(kThird), CFigures::IsLargeArc(start, *PointOf(kThird), end, sense) ? 2 : 1);
        add(end, 0);
      } else if (m_lineType == kArcThrough && PointOf(kThird)) {
        add(start, 0);
        add(*PointOf(kThird), 3);
        add(end, 0);
      }
    }
    m_figure = figure;
  }
  m_frame.ShowSelectLineToolbar(0);
}

void CSelectLineToolbar::OnCancel() {
  // Nothing chosen reaches the requester: neither the figure nor the segment.
  m_figure = nullptr;
  m_segment = nullptr;
  EndPointPick();
  m_drawn = false;
  RemoveSketch();
  m_view.Update(0);
  UpdateInfo();
  m_frame.ShowSelectLineToolbar(0);
}

void CSelectLineToolbar::OnReverse() {
  if (m_mode == kPoints) EndPointPick();
  if (!m_drawn || m_segmentOnly == 1) return;
  if (m_mode == kFigure || m_mode == kSegment) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    segment_pnt* current = m_figures.ReverseFigure(m_figure, m_segment);
    QGuiApplication::restoreOverrideCursor();
    if (m_mode == kSegment) m_segment = current;
  } else if (m_mode == kPoints) {
    const QString start = m_fields[kStart - 1]->text();
    m_fields[kStart - 1]->SetText(m_fields[kEnd - 1]->text());
    m_fields[kEnd - 1]->SetText(start);
  }
  ResolvePoints();
}

void CSelectLineToolbar::Forget(const linear_info* figure, const segment_pnt* vertex) {
  if (vertex && vertex == m_segment) m_segment = nullptr;
  if (figure && figure == m_figure) {
    m_figure = nullptr;
    m_segment = nullptr;
  }
}

void CSelectLineToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}

void CSelectLineToolbar::Layout() {
  // The bar keeps the width of a 400-pixel bar on wider screens; one narrower than 320 pixels gives each list
  // and field a line of its own across the bar beside its label, so that their texts read whole.
  const CHiDpi& dpi = CHiDpi::Program();
  Arrange(width() < dpi.ScaleX(kNarrowBar));
  const int most = dpi.ScaleX(400);
  m_grid->setContentsMargins(1, 1, std::max(1, width() - most), 1);
}

void CSelectLineToolbar::Arrange(bool narrow) {
  if (m_arranged && m_narrow == narrow) return;
  m_arranged = true;
  m_narrow = narrow;
  QWidget* const placed[] = {m_modeLabel, m_modeList,  Button(kReverse), Button(kAccept), Button(kCancel), m_infoText,
                             m_typeList,  m_labels[0], m_labels[1],      m_labels[2],     m_labels[3]};
  for (QWidget* widget : placed) m_grid->removeWidget(widget);
  for (CEditEx* field : m_fields) m_grid->removeWidget(field);
  for (int column = 0; column < 4; ++column) {
    m_grid->setColumnMinimumWidth(column, 0);
    m_grid->setColumnStretch(column, 0);
  }
  if (!narrow) {
    // Two columns of commands on the left, the labels and the fields of a line by points on the right.
    m_grid->addWidget(m_modeLabel, 0, 0, 1, 2);
    m_grid->addWidget(m_modeList, 1, 0, 1, 2);
    m_grid->addWidget(Button(kReverse), 2, 0, 1, 2);
    m_grid->addWidget(Button(kAccept), 3, 0);
    m_grid->addWidget(Button(kCancel), 3, 1);
    m_grid->addWidget(m_infoText, 0, 2, 4, 2);
    for (int row = 0; row < 4; ++row) m_grid->addWidget(m_labels[row], row, 2);
    m_grid->addWidget(m_typeList, 0, 3);
    for (int i = 0; i < 3; ++i) m_grid->addWidget(m_fields[i], i + 1, 3);
    m_grid->setColumnMinimumWidth(0, 49);
    m_grid->setColumnMinimumWidth(1, 49);
    m_grid->setColumnStretch(3, 1);
    return;
  }
  // Each label beside its list or field across the bar, the commands along the bottom.
  m_grid->addWidget(m_modeLabel, 0, 0);
  m_grid->addWidget(m_modeList, 0, 1, 1, 3);
  m_grid->addWidget(m_infoText, 1, 0, 4, 4);
  for (int row = 0; row < 4; ++row) m_grid->addWidget(m_labels[row], row + 1, 0);
  m_grid->addWidget(m_typeList, 1, 1, 1, 3);
  for (int i = 0; i < 3; ++i) m_grid->addWidget(m_fields[i], i + 2, 1, 1, 3);
  m_grid->addWidget(Button(kReverse), 5, 0, 1, 2);
  m_grid->addWidget(Button(kAccept), 5, 2);
  m_grid->addWidget(Button(kCancel), 5, 3);
  for (int column = 1; column < 4; ++column) m_grid->setColumnStretch(column, 1);
}
