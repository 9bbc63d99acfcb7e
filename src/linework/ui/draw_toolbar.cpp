#include "linework/ui/draw_toolbar.h"

#include "linework/ui/texts.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/bar_field_row.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

/// The recall items of the fields' pop-ups, as the program's entry fields number them.
constexpr int kKeypad = 0x100, kCalculator = 0x1, kDistanceBetweenPoints = 0x2, kDirectionBetweenPoints = 0x4,
              kLaserDistance = 0x80;
/// The fields' entry modes: a point name with the point recalls, a distance, a direction, a plain value.
constexpr int kPointFieldMode = 304;
constexpr int kDistanceFieldMode = kKeypad | kCalculator | kDistanceBetweenPoints | kLaserDistance;
constexpr int kDirectionFieldMode = kKeypad | kCalculator | kDirectionBetweenPoints;
constexpr int kAngleFieldMode = kKeypad | kCalculator;
/// The bar stops growing here, in design pixels.
constexpr int kRowWidth = 400;
/// The sound of the bar's messages.
constexpr int kPromptKind = 4;
/// A distance below 0 by more than this is refused.
constexpr double kNegativeTolerance = 0.001;
/// The sketch's colours: the segment and its start, and an arc's radii.
constexpr int kSketchColour = 1;
constexpr int kRadiusColour = 5;

bool IsArcMode(DrawMode mode) { return mode == DrawMode::Arc || mode == DrawMode::PointsOnArc; }
bool IsLineMode(DrawMode mode) { return mode == DrawMode::Line || mode == DrawMode::PointsOnLine; }
bool JoinNeedsThird(ConnectKind kind) {
  return kind == ConnectKind::ArcClockwise || kind == ConnectKind::ArcCounterClockwise ||
         kind == ConnectKind::ArcThrough;
}

CComboEx* MakeList(const Text& name, QWidget* parent) {
  auto* list = new CComboEx(parent);
  list->setSizePolicy(QSizePolicy::Ignored, list->sizePolicy().verticalPolicy());
  list->setAccessibleName(CLoadStr(name));
  return list;
}

}  // namespace

CDrawToolbar::CDrawToolbar(CSurveyUtility& units, CFigures& figures, IDrawPoints& points, IDrawBarHost& host,
                           QWidget* parent)
    : CKWToolbar(parent),
      m_units(units),
      m_figures(figures),
      m_host(host),
      m_session(figures, points),
      m_directions(units) {
  setObjectName(QStringLiteral("CDrawToolbar"));
  SetHelpTopic(QStringLiteral("Draw_Tool.htm"));
  BuildControls();
  // The session holds north azimuths: a change of the units shows them, and what is typed, the new way.
  m_directions.Add(m_directionField);
  m_directions.Add(m_startDirectionField);
  // Its arc delta and turn angle are angles in decimal degrees, shown in the new unit.
  m_directions.AddAngle(m_arcValueField, [this] { return m_session.values.arcKind == ArcValueKind::Delta; });
  m_directions.AddAngle(m_turnList->InnerEdit());
  // Its distance, radius and arc length are in the project's unit, shown in the new one.
  m_directions.AddDistance(m_distanceField);
  m_directions.AddDistance(m_radiusField);
  m_directions.AddDistance(m_arcValueField, [this] { return m_session.values.arcKind != ArcValueKind::Delta; });
  m_directions.showAgain = [this] {
    const DrawValues& values = m_session.values;
    const QString direction = m_units.FormatDirection(values.direction);
    m_directionField->SetText(direction);
    m_startDirectionField->SetText(direction);
    m_distanceField->SetText(m_units.FormatDistance(values.distance));
    m_radiusField->SetText(m_units.FormatDistance(values.radius));
    m_arcValueField->SetText(values.arcKind == ArcValueKind::Delta ? m_units.FormatAngle(values.arcValue, 0, 0, 0, -1)
                                                                   : m_units.FormatDistance(values.arcValue));
    if (CEditEx* turnEdit = m_turnList->InnerEdit())
      turnEdit->SetText(m_units.FormatAngle(values.turnAngle, 0, 0, 0, -1));
  };
}

CDrawToolbar::~CDrawToolbar() = default;

void CDrawToolbar::BuildControls() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  auto* row = new QWidget(this);
  row->setObjectName(QStringLiteral("drawRow"));
  outer->addWidget(row, 1);
  outer->addStretch(0);
  m_grid = new QGridLayout(row);
  m_grid->setContentsMargins(0, 0, 0, 0);
  m_grid->setSpacing(1);
  // Two pairs of a label and its field: labels of 0.4, the first field of 1.2 and the second of the rest of
  // four equal parts.
  const int stretch[] = {2, 6, 2, 10};
  for (int column = 0; column < 4; ++column) m_grid->setColumnStretch(column, stretch[column]);

  m_startLabel = MakeBarLabel(text::DrawStartLabel, row);
  m_startField = MakeBarField(kPointFieldMode, this, m_startLabel, row);
  m_modeLabel = MakeBarLabel(text::DrawModeLabel, row);
  m_modeList = MakeList(text::DrawModeLabel, row);
  m_modeLabel->setBuddy(m_modeList);
  const Text* modes[] = {&text::DrawModeLine, &text::DrawModePointsOnLine, &text::DrawModeArc,
                         &text::DrawModePointsOnArc, &text::DrawModeConnect};
  const DrawMode modeData[] = {DrawMode::Line, DrawMode::PointsOnLine, DrawMode::Arc, DrawMode::PointsOnArc,
                               DrawMode::Connect};
  for (int i = 0; i < 5; ++i) m_modeList->AddItem(CLoadStr(*modes[i]), static_cast<int>(modeData[i]));

  m_distanceLabel = MakeBarLabel(text::DrawDistanceLabel, row);
  m_distanceField = MakeBarField(kDistanceFieldMode, this, m_distanceLabel, row);
  m_directionLabel = MakeBarLabel(text::DrawDirectionLabel, row);
  m_directionField = MakeBarField(kDirectionFieldMode, this, m_directionLabel, row);
  m_turnList = MakeList(text::DrawTurnAngle, row);
  m_turnList->SetEditable(true);
  for (int angle : {90, 45, 30}) m_turnList->AddItem(QStringLiteral("%1°").arg(angle), angle);

  m_startDirectionLabel = MakeBarLabel(text::DrawStartDirectionLabel, row);
  m_startDirectionField = MakeBarField(kDirectionFieldMode, this, m_startDirectionLabel, row);
  m_radiusLabel = MakeBarLabel(text::DrawRadiusLabel, row);
  m_radiusField = MakeBarField(kDistanceFieldMode, this, m_radiusLabel, row);
  m_arcKindList = MakeList(text::DrawArcValue, row);
  m_arcKindList->AddItem(CLoadStr(text::DrawArcDelta), static_cast<int>(ArcValueKind::Delta));
  m_arcKindList->AddItem(CLoadStr(text::DrawArcChord), static_cast<int>(ArcValueKind::Chord));
  m_arcKindList->AddItem(CLoadStr(text::DrawArcLength), static_cast<int>(ArcValueKind::Length));
  m_arcValueField = MakeBarField(kAngleFieldMode, this, nullptr, row);
  m_arcValueField->setAccessibleName(CLoadStr(text::DrawArcValue));

  m_joinLabel = MakeBarLabel(text::DrawJoinLabel, row);
  m_joinList = MakeList(text::DrawJoinLabel, row);
  m_joinLabel->setBuddy(m_joinList);
  const Text* joins[] = {&text::DrawJoinStraight, &text::DrawJoinClockwise, &text::DrawJoinCounterClockwise,
                         &text::DrawJoinThrough, &text::DrawJoinCurve};
  for (int i = 0; i < 5; ++i) m_joinList->AddItem(CLoadStr(*joins[i]), i);
  m_secondLabel = MakeBarLabel(text::DrawToPointLabel, row);
  m_secondField = MakeBarField(kPointFieldMode, this, m_secondLabel, row);
  m_thirdLabel = MakeBarLabel(text::DrawThirdUnused, row);
  m_thirdField = MakeBarField(kPointFieldMode, this, m_thirdLabel, row);

  const struct {
    int id;
    int icon;
    int disabled;
    const Text& caption;
  } buttons[] = {
      {kStore, icon::Store.id, icon::StoreDisabled.id, text::DrawStore},
      {kStoreWithDialog, icon::DrawStoreWithDialog.id, icon::DrawStoreWithDialogDisabled.id, text::DrawStoreWithDialog},
      {kUndo, icon::DrawUndo.id, icon::DrawUndoDisabled.id, text::DrawUndo},
      {kClose, icon::CancelSmall.id, 0, text::DrawClose},
      {kTurnLeft, icon::DrawTurnLeft.id, 0, text::DrawTurnLeft},
      {kTurnRight, icon::DrawTurnRight.id, 0, text::DrawTurnRight},
      {kCounterClockwise, icon::DrawTurnLeft.id, 0, text::DrawCounterClockwise},
      {kClockwise, icon::DrawTurnRight.id, 0, text::DrawClockwise}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(row);
    // The turn and sense buttons carry their icon alone; their tip names them.
    const bool iconOnly = b.id == kTurnLeft || b.id == kTurnRight || b.id == kClockwise || b.id == kCounterClockwise;
    button->Initialize(b.id, b.icon, iconOnly ? QString() : CLoadStr(b.caption), CBtn::Align::Centred,
                       iconOnly ? 16 : 32);
    if (iconOnly)
      button->setToolTip(CLoadStr(b.caption));
    else
      button->setProperty("caption", CLoadStr(b.caption));
    if (b.disabled) button->SetDisabledIcon(b.disabled);
    button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
    if (b.id == kClockwise || b.id == kCounterClockwise) button->setCheckable(true);
    connect(button, &CBtn::Command, this, &CDrawToolbar::OnCommand);
    m_buttons[b.id] = button;
  }

  // Rows 1 and 2: the start and the mode, each beside one value of the mode. Under the first pair from row 3
  // down, the four commands two by two; beside them row 3 holds the mode's third value (the turn buttons of a
  // line), and the last row the line's turn angle or the arc's sense.
  m_grid->addWidget(m_startLabel, 0, 0);
  m_grid->addWidget(m_startField, 0, 1);
  m_grid->addWidget(m_modeLabel, 1, 0);
  m_grid->addWidget(m_modeList, 1, 1);
  for (QWidget* label : {static_cast<QWidget*>(m_distanceLabel), static_cast<QWidget*>(m_startDirectionLabel),
                         static_cast<QWidget*>(m_joinLabel)})
    m_grid->addWidget(label, 0, 2);
  for (QWidget* field : {static_cast<QWidget*>(m_distanceField), static_cast<QWidget*>(m_startDirectionField),
                         static_cast<QWidget*>(m_joinList)})
    m_grid->addWidget(field, 0, 3);
  for (QWidget* label : {static_cast<QWidget*>(m_directionLabel), static_cast<QWidget*>(m_arcKindList),
                         static_cast<QWidget*>(m_thirdLabel)})
    m_grid->addWidget(label, 1, 2);
  for (QWidget* field : {static_cast<QWidget*>(m_directionField), static_cast<QWidget*>(m_arcValueField),
                         static_cast<QWidget*>(m_thirdField)})
    m_grid->addWidget(field, 1, 3);
  const auto pair = [this](int row, QWidget* left, QWidget* right) {
    auto* both = new QHBoxLayout;
    both->setSpacing(1);
    both->addWidget(left, 1);
    both->addWidget(right, 1);
    m_grid->addLayout(both, row, 2, 1, 2);
  };
  auto* commands = new QGridLayout;
  commands->setSpacing(1);
  commands->addWidget(m_buttons[kStore], 0, 0);
  commands->addWidget(m_buttons[kStoreWithDialog], 0, 1);
  commands->addWidget(m_buttons[kUndo], 1, 0);
  commands->addWidget(m_buttons[kClose], 1, 1);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[kClose]);
  commands->setColumnStretch(0, 1);
  commands->setColumnStretch(1, 1);
  m_grid->addLayout(commands, 2, 0, 2, 2);
  pair(2, m_buttons[kTurnLeft], m_buttons[kTurnRight]);
  m_grid->addWidget(m_turnList, 3, 2, 1, 2);
  m_grid->addWidget(m_radiusLabel, 2, 2);
  m_grid->addWidget(m_radiusField, 2, 3);
  pair(3, m_buttons[kCounterClockwise], m_buttons[kClockwise]);
  m_grid->addWidget(m_secondLabel, 2, 2);
  m_grid->addWidget(m_secondField, 2, 3);

  for (QWidget* focusable :
       {static_cast<QWidget*>(m_startField), static_cast<QWidget*>(m_modeList), static_cast<QWidget*>(m_distanceField),
        static_cast<QWidget*>(m_directionField), static_cast<QWidget*>(m_turnList),
        static_cast<QWidget*>(m_turnList->InnerEdit()), static_cast<QWidget*>(m_startDirectionField),
        static_cast<QWidget*>(m_radiusField), static_cast<QWidget*>(m_arcKindList),
        static_cast<QWidget*>(m_arcValueField), static_cast<QWidget*>(m_joinList), static_cast<QWidget*>(m_secondField),
        static_cast<QWidget*>(m_thirdField)})
    if (focusable) focusable->installEventFilter(this);

  connect(m_modeList, &CComboEx::SelectionChanged, this,
          [this] { SetMode(static_cast<DrawMode>(m_modeList->GetSelectedData())); });
  connect(m_joinList, &CComboEx::SelectionChanged, this,
          [this] { SetJoin(static_cast<ConnectKind>(m_joinList->GetSelectedData())); });
  connect(m_arcKindList, &CComboEx::SelectionChanged, this,
          [this] { SetArcKind(static_cast<ArcValueKind>(m_arcKindList->GetSelectedData())); });
  connect(m_turnList, &CComboEx::SelectionChanged, this, [this] {
    m_session.values.turnAngle = static_cast<double>(m_turnList->GetSelectedData());
    EndPick();
  });
  if (CEditEx* turnEdit = m_turnList->InnerEdit())
    connect(turnEdit, &CEditEx::Committed, this, [this](const QString& typed) {
      if (!m_ready) return;
      const auto angle = m_units.ParseAngle(typed, 0, 0, true, nullptr, true, true, true);
      if (!angle) return m_turnList->InnerEdit()->Refuse();
      m_session.values.turnAngle = *angle;
      UpdateControls();
    });
  for (CEditEx* field : {m_distanceField, m_directionField, m_startDirectionField, m_radiusField, m_arcValueField}) {
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString& typed) {
      m_typed.insert(field);
      ValueTyped(field, typed, false);
    });
    connect(field, &CEditEx::Committed, this, [this, field](const QString& typed) {
      if (field == m_distanceField)
        DistanceLeft();
      else
        ValueTyped(field, typed, true);
    });
  }
  connect(m_startField, &CEditEx::Committed, this, [this] { StartLeft(); });
  connect(m_secondField, &CEditEx::Committed, this, [this] { SecondLeft(); });
  connect(m_thirdField, &CEditEx::Committed, this, [this] { ThirdLeft(); });
  ShowModeGroup();
  UpdateButtons();
  row->setMaximumWidth(App().GetHiDpi().ScaleX(kRowWidth));
}

void CDrawToolbar::FitLabels() {
  for (QLabel* label : {m_startLabel, m_modeLabel, m_distanceLabel, m_directionLabel, m_startDirectionLabel,
                        m_radiusLabel, m_joinLabel, m_secondLabel, m_thirdLabel})
    FitBarLabel(*label);
  // The arc value's list shows its longest item beside its arrow, which is a row high.
  const CHiDpi& dpi = App().GetHiDpi();
  const QFontMetrics metrics(m_arcKindList->font());
  int widest = 0;
  for (int i = 0; i < m_arcKindList->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(m_arcKindList->itemText(i)));
  m_arcKindList->setMinimumWidth(widest + dpi.ScaleY(theme::kRowHeight) + 2 * std::max(2, dpi.ScaleY(1)));
  // The four commands read whole under the first pair, in two equal columns.
  int command = 0;
  for (int id : {kStore, kStoreWithDialog, kUndo, kClose}) {
    const CBtn& button = *m_buttons.at(id);
    command = std::max(command, QFontMetrics(button.font()).horizontalAdvance(button.property("caption").toString()) +
                                    dpi.ScaleX(6) + 1);
  }
  for (int id : {kStore, kStoreWithDialog, kUndo, kClose}) m_buttons.at(id)->setMinimumWidth(command);
}

CBtn* CDrawToolbar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CDrawToolbar::Open(const Pnt* start, linear_info* figure) {
  if (QLMView* view = m_host.MapView()) view->SetStatusText({}, 0);
  if (!m_ready) {
    m_modeList->SelectByData(static_cast<int>(m_session.values.mode), true);
    m_joinList->SelectByData(static_cast<int>(m_session.values.connect), true);
    m_arcKindList->SelectByData(static_cast<int>(m_session.values.arcKind), true);
    m_turnList->SelectByData(static_cast<int>(std::lround(m_session.values.turnAngle)), true);
    m_ready = true;
    SetMode(m_session.values.mode);
    SetJoin(m_session.values.connect);
    SetArcKind(m_session.values.arcKind);
  }
  m_session.Restart(nullptr);
  std::optional<Pnt> from = m_session.StartPoint();
  if (start) {
    if (m_units.ResolvePoint(start->name, &from, false)) {
      m_session.startName = from->name;
      if (m_session.values.mode == DrawMode::Connect) FocusJoinField();
    }
  } else if (figure) {
    m_session.Restart(figure);
    segment_pnt* last = CFigures::GetLastVertex(figure);
    std::optional<Pnt> lastPoint;
    if (last && m_units.ResolvePoint(last->pnt.name, &lastPoint, false)) from = lastPoint;
    // The direction of travel at the last vertex; unknown when the figure has one vertex.
    m_session.values.direction = m_figures.GetArrivalAzimuth(last);
  }
  m_figures.ShowActiveFigure(nullptr);
  if (from)
    m_session.startName = from->name;
  else
    m_session.startName.clear();
  m_startField->SetText(m_session.startName);
  UpdateControls();
  UpdateButtons();
  if (!from) m_startField->setFocus();
}

void CDrawToolbar::SetMode(DrawMode mode) {
  EndPick();
  m_session.values.mode = mode;
  m_modeList->SelectByData(static_cast<int>(mode), true);
  ShowModeGroup();
  RedrawPreview();
  UpdateButtons();
  if (mode == DrawMode::Connect && !m_session.startName.isEmpty() && m_ready) FocusJoinField();
}

void CDrawToolbar::SetJoin(ConnectKind kind) {
  EndPick();
  m_session.values.connect = kind;
  m_joinList->SelectByData(static_cast<int>(kind), true);
  const bool third = JoinNeedsThird(kind);
  const Text& label = kind == ConnectKind::ArcThrough ? text::DrawOnArcLabel
                      : third ? (m_host.IsLandscape() ? text::DrawCentreLabel : text::DrawCentreShort)
                              : text::DrawThirdUnused;
  m_thirdLabel->setText(CLoadStr(label));
  m_thirdField->setAccessibleName(m_thirdLabel->text());
  FitLabels();
  m_thirdField->setEnabled(third);
  UpdateControls();
  if (m_ready && m_session.values.mode == DrawMode::Connect) FocusJoinField();
}

void CDrawToolbar::SetArcKind(ArcValueKind kind) {
  EndPick();
  m_session.values.arcKind = kind;
  m_arcKindList->SelectByData(static_cast<int>(kind), true);
  m_session.values.arcValue = kind == ArcValueKind::Delta ? 90.0 : 0.0;
  m_arcValueField->Init(kind == ArcValueKind::Delta ? kAngleFieldMode : kDistanceFieldMode, this);
  UpdateControls();
}

void CDrawToolbar::ShowModeGroup() {
  const DrawMode mode = m_session.values.mode;
  const bool line = IsLineMode(mode), arc = IsArcMode(mode), join = mode == DrawMode::Connect;
  for (QWidget* widget : {static_cast<QWidget*>(m_distanceLabel), static_cast<QWidget*>(m_distanceField),
                          static_cast<QWidget*>(m_directionLabel), static_cast<QWidget*>(m_directionField),
                          static_cast<QWidget*>(m_turnList), static_cast<QWidget*>(m_buttons[kTurnLeft]),
                          static_cast<QWidget*>(m_buttons[kTurnRight])})
    widget->setVisible(line);
  for (QWidget* widget :
       {static_cast<QWidget*>(m_startDirectionLabel), static_cast<QWidget*>(m_startDirectionField),
        static_cast<QWidget*>(m_radiusLabel), static_cast<QWidget*>(m_radiusField),
        static_cast<QWidget*>(m_arcKindList), static_cast<QWidget*>(m_arcValueField),
        static_cast<QWidget*>(m_buttons[kClockwise]), static_cast<QWidget*>(m_buttons[kCounterClockwise])})
    widget->setVisible(arc);
  for (QWidget* widget :
       {static_cast<QWidget*>(m_joinLabel), static_cast<QWidget*>(m_joinList), static_cast<QWidget*>(m_secondLabel),
        static_cast<QWidget*>(m_secondField), static_cast<QWidget*>(m_thirdLabel), static_cast<QWidget*>(m_thirdField)})
    widget->setVisible(join);
  // A narrow screen takes the shorter label.
  m_joinLabel->setText(CLoadStr(m_host.IsLandscape() ? text::DrawJoinLabel : text::DrawJoinShort));
  FitLabels();
}

void CDrawToolbar::FocusJoinField() {
  (JoinNeedsThird(m_session.values.connect) ? m_thirdField : m_secondField)->setFocus();
}

void CDrawToolbar::EndPick() {
  m_pickStep = kNoPick;
  m_host.EndPickStep();
}

bool CDrawToolbar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) FieldFocused(watched);
  return CKWToolbar::eventFilter(watched, event);
}

void CDrawToolbar::FieldFocused(QObject* field) {
  const int step = field == m_startField    ? kPickStart
                   : field == m_secondField ? kPickSecond
                   : field == m_thirdField  ? kPickThird
                                            : kNoPick;
  if (step != kNoPick && m_ready) {
    m_host.StartPointPick();
    m_pickStep = step;
  } else if (step == kNoPick) {
    EndPick();
  }
  ShowHint(field);
}

void CDrawToolbar::ShowHint(QObject* focus) {
  const Text* hint = nullptr;
  if (focus == m_distanceField)
    hint = &text::DrawHintDistance;
  else if (focus == m_directionField)
    hint = &text::DrawHintDirection;
  else if (focus == m_modeList)
    hint = &text::DrawHintMode;
  else if (focus == m_turnList || focus == m_turnList->InnerEdit())
    hint = &text::DrawHintTurn;
  else if (focus == m_arcKindList)
    hint = &text::DrawHintArcKind;
  else if (focus == m_joinList)
    hint = &text::DrawHintJoin;
  else if (focus == m_startDirectionField)
    hint = &text::DrawHintStartDirection;
  else if (focus == m_radiusField)
    hint = &text::DrawHintRadius;
  else if (focus == m_arcValueField)
    hint = m_session.values.arcKind == ArcValueKind::Delta    ? &text::DrawHintDelta
           : m_session.values.arcKind == ArcValueKind::Length ? &text::DrawHintArcLength
                                                              : &text::DrawHintChord;
  else if (m_pickStep == kPickStart)
    hint = &text::DrawHintStart;
  else if (m_pickStep == kPickSecond)
    hint = m_session.values.connect == ConnectKind::Curve ? &text::DrawHintCurveNext : &text::DrawHintSecond;
  else if (m_pickStep == kPickThird)
    hint = m_session.values.connect == ConnectKind::ArcThrough ? &text::DrawHintOnArc : &text::DrawHintCentre;
  if (QLMView* view = m_host.MapView()) view->SetStatusText(hint ? CLoadStr(*hint) : QString(), 0);
}

void CDrawToolbar::PointPicked(const Pnt& point) {
  CEditEx* field = m_pickStep == kPickStart    ? m_startField
                   : m_pickStep == kPickSecond ? m_secondField
                   : m_pickStep == kPickThird  ? m_thirdField
                                               : nullptr;
  if (!field) return;
  field->SetText(point.name);
  EndPick();
  if (field == m_startField)
    StartLeft();
  else if (field == m_secondField)
    SecondLeft();
  else
    ThirdLeft();
}

void CDrawToolbar::StartLeft() {
  if (!m_ready) return;
  const QString before = m_session.startName;
  const QString typed = m_startField->text().trimmed();
  std::optional<Pnt> found;
  if (!typed.isEmpty() && m_units.ResolvePoint(typed, &found, false)) {
    m_session.startName = found->name;
    RedrawPreview();
    if (m_session.values.mode == DrawMode::Connect && found->name != before) FocusJoinField();
  } else if (!typed.isEmpty()) {
    // A name that is no stored point: the start stays, and the field gets the text back to mend.
    m_startField->setFocus();
    m_startField->selectAll();
    return;
  }
  if (m_session.startName != before) m_session.StartNewFigure();
  UpdateButtons();
}

void CDrawToolbar::SecondLeft() {
  if (!m_ready) return;
  const QString typed = m_secondField->text().trimmed();
  std::optional<Pnt> found;
  if (!typed.isEmpty() && m_units.ResolvePoint(typed, &found, true)) {
    m_session.secondName = found->name;
    if (m_session.values.mode == DrawMode::Connect && m_session.ConnectPoints()) {
      m_startField->SetText(m_session.startName);
      m_secondField->SetText({});
      m_thirdField->SetText({});
      UpdateControls();
      UpdateButtons();
      FocusJoinField();
      m_host.StartPointPick();
      m_pickStep = kPickSecond;
      RedrawPreview();
      return;
    }
    RedrawPreview();
    if (JoinNeedsThird(m_session.values.connect)) m_thirdField->setFocus();
    return;
  }
  m_session.secondName.clear();
  if (!typed.isEmpty()) {
    m_secondField->setFocus();
    m_secondField->selectAll();
  }
  RedrawPreview();
}

void CDrawToolbar::ThirdLeft() {
  if (!m_ready) return;
  const QString typed = m_thirdField->text().trimmed();
  std::optional<Pnt> found;
  if (!typed.isEmpty() && m_units.ResolvePoint(typed, &found, true)) {
    m_session.thirdName = found->name;
    m_secondField->setFocus();
    return;
  }
  m_session.thirdName.clear();
  if (!typed.isEmpty()) {
    m_thirdField->setFocus();
    m_thirdField->selectAll();
  }
}

std::optional<double> CDrawToolbar::ReturnedValue(CEditEx* field, int recalls) {
  // A recall that answered put its text and its value in the field; once the user types, the text is theirs.
  const bool typed = m_typed.erase(field) > 0;
  if (typed || !(field->ReturnKind() & recalls)) return std::nullopt;
  return field->ReturnValue();
}

void CDrawToolbar::ValueTyped(QObject* field, const QString& typed, bool leaving) {
  DrawValues& values = m_session.values;
  // A text that does not read leaves the value undefined, so that no segment is drawn or stored from it; left,
  // it stays in its field for mending.
  std::optional<double> value;
  double* target = nullptr;
  if (field == m_distanceField) {
    value = m_units.ParseDistance(typed, 0, 0, false, nullptr, true, true);
    target = &values.distance;
  } else if (field == m_directionField || field == m_startDirectionField) {
    const std::optional<double> returned =
        leaving ? ReturnedValue(static_cast<CEditEx*>(field), kDirectionBetweenPoints) : std::nullopt;
    // The session holds north azimuths: a recall answers with one, and a typed direction becomes one.
    value = returned ? returned : m_units.ParseDirection(typed, leaving);
    target = &values.direction;
  } else if (field == m_radiusField) {
    value = m_units.ParseDistance(typed, 0, 0, leaving, nullptr, true, true);
    target = &values.radius;
  } else if (field == m_arcValueField) {
    value = values.arcKind == ArcValueKind::Delta ? m_units.ParseAngle(typed, 0, 0, leaving, nullptr, true, true, true)
                                                  : m_units.ParseDistance(typed, 0, 0, leaving, nullptr, true, true);
    target = &values.arcValue;
  }
  if (target) *target = value.value_or(kUndefined);
  if (!leaving) return RedrawPreview();
  if (target && !value) {
    RedrawPreview();
    return static_cast<CEditEx*>(field)->Refuse();
  }
  if (QLMView* view = m_host.MapView()) view->SetStatusText({}, 0);
  UpdateControls();
}

void CDrawToolbar::DistanceLeft() {
  const std::optional<double> returned = ReturnedValue(m_distanceField, kDistanceBetweenPoints | kLaserDistance);
  const std::optional<double> distance =
      returned ? returned : m_units.ParseDistance(m_distanceField->text(), 0, 0, true, nullptr, true, true);
  m_session.values.distance = distance.value_or(kUndefined);
  if (QLMView* view = m_host.MapView()) view->SetStatusText({}, 0);
  if (!distance) {
    RedrawPreview();
    return m_distanceField->Refuse();
  }
  if (dbl_lessThan(m_session.values.distance, 0.0, kNegativeTolerance)) {
    CPrompt prompt(CLoadStr(text::DrawNegativeDistanceTitle), kPromptKind, window());
    prompt.ShowMessage(CLoadStr(text::DrawNegativeDistance));
    m_session.values.distance = 0.0;
    m_distanceField->setFocus();
  }
  UpdateControls();
}

void CDrawToolbar::UpdateControls() {
  const DrawValues& values = m_session.values;
  m_distanceField->SetText(m_units.FormatDistance(values.distance));
  const QString direction = m_units.FormatDirection(values.direction);
  m_directionField->SetText(direction);
  m_startDirectionField->SetText(direction);
  m_radiusField->SetText(m_units.FormatDistance(values.radius));
  m_arcValueField->SetText(values.arcKind == ArcValueKind::Delta ? m_units.FormatAngle(values.arcValue, 0, 0, 0, -1)
                                                                 : m_units.FormatDistance(values.arcValue));
  if (CEditEx* turnEdit = m_turnList->InnerEdit())
    turnEdit->SetText(m_units.FormatAngle(values.turnAngle, 0, 0, 0, -1));
  m_buttons[kClockwise]->setChecked(values.rotation == 0);
  m_buttons[kCounterClockwise]->setChecked(values.rotation == 1);
  // Each point field keeps only the name of a stored point.
  const struct {
    CEditEx* field;
    QString& name;
  } points[] = {
      {m_startField, m_session.startName}, {m_secondField, m_session.secondName}, {m_thirdField, m_session.thirdName}};
  for (const auto& [field, name] : points) {
    std::optional<Pnt> found;
    const QString typed = field->text().trimmed();
    if (!typed.isEmpty() && m_units.ResolvePoint(typed, &found, false)) {
      name = found->name;
      field->SetText(found->name);
    } else {
      name.clear();
      field->SetText({});
    }
  }
  RedrawPreview();
  UpdateButtons();
}

void CDrawToolbar::UpdateButtons() {
  const bool join = m_session.values.mode == DrawMode::Connect;
  m_buttons[kStore]->setEnabled(!join);
  m_buttons[kStoreWithDialog]->setEnabled(!join);
  m_buttons[kUndo]->setEnabled(!m_session.UndoSteps().empty());
}

void CDrawToolbar::OnCommand(int id) {
  switch (id) {
    case kClose:
      Close();
      break;
    case kTurnLeft:
    case kTurnRight:
      Turn(id == kTurnRight ? 1 : -1);
      break;
    case kClockwise:
    case kCounterClockwise:
      EndPick();
      m_session.values.rotation = id == kClockwise ? 0 : 1;
      UpdateControls();
      break;
    case kStore:
    case kStoreWithDialog:
      Store(id == kStoreWithDialog);
      break;
    case kUndo:
      Undo();
      break;
    default:
      break;
  }
}

void CDrawToolbar::Turn(int sign) {
  EndPick();
  DrawValues& values = m_session.values;
  if (!IsDefined(values.direction)) return;
  values.direction = CSurveyUtility::NormalizeAngle(values.direction + sign * values.turnAngle, 6);
  UpdateControls();
}

void CDrawToolbar::Store(bool withDialog) {
  EndPick();
  if (!m_previewValid || m_session.values.mode == DrawMode::Connect) return;
  if (withDialog)
    m_session.StoreSegmentWithDialog();
  else
    m_session.StoreSegment();
  m_startField->SetText(m_session.startName);
  UpdateControls();
}

void CDrawToolbar::Undo() {
  EndPick();
  if (m_session.UndoSteps().empty()) return;
  m_session.Undo();
  m_startField->SetText(m_session.startName);
  UpdateControls();
}

void CDrawToolbar::OnLaserReading(int kind, double distance, double direction) {
  if (!m_host.BarShown()) return;
  if (kind == 0)
    m_session.values.distance = distance;
  else if (kind == 1)
    m_session.values.direction = direction;
  UpdateControls();
  // Each distance shot from the meter stores a segment, when one can be drawn.
  if (kind == 0) Store(false);
}

void CDrawToolbar::Close() {
  EndPick();
  m_session.ClearUndo();
  RedrawPreview(true);
  m_host.HideBar();
}

void CDrawToolbar::hideEvent(QHideEvent* event) {
  RedrawPreview(true);
  CKWToolbar::hideEvent(event);
}

void CDrawToolbar::RedrawPreview(bool eraseOnly) {
  m_previewValid = false;
  QLMView* view = m_host.MapView();
  const std::optional<Pnt> start = m_session.StartPoint();
  const std::optional<DrawnSegment> segment = m_session.Compute();
  const DrawMode mode = m_session.values.mode;
  if (!eraseOnly && m_host.BarShown() && start && segment && mode != DrawMode::Connect) m_previewValid = true;
  if (!view) return;
  QLMModel& model = view->Model();
  const QString name = QString::fromLatin1(kSketchSegment);
  model.RemoveSketchSegment(name);
  if (!eraseOnly && m_host.BarShown() && start) {
    const QString pattern = QStringLiteral("----");
    const Key sketch = model.ResetSketchSegment(name);
    model.DrawSketchMarker(sketch, &*start, kSketchColour, QStringLiteral("(*)"), 4, 0, 0);
    if (segment && IsLineMode(mode)) {
      model.DrawSketchLine(sketch, &*start, &segment->end, kSketchColour, pattern, 1, 1);
    } else if (segment && IsArcMode(mode) && segment->centre) {
      model.DrawSketchArc(sketch, &*start, &segment->end, &*segment->centre, m_session.values.rotation, kSketchColour,
                          pattern, 1, 1);
      model.DrawSketchLine(sketch, &*segment->centre, &*start, kRadiusColour, pattern, 1, 0);
      model.DrawSketchLine(sketch, &*segment->centre, &segment->end, kRadiusColour, pattern, 1, 0);
    } else if (mode == DrawMode::Connect) {
      std::optional<Pnt> to;
      if (!m_session.secondName.isEmpty()) m_units.ResolvePoint(m_session.secondName, &to, false);
      if (to) model.DrawSketchLine(sketch, &*start, &*to, kSketchColour, pattern, 1, 0);
    }
  }
  view->Update(0);
}

void CDrawToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (QWidget* row = findChild<QWidget*>(QStringLiteral("drawRow")))
    row->setMaximumWidth(App().GetHiDpi().ScaleX(kRowWidth));
  FitLabels();
  for (const auto& [id, button] : m_buttons)
    if (const QString caption = button->property("caption").toString(); !caption.isEmpty())
      FitCaption(*button, caption);
}
