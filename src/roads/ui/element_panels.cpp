#include "roads/ui/element_panels.h"

#include "roads/alignment_edit.h"
#include "roads/road_settings.h"
#include "roads/ui/road_host.h"
#include "roads/ui/road_texts.h"

#include "map/view.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/combo.h"
#include "ui/direction_fields.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr QRgb kLockedShade = 0xE6E6E6;
constexpr int kPromptKind = 4;
constexpr int kStartLayer = 7;
constexpr int kEndLayer = 8;
constexpr int kCurveStartLayer = 9;
constexpr int kCurveEndLayer = 10;
constexpr int kConstructionGroup = 98;
constexpr int kMarkerStart = 1443;
constexpr int kMarkerEnd = 1445;
constexpr int kMarkerJoint = 521;
/// Decimals that keep a typed distance to a thousandth of a millimetre or better in any unit but the
/// feet and inches, which show sixteenths.
constexpr int kTypedDistanceDecimals = 6;

QString Distance(const CSurveyUtility& units, double value) {
  return IsDefined(value) && std::isfinite(value) ? units.FormatDistance(value) : QString();
}
QString Station(const CSurveyUtility& units, double value) {
  return IsDefined(value) && std::isfinite(value) ? units.FormatDistance(value, {1}) : QString();
}
QString Angle(const CSurveyUtility& units, double value) {
  return IsDefined(value) && std::isfinite(value) ? units.FormatAngle(value, 0, 0, 0, -1) : QString();
}
/// The alignment holds north azimuths; the rows show and read them as the project shows directions.
QString Direction(const CSurveyUtility& units, double value) { return units.FormatDirection(value); }
// A typed value that does not read has shown its message and changes nothing: the value in force shows again.
std::optional<double> ReadDistance(const CSurveyUtility& units, const QString& text) {
  return units.ParseDistance(text, 0, 0, true, nullptr, true, true);
}
std::optional<double> ReadStation(const CSurveyUtility& units, const QString& text) {
  return units.ParseDistance(text, 0, 0, true, nullptr, true, false);
}
std::optional<double> ReadAngle(const CSurveyUtility& units, const QString& text) {
  return units.ParseAngle(text, 0, 0, true, nullptr, true, true, true);
}
std::optional<double> ReadDirection(const CSurveyUtility& units, const QString& text) {
  return units.ParseDirection(text, true);
}

Pnt PlanOf(const lx::CoordGeomType& element, const lx::PointType* point) { return element.PositionOf(point); }

QStringList Labels(std::initializer_list<Text> texts) {
  QStringList labels;
  for (const Text& label : texts) labels << CLoadStr(label);
  return labels;
}

void Tell(CKWDialog& panel, const Text& message) {
  CPrompt prompt(panel.GetTitle(), kPromptKind, &panel);
  prompt.ShowInfo(CLoadStr(message));
}

void PlaceMarker(QLMModel& model, const Pnt& at, int bitmap, int layer) {
  if (at.IsDefined()) model.InsertBitmapMarker(&at, bitmap, layer, 0, nullptr, 1);
}

}  // namespace

void DrawSelectedElement(IRoadHost& host, const std::function<void(QLMModel&)>& draw) {
  QLMView* view = host.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(model.SceneSegment()) != scene::kFailed) {
    s.OpenSubsegment(QStringLiteral("workarea"));
    s.OpenSubsegment(QStringLiteral("alignment"));
    s.OpenSubsegment(QStringLiteral("selected"));
    s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("everything")));
    if (draw) {
      s.SetColourByIndex(QStringLiteral("geometry"), 1);
      draw(model);
    }
    s.Close();
    s.Close();
    s.Close();
    s.Close();
  }
  for (const int layer : {kStartLayer, kEndLayer, kCurveStartLayer, kCurveEndLayer}) model.ClearBitmapMarkers(layer);
  model.ClearConstructionLines(kConstructionGroup);
  if (!draw) view->Update(0);
}

// ---------------------------------------------------------------------------------------------------------
// CValueGrid

CValueGrid::CValueGrid(QWidget* parent) : QWidget(parent), m_grid(new CGridCtrl(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(CHiDpi::Program().ScaleX(1), CHiDpi::Program().ScaleX(2), CHiDpi::Program().ScaleX(1),
                             CHiDpi::Program().ScaleX(2));
  layout->addWidget(m_grid);
  m_grid->SetListMode(false);
  m_grid->horizontalHeader()->hide();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  connect(m_grid, &CGridCtrl::CellEdited, this, [this](int row, int column, const QString& text) {
    if (column == 1) emit ValueEdited(row - 1, text);
  });
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int row, int column) {
    if (column == 0 && row >= 1) emit LabelTapped(row - 1);
  });
}

CValueGrid::~CValueGrid() {
  if (m_units) UnwatchDirections(*m_units, this);
}

void CValueGrid::ShowAgainThroughUnitChanges(const CSurveyUtility& units, std::function<RowValue(int row)> rowValue,
                                             std::function<void()> showAgain) {
  if (m_units) UnwatchDirections(*m_units, this);
  m_units = &units;
  m_rowValue = std::move(rowValue);
  m_showAgain = std::move(showAgain);
  WatchDirections(units, this);
}

void CValueGrid::KeepDirectionsThrough(const std::function<void()>& change) {
  const CSurveyUtility& units = *m_units;
  // The cell open for typing as the units stand before the change: what it holds, and what was typed over
  // it. A cell open on a text its handler refused keeps that text, as the grid keeps it.
  const QModelIndex cell = m_grid->currentIndex();
  const QPointer<QLineEdit> editor = m_grid->IsEditRefused() || !cell.isValid() || cell.column() != 1
                                         ? nullptr
                                         : qobject_cast<QLineEdit*>(m_grid->indexWidget(cell));
  const int row = cell.row() + 1;
  const QString typedText = editor ? editor->text() : QString();
  const bool typed = editor && typedText != m_grid->GetItemText(row, 1);
  const RowValue kind = editor && m_rowValue ? m_rowValue(row - 1) : RowValue::Other;
  // Read with no message and no recall: a recall names its value in any units.
  std::optional<double> value;
  if (typed) switch (kind) {
      case RowValue::Distance:
        value = units.ParseDistance(typedText, 0, 0, false, nullptr, false, true);
        break;
      case RowValue::Station:
        value = units.ParseDistance(typedText, 0, 0, false, nullptr, false, false);
        break;
      case RowValue::Angle:
        value = units.ParseAngle(typedText, 0, 0, false, nullptr, false, false, true);
        break;
      case RowValue::Direction:
        value = units.ParseDirection(typedText, false, nullptr, false);
        break;
      case RowValue::Other:
        break;
    }
  const int distanceUnit = units.GetDistanceUnit(false), angleUnit = units.GetAngleUnit(false),
            directionType = units.GetDirectionType(false);
  change();
  if (m_showAgain) m_showAgain();
  if (!editor) return;
  const auto show = [&](const QString& text) {
    editor->setText(text);
    editor->selectAll();
  };
  if (!typed) {
    // Nothing typed yet: the cell shows its value the new way, ready to be typed over.
    show(m_grid->GetItemText(row, 1));
    return;
  }
  // A typed value whose row is now shown another way is shown that way, finely enough to lose nothing of it;
  // what does not read stays as typed.
  const bool distancesChanged = units.GetDistanceUnit(false) != distanceUnit;
  const bool anglesChanged = units.GetAngleUnit(false) != angleUnit;
  QString text = typedText;
  if (value) switch (kind) {
      case RowValue::Distance:
      case RowValue::Station:
        if (distancesChanged) {
          DistanceFormat format;
          format.mode = kind == RowValue::Station ? 1 : 0;
          format.precision = std::max(units.GetDistancePrecision(false), kTypedDistanceDecimals);
          text = units.FormatDistance(*value, format);
        }
        break;
      case RowValue::Angle:
        if (anglesChanged) text = units.FormatAngle(*value, 0, 0, 0, TypedAnglePrecision(units));
        break;
      case RowValue::Direction:
        if (anglesChanged || units.GetDirectionType(false) != directionType)
          text = units.FormatDirection(*value, TypedAnglePrecision(units));
        break;
      case RowValue::Other:
        break;
    }
  show(text);
}

void CValueGrid::SetLabels(const QStringList& labels, int labelWidth) {
  m_grid->DeleteAllRows();
  m_grid->SetColumns({QString(), QString()});
  for (const QString& label : labels) m_grid->InsertRow({label, QString()});
  m_labelWidth = labelWidth;
  FitLabels();
  m_grid->horizontalHeader()->setStretchLastSection(true);
}

void CValueGrid::FitLabels() {
  const int wanted = CHiDpi::Program().ScaleX(m_labelWidth);
  // The grid's own width, which its layout has set: the viewport of a grid not yet shown keeps an old width.
  const int room = m_grid->width();
  m_grid->SetColumnWidth(0, room > 0 ? std::min(wanted, room * 45 / 100) : wanted);
}

void CValueGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitLabels();
}

void CValueGrid::SetValue(int row, const QString& text, bool editable) {
  m_grid->SetItemText(row + 1, 1, text);
  m_grid->SetEditable(row + 1, 1, editable);
  m_grid->SetItemColors(row + 1, 1, QColor(), editable ? QColor() : QColor(kLockedShade));
}

void CValueGrid::SetChoice(int row, const QStringList& choices, const QString& text) {
  m_grid->SetChoiceCell(row + 1, 1, choices);
  m_grid->SetItemText(row + 1, 1, text);
}

void CValueGrid::SetLabelIcon(int row, int iconId) { m_grid->SetItemIcon(row + 1, 0, iconId); }

void CValueGrid::Refuse() { m_grid->RefuseEdit(); }

QString CValueGrid::Value(int row) const { return m_grid->GetItemText(row + 1, 1); }

int CValueGrid::RowCount() const { return m_grid->GetRowCount(); }

// ---------------------------------------------------------------------------------------------------------
// CLineEditor

CLineEditor::CLineEditor(IRoadHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  SetTitle(CLoadStr(text::LineEditorTitle));
  SetHelpTopic(QStringLiteral("manual_entry_line.htm"));
  m_values = new CValueGrid(this);
  m_values->ShowAgainThroughUnitChanges(
      host.Units(),
      [](int row) {
        switch (row) {
          case kDirection:
            return RowValue::Direction;
          case kLength:
          case kEndNorthing:
          case kEndEasting:
            return RowValue::Distance;
          case kEndStation:
            return RowValue::Station;
          default:
            return RowValue::Other;
        }
      },
      [this] { FillGrid(); });
  m_values->SetLabels(Labels({text::LineStartStation, text::LineStartName, text::LineStartNorthing,
                              text::LineStartEasting, text::LineDirection, text::LineLength, text::LineEndNorthing,
                              text::LineEndEasting, text::LineEndStation, text::LineEndName}),
                      100);
  connect(m_values, &CValueGrid::ValueEdited, this, &CLineEditor::OnValueEdited);
  connect(m_values, &CValueGrid::LabelTapped, this, &CLineEditor::OnLabelTapped);
}

CLineEditor::~CLineEditor() = default;

void CLineEditor::OnInitDialog() { SetMainGrid(m_values); }

void CLineEditor::EditLine(lx::Line* line, IElementPanelOwner* owner) {
  if (!line) return;
  m_pLine = line;
  m_pOwner = owner;
  m_pBackup = std::make_unique<lx::LineQV>(line->parent());
  m_pBackup->Copy(*line);
  FillGrid();
  if (m_host.MachineType() == 1947) DrawLine(false);
}

void CLineEditor::FillGrid() {
  if (!m_pLine) return;
  const CSurveyUtility& units = m_host.Units();
  const lx::Line& line = *m_pLine;
  const Pnt start = PlanOf(line, line.getStart());
  const Pnt end = PlanOf(line, line.getEnd());
  const bool hasStation = line.hasValue_StaStart();
  const bool hasLength = line.hasValue_Length();
  m_values->SetValue(kStartStation, hasStation ? Station(units, line.getStaStart()) : QString(), false);
  m_values->SetValue(kStartName,
                     line.getStart() && line.getStart()->hasValue_PntRef() ? line.getStart()->getPntRef() : QString(),
                     false);
  m_values->SetValue(kStartNorthing, Distance(units, start.northing), false);
  m_values->SetValue(kStartEasting, Distance(units, start.easting), false);
  m_values->SetValue(kDirection, line.hasValue_Dir() ? Direction(units, line.getDirection()) : QString(), true);
  m_values->SetValue(kLength, hasLength ? Distance(units, line.getLength()) : QString(), true);
  m_values->SetValue(kEndNorthing, Distance(units, end.northing), true);
  m_values->SetValue(kEndEasting, Distance(units, end.easting), true);
  m_values->SetValue(kEndStation, hasStation && hasLength ? Station(units, line.getStaStart() + line.getLength()) : "",
                     true);
  m_values->SetValue(kEndName,
                     line.getEnd() && line.getEnd()->hasValue_PntRef() ? line.getEnd()->getPntRef() : QString(), true);
  m_values->SetLabelIcon(kEndName, icon::PickPoint.id);
}

void CLineEditor::OnValueEdited(int row, const QString& text) {
  if (!m_pLine) return;
  const CSurveyUtility& units = m_host.Units();
  // A value that does not read, or a row emptied, is refused: the line stays as it was.
  switch (row) {
    case kDirection:
      if (const auto value = ReadDirection(units, text))
        roads::SetLineDirection(*m_pLine, *value);
      else
        return m_values->Refuse();
      break;
    case kLength:
      if (const auto value = ReadDistance(units, text))
        roads::SetLineLength(*m_pLine, *value);
      else
        return m_values->Refuse();
      break;
    case kEndNorthing:
    case kEndEasting:
      if (const auto value = ReadDistance(units, text))
        roads::SetLineEndCoordinate(*m_pLine, row == kEndNorthing, *value);
      else
        return m_values->Refuse();
      break;
    case kEndStation:
      // A station not beyond the start gives no line: the old value shows again.
      if (const auto value = ReadStation(units, text))
        roads::SetLineEndStation(*m_pLine, *value);
      else
        return m_values->Refuse();
      break;
    case kEndName:
      ApplyEndName(text.trimmed());
      return;
    default:
      break;
  }
  FillGrid();
  if (m_host.MachineType() == 1947) DrawLine(false);
}

void CLineEditor::ApplyEndName(const QString& name) {
  roads::SetLineEndPoint(*m_pLine, name);
  FillGrid();
  if (m_host.MachineType() == 1947) DrawLine(false);
}

void CLineEditor::OnLabelTapped(int row) {
  if (row != kEndName || !m_pLine) return;
  m_host.StartPointPick(
      CLoadStr(text::LinePickPrompt),
      [this](const Pnt& point) {
        m_host.EndPointPick();
        ApplyEndName(point.name);
        ShowModeless(true);
      },
      [this] { ShowModeless(true); });
  HideModeless();
}

void CLineEditor::DrawLine(bool clear) {
  if (clear || !m_pLine) {
    DrawSelectedElement(m_host, nullptr);
    return;
  }
  const lx::Line& line = *m_pLine;
  DrawSelectedElement(m_host, [&line](QLMModel& model) {
    static_cast<const lx::LineQV&>(line).DrawGeometry(model);
    PlaceMarker(model, line.PositionOf(line.getStart()), kMarkerStart, kStartLayer);
    PlaceMarker(model, line.PositionOf(line.getEnd()), kMarkerEnd, kEndLayer);
  });
  if (QLMView* view = m_host.MapView()) view->Update(0);
}

void CLineEditor::OnOK() { Close(); }

void CLineEditor::OnCancel() {
  if (m_pLine && m_pBackup) m_pLine->Copy(*m_pBackup);
  Close();
}

void CLineEditor::Close() {
  double change = 0;
  if (m_pLine && m_pBackup) {
    const double now = m_pLine->getDirection(), before = m_pBackup->getDirection();
    if (IsDefined(now) && IsDefined(before)) change = now - before;
  }
  m_pBackup.reset();
  DrawLine(true);
  HideModeless();
  lx::Line* line = std::exchange(m_pLine, nullptr);
  if (IElementPanelOwner* owner = std::exchange(m_pOwner, nullptr))
    owner->ElementEdited(line, change, std::abs(change) > 1e-6);
}

// ---------------------------------------------------------------------------------------------------------
// CCurveEditor

CCurveEditor::CCurveEditor(IRoadHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  SetTitle(CLoadStr(text::CurveCalculatorTitle));
  SetHelpTopic(QStringLiteral("curve_calculator.htm"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(CHiDpi::Program().ScaleX(1), CHiDpi::Program().ScaleX(2), CHiDpi::Program().ScaleX(1), 0);
  m_cboMethod = new CComboEx(body);
  m_cboMethod->setAccessibleName(CLoadStr(text::CurveMethod));
  for (const roads::CurveMethod& method : roads::CurveMethods())
    m_cboMethod->AddItem(CLoadStr(method.name), static_cast<std::intptr_t>(method.mask));
  layout->addWidget(m_cboMethod);
  m_values = new CValueGrid(body);
  m_values->ShowAgainThroughUnitChanges(
      host.Units(),
      [](int row) {
        switch (row) {
          case roads::kCurveRowLength:
          case roads::kCurveRowRadius:
          case roads::kCurveRowChord:
          case roads::kCurveRowCenterNorthing:
          case roads::kCurveRowCenterEasting:
          case roads::kCurveRowStartNorthing:
          case roads::kCurveRowStartEasting:
          case roads::kCurveRowEndNorthing:
          case roads::kCurveRowEndEasting:
            return RowValue::Distance;
          case roads::kCurveRowDelta:
          case roads::kCurveRowDegreeArc:
          case roads::kCurveRowDegreeChord:
            return RowValue::Angle;
          case roads::kCurveRowStartDir:
          case roads::kCurveRowEndDir:
            return RowValue::Direction;
          default:
            return RowValue::Other;
        }
      },
      [this] { FillGrid(); });
  layout->addWidget(m_values, 1);
  connect(m_cboMethod, &CComboEx::SelectionChanged, this, &CCurveEditor::OnMethodChanged);
  connect(m_values, &CValueGrid::ValueEdited, this, &CCurveEditor::OnValueEdited);
  connect(m_values, &CValueGrid::LabelTapped, this, &CCurveEditor::OnLabelTapped);
  m_body = body;
}

CCurveEditor::~CCurveEditor() = default;

void CCurveEditor::OnInitDialog() { SetMainGrid(m_body); }

void CCurveEditor::SetModeButtons() {
  if (IsCalculator()) {
    SetTitle(CLoadStr(text::CurveCalculatorMode));
    SetButtonMode(ButtonMode::ThreeEqual);
    SetOkButton(CLoadStr(text::CurveStoreEnd));
    SetCancelButton(GetAltRightCaption());
    SetExtraButton(CLoadStr(text::CurveStoreCentre));
  } else {
    SetTitle(CLoadStr(text::CurveEditorTitle));
    SetButtonMode(ButtonMode::OkCancel);
    SetOkButton(GetDefaultOkText());
    SetCancelButton(GetDefaultRightCaption());
  }
  UpdateButtons();
}

void CCurveEditor::EditCurve(lx::Curve* curve, IElementPanelOwner* owner) {
  if (!curve) {
    m_pOwnCurve = std::make_unique<lx::CurveQV>();
    m_pOwnCurve->Init();
    m_pOwnCurve->givenMask = roads::CurveMethods().front().mask;
    m_pCurve = m_pOwnCurve.get();
  } else {
    m_pCurve = curve;
  }
  m_pOwner = owner;
  m_strStartName.clear();
  m_strEndName.clear();
  m_strCenterName.clear();
  m_pWork = std::make_unique<lx::CurveQV>(m_pCurve->parent());
  m_pWork->Copy(*m_pCurve);
  if (!m_pWork->givenMask) m_pWork->givenMask = roads::CurveMethods().front().mask;
  m_startDirection = m_pCurve->getDirStart();
  SetModeButtons();
  const bool landscape = width() > height();
  const QStringList labels = Labels({text::CurveRotation,
                                     text::CurveLength,
                                     text::CurveRadius,
                                     text::CurveChord,
                                     text::CurveChordDir,
                                     text::CurveDelta,
                                     landscape ? text::CurveDegreeArc : text::CurveDegreeArcShort,
                                     landscape ? text::CurveDegreeChord : text::CurveDegreeChordShort,
                                     text::CurveTangent,
                                     text::CurveCentreName,
                                     text::CurveCentreNorthing,
                                     text::CurveCentreEasting,
                                     text::CurveStartName,
                                     text::CurveStartStation,
                                     text::CurveStartNorthing,
                                     text::CurveStartEasting,
                                     text::CurveStartDir,
                                     text::CurveEndName,
                                     text::CurveEndStation,
                                     text::CurveEndNorthing,
                                     text::CurveEndEasting,
                                     text::CurveEndDir,
                                     text::CurvePIStation,
                                     text::CurvePINorthing,
                                     text::CurvePIEasting});
  m_values->SetLabels(labels, landscape ? 150 : 120);
  for (const int row : {roads::kCurveRowCenterName, roads::kCurveRowStartName, roads::kCurveRowEndName})
    m_values->SetLabelIcon(row, icon::PickPoint.id);
  FillGrid();
}

void CCurveEditor::FillGrid() {
  if (!m_pWork) return;
  lx::CurveQV& c = *m_pWork;
  const roads::SolveResult solved = roads::RecomputeCurve(c);
  m_solved = solved != roads::SolveResult::Failed;
  if (solved == roads::SolveResult::Failed)
    Tell(*this, text::CurveNotSolved);
  else
    DrawCurve(false);
  m_cboMethod->blockSignals(true);
  m_cboMethod->SelectByData(static_cast<std::intptr_t>(c.givenMask), true);
  m_cboMethod->blockSignals(false);

  const CSurveyUtility& units = m_host.Units();
  const unsigned mask = c.givenMask;
  const bool calculator = IsCalculator();
  auto set = [&](int row, const QString& text) {
    m_values->SetValue(row, text, roads::CurveRowEditable(row, mask, calculator));
  };
  const Pnt centre = PlanOf(c, c.getCenter());
  const Pnt start = PlanOf(c, c.getStart());
  const Pnt end = PlanOf(c, c.getEnd());
  const double staStart = c.hasValue_StaStart() ? c.getStaStart() : 0.0;
  const bool solvedCurve = c.hasValue_Radius() && c.getRadius() > 0 && c.hasValue_Delta();
  m_values->SetChoice(roads::kCurveRowRotation, {CLoadStr(text::CurveClockwise), CLoadStr(text::CurveCounterClockwise)},
                      CLoadStr(c.getRot() == 2 ? text::CurveCounterClockwise : text::CurveClockwise));
  m_values->SetValue(roads::kCurveRowRotation, m_values->Value(roads::kCurveRowRotation),
                     roads::CurveRowEditable(roads::kCurveRowRotation, mask, calculator));
  set(roads::kCurveRowLength, c.hasValue_Length() ? Distance(units, c.LengthAttribute()) : QString());
  set(roads::kCurveRowRadius, c.hasValue_Radius() ? Distance(units, c.getRadius()) : QString());
  set(roads::kCurveRowChord, c.hasValue_Chord() ? Distance(units, c.getChord()) : QString());
  set(roads::kCurveRowChordDir, Direction(units, c.chordDir));
  set(roads::kCurveRowDelta, c.hasValue_Delta() ? Angle(units, c.getDelta()) : QString());
  set(roads::kCurveRowDegreeArc, Angle(units, c.degreeD1));
  set(roads::kCurveRowDegreeChord, Angle(units, c.degreeD2));
  set(roads::kCurveRowTangent, c.hasValue_Tangent() ? Distance(units, c.getTangent()) : QString());
  set(roads::kCurveRowCenterName, m_strCenterName);
  set(roads::kCurveRowCenterNorthing, Distance(units, centre.northing));
  set(roads::kCurveRowCenterEasting, Distance(units, centre.easting));
  set(roads::kCurveRowStartName, m_strStartName);
  set(roads::kCurveRowStartStation, Station(units, staStart));
  set(roads::kCurveRowStartNorthing, Distance(units, start.northing));
  set(roads::kCurveRowStartEasting, Distance(units, start.easting));
  set(roads::kCurveRowStartDir, c.hasValue_DirStart() ? Direction(units, c.getDirStart()) : QString());
  set(roads::kCurveRowEndName, m_strEndName);
  set(roads::kCurveRowEndStation, c.hasValue_Length() ? Station(units, staStart + c.LengthAttribute()) : QString());
  set(roads::kCurveRowEndNorthing, Distance(units, end.northing));
  set(roads::kCurveRowEndEasting, Distance(units, end.easting));
  set(roads::kCurveRowEndDir, solvedCurve ? Direction(units, c.getDirEnd()) : QString());
  if (const lx::POI* pi = c.getPI()) {
    const Pnt p = PlanOf(c, pi);
    set(roads::kCurveRowPIStation, c.hasValue_Tangent() ? Station(units, staStart + c.getTangent()) : QString());
    set(roads::kCurveRowPINorthing, Distance(units, p.northing));
    set(roads::kCurveRowPIEasting, Distance(units, p.easting));
  } else {
    for (const int row : {roads::kCurveRowPIStation, roads::kCurveRowPINorthing, roads::kCurveRowPIEasting})
      set(row, m_values->Value(row));
  }
}

void CCurveEditor::OnMethodChanged(int index) {
  if (!m_pWork || index < 0) return;
  m_pWork->givenMask = static_cast<unsigned>(m_cboMethod->itemData(index).toLongLong());
  FillGrid();
}

void CCurveEditor::ApplyPoint(int row, const QString& name, double northing, double easting) {
  lx::CurveQV& c = *m_pWork;
  if (row == roads::kCurveRowCenterName) {
    if (!c.getCenter()) c.setCenter(std::make_unique<lx::Center>(&c));
    c.getCenter()->setCoordinates(northing, easting, c.getCenter()->getElevation());
    m_strCenterName = name;
  } else if (row == roads::kCurveRowStartName) {
    if (!c.getStart()) c.setStart(std::make_unique<lx::Start>(&c));
    c.getStart()->resetValue_PntRef();
    c.getStart()->setCoordinates(northing, easting, c.getStart()->getElevation());
    m_strStartName = name;
  } else {
    if (!c.getEnd()) c.setEnd(std::make_unique<lx::End>(&c));
    c.getEnd()->setCoordinates(northing, easting, c.getEnd()->getElevation());
    m_strEndName = name;
  }
}

void CCurveEditor::OnValueEdited(int row, const QString& text) {
  if (!m_pWork) return;
  lx::CurveQV& c = *m_pWork;
  const CSurveyUtility& units = m_host.Units();
  auto coordinate = [&](auto get, auto make, bool northing, QString& name) {
    const auto value = ReadDistance(units, text);
    if (!value) return false;
    lx::PointType* point = get();
    if (!point) point = make();
    if (northing)
      point->setNorthing(*value);
    else
      point->setEasting(*value);
    point->resetValue_PntRef();
    name.clear();
    return true;
  };
  // A value that does not read, or a row emptied, is refused: the curve stays as it was.
  auto take = [&](const auto& value, auto&& apply) {
    if (!value) return false;
    apply(*value);
    return true;
  };
  bool taken = true;
  switch (row) {
    case roads::kCurveRowRotation:
      c.setRot(text.toLower() == CLoadStr(text::CurveClockwiseLower) ? 1 : 2);
      break;
    case roads::kCurveRowLength:
      taken = take(ReadDistance(units, text), [&](double v) { c.setLength(v); });
      break;
    case roads::kCurveRowRadius:
      taken = take(ReadDistance(units, text), [&](double v) { c.setRadius(v); });
      break;
    case roads::kCurveRowChord:
      taken = take(ReadDistance(units, text), [&](double v) { c.setChord(v); });
      break;
    case roads::kCurveRowDelta:
      taken = take(ReadAngle(units, text), [&](double v) { c.setDelta(v); });
      break;
    case roads::kCurveRowDegreeArc:
      taken = take(ReadAngle(units, text), [&](double v) { c.degreeD1 = v; });
      break;
    case roads::kCurveRowDegreeChord:
      taken = take(ReadAngle(units, text), [&](double v) { c.degreeD2 = v; });
      break;
    case roads::kCurveRowStartDir:
      taken = take(ReadDirection(units, text), [&](double v) { c.setDirStart(v); });
      break;
    case roads::kCurveRowEndDir:
      taken = take(ReadDirection(units, text), [&](double v) { c.setDirEnd(v); });
      break;
    case roads::kCurveRowCenterNorthing:
    case roads::kCurveRowCenterEasting:
      taken = coordinate([&] { return static_cast<lx::PointType*>(c.getCenter()); },
                         [&] {
                           c.setCenter(std::make_unique<lx::Center>(&c));
                           return static_cast<lx::PointType*>(c.getCenter());
                         },
                         row == roads::kCurveRowCenterNorthing, m_strCenterName);
      break;
    case roads::kCurveRowStartNorthing:
    case roads::kCurveRowStartEasting:
      taken = coordinate([&] { return static_cast<lx::PointType*>(c.getStart()); },
                         [&] {
                           c.setStart(std::make_unique<lx::Start>(&c));
                           return static_cast<lx::PointType*>(c.getStart());
                         },
                         row == roads::kCurveRowStartNorthing, m_strStartName);
      break;
    case roads::kCurveRowEndNorthing:
    case roads::kCurveRowEndEasting:
      taken = coordinate([&] { return static_cast<lx::PointType*>(c.getEnd()); },
                         [&] {
                           c.setEnd(std::make_unique<lx::End>(&c));
                           return static_cast<lx::PointType*>(c.getEnd());
                         },
                         row == roads::kCurveRowEndNorthing, m_strEndName);
      break;
    case roads::kCurveRowCenterName:
    case roads::kCurveRowStartName:
    case roads::kCurveRowEndName: {
      const QString name = text.trimmed();
      if (const std::optional<Pnt> point = m_host.FindStoredPoint(name)) {
        ApplyPoint(row, name, point->northing, point->easting);
      } else {
        CPrompt prompt(GetTitle(), kPromptKind, this);
        prompt.ShowInfo(CLoadStr(text::CurvePointMissing) + name + CLoadStr(text::CurvePointMissingEnd));
        taken = false;
      }
      break;
    }
    default:
      return;
  }
  if (!taken) return m_values->Refuse();
  FillGrid();
}

void CCurveEditor::OnLabelTapped(int row) {
  if (!m_pWork ||
      (row != roads::kCurveRowCenterName && row != roads::kCurveRowStartName && row != roads::kCurveRowEndName))
    return;
  if (!roads::CurveRowEditable(row, m_pWork->givenMask, IsCalculator())) return;
  m_nPickRow = row;
  const Text& prompt = row == roads::kCurveRowCenterName  ? text::CurvePickCentre
                       : row == roads::kCurveRowStartName ? text::CurvePickStart
                                                          : text::CurvePickEnd;
  m_host.StartPointPick(
      CLoadStr(prompt),
      [this](const Pnt& point) {
        m_host.EndPointPick();
        if (m_pWork) {
          ApplyPoint(m_nPickRow, point.name, point.northing, point.easting);
          FillGrid();
        }
        ShowModeless(true);
      },
      [this] { ShowModeless(true); });
  HideModeless();
}

void CCurveEditor::DrawCurve(bool clear) {
  if (clear || !m_pWork) {
    DrawSelectedElement(m_host, nullptr);
    return;
  }
  const lx::CurveQV& c = *m_pWork;
  DrawSelectedElement(m_host, [&c](QLMModel& model) {
    c.DrawGeometry(model);
    const Pnt start = c.PositionOf(c.getStart()), end = c.PositionOf(c.getEnd()), centre = c.PositionOf(c.getCenter());
    if (!start.IsDefined() || !end.IsDefined() || !centre.IsDefined()) return;
    model.DrawConstructionLine(&centre, &start, 3, 1, kConstructionGroup);
    model.DrawConstructionLine(&centre, &end, 3, 1, kConstructionGroup);
    PlaceMarker(model, start, kMarkerStart, kStartLayer);
    PlaceMarker(model, end, kMarkerEnd, kEndLayer);
  });
  if (QLMView* view = m_host.MapView()) view->Update(0);
}

void CCurveEditor::StoreCurvePoint(const lx::PointType* point) {
  if (!m_pWork || !point) return;
  Pnt stored = m_pWork->PositionOf(point);
  if (!stored.IsDefined()) return;
  stored.elevation = point->getElevation();
  stored.name.clear();
  m_host.StorePoint(stored);
}

void CCurveEditor::OnStoreCenter() { StoreCurvePoint(m_pWork ? m_pWork->getCenter() : nullptr); }

void CCurveEditor::OnExtra() {
  if (IsCalculator()) OnStoreCenter();
}

void CCurveEditor::OnOK() {
  if (!m_pWork) return;
  if (IsCalculator()) {
    StoreCurvePoint(m_pWork->getEnd());
    return;
  }
  // A curve whose values give none is not written into the alignment, nor one whose radius was set to 0:
  // nothing is recomputed then, and it would keep a length without a radius.
  const lx::CurveQV& c = *m_pWork;
  const bool noRadius = !c.hasValue_Radius() || c.getRadius() == 0 || c.getRadius() == kUndefined;
  const bool hasLength = c.hasValue_Length() && c.getLength() > 0 && c.getLength() != kUndefined;
  if (!m_solved || (noRadius && hasLength)) {
    Tell(*this, text::CurveNotSolved);
    return;
  }
  m_pCurve->Copy(*m_pWork);
  Close(true);
}

void CCurveEditor::OnCancel() { Close(false); }

void CCurveEditor::Close(bool accepted) {
  DrawCurve(true);
  double change = 0;
  if (accepted && m_pWork && IsDefined(m_pWork->getDirStart()) && IsDefined(m_startDirection))
    change = m_pWork->getDirStart() - m_startDirection;
  m_pWork.reset();
  HideModeless();
  lx::Curve* curve = m_pCurve;
  m_pCurve = nullptr;
  if (IElementPanelOwner* owner = std::exchange(m_pOwner, nullptr)) {
    owner->ElementEdited(curve, change, std::abs(change) > 1e-6);
  } else {
    m_pOwnCurve.reset();
    m_host.ReturnToMainMenu();
  }
}

// ---------------------------------------------------------------------------------------------------------
// CSCSEditor

CSCSEditor::CSCSEditor(IRoadHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  SetTitle(CLoadStr(text::ScsTitle));
  SetHelpTopic(QStringLiteral("manual_entry_spiral_curve_spiral.htm"));
  m_values = new CValueGrid(this);
  m_values->ShowAgainThroughUnitChanges(
      host.Units(),
      [](int row) {
        return row == kSpiralIn || row == kSpiralOut || row == kRadius || row == kCurveLength ? RowValue::Distance
                                                                                              : RowValue::Other;
      },
      [this] { FillGrid(); });
  m_values->SetLabels(
      Labels({text::ScsRotation, text::ScsSpiralInLength, text::ScsSpiralOutLength, text::ScsRadius,
              text::ScsCurveLength, text::ScsTsStation, text::ScsTsNorthing, text::ScsTsEasting, text::ScsTsDirection,
              text::ScsScStation, text::ScsScNorthing, text::ScsScEasting, text::ScsCsStation, text::ScsCsNorthing,
              text::ScsCsEasting, text::ScsStStation, text::ScsStNorthing, text::ScsStEasting, text::ScsStDirection}),
      150);
  connect(m_values, &CValueGrid::ValueEdited, this, &CSCSEditor::OnValueEdited);
}

CSCSEditor::~CSCSEditor() = default;

void CSCSEditor::OnInitDialog() { SetMainGrid(m_values); }

void CSCSEditor::EditGroup(lx::Spiral* in, lx::Curve* curve, lx::Spiral* out, IElementPanelOwner* owner) {
  if (!curve || !in || !out) return;
  m_pSpiralInElem = in;
  m_pCurveElem = curve;
  m_pSpiralOutElem = out;
  m_pOwner = owner;
  m_pSpiralInWork = std::make_unique<lx::SpiralQV>(in->parent());
  m_pSpiralInWork->Copy(*in);
  m_pCurveWork = std::make_unique<lx::CurveQV>(curve->parent());
  m_pCurveWork->Copy(*curve);
  m_pSpiralOutWork = std::make_unique<lx::SpiralQV>(out->parent());
  m_pSpiralOutWork->Copy(*out);
  m_startDirection = in->getDirStart();
  roads::PrepareSpiralCurveSpiral(*m_pSpiralInWork, *m_pCurveWork, *m_pSpiralOutWork);
  FillGrid();
}

void CSCSEditor::FillGrid() {
  if (!m_pCurveWork) return;
  lx::SpiralQV& in = *m_pSpiralInWork;
  lx::CurveQV& curve = *m_pCurveWork;
  lx::SpiralQV& out = *m_pSpiralOutWork;
  const roads::SolveResult solved = roads::ComputeSpiralCurveSpiral(in, curve, out);
  m_solved = solved != roads::SolveResult::Failed;
  if (solved == roads::SolveResult::Failed)
    Tell(*this, text::ScsNotSolved);
  else
    DrawGroup(false);
  const CSurveyUtility& units = m_host.Units();
  auto length = [&](const lx::CoordGeomType& e) {
    return e.hasValue_Length() ? Distance(units, e.LengthAttribute()) : QString();
  };
  auto station = [&](const lx::CoordGeomType& e) {
    return e.hasValue_StaStart() ? Station(units, e.getStaStart()) : QString();
  };
  m_values->SetChoice(kRotation, {CLoadStr(text::ScsClockwise), CLoadStr(text::ScsCounterClockwise)},
                      CLoadStr(in.getRot() == 2 ? text::ScsCounterClockwise : text::ScsClockwise));
  m_values->SetValue(kRotation, m_values->Value(kRotation), true);
  m_values->SetValue(kSpiralIn, length(in), true);
  m_values->SetValue(kSpiralOut, length(out), true);
  m_values->SetValue(kRadius, curve.hasValue_Radius() ? Distance(units, curve.getRadius()) : QString(), true);
  m_values->SetValue(kCurveLength, length(curve), true);
  const Pnt ts = PlanOf(in, in.getStart()), sc = PlanOf(curve, curve.getStart()), cs = PlanOf(out, out.getStart()),
            st = PlanOf(out, out.getEnd());
  const QString values[] = {station(in),
                            Distance(units, ts.northing),
                            Distance(units, ts.easting),
                            Direction(units, in.getDirStart()),
                            station(curve),
                            Distance(units, sc.northing),
                            Distance(units, sc.easting),
                            station(out),
                            Distance(units, cs.northing),
                            Distance(units, cs.easting),
                            out.hasValue_StaStart() && out.hasValue_Length()
                                ? Station(units, out.getStaStart() + out.LengthAttribute())
                                : QString(),
                            Distance(units, st.northing),
                            Distance(units, st.easting),
                            solved == roads::SolveResult::Solved ? Direction(units, out.getDirEnd()) : QString()};
  for (int row = 5; row < kRowCount; ++row) m_values->SetValue(row, values[row - 5], false);
}

void CSCSEditor::OnValueEdited(int row, const QString& text) {
  if (!m_pCurveWork) return;
  const CSurveyUtility& units = m_host.Units();
  switch (row) {
    case kRotation:
      roads::SetGroupRotation(*m_pSpiralInWork, *m_pCurveWork, *m_pSpiralOutWork,
                              text.toLower() == CLoadStr(text::ScsClockwiseLower) ? 1 : 2);
      break;
    case kSpiralIn:
    case kSpiralOut:
    case kRadius:
    case kCurveLength: {
      // A value that does not read, or a row emptied, is refused: the group stays as it was.
      const auto value = ReadDistance(units, text);
      if (!value) return m_values->Refuse();
      if (row == kSpiralIn)
        m_pSpiralInWork->setLength(*value);
      else if (row == kSpiralOut)
        m_pSpiralOutWork->setLength(*value);
      else if (row == kRadius)
        roads::SetGroupRadius(*m_pSpiralInWork, *m_pCurveWork, *m_pSpiralOutWork, *value);
      else
        m_pCurveWork->setLength(*value);
      break;
    }
    default:
      return;
  }
  FillGrid();
}

void CSCSEditor::DrawGroup(bool clear) {
  if (clear || !m_pCurveWork) {
    DrawSelectedElement(m_host, nullptr);
    return;
  }
  const lx::SpiralQV& in = *m_pSpiralInWork;
  const lx::CurveQV& curve = *m_pCurveWork;
  const lx::SpiralQV& out = *m_pSpiralOutWork;
  const int resolution = m_host.ViewResolution();
  DrawSelectedElement(m_host, [&](QLMModel& model) {
    in.DrawGeometry(model, resolution);
    curve.DrawGeometry(model);
    out.DrawGeometry(model, resolution);
    const Pnt start = curve.PositionOf(curve.getStart()), end = curve.PositionOf(curve.getEnd());
    if (!start.IsDefined() || !end.IsDefined()) return;
    PlaceMarker(model, in.PositionOf(in.getStart()), kMarkerStart, kStartLayer);
    PlaceMarker(model, start, kMarkerJoint, kCurveStartLayer);
    PlaceMarker(model, end, kMarkerJoint, kCurveEndLayer);
    PlaceMarker(model, out.PositionOf(out.getEnd()), kMarkerEnd, kEndLayer);
  });
  if (QLMView* view = m_host.MapView()) view->Update(0);
}

void CSCSEditor::OnOK() {
  if (!m_pCurveWork) return;
  if (!m_solved) {
    Tell(*this, text::ScsNotSolved);
    return;
  }
  m_pSpiralInElem->Copy(*m_pSpiralInWork);
  m_pCurveElem->Copy(*m_pCurveWork);
  m_pSpiralOutElem->Copy(*m_pSpiralOutWork);
  Close(true);
}

void CSCSEditor::OnCancel() { Close(false); }

void CSCSEditor::Close(bool accepted) {
  DrawGroup(true);
  double change = 0;
  if (accepted && m_pSpiralInWork && IsDefined(m_pSpiralInWork->getDirStart()) && IsDefined(m_startDirection))
    change = m_pSpiralInWork->getDirStart() - m_startDirection;
  m_pSpiralInWork.reset();
  m_pCurveWork.reset();
  m_pSpiralOutWork.reset();
  HideModeless();
  if (IElementPanelOwner* owner = std::exchange(m_pOwner, nullptr))
    owner->ElementEdited(m_pSpiralInElem, change, std::abs(change) > 1e-6, 3);
}

// ---------------------------------------------------------------------------------------------------------
// CSpiralEditor

CSpiralEditor::CSpiralEditor(IRoadHost& host, QWidget* parent) : CKWDialog(parent), m_host(host) {
  SetTitle(CLoadStr(text::SpiralTitle));
  SetHelpTopic(QStringLiteral("manual_entry_spiral.htm"));
  m_values = new CValueGrid(this);
  // A radius typed as the word for infinite does not read as a distance, and stays as typed.
  m_values->ShowAgainThroughUnitChanges(
      host.Units(),
      [](int row) {
        return row == kRadiusStart || row == kRadiusEnd || row == kLength ? RowValue::Distance : RowValue::Other;
      },
      [this] { FillGrid(); });
  m_values->SetLabels(
      Labels({text::SpiralRotation, text::SpiralRadiusStart, text::SpiralRadiusEnd, text::SpiralLength,
              text::SpiralTheta, text::SpiralStartStation, text::SpiralStartNorthing, text::SpiralStartEasting,
              text::SpiralStartDir, text::SpiralEndStation, text::SpiralEndNorthing, text::SpiralEndEasting,
              text::SpiralEndDir, text::SpiralPINorthing, text::SpiralPIEasting}),
      150);
  connect(m_values, &CValueGrid::ValueEdited, this, &CSpiralEditor::OnValueEdited);
}

CSpiralEditor::~CSpiralEditor() = default;

void CSpiralEditor::OnInitDialog() { SetMainGrid(m_values); }

void CSpiralEditor::EditSpiral(lx::Spiral* spiral, IElementPanelOwner* owner) {
  if (!spiral) return;
  m_pSpiral = spiral;
  m_pAlignEditor = owner;
  m_pWorkSpiral = std::make_unique<lx::SpiralQV>(spiral->parent());
  m_pWorkSpiral->Copy(*spiral);
  FillGrid();
}

void CSpiralEditor::FillGrid() {
  if (!m_pWorkSpiral) return;
  lx::SpiralQV& s = *m_pWorkSpiral;
  const roads::SolveResult solved = roads::RecomputeSpiral(s);
  m_solved = solved != roads::SolveResult::Failed;
  if (solved == roads::SolveResult::Failed)
    Tell(*this, text::SpiralNotSolved);
  else
    DrawSpiral(false);
  const CSurveyUtility& units = m_host.Units();
  const Pnt start = PlanOf(s, s.getStart()), end = PlanOf(s, s.getEnd()), pi = PlanOf(s, s.getPI());
  const double staStart = s.hasValue_StaStart() ? s.getStaStart() : 0.0;
  const bool hasLength = s.hasValue_Length();
  m_values->SetChoice(kRotation, {CLoadStr(text::SpiralClockwise), CLoadStr(text::SpiralCounterClockwise)},
                      CLoadStr(s.getRot() == 2 ? text::SpiralCounterClockwise : text::SpiralClockwise));
  m_values->SetValue(kRotation, m_values->Value(kRotation), true);
  m_values->SetValue(kRadiusStart,
                     s.isRadiusStartInfinite() ? CLoadStr(text::SpiralInfinite) : Distance(units, s.getRadiusStart()),
                     true);
  m_values->SetValue(
      kRadiusEnd, s.isRadiusEndInfinite() ? CLoadStr(text::SpiralInfinite) : Distance(units, s.getRadiusEnd()), true);
  m_values->SetValue(kLength, hasLength ? Distance(units, s.LengthAttribute()) : QString(), true);
  const QString values[] = {s.hasValue_Theta() ? Angle(units, s.getTheta()) : QString(),
                            Station(units, staStart),
                            Distance(units, start.northing),
                            Distance(units, start.easting),
                            Direction(units, s.getDirStart()),
                            hasLength ? Station(units, staStart + s.LengthAttribute()) : QString(),
                            Distance(units, end.northing),
                            Distance(units, end.easting),
                            solved == roads::SolveResult::Solved ? Direction(units, s.getDirEnd()) : QString(),
                            Distance(units, pi.northing),
                            Distance(units, pi.easting)};
  for (int row = 4; row < kRowCount; ++row) m_values->SetValue(row, values[row - 4], false);
}

void CSpiralEditor::OnValueEdited(int row, const QString& text) {
  if (!m_pWorkSpiral) return;
  lx::SpiralQV& s = *m_pWorkSpiral;
  const CSurveyUtility& units = m_host.Units();
  constexpr unsigned kMask = 369;
  const QString lower = text.trimmed().toLower();
  auto isInfinite = [&](const Text& word) { return lower.left(3) == CLoadStr(word).toLower().left(3); };
  // A value that does not read, or a row emptied, is refused: the spiral stays as it was.
  std::optional<double> value;
  if ((row == kRadiusStart && !isInfinite(text::SpiralInfiniteStart)) ||
      (row == kRadiusEnd && !isInfinite(text::SpiralInfiniteEnd)) || row == kLength) {
    value = ReadDistance(units, text);
    if (!value) return m_values->Refuse();
  }
  switch (row) {
    case kRotation:
      s.spiralGivenMask = kMask;
      s.setRot(lower == CLoadStr(text::SpiralClockwiseLower) ? 1 : 2);
      break;
    case kRadiusStart:
      s.spiralGivenMask = kMask;
      if (isInfinite(text::SpiralInfiniteStart)) {
        s.setRadiusStartInfinite(true);
        s.setRadiusStart(0.0);
      } else {
        s.setRadiusStartInfinite(false);
        s.setRadiusStart(*value);
      }
      break;
    case kRadiusEnd:
      s.spiralGivenMask = kMask;
      if (isInfinite(text::SpiralInfiniteEnd)) {
        s.setRadiusEndInfinite(true);
        s.setRadiusEnd(0.0);
      } else {
        s.setRadiusEndInfinite(false);
        s.setRadiusEnd(*value);
      }
      break;
    case kLength:
      s.spiralGivenMask = kMask;
      s.setLength(*value);
      break;
    default:
      break;
  }
  FillGrid();
}

void CSpiralEditor::DrawSpiral(bool clear) {
  if (clear || !m_pWorkSpiral) {
    DrawSelectedElement(m_host, nullptr);
    return;
  }
  const lx::SpiralQV& s = *m_pWorkSpiral;
  const int resolution = m_host.ViewResolution();
  DrawSelectedElement(m_host, [&](QLMModel& model) {
    s.DrawGeometry(model, resolution);
    PlaceMarker(model, s.PositionOf(s.getStart()), kMarkerStart, kStartLayer);
    PlaceMarker(model, s.PositionOf(s.getEnd()), kMarkerEnd, kEndLayer);
  });
  if (QLMView* view = m_host.MapView()) view->Update(0);
}

void CSpiralEditor::OnOK() {
  if (!m_pWorkSpiral) return;
  if (!m_solved) {
    Tell(*this, text::SpiralNotSolved);
    return;
  }
  double change = 0;
  if (IsDefined(m_pWorkSpiral->getDirStart()) && IsDefined(m_pSpiral->getDirStart()))
    change = m_pWorkSpiral->getDirStart() - m_pSpiral->getDirStart();
  m_pSpiral->Copy(*m_pWorkSpiral);
  FinishEdit(change);
}

void CSpiralEditor::OnCancel() { FinishEdit(0); }

void CSpiralEditor::FinishEdit(double change) {
  DrawSpiral(true);
  const bool changed = m_pWorkSpiral && std::abs(change) > 1e-6;
  m_pWorkSpiral.reset();
  HideModeless();
  if (IElementPanelOwner* owner = std::exchange(m_pAlignEditor, nullptr))
    owner->ElementEdited(m_pSpiral, changed ? change : 0.0, changed);
}

// ---------------------------------------------------------------------------------------------------------
// CChainEditor

CChainEditor::CChainEditor(IRoadHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_directions(host.Units()) {
  m_directions.showAgain = [this] { FillGrid(); };
  SetTitle(CLoadStr(text::ChainTitle));
  SetHelpTopic(QStringLiteral("manual_entry_chain.htm"));
  SetButtonMode(ButtonMode::None);
}

CChainEditor::~CChainEditor() = default;

void CChainEditor::OnInitDialog() {
  const struct {
    int id;
    const Text& caption;
    int icon;
  } buttons[] = {{kPickPoint, text::ChainPickPoint, icon::PickPoint.id},
                 {kRemovePoint, text::ChainRemoveCreate, 0},
                 {kPickLine, text::ChainPickLine, icon::PickLine.id},
                 {kRemoveAll, text::ChainRemoveAll, 695}};
  for (int i = 0; i < 4; ++i) {
    m_buttons[i] = new CBtn(Body());
    m_buttons[i]->Initialize(buttons[i].id, buttons[i].icon, CLoadStr(buttons[i].caption));
    connect(m_buttons[i], &CBtn::Command, this, [this](int id) {
      if (id == kPickPoint) OnPickPoint();
      if (id == kRemovePoint) OnRemovePoint();
      if (id == kPickLine) OnPickLine();
      if (id == kRemoveAll) OnRemoveAll();
    });
  }
  m_buttons[1]->Initialize(kRemovePoint, 0, CLoadStr(text::TargetListDelete));
  m_buttons[2]->setEnabled(m_host.CanPickLine());
  m_okButton = new CBtn(Body());
  m_okButton->Initialize(IdOk, icon::Ok.id, GetDefaultOkText());
  connect(m_okButton, &CBtn::Command, this, [this](int) {
    const QPointer<CChainEditor> self(this);
    if (CommitFocusedField() && self) OnOK();
  });
  m_cancelButton = new CBtn(Body());
  m_cancelButton->Initialize(IdCancel, icon::Cancel.id, GetDefaultRightCaption());
  connect(m_cancelButton, &CBtn::Command, this, [this](int) { OnCancel(); });
  SetOwnButtons(m_okButton, m_cancelButton);
  m_grid = new CGridCtrl(Body());
  m_grid->SetColumns({CLoadStr(text::ChainPoint), CLoadStr(text::ChainNorthing), CLoadStr(text::ChainEasting)});
  m_grid->SetListMode(true);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int row, int) { OnGridClicked(row); });
  connect(m_grid, &CGridCtrl::HeaderTapped, this, [this](int) { OnGridClicked(0); });
  m_nSelectedRow = 0;
  FillGrid();
  UpdateControls();
  LayOut();
}

void CChainEditor::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CChainEditor::LayOut() {
  if (!m_grid) return;
  const QRect area = Body()->rect();
  const int gap = CHiDpi::Program().ScaleX(1);
  const int third = area.width() / 3;
  const int height = CHiDpi::Program().ScaleX(40);
  const int bottom = area.bottom() - height;
  const int upper = bottom - height - gap;
  const int rowsTop[2] = {upper, bottom};
  CBtn* rows[2][3] = {{m_buttons[0], m_buttons[1], m_buttons[2]}, {m_okButton, m_buttons[3], m_cancelButton}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      if (rows[r][c]) rows[r][c]->setGeometry(area.left() + c * third, rowsTop[r], third - gap, height);
  m_grid->setGeometry(area.left() + gap, area.top() + CHiDpi::Program().ScaleX(2), area.width() - 2 * gap,
                      upper - area.top() - CHiDpi::Program().ScaleX(4));
}

void CChainEditor::EditChain(lx::Chain* chain, lx::AlignmentQV* alignment, IElementPanelOwner* owner) {
  m_pAlignEditor = owner;
  m_pChain = chain;
  m_pAlignment = alignment;
  m_pBackup.reset();
  if (chain) {
    m_pBackup = std::make_unique<lx::ChainQV>(chain->parent());
    m_pBackup->Copy(*chain);
  }
  m_nSelectedRow = 0;
  FillGrid();
  UpdateControls();
}

void CChainEditor::FillGrid() {
  if (!m_grid) return;
  m_grid->DeleteAllRows();
  if (m_pChain) {
    const CSurveyUtility& units = m_host.Units();
    for (const QString& name : m_pChain->names) {
      const lx::PointType* point = m_pChain->FindPoint(name);
      const int row =
          point ? m_grid->InsertRow({name, Distance(units, point->getNorthing()), Distance(units, point->getEasting())})
                : m_grid->InsertRow({name, QString(), QString()});
      const auto* cg = dynamic_cast<const lx::CgPoint*>(point);
      m_grid->SetItemIcon(row, 0,
                          !point                              ? icon::ChainPointMissing.id
                          : cg && cg->getPointGeometry() == 2 ? icon::FigureCurves.id
                                                              : icon::PointEntered.id);
    }
  }
  // Each column as wide as its longest text, so that no coordinate is cut; the last takes the rest.
  m_grid->AutoSizeColumns();
  LayOut();
  DrawChain(false);
}

void CChainEditor::UpdateControls() {
  if (!m_okButton) return;
  const auto* chain = static_cast<const lx::ChainQV*>(m_pChain);
  m_okButton->setEnabled(chain && chain->AllPointsExist() == 1);
  m_buttons[1]->setEnabled(m_nSelectedRow > 0);
}

void CChainEditor::AddPointName(const QString& name, bool refresh) {
  if (!m_pChain || name.isEmpty() || m_pChain->names.contains(name)) return;
  m_pChain->names.append(name);
  if (refresh) {
    FillGrid();
    UpdateControls();
  }
}

void CChainEditor::RemovePointName(const QString& name) {
  if (!m_pChain || name.isEmpty()) return;
  m_pChain->names.removeOne(name);
  FillGrid();
}

void CChainEditor::OnGridClicked(int row) {
  m_nSelectedRow = 0;
  if (row <= 0) return;
  m_nSelectedRow = row;
  UpdateControls();
  if (m_host.MachineType() == 1947) {
    if (QLMView* view = m_host.MapView()) {
      view->Model().ClearBitmapMarkers(kStartLayer);
      const lx::PointType* point = m_pChain ? m_pChain->FindPoint(m_grid->GetItemText(row, 0)) : nullptr;
      if (point) PlaceMarker(view->Model(), m_pChain->PositionOf(point), kMarkerJoint, kStartLayer);
      view->Update(0);
    }
  }
}

void CChainEditor::OnPickPoint() {
  m_host.StartPointPick(
      CLoadStr(text::ChainPickPrompt),
      [this](const Pnt& point) {
        AddPointName(point.name, true);
        ShowModeless(true);
      },
      [this] {
        m_host.EndPointPick();
        ShowModeless(true);
      });
  HideModeless();
}

void CChainEditor::OnPickLine() {
  if (!m_host.CanPickLine()) return;
  m_host.StartLinePick(
      [this](std::optional<QStringList> names, bool centresLeftOut) { AddFigurePoints(names, centresLeftOut); });
  HideModeless();
}

void CChainEditor::AddFigurePoints(const std::optional<QStringList>& names, bool centresLeftOut) {
  if (names)
    for (const QString& name : *names) AddPointName(name, false);
  ShowModeless(true);
  if (centresLeftOut) Tell(*this, text::ChainCentresLeftOut);
  FillGrid();
  UpdateControls();
}

void CChainEditor::OnRemoveAll() {
  CPrompt prompt(CLoadStr(text::ChainRemoveAllTitle), kPromptKind, this);
  if (prompt.AskYesNo(CLoadStr(text::ChainRemoveAllQuestion)) != IdOk || !m_pChain) return;
  m_pChain->names.clear();
  FillGrid();
}

void CChainEditor::OnRemovePoint() {
  if (m_nSelectedRow <= 0 || m_nSelectedRow > m_grid->GetRowCount()) return;
  const QString name = m_grid->GetItemText(m_nSelectedRow, 0);
  CPrompt prompt(CLoadStr(text::ChainRemoveTitle), kPromptKind, this);
  if (prompt.AskYesNo(QSprintf(text::ChainRemoveQuestion, name)) != IdOk) return;
  if (m_host.MachineType() == 1947)
    if (QLMView* view = m_host.MapView()) view->Model().ClearBitmapMarkers(kStartLayer);
  RemovePointName(name);
}

void CChainEditor::DrawChain(bool clear) {
  if (clear || !m_pChain) {
    DrawSelectedElement(m_host, nullptr);
    return;
  }
  const auto& chain = static_cast<const lx::ChainQV&>(*m_pChain);
  DrawSelectedElement(m_host, [&chain](QLMModel& model) { chain.DrawGeometry(model); });
  if (QLMView* view = m_host.MapView()) view->Update(0);
}

void CChainEditor::OnOK() {
  CPrompt prompt(CLoadStr(text::ChainProfileTitle), kPromptKind, this);
  if (prompt.AskYesNo(CLoadStr(text::ChainProfileQuestion), true) == IdOk) CreateProfileFromChain();
  FinishEdit();
}

void CChainEditor::OnCancel() {
  if (m_pChain && m_pBackup) m_pChain->Copy(*m_pBackup);
  FinishEdit();
}

void CChainEditor::CreateProfileFromChain() {
  if (!m_pChain || !m_pAlignment) return;
  QString name = roads::FreeProfileName(*m_pAlignment, CLoadStr(text::ChainProfileName), 1);
  for (;;) {
    CPrompt prompt(CLoadStr(text::ChainProfileNameTitle), kPromptKind, this);
    if (prompt.InputText(CLoadStr(text::ChainProfileNameMessage), name) != IdOk) return;
    name = prompt.GetInputText();
    if (roads::ProfileFromChain(*m_pAlignment, *m_pChain, name)) return;
    CPrompt taken(CLoadStr(text::ChainProfileNameTitle), kPromptKind, this);
    taken.ShowMessage(QSprintf(text::ChainProfileTaken, name));
  }
}

void CChainEditor::FinishEdit() {
  double change = 0;
  bool changed = false;
  if (m_pBackup && m_pChain) {
    change = static_cast<lx::ChainQV*>(m_pChain)->StartAzimuth() - m_pBackup->StartAzimuth();
    changed = std::abs(change) > 1e-6;
  }
  m_pBackup.reset();
  m_host.EndPointPick();
  DrawChain(true);
  HideModeless();
  if (IElementPanelOwner* owner = std::exchange(m_pAlignEditor, nullptr))
    owner->ElementEdited(m_pChain, change, changed);
}
