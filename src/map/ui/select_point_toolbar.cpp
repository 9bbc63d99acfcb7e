#include "map/ui/select_point_toolbar.h"

#include "map/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const char* const kSketch = "selectpointtoolbar";
constexpr int kAcceptSound = 6;
}  // namespace

CSelectPointToolbar::CSelectPointToolbar(QLMView& view, ISelectPointFrame& frame, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_frame(frame) {
  SetHelpTopic("Select_Point_Toolbar.htm");
  // The prompt, the name field and the check box at the left, the coordinates and the code right of them,
  // and the four buttons sharing the bottom row.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(3, 1);
  m_prompt = new QLabel(this);
  m_prompt->setWordWrap(true);
  m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_nameField = new CEditEx(this);
  m_nameField->Init(256, this);
  grid->addWidget(m_prompt, 0, 0);
  grid->addWidget(m_nameField, 0, 1, Qt::AlignTop);
  for (int i = 0; i < 3; ++i) {
    m_labels[i] = new QLabel(this);
    m_values[i] = new QLabel(this);
    grid->addWidget(m_labels[i], i, 2);
    grid->addWidget(m_values[i], i, 3);
  }
  m_codeLabel = new QLabel(CLoadStr(text::SelectCode), this);
  m_code = new QLabel(this);
  grid->addWidget(m_codeLabel, 3, 2);
  grid->addWidget(m_code, 3, 3);
  m_acceptAtOnce = new QCheckBox(CLoadStr(text::SelectAcceptAtOnce), this);
  grid->addWidget(m_acceptAtOnce, 1, 0, 3, 2, Qt::AlignLeft | Qt::AlignTop);
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  grid->addLayout(row, 5, 0, 1, 4);
  // A portrait screen shows the captions only.
  const bool landscape = App().IsLandscape();
  const struct {
    int id;
    int icon;
    Text caption;
  } buttons[] = {{kAccept, 594, text::SelectAccept},
                 {kList, 394, text::SelectList},
                 {kNewPoint, 3055, text::SelectNewPoint},
                 {kCancel, 595, text::SelectCancel}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, landscape ? b.icon : 0, CLoadStr(b.caption), CBtn::Align::IconBeside, 32);
    button->EnableLargeFont();
    m_buttons[b.id] = button;
    m_captions[b.id] = button->text();
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    row->addWidget(button, 1);
  }
  m_buttons[kAccept]->SetDisabledIcon(628);
  connect(m_buttons[kAccept], &CBtn::Command, this, &CSelectPointToolbar::OnAccept);
  connect(m_buttons[kCancel], &CBtn::Command, this, &CSelectPointToolbar::OnCancel);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[kCancel]);
  connect(m_buttons[kList], &CBtn::Command, this, &CSelectPointToolbar::OnList);
  connect(m_buttons[kNewPoint], &CBtn::Command, this, &CSelectPointToolbar::OnNewPoint);
  connect(m_nameField, &QLineEdit::textEdited, this, [this] { Refresh(); });
  connect(m_nameField, &CEditEx::Committed, this, [this] { Refresh(); });
}

CBtn* CSelectPointToolbar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CSelectPointToolbar::Start(const QString& prompt, const QString& name, Callback callback,
                                int askToStoreDesignPoints) {
  m_view.SetStatusText(prompt, 0);
  m_askToStore = askToStoreDesignPoints;
  m_promptText = prompt;
  m_prompt->setText(prompt);
  m_initialText = name;
  m_nameField->SetText(name);
  m_callback = std::move(callback);
  m_selected.reset();
  if (!m_bound) {
    m_bound = true;
    ApplyScaling();
  }
  m_savedColour = m_frame.ColourState();
  m_frame.SetColourState(1);
  Refresh();
  m_nameField->setFocus();
}

QString CSelectPointToolbar::GetResult() const { return m_selected ? m_selected->name : m_initialText; }

QString CSelectPointToolbar::CoordinateText(int axis) const { return m_values.at(axis)->text(); }

QString CSelectPointToolbar::CodeText() const { return m_code->text(); }

void CSelectPointToolbar::SetAcceptAtOnce(bool on) { m_acceptAtOnce->setChecked(on); }

void CSelectPointToolbar::Refresh() {
  for (int axis = 0; axis < 3; ++axis) m_labels[axis]->setText(m_frame.CoordinateLabel(axis));
  const QString name = m_nameField->text();
  if (!(m_selected && m_selected->name == name)) {
    // A name that matches no point clears the choice, so that accept never hands back another point.
    m_selected = name.isEmpty() ? std::nullopt : m_frame.ResolvePoint(name);
  }
  MarkPoint();
  if (m_selected) {
    for (int axis = 0; axis < 3; ++axis) m_values[axis]->setText(m_frame.FormatCoordinate(*m_selected, axis));
    m_code->setText(m_selected->description);
  } else {
    for (QLabel* value : m_values) value->clear();
    m_code->clear();
  }
  const bool focused = m_nameField->hasFocus();
  m_buttons[kAccept]->setEnabled(m_selected.has_value());
  m_buttons[kList]->setEnabled(m_frame.HasPointList());
  if (focused) m_nameField->setFocus();
}

void CSelectPointToolbar::MarkPoint() {
  QLMModel& model = m_view.Model();
  model.RemoveSketchSegment(kSketch);
  if (m_selected) {
    const Key sketch = model.ResetSketchSegment(kSketch);
    model.DrawSketchMarker(sketch, &*m_selected, 1, "(*)", 4, 1, 2);
  }
  m_view.Update(0);
}

std::optional<Pnt> CSelectPointToolbar::AcceptPickedPoint(const Pnt& point) {
  QString notice;
  if (point.source == PntSource::OtherGroup) notice = CLoadStr(text::DesignPointNotice);
  if (point.source == PntSource::DxfObject) notice = CLoadStr(text::DxfPointNotice);
  if (notice.isEmpty() || m_askToStore == 0) return point;
  if (!m_frame.AskYesNo(m_promptText, notice)) return std::nullopt;
  return m_frame.StoreNewPoint(point);
}

int CSelectPointToolbar::InputCallback(int code, const Pnt* point) {
  if (code != kPicked || !point) return 0;
  m_selected = AcceptPickedPoint(*point);
  m_nameField->SetText(m_selected ? m_selected->name : QString());
  Refresh();
  if (m_selected && m_acceptAtOnce->isChecked()) OnAccept();
  return 1;
}

void CSelectPointToolbar::Finish() {
  m_frame.SetColourState(m_savedColour);
  m_view.Model().RemoveSketchSegment(kSketch);
  m_view.Update(0);
  m_view.SetStatusText({}, 0);
}

void CSelectPointToolbar::OnAccept() {
  if (!m_selected) return;
  Finish();
  m_frame.PlaySoundEvent(kAcceptSound);
  const Pnt chosen = *m_selected;
  if (m_callback)
    m_callback(kPicked, &chosen);
  else
    m_frame.ShowSelectPointToolbar(0);
}

void CSelectPointToolbar::OnCancel() {
  m_selected.reset();
  Finish();
  if (m_callback)
    m_callback(kCancelled, nullptr);
  else
    m_frame.ShowSelectPointToolbar(0);
}

void CSelectPointToolbar::OnList() {
  const std::optional<QString> name = m_frame.ChoosePointFromDatabase();
  if (name) m_nameField->SetText(*name);
  Refresh();
  if (m_selected && m_acceptAtOnce->isChecked()) OnAccept();
}

void CSelectPointToolbar::OnNewPoint() {
  const std::optional<Pnt> stored = m_frame.StoreNewPoint(Pnt{});
  if (!stored) return;
  m_nameField->SetText(stored->name);
  m_selected = stored;
  Refresh();
  if (m_selected && m_acceptAtOnce->isChecked()) OnAccept();
}

void CSelectPointToolbar::Layout() {
  // The bar keeps the width of a 400-pixel bar on wider screens.
  const int most = CHiDpi::Program().ScaleX(400);
  const int right = std::max(2, width() - most);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    grid->setContentsMargins(2, 2, right, 2);
    // The check box stands under the prompt while the coordinates have room beside it, else on a row of
    // its own above the buttons.
    int labels = m_codeLabel->sizeHint().width();
    for (QLabel* label : m_labels) labels = std::max(labels, label->sizeHint().width());
    const int values = QFontMetrics(m_values[0]->font()).horizontalAdvance(QStringLiteral("00000000.000"));
    const bool beside = m_acceptAtOnce->sizeHint().width() + labels + values + 8 <= width() - right;
    grid->removeWidget(m_acceptAtOnce);
    if (beside)
      grid->addWidget(m_acceptAtOnce, 1, 0, 3, 2, Qt::AlignLeft | Qt::AlignTop);
    else
      grid->addWidget(m_acceptAtOnce, 4, 0, 1, 4, Qt::AlignLeft);
  }
  // The buttons share their row equally, whatever their captions; each caption is fitted to its button once
  // the layout has given the buttons their sizes.
  if (layout()) layout()->activate();
  for (auto& [id, button] : m_buttons) FitCaption(*button, m_captions[id]);
}

void CSelectPointToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (!m_bound) return;
  const QFont font = App().GetHiDpi().Scale() > 1 ? theme::TitleFont() : theme::BodyFont();
  for (QWidget* control : std::initializer_list<QWidget*>{m_nameField, m_acceptAtOnce, m_prompt, m_codeLabel, m_code})
    control->setFont(font);
  for (QLabel* label : m_labels) label->setFont(font);
  for (QLabel* value : m_values) value->setFont(font);
  Layout();
}

void CSelectPointToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}
