#include "linework/ui/line_tool_bars.h"

#include "linework/ui/texts.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/application.h"
#include "ui/bar_field_row.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

/// The recall items of the fields' pop-ups, as the program's entry fields number them.
constexpr int kKeypad = 0x100, kCalculator = 0x1, kDistanceBetweenPoints = 0x2;
/// The fields' entry modes: a distance, a point name with the point recalls, and a count.
constexpr int kDistanceFieldMode = kKeypad | kCalculator | kDistanceBetweenPoints;
constexpr int kPointFieldMode = 304;
constexpr int kTextFieldMode = kKeypad;
/// The bars stop growing here, in design pixels.
constexpr int kRowWidth = 400;
/// Sketch colours: the divided segment's points and the stored point's place; the line's start.
constexpr int kPointColour = 3;
constexpr int kStartColour = 1;

CBtn* MakeButton(QWidget* parent, int id, int iconId, int disabledId, const Text& caption) {
  auto* button = new CBtn(parent);
  button->Initialize(id, iconId, CLoadStr(caption), CBtn::Align::Centred, 32);
  if (disabledId) button->SetDisabledIcon(disabledId);
  button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
  button->setProperty("caption", CLoadStr(caption));
  return button;
}

/// A row of labelled fields over a row of buttons, at most 400 design pixels wide.
QGridLayout* MakeGrid(QWidget* bar) {
  auto* outer = new QHBoxLayout(bar);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* row = new QWidget(bar);
  row->setObjectName(QStringLiteral("toolRow"));
  outer->addWidget(row, 1);
  outer->addStretch(0);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  return grid;
}

void FitBar(QWidget& bar, CBtn* const* buttons, int count) {
  if (QWidget* row = bar.findChild<QWidget*>(QStringLiteral("toolRow")))
    row->setMaximumWidth(App().GetHiDpi().ScaleX(kRowWidth));
  for (int i = 0; i < count; ++i) FitCaption(*buttons[i], buttons[i]->property("caption").toString());
}

}  // namespace

// ---- The partition bar ----

CLinePartitionToolbar::CLinePartitionToolbar(CSurveyUtility& units, CFigures& figures, ILineToolHost& host,
                                             QWidget* parent)
    : CKWToolbar(parent), m_units(units), m_figures(figures), m_host(host), m_shown(units) {
  setObjectName(QStringLiteral("CLinePartitionToolbar"));
  SetHelpTopic(QStringLiteral("partition.htm"));
  QGridLayout* grid = MakeGrid(this);
  QWidget* row = grid->parentWidget();
  m_kindLabel = MakeBarLabel(text::PartitionKindLabel, row);
  m_kindList = new CComboEx(row);
  m_kindList->setSizePolicy(QSizePolicy::Ignored, m_kindList->sizePolicy().verticalPolicy());
  m_kindList->setAccessibleName(m_kindLabel->text());
  m_kindLabel->setBuddy(m_kindList);
  m_kindList->AddItem(CLoadStr(text::PartitionCount), static_cast<int>(PartitionKind::Count));
  m_kindList->AddItem(CLoadStr(text::PartitionSpacing), static_cast<int>(PartitionKind::Spacing));
  m_valueLabel = MakeBarLabel(text::PartitionCountLabel, row);
  m_valueField = MakeBarField(kTextFieldMode, this, m_valueLabel, row);
  // The spacing is a distance, the count a plain number.
  m_shown.AddDistance(m_valueField, [this] { return m_kind == PartitionKind::Spacing; });
  m_shown.showAgain = [this] {
    if (m_kind == PartitionKind::Spacing) m_valueField->SetText(m_units.FormatDistance(m_spacing));
    if (isVisible()) ShowStatus();
  };
  m_buttons[0] = MakeButton(row, kStore, icon::Store.id, icon::StoreDisabled.id, text::PartitionStore);
  m_buttons[1] = MakeButton(row, kClose, icon::CancelSmall.id, 0, text::LineToolClose);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[1]);
  grid->addWidget(m_kindLabel, 0, 0);
  grid->addWidget(m_kindList, 0, 1);
  grid->addWidget(m_valueLabel, 0, 2);
  grid->addWidget(m_valueField, 0, 3);
  grid->addWidget(m_buttons[0], 1, 0, 1, 2);
  grid->addWidget(m_buttons[1], 1, 2, 1, 2);
  for (int column = 0; column < 4; ++column) grid->setColumnStretch(column, column % 2 == 0 ? 2 : 3);
  connect(m_kindList, &CComboEx::SelectionChanged, this,
          [this] { SetKind(static_cast<PartitionKind>(m_kindList->GetSelectedData())); });
  connect(m_valueField, &QLineEdit::textEdited, this, [this](const QString& typed) { ValueTyped(typed); });
  connect(m_valueField, &CEditEx::Committed, this, [this](const QString& typed) {
    ValueTyped(typed);
    Refresh();
  });
  connect(m_buttons[0], &CBtn::Command, this, [this](int) { OnStore(); });
  connect(m_buttons[1], &CBtn::Command, this, [this](int) { OnClose(); });
  m_kindList->SelectByData(static_cast<int>(m_kind), true);
  FitBar(*this, m_buttons, 2);
}

CLinePartitionToolbar::~CLinePartitionToolbar() = default;

CBtn* CLinePartitionToolbar::Button(int id) const {
  for (CBtn* button : m_buttons)
    if (button && button->Id() == id) return button;
  return nullptr;
}

void CLinePartitionToolbar::Start(const segment_pnt* vertex) {
  m_figureId = vertex && vertex->figure ? vertex->figure->id : 0;
  m_vertexIndex = vertex ? vertex->index : 0;
  m_startName = vertex ? vertex->pnt.name : QString();
  Refresh();
  m_valueField->setFocus();
  m_valueField->selectAll();
}

segment_pnt* CLinePartitionToolbar::Segment() const {
  linear_info* figure = m_figureId ? m_figures.FindFigure(m_figureId) : nullptr;
  if (!figure) return nullptr;
  for (segment_pnt& vertex : figure->vertices)
    if (vertex.index == m_vertexIndex) return vertex.pnt.name == m_startName ? &vertex : nullptr;
  return nullptr;
}

void CLinePartitionToolbar::SetKind(PartitionKind kind) {
  m_kind = kind;
  m_kindList->SelectByData(static_cast<int>(kind), true);
  m_valueLabel->setText(
      CLoadStr(kind == PartitionKind::Count ? text::PartitionCountLabel : text::PartitionSpacingLabel));
  m_valueField->setAccessibleName(m_valueLabel->text());
  m_valueField->Init(kind == PartitionKind::Count ? kTextFieldMode : kDistanceFieldMode, this);
  Refresh();
}

void CLinePartitionToolbar::ValueTyped(const QString& typed) {
  if (m_kind == PartitionKind::Count) {
    bool ok = false;
    const int count = typed.trimmed().toInt(&ok);
    m_count = ok ? count : 0;
  } else {
    // A spacing that does not read is none: the segment gets no points and Store stays off.
    m_spacing = m_units.ParseDistance(typed, 0, 0, false, nullptr, true, true).value_or(0);
  }
  segment_pnt* vertex = Segment();
  m_points = vertex ? PartitionSegment(m_figures, vertex, m_kind, m_kind == PartitionKind::Count ? m_count : m_spacing)
                    : std::vector<Pnt>{};
  if (Button(kStore)) Button(kStore)->setEnabled(!m_points.empty());
  Redraw();
}

void CLinePartitionToolbar::Refresh() {
  m_valueField->SetText(m_kind == PartitionKind::Count
                            ? (m_count >= 1 ? QString::number(static_cast<int>(m_count)) : QString())
                            : m_units.FormatDistance(m_spacing));
  segment_pnt* vertex = Segment();
  m_points = vertex ? PartitionSegment(m_figures, vertex, m_kind, m_kind == PartitionKind::Count ? m_count : m_spacing)
                    : std::vector<Pnt>{};
  ShowStatus();
  Button(kStore)->setEnabled(!m_points.empty());
  Redraw();
}

void CLinePartitionToolbar::ShowStatus() {
  segment_pnt* vertex = Segment();
  if (!vertex || !m_host.MapView()) return;
  const segment_pnt* end = CFigures::GetSegmentEndVertex(vertex);
  m_host.MapView()->SetStatusText(
      QSprintf(text::PartitionStatus, vertex->pnt.name, end ? end->pnt.name : QString(),
               m_units.FormatDistance(m_figures.GetSegmentLength(vertex, true)), static_cast<int>(m_points.size())),
      0);
}

void CLinePartitionToolbar::Redraw(bool eraseOnly) {
  QLMView* view = m_host.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  const QString name = QString::fromLatin1(kSketchSegment);
  model.RemoveSketchSegment(name);
  if (!eraseOnly && m_host.BarShown() && !m_points.empty()) {
    const Key sketch = model.ResetSketchSegment(name);
    if (const segment_pnt* vertex = Segment())
      model.DrawSketchMarker(sketch, &vertex->pnt, kStartColour, QStringLiteral("(*)"), 4, 0, 0);
    for (const Pnt& point : m_points)
      model.DrawSketchMarker(sketch, &point, kPointColour, QStringLiteral("(*)"), 3, 0, 0);
  }
  view->Update(0);
}

void CLinePartitionToolbar::OnStore() {
  m_valueField->Commit();
  Refresh();
  if (m_points.empty()) return;
  std::vector<Pnt> points = m_points;
  m_host.StorePoints(points);
  Refresh();
}

void CLinePartitionToolbar::End() {
  Redraw(true);
  if (QLMView* view = m_host.MapView()) view->SetStatusText({}, 0);
}

void CLinePartitionToolbar::OnClose() {
  End();
  m_host.HideBar();
}

void CLinePartitionToolbar::hideEvent(QHideEvent* event) {
  Redraw(true);
  CKWToolbar::hideEvent(event);
}

void CLinePartitionToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  FitBar(*this, m_buttons, 2);
}

// ---- The offset bar ----

COffsetToolbar::COffsetToolbar(CSurveyUtility& units, CFigures& figures, ILineToolHost& host, QWidget* parent)
    : CKWToolbar(parent), m_units(units), m_figures(figures), m_host(host), m_shown(units) {
  setObjectName(QStringLiteral("COffsetToolbar"));
  SetHelpTopic(QStringLiteral("Offset_Tool.htm"));
  QGridLayout* grid = MakeGrid(this);
  QWidget* row = grid->parentWidget();
  m_stationLabel = MakeBarLabel(text::OffsetStationLabel, row);
  m_stationField = MakeBarField(kDistanceFieldMode, this, m_stationLabel, row);
  m_offsetLabel = MakeBarLabel(text::OffsetOffsetLabel, row);
  m_offsetField = MakeBarField(kDistanceFieldMode, this, m_offsetLabel, row);
  m_pointLabel = MakeBarLabel(text::OffsetPointLabel, row);
  m_pointField = MakeBarField(kPointFieldMode, this, m_pointLabel, row);
  m_readout = new QLabel(row);
  m_shown.AddDistance(m_stationField);
  m_shown.AddDistance(m_offsetField);
  m_shown.showAgain = [this] {
    m_stationField->SetText(m_units.FormatDistance(m_station));
    m_offsetField->SetText(m_units.FormatDistance(m_offset));
    m_readout->setText(Readout());
  };
  m_readout->setWordWrap(true);
  m_readout->setSizePolicy(QSizePolicy::Ignored, m_readout->sizePolicy().verticalPolicy());
  m_buttons[0] = MakeButton(row, kStore, icon::Store.id, icon::StoreDisabled.id, text::OffsetStore);
  m_buttons[1] = MakeButton(row, kClose, icon::CancelSmall.id, 0, text::LineToolClose);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[1]);
  grid->addWidget(m_stationLabel, 0, 0);
  grid->addWidget(m_stationField, 0, 1);
  grid->addWidget(m_offsetLabel, 0, 2);
  grid->addWidget(m_offsetField, 0, 3);
  grid->addWidget(m_pointLabel, 1, 0);
  grid->addWidget(m_pointField, 1, 1);
  grid->addWidget(m_readout, 1, 2, 1, 2);
  grid->addWidget(m_buttons[0], 2, 0, 1, 2);
  grid->addWidget(m_buttons[1], 2, 2, 1, 2);
  for (int column = 0; column < 4; ++column) grid->setColumnStretch(column, column % 2 == 0 ? 2 : 3);
  // A text that does not read leaves no station or offset: nothing is drawn and Store has no point. Left, it
  // stays in its field for mending.
  const auto parse = [this](const QString& typed, bool leaving) {
    QString error;
    return m_units.ParseDistance(typed, 0, 0, leaving, &error, true, true).value_or(kUndefined);
  };
  connect(m_stationField, &QLineEdit::textEdited, this, [this, parse](const QString& typed) {
    m_station = parse(typed, false);
    Redraw();
  });
  connect(m_offsetField, &QLineEdit::textEdited, this, [this, parse](const QString& typed) {
    m_offset = parse(typed, false);
    Redraw();
  });
  const auto left = [this, parse](CEditEx* field, double& value) {
    value = parse(field->text(), true);
    if (!IsDefined(value)) {
      Button(kStore)->setEnabled(false);
      Redraw();
      return field->Refuse();
    }
    Refresh();
  };
  connect(m_stationField, &CEditEx::Committed, this, [this, left] { left(m_stationField, m_station); });
  connect(m_offsetField, &CEditEx::Committed, this, [this, left] { left(m_offsetField, m_offset); });
  connect(m_pointField, &CEditEx::Committed, this, [this] { PointLeft(); });
  m_pointField->installEventFilter(this);
  m_stationField->installEventFilter(this);
  m_offsetField->installEventFilter(this);
  connect(m_buttons[0], &CBtn::Command, this, [this](int) { OnStore(); });
  connect(m_buttons[1], &CBtn::Command, this, [this](int) { OnClose(); });
  FitBar(*this, m_buttons, 2);
}

COffsetToolbar::~COffsetToolbar() = default;

CBtn* COffsetToolbar::Button(int id) const {
  for (CBtn* button : m_buttons)
    if (button && button->Id() == id) return button;
  return nullptr;
}

linear_info* COffsetToolbar::Line() const {
  if (m_drawingLine) return m_drawingLine.get();
  return m_figureId ? m_figures.FindFigure(m_figureId) : nullptr;
}

const linear_info* COffsetToolbar::Figure() const { return Line(); }

void COffsetToolbar::Start(int figureId, const Pnt* point) {
  m_drawingLine.reset();
  m_figureId = figureId;
  Begin(point);
}

void COffsetToolbar::Start(std::unique_ptr<linear_info> line) {
  m_figureId = 0;
  m_drawingLine = std::move(line);
  Begin(nullptr);
}

void COffsetToolbar::Begin(const Pnt* point) {
  m_pointName = point ? point->name : QString();
  m_pointField->SetText(m_pointName);
  if (QLMView* view = m_host.MapView()) {
    const linear_info* line = Line();
    view->SetStatusText(line ? QSprintf(text::OffsetStatus, CFigures::GetFigureLabel(line)) : QString(), 0);
  }
  Refresh();
  m_stationField->setFocus();
}

bool COffsetToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == m_pointField)
      m_host.StartPointPick();
    else
      m_host.EndPickStep();
  }
  return CKWToolbar::eventFilter(watched, event);
}

void COffsetToolbar::PointPicked(const Pnt& point) {
  m_pointField->SetText(point.name);
  m_host.EndPickStep();
  PointLeft();
}

void COffsetToolbar::PointLeft() {
  const QString typed = m_pointField->text().trimmed();
  std::optional<Pnt> found;
  if (!typed.isEmpty() && !m_units.ResolvePoint(typed, &found, true)) {
    m_pointField->setFocus();
    m_pointField->selectAll();
    return;
  }
  m_pointName = found ? found->name : QString();
  Refresh();
}

QString COffsetToolbar::Readout() const {
  if (!m_pointStation) return {};
  return QSprintf(text::OffsetReadout, m_units.FormatDistance(m_pointStation->station),
                  m_units.FormatDistance(m_pointStation->offset));
}

void COffsetToolbar::Refresh() {
  m_stationField->SetText(m_units.FormatDistance(m_station));
  m_offsetField->SetText(m_units.FormatDistance(m_offset));
  // The point is looked up again by its name: it may have gone since.
  m_pointStation.reset();
  std::optional<Pnt> point;
  if (!m_pointName.isEmpty() && !m_units.ResolvePoint(m_pointName, &point, false)) m_pointName.clear();
  m_pointField->SetText(m_pointName);
  if (point) m_pointStation = FigureStationOffset(m_figures, Line(), *point);
  m_readout->setText(Readout());
  Button(kStore)->setEnabled(FigurePointAt(m_figures, Line(), m_station, m_offset).has_value());
  Redraw();
}

void COffsetToolbar::Redraw(bool eraseOnly) {
  QLMView* view = m_host.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  const QString name = QString::fromLatin1(kSketchSegment);
  model.RemoveSketchSegment(name);
  const linear_info* line = Line();
  if (!eraseOnly && m_host.BarShown() && line) {
    const std::optional<Pnt> at = FigurePointAt(m_figures, line, m_station, m_offset);
    const std::optional<Pnt> foot = FigurePointAt(m_figures, line, m_station, 0);
    if (at) {
      const Key sketch = model.ResetSketchSegment(name);
      model.DrawSketchMarker(sketch, &*at, kPointColour, QStringLiteral("(*)"), 4, 0, 0);
      if (foot) model.DrawSketchLine(sketch, &*foot, &*at, kPointColour, QStringLiteral("----"), 1, 0);
    }
  }
  view->Update(0);
}

void COffsetToolbar::OnStore() {
  m_host.EndPickStep();
  const std::optional<Pnt> at = FigurePointAt(m_figures, Line(), m_station, m_offset);
  if (!at) return;
  std::vector<Pnt> points{*at};
  const QStringList stored = m_host.StorePoints(points);
  // The point just stored shows its station and offset, as a check of what was stored.
  if (!stored.isEmpty()) m_pointName = stored.front();
  Refresh();
}

void COffsetToolbar::End() {
  Redraw(true);
  m_drawingLine.reset();
  if (QLMView* view = m_host.MapView()) view->SetStatusText({}, 0);
}

void COffsetToolbar::OnClose() {
  m_host.EndPickStep();
  End();
  m_host.HideBar();
}

void COffsetToolbar::hideEvent(QHideEvent* event) {
  Redraw(true);
  CKWToolbar::hideEvent(event);
}

void COffsetToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  FitBar(*this, m_buttons, 2);
}
