#include "stakeout/ui/pattern_toolbar.h"

#include "map/redraw_suspend.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/pattern_dialog.h"
#include "stakeout/ui/texts.h"
#include "ui/application.h"
#include "ui/bar_field_row.h"
#include "ui/edit.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace {

/// The fields' entry modes: a point name with the point recalls, and a direction.
constexpr int kBaseFieldMode = 304;
constexpr int kRotationFieldMode = 258;
/// The bar's width stops growing here, in design pixels.
constexpr int kRowWidth = 400;

}  // namespace

CPatternToolbar::CPatternToolbar(const CSurveyUtility& units, IMapToolHost& map, IPatternBarHost& host, QWidget* parent)
    : CKWToolbar(parent), m_units(units), m_map(map), m_host(host), m_directions(units) {
  setObjectName(QStringLiteral("CPatternToolbar"));
  SetHelpTopic(QStringLiteral("Point_Patterns.htm"));
  // The base point and the rotation, each with its label, on the first row; the four buttons on the second.
  const CBarFieldRow fields =
      MakeBarFieldRow(this, text::PatternBaseLabel, kBaseFieldMode, text::PatternRotationLabel, kRotationFieldMode);
  m_row = fields.row;
  QGridLayout* grid = fields.grid;
  m_baseLabel = fields.firstLabel;
  m_baseField = fields.firstField;
  m_rotationLabel = fields.secondLabel;
  m_rotationField = fields.secondField;
  m_directions.Add(m_rotationField);
  m_directions.showAgain = [this] {
    if (!m_rotationUnread) m_rotationField->SetText(m_units.FormatDirection(m_rotation));
  };
  const struct {
    int id;
    int icon;
    const Text& caption;
  } buttons[] = {{kOpen, icon::Folder.id, text::PatternOpen},
                 {kEdit, icon::EditPoint.id, text::PatternEdit},
                 {kStore, icon::Store.id, text::PatternStore},
                 {kClose, icon::Cancel.id, text::Close}};
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    auto* button = new CBtn(m_row);
    button->Initialize(buttons[i].id, buttons[i].icon, CLoadStr(buttons[i].caption), CBtn::Align::Centred, 32);
    button->setObjectName(QStringLiteral("pattern%1").arg(buttons[i].id));
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    grid->addWidget(button, 1, static_cast<int>(i));
    m_buttons[i] = button;
  }
  connect(m_buttons[0], &CBtn::Command, this, [this](int) { OnOpen(); });
  connect(m_buttons[1], &CBtn::Command, this, [this](int) { OnEdit(); });
  connect(m_buttons[2], &CBtn::Command, this, [this](int) { StorePoints(); });
  connect(m_buttons[3], &CBtn::Command, this, [this](int) { OnClose(); });
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[3]);

  m_baseField->installEventFilter(this);
  m_rotationField->installEventFilter(this);
  connect(m_baseField, &CEditEx::Committed, this, [this] { BaseFieldLeft(); });
  connect(m_rotationField, &QLineEdit::textEdited, this, [this](const QString& typed) { RotationTyped(typed, false); });
  connect(m_rotationField, &CEditEx::Committed, this, [this](const QString& typed) { RotationTyped(typed, true); });
}

CPatternToolbar::~CPatternToolbar() = default;

CBtn* CPatternToolbar::Button(int id) const {
  for (CBtn* button : m_buttons)
    if (button && button->objectName() == QStringLiteral("pattern%1").arg(id)) return button;
  return nullptr;
}

bool CPatternToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == m_baseField) BaseFieldFocused();
    if (watched == m_rotationField) m_map.EndPointPick();
  }
  return CKWToolbar::eventFilter(watched, event);
}

void CPatternToolbar::Show(const QString& path) {
  m_initialised = true;
  if (!path.isEmpty()) ReadPatternFile(path);
  Refresh();
  m_baseField->setFocus();
  BaseFieldFocused();
  LayOut();
}

void CPatternToolbar::ReadPatternFile(const QString& path) {
  m_patternPath = path;
  m_patterns = ::ReadPatternFile(path);
  UpdateButtons();
}

void CPatternToolbar::BaseFieldFocused() {
  if (!m_initialised) return;
  m_map.StartPointPick(CLoadStr(text::PatternPickBase), [this](const Pnt& point) { PointPicked(point); });
}

void CPatternToolbar::PointPicked(const Pnt& point) {
  m_baseField->setText(point.name);
  m_map.EndPointPick();
  m_baseField->Commit();
  BaseFieldLeft();
}

void CPatternToolbar::BaseFieldLeft() {
  if (!m_initialised) return;
  const QString typed = m_baseField->text().trimmed();
  std::optional<Pnt> found;
  if (!typed.isEmpty() && !m_units.ResolvePoint(typed, &found, true)) {
    m_baseField->setFocus();
    m_baseField->selectAll();
  }
  m_baseName = found ? typed : QString();
  Refresh();
}

void CPatternToolbar::RotationTyped(const QString& typed, bool leaving) {
  // An empty rotation is none; one that does not read holds the pattern back until it is mended.
  const std::optional<double> rotation = typed.trimmed().isEmpty() ? 0.0 : m_units.ParseDirection(typed, leaving);
  m_rotationUnread = !rotation;
  if (rotation) m_rotation = *rotation;
  if (!leaving || m_rotationUnread) {
    UpdateButtons();
    DrawPattern();
    if (leaving) m_rotationField->Refuse();
    return;
  }
  Refresh();
}

void CPatternToolbar::Refresh() {
  // The base point is looked up again by name: it may have been deleted, or its project closed, since.
  m_basePoint.reset();
  if (!m_baseName.isEmpty() && !m_units.ResolvePoint(m_baseName, &m_basePoint, false)) m_baseName.clear();
  m_baseField->SetText(m_baseName);
  if (!m_rotationUnread) m_rotationField->SetText(m_units.FormatDirection(m_rotation));
  UpdateButtons();
  DrawPattern();
}

void CPatternToolbar::UpdateButtons() {
  if (CBtn* store = Button(kStore))
    store->setEnabled(m_basePoint.has_value() && !m_patterns.empty() && !m_rotationUnread);
}

void CPatternToolbar::DrawPattern(bool removeOnly) {
  m_map.RemoveSketch(kSketchSegment);
  if (removeOnly || !m_host.BarShown() || !m_basePoint || m_rotationUnread) return;
  StakeSketch sketch;
  sketch.markers.push_back({*m_basePoint, 1, 4, 0, -1});
  for (const Pattern& point : m_patterns)
    sketch.markers.push_back({pattern::Place(*m_basePoint, point, m_rotation), 3, 2, 0, -1});
  m_map.DrawSketch(kSketchSegment, sketch);
}

void CPatternToolbar::OnOpen() {
  m_map.EndPointPick();
  const QString path = ChoosePatternFile(this, m_host.ProjectFolder(), false, {});
  if (!path.isEmpty()) ReadPatternFile(path);
  Refresh();
}

void CPatternToolbar::OnEdit() {
  m_map.EndPointPick();
  if (!m_editor)
    m_editor = std::make_unique<CPatternDlg>(
        m_units, m_map, [this] { return m_host.ProjectFolder(); }, window());
  m_editor->ShowModeless();
  m_editor->LoadFile(m_patternPath);
}

void CPatternToolbar::StorePoints() {
  m_map.EndPointPick();
  Refresh();
  if (!m_basePoint || m_patterns.empty() || m_rotationUnread) return;
  const CRedrawSuspend suspend;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const pattern::StoreResult result = m_host.StorePoints(*m_basePoint, m_patterns, m_rotation);
  QApplication::restoreOverrideCursor();
  // A record the raw file refused has been told by the raw file.
  if (result.refused.isEmpty() || result.recordRefused) return;
  const int stored = static_cast<int>(result.stored.size());
  const int all = static_cast<int>(m_patterns.size());
  CPrompt prompt(CLoadStr(text::PatternEditorTitle), 4, window());
  prompt.ShowMessage(result.noFreeName ? QSprintf(text::PatternNoFreeName, result.refused, stored, all)
                                       : QSprintf(text::PatternPointRefused, result.refused, stored, all));
}

void CPatternToolbar::OnClose() {
  m_map.EndPointPick();
  m_map.RemoveSketch(kSketchSegment);
  m_host.HideBar();
}

void CPatternToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  LayOut();
}

void CPatternToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  LayOut();
}

void CPatternToolbar::LayOut() {
  // The row stops growing at 400 design pixels; beyond that the bar's room goes to nothing.
  m_row->setMaximumWidth(App().GetHiDpi().ScaleX(kRowWidth));
  const Text* captions[] = {&text::PatternOpen, &text::PatternEdit, &text::PatternStore, &text::Close};
  for (int i = 0; i < 4; ++i) FitCaption(*m_buttons[i], CLoadStr(*captions[i]));
}
