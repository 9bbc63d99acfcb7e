#include "cogo/ui/cogo_dialogs.h"

#include "cogo/calculator.h"
#include "cogo/cogo_report.h"
#include "cogo/point_moves.h"
#include "cogo/texts.h"
#include "cogo/ui/cogo_bars.h"
#include "cogo/ui/texts.h"
#include "data/point_store.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using cogo::Failure;

namespace {

int Px(int design) { return CHiDpi::Program().ScaleX(design); }
int Py(int design) { return CHiDpi::Program().ScaleY(design); }

QString FailureMessage(Failure failure) {
  return CLoadStr(failure == Failure::None ? text::CogoFillFields : cogo::FailureText(failure));
}

}  // namespace

// ---- Area ------------------------------------------------------------------------------------------------

CAreaCalcDlg::CAreaCalcDlg(ICogoHost& host, QWidget* parent) : CKWDialog(parent), m_host(host), m_shown(host.Units()) {
  // A dialog not shown marks nothing on the map: it works its answer again as it opens.
  m_shown.showAgain = [this] {
    if (isVisible()) Recompute();
  };
  SetTitle(CLoadStr(text::CogoAreaTitle));
  SetHelpTopic(QStringLiteral("Area.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::CogoRecord), icon::Store.id);
  SetCancelButton(CLoadStr(text::CogoClose), icon::Close.id);
}

void CAreaCalcDlg::OnInitDialog() {
  if (m_name) return Recompute();
  CForm* form = AddForm();
  m_name = form->AddPointName(text::CogoPoint);
  m_kind = form->AddChoice(text::CogoAreaKind, {CLoadStr(text::CogoAreaCorner), CLoadStr(text::CogoAreaArcThrough),
                                                CLoadStr(text::CogoAreaArcCentre)});
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  const struct {
    int id;
    Text caption;
  } commands[] = {{kAdd, text::CogoAreaAdd}, {kRemove, text::CogoAreaRemove}, {kPick, text::CogoAreaPick}};
  for (const auto& [id, caption] : commands) {
    auto* button = new CBtn(buttons);
    button->Initialize(id, 0, CLoadStr(caption), CBtn::Align::Centred, 32);
    button->setMinimumHeight(Py(theme::kRowHeight));
    row->addWidget(button);
    m_buttons[id] = button;
    connect(button, &CBtn::Command, this, [this](int command) {
      if (command == kAdd) {
        AddVertex(m_name->text().trimmed(), static_cast<cogo::VertexKind>(m_kind->currentIndex()));
        m_name->SetText({});
        m_name->setFocus();
      } else if (command == kRemove) {
        RemoveLast();
      } else {
        HideModeless();
        m_host.ShowAreaToolbar();
      }
    });
  }
  form->AddRow(QString(), buttons);
  m_list = new QListWidget;
  m_list->setAccessibleName(CLoadStr(text::CogoAreaPoints));
  m_list->setMinimumHeight(3 * Py(theme::kRowHeight));
  form->AddRow(CLoadStr(text::CogoAreaPoints), m_list);
  m_answer = new CStaticEx;
  m_answer->setWordWrap(true);
  form->AddRow(CLoadStr(text::CogoHistArea), m_answer);
  connect(m_name, &QLineEdit::returnPressed, this, [this] { m_buttons[kAdd]->click(); });
  FillList();
  Recompute();
}

CBtn* CAreaCalcDlg::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CAreaCalcDlg::AddVertex(const QString& name, cogo::VertexKind kind) {
  if (name.isEmpty()) return;
  Pnt point;
  if (m_host.Store().GetPntByName(point, name) != 1) {
    TellUser(m_host, GetTitle(), QSprintf(text::CogoPointMissing, name));
    return;
  }
  m_vertices.push_back({name, kind});
  FillList();
  Recompute();
}

void CAreaCalcDlg::RemoveLast() {
  if (!m_vertices.empty()) m_vertices.pop_back();
  FillList();
  Recompute();
}

void CAreaCalcDlg::Clear() {
  m_vertices.clear();
  FillList();
  Recompute();
}

void CAreaCalcDlg::FillList() {
  if (!m_list) return;
  m_list->clear();
  for (const Vertex& vertex : m_vertices) {
    const Text kind = vertex.kind == cogo::VertexKind::Corner       ? text::CogoAreaCorner
                      : vertex.kind == cogo::VertexKind::ArcThrough ? text::CogoAreaArcThrough
                                                                    : text::CogoAreaArcCentre;
    m_list->addItem(vertex.name + QStringLiteral("  ") + CLoadStr(kind));
  }
  if (m_list->count() > 0) m_list->scrollToBottom();
}

Failure CAreaCalcDlg::Compute(cogo::AreaResult& result, QString& missing) const {
  std::vector<cogo::AreaVertex> run;
  for (const Vertex& vertex : m_vertices) {
    Pnt point;
    if (m_host.Store().GetPntByName(point, vertex.name) != 1) {
      missing = vertex.name;
      return Failure::NoPosition;
    }
    run.push_back({point, vertex.kind});
  }
  return cogo::AreaOf(run, result);
}

void CAreaCalcDlg::Recompute() {
  if (!m_answer) return;
  cogo::AreaResult result;
  QString missing;
  const Failure failure = Compute(result, missing);
  if (m_buttons.contains(kRemove)) m_buttons[kRemove]->setEnabled(!m_vertices.empty());
  if (!missing.isEmpty()) {
    m_answer->setText(QSprintf(text::CogoPointMissing, missing));
  } else if (failure != Failure::None) {
    m_answer->setText(FailureMessage(failure));
  } else {
    m_answer->setText(QSprintf(
        text::CogoResultArea, m_host.Units().FormatArea(result.area, m_host.Units().GetAreaUnit(), units::kCurrentUnit),
        m_host.Units().FormatDistance(result.perimeter)));
  }
  std::vector<Pnt> marks;
  for (const Vertex& vertex : m_vertices) {
    Pnt point;
    if (m_host.Store().GetPntByName(point, vertex.name) == 1) marks.push_back(point);
  }
  m_host.ShowOnMap(marks, marks.size() >= 3);
}

QString CAreaCalcDlg::AnswerText() const { return m_answer ? m_answer->text() : QString(); }

void CAreaCalcDlg::OnOK() {
  cogo::AreaResult result;
  QString missing;
  const Failure failure = Compute(result, missing);
  Recompute();
  if (!missing.isEmpty()) return TellUser(m_host, GetTitle(), QSprintf(text::CogoPointMissing, missing));
  if (failure != Failure::None) return TellUser(m_host, GetTitle(), FailureMessage(failure));
  cogo::CogoReport report(m_host.Units(), text::CogoHistArea);
  QStringList names;
  for (const Vertex& vertex : m_vertices)
    names << (vertex.kind == cogo::VertexKind::Corner
                  ? vertex.name
                  : CLoadStr(vertex.kind == cogo::VertexKind::ArcThrough ? text::CogoHistArcThrough
                                                                         : text::CogoHistArcCentre) +
                        u' ' + vertex.name);
  report.AddValue(text::CogoHistPoints, names.join(QStringLiteral(", ")));
  report.AddArea(text::CogoHistArea, result.area);
  report.AddDistance(text::CogoHistPerimeter, result.perimeter);
  m_host.AppendHistory(report.Block());
}

void CAreaCalcDlg::OnCancel() {
  m_host.ShowOnMap({}, false);
  HideModeless();
  m_host.DialogClosed();
}

// ---- Triangle ----------------------------------------------------------------------------------------------

CTriangleDlg::CTriangleDlg(ICogoHost& host, QWidget* parent) : CKWDialog(parent), m_host(host), m_angles(host.Units()) {
  m_angles.showAgain = [this] { Recompute(); };
  SetTitle(CLoadStr(text::CogoTriangleTitle));
  SetHelpTopic(QStringLiteral("Triangle.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::CogoRecord), icon::Store.id);
  SetExtraButton(CLoadStr(text::CogoClear));
  SetCancelButton(CLoadStr(text::CogoClose), icon::Close.id);
}

void CTriangleDlg::OnInitDialog() {
  if (m_fields[0]) return Recompute();
  CForm* form = AddForm();
  m_note = form->AddNote(CLoadStr(text::CogoTriangleNote));
  const Text labels[6] = {text::CogoSideA,  text::CogoSideB,  text::CogoSideC,
                          text::CogoAngleA, text::CogoAngleB, text::CogoAngleC};
  for (int i = 0; i < 6; ++i) {
    m_fields[i] = i < 3 ? form->AddDistance(labels[i]) : form->AddAngle(labels[i]);
    connect(m_fields[i], &CEditEx::Committed, this, [this] { Recompute(); });
    if (i >= 3) m_angles.AddAngle(m_fields[i]);
  }
  m_values[6] = new CStaticEx;
  form->AddRow(CLoadStr(text::CogoTriangleArea), m_values[6]);
  m_values[0] = new CStaticEx;
  m_values[0]->setWordWrap(true);
  form->AddRow(CLoadStr(text::CogoHistResult), m_values[0]);
  Recompute();
}

void CTriangleDlg::Clear() {
  for (CEditEx* field : m_fields)
    if (field) field->SetText({});
  Recompute();
}

void CTriangleDlg::Recompute() {
  cogo::Triangle given;
  for (int i = 0; i < 6 && m_fields[i]; ++i) {
    const std::optional<double> value =
        i < 3 ? ReadDistanceField(m_host, *m_fields[i]) : ReadAngleField(m_host, *m_fields[i]);
    (i < 3 ? given.side[i] : given.angle[i - 3]) = value.value_or(kUndefined);
  }
  m_answers.clear();
  m_chosen = 0;
  m_failure = cogo::SolveTriangle(given, m_answers);
  ShowAnswer();
}

void CTriangleDlg::ShowAnswer() {
  if (!m_values[0]) return;
  SetExtraButton(CLoadStr(m_answers.size() > 1 ? text::CogoOtherAnswer : text::CogoClear));
  UpdateButtons();
  if (m_failure != Failure::None) {
    m_values[0]->setText(FailureMessage(m_failure));
    m_values[6]->setText({});
    return;
  }
  const cogo::Triangle& t = m_answers[static_cast<std::size_t>(m_chosen)];
  CSurveyUtility& units = m_host.Units();
  QString text =
      QSprintf("a %s  b %s  c %s\nA %s  B %s  C %s", units.FormatDistance(t.side[0]), units.FormatDistance(t.side[1]),
               units.FormatDistance(t.side[2]), units.FormatAngle(t.angle[0], 0, 0, 0, -1),
               units.FormatAngle(t.angle[1], 0, 0, 0, -1), units.FormatAngle(t.angle[2], 0, 0, 0, -1));
  if (m_answers.size() > 1) text += u'\n' + QSprintf(text::CogoTriangleTwo, m_chosen + 1);
  m_values[0]->setText(text);
  m_values[6]->setText(units.FormatArea(t.area, units.GetAreaUnit(), units::kCurrentUnit));
}

QString CTriangleDlg::AnswerText() const { return m_values[0] ? m_values[0]->text() : QString(); }

void CTriangleDlg::OnExtra() {
  if (m_answers.size() > 1) {
    m_chosen = (m_chosen + 1) % static_cast<int>(m_answers.size());
    return ShowAnswer();
  }
  Clear();
}

void CTriangleDlg::OnOK() {
  if (!CommitFocusedField()) return;
  const int chosen = m_chosen;
  Recompute();
  if (m_failure != Failure::None) return TellUser(m_host, GetTitle(), FailureMessage(m_failure));
  m_chosen = std::min(chosen, static_cast<int>(m_answers.size()) - 1);
  ShowAnswer();
  cogo::CogoReport report(m_host.Units(), text::CogoHistTriangle);
  const Text sides[3] = {text::CogoSideA, text::CogoSideB, text::CogoSideC};
  const Text angles[3] = {text::CogoAngleA, text::CogoAngleB, text::CogoAngleC};
  for (std::size_t k = 0; k < m_answers.size(); ++k) {
    if (m_answers.size() > 1) report.AddValue(QSprintf(text::CogoHistSolution, static_cast<int>(k) + 1), {});
    for (int i = 0; i < 3; ++i) report.AddDistance(sides[i], m_answers[k].side[i]);
    for (int i = 0; i < 3; ++i) report.AddAngle(angles[i], m_answers[k].angle[i]);
    report.AddArea(text::CogoTriangleArea, m_answers[k].area);
  }
  m_host.AppendHistory(report.Block());
}

void CTriangleDlg::OnCancel() {
  HideModeless();
  m_host.DialogClosed();
}

// ---- Rotate, translate and scale -------------------------------------------------------------------------

CPageRotTrans::CPageRotTrans(ICogoHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_angles(host.Units()) {
  SetTitle(CLoadStr(text::CogoRotateTitle));
  SetHelpTopic(QStringLiteral("Rotate_Translate_Scale.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::CogoApply));
  SetCancelButton(CLoadStr(text::CogoClose), icon::Close.id);
}

bool CPageRotTrans::SetSourceGrid(const QStringList& chosenNames) {
  if (m_holdsData) {
    CPrompt prompt(GetTitle(), 4, m_host.Window());
    if (prompt.AskYesNo(CLoadStr(text::CogoRestartQuestion)) != 1) return false;
    ClearValues();
  }
  m_names = chosenNames;
  m_holdsData = !m_names.isEmpty();
  Refresh();
  return true;
}

void CPageRotTrans::OnInitDialog() {
  if (m_count) return Refresh();
  CForm* form = AddForm();
  m_count = new CStaticEx;
  m_count->setWordWrap(true);
  form->AddRow(CLoadStr(text::CogoChosenPoints), m_count);
  m_pivot = form->AddPointName(text::CogoPivot);
  m_pivotNorth = form->AddDistance(text::CogoPivotNorth);
  m_pivotEast = form->AddDistance(text::CogoPivotEast);
  m_rotation = form->AddAngle(text::CogoRotation);
  m_angles.AddAngle(m_rotation);
  m_scale = form->AddText(text::CogoScale);
  m_shiftNorth = form->AddDistance(text::CogoShiftNorth);
  m_shiftEast = form->AddDistance(text::CogoShiftEast);
  form->AddNote(CLoadStr(text::CogoRotateNote));
  // The point named takes its coordinates into the two fields below it.
  connect(m_pivot, &CEditEx::Committed, this, [this] {
    Pnt point;
    if (m_pivot->text().trimmed().isEmpty()) return;
    if (m_host.Store().GetPntByName(point, m_pivot->text().trimmed()) != 1 || !point.IsDefined())
      return TellUser(m_host, GetTitle(), QSprintf(text::CogoPointMissing, m_pivot->text().trimmed()));
    m_pivotNorth->SetText(m_host.Units().FormatDistance(point.northing));
    m_pivotEast->SetText(m_host.Units().FormatDistance(point.easting));
  });
  ClearValues();
  Refresh();
}

void CPageRotTrans::ClearValues() {
  m_holdsData = false;
  m_names.clear();
  if (!m_pivot) return;
  m_pivot->SetText({});
  for (CEditEx* field : {m_pivotNorth, m_pivotEast, m_shiftNorth, m_shiftEast})
    field->SetText(m_host.Units().FormatDistance(0));
  m_rotation->SetText(m_host.Units().FormatAngle(0, 0, 0, 0, -1));
  m_scale->SetText(QStringLiteral("1.00000000"));
}

void CPageRotTrans::Refresh() {
  if (m_count) m_count->setText(Summary());
}

QString CPageRotTrans::Summary() const {
  QString names = m_names.mid(0, 6).join(QStringLiteral(", "));
  if (m_names.size() > 6) names += QStringLiteral(", ...");
  return m_names.isEmpty() ? QStringLiteral("0") : QSprintf("%d (%s)", static_cast<int>(m_names.size()), names);
}

Failure CPageRotTrans::ReadTransform(cogo::Transform& transform) const {
  const std::optional<double> north = ReadDistanceField(m_host, *m_pivotNorth);
  const std::optional<double> east = ReadDistanceField(m_host, *m_pivotEast);
  const std::optional<double> rotation = ReadAngleField(m_host, *m_rotation);
  const std::optional<double> shiftNorth = ReadDistanceField(m_host, *m_shiftNorth);
  const std::optional<double> shiftEast = ReadDistanceField(m_host, *m_shiftEast);
  // The scale is a plain number, a decimal comma allowed; read whole and finite, or it is a bad scale.
  const std::optional<double> scale = ReadDouble(m_scale->text().trimmed().replace(u',', u'.'));
  if (!north || !east || !rotation || !shiftNorth || !shiftEast) return Failure::NoPosition;
  if (!scale) return Failure::BadScale;
  transform = {*north, *east, *rotation, *scale, *shiftNorth, *shiftEast};
  return cogo::CheckTransform(transform);
}

int CPageRotTrans::Apply(bool ask) {
  if (!m_pivot || !CommitFocusedField()) return -1;
  if (m_names.isEmpty()) {
    TellUser(m_host, GetTitle(), CLoadStr(text::CogoNoPointsChosen));
    return -1;
  }
  cogo::Transform transform;
  const Failure failure = ReadTransform(transform);
  if (failure != Failure::None) {
    TellUser(m_host, GetTitle(), FailureMessage(failure == Failure::NoPosition ? Failure::None : failure));
    return -1;
  }
  if (ask) {
    CPrompt prompt(GetTitle(), 4, this);
    const QString question = m_names.size() == 1 ? CLoadStr(text::CogoApplyQuestionOne)
                                                 : QSprintf(text::CogoApplyQuestion, static_cast<int>(m_names.size()));
    if (prompt.AskYesNo(question) != 1) return -1;
  }
  const cogo::MoveResult moved = cogo::MovePoints(m_host.Store(), m_host.Raw(), m_names, transform);
  if (!moved.missing.isEmpty()) {
    TellUser(m_host, GetTitle(), QSprintf(text::CogoMissingPoints, moved.missing.join(QStringLiteral(", "))));
    return -1;
  }
  if (moved.failure != Failure::None) {
    TellUser(m_host, GetTitle(), FailureMessage(moved.failure));
    return -1;
  }
  cogo::CogoReport report(m_host.Units(), text::CogoHistTransform);
  Pnt pivot;
  pivot.northing = transform.pivotNorth;
  pivot.easting = transform.pivotEast;
  report.AddPoint(text::CogoHistPivot, pivot);
  report.AddAngle(text::CogoHistRotation, transform.rotation);
  report.AddValue(text::CogoHistScale, QSprintf("%.8f", transform.scale));
  report.AddValue(text::CogoHistShift, m_host.Units().FormatDistance(transform.shiftNorth) + QStringLiteral("  ") +
                                           m_host.Units().FormatDistance(transform.shiftEast));
  report.AddValue(text::CogoHistMoved, m_names.join(QStringLiteral(", ")));
  m_host.AppendHistory(report.Block());
  m_host.ShowOnMap({}, false);
  TellUser(m_host, GetTitle(),
           moved.moved == 1 ? CLoadStr(text::CogoMovedOne) : QSprintf(text::CogoMovedCount, moved.moved));
  // The points have moved: the page starts again with the next choice.
  ClearValues();
  Refresh();
  return moved.moved;
}

void CPageRotTrans::OnOK() { (void)Apply(true); }

void CPageRotTrans::OnCancel() {
  HideModeless();
  m_host.DialogClosed();
}

// ---- Calculator ------------------------------------------------------------------------------------------

namespace {

/// The keys in rows of five; their captions are what they add to the entry, save the four commands.
const char* const kKeys[] = {"7", "8",    "9",   "/",   "C",   "4",   "5",    "6", "*",    "←",
                             "1", "2",    "3",   "-",   "(",   "0",   ".",    "^", "+",    ")",
                             "π", "sqrt", "sin", "cos", "tan", "dms", "→dms", "±", "asin", "="};
constexpr int kColumns = 5;

}  // namespace

CCalculatorDlg::CCalculatorDlg(QWidget* parent) : CKWDialog(parent) {
  SetTitle(CLoadStr(text::CogoCalculatorTitle));
  SetHelpTopic(QStringLiteral("Calculator.htm"));
  SetMode(0);
}

void CCalculatorDlg::SetMode(int mode) {
  // One calculator serves the whole run: each opening sets the buttons of its own mode, before the window
  // makes them. On its own it has Close only; for a field, Use and Cancel.
  m_mode = mode;
  SetOkButton(CLoadStr(m_mode == 1 ? text::CogoCalcUse : text::CogoClose), m_mode == 1 ? icon::Ok.id : icon::Close.id);
  if (m_mode == 1) SetCancelButton(GetDefaultRightCaption(), 595);
  SetButtonMode(m_mode == 1 ? ButtonMode::OkCancel : ButtonMode::OkOnly);
}

void CCalculatorDlg::OnInitDialog() {
  m_result.clear();
  if (!m_entry) {
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(Px(theme::kMargin), Px(theme::kMargin), Px(theme::kMargin), Px(theme::kMargin));
    m_entry = new CEditEx(Body());
    m_entry->Init(edit_mode::Text, this);
    m_entry->setAccessibleName(CLoadStr(text::CogoCalcExpression));
    m_display = new QLabel(Body());
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setWordWrap(true);
    m_keys = new QWidget(Body());
    layout->addWidget(m_entry);
    layout->addWidget(m_display);
    layout->addWidget(m_keys, 1);
    auto* grid = new QGridLayout(m_keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(Px(2));
    int id = kFirstKey;
    for (const char* key : kKeys) {
      auto* button = new CBtn(m_keys);
      const QString caption = QString::fromUtf8(key);
      const bool command = caption == u"=" || caption == u"C" || caption == u"←";
      InitKeyButton(*button, id, command ? theme::kSurfacePressed : QColor(), caption, false);
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      button->setMinimumHeight(Py(theme::kRowHeight));
      grid->addWidget(button, (id - kFirstKey) / kColumns, (id - kFirstKey) % kColumns);
      ++id;
      connect(button, &CBtn::Command, this, [this, caption] { PressKey(caption); });
    }
  }
  m_entry->SetText(m_initial);
  m_display->clear();
  if (!m_initial.isEmpty()) (void)Evaluate();
  m_entry->setFocus();
}

QString CCalculatorDlg::EntryText() const { return m_entry ? m_entry->text() : QString(); }
QString CCalculatorDlg::DisplayText() const { return m_display ? m_display->text() : QString(); }

void CCalculatorDlg::PressKey(const QString& key) {
  if (!m_entry) return;
  QString entry = m_entry->text();
  if (key == u"=") {
    (void)Evaluate();
    return;
  }
  if (key == u"C") {
    entry.clear();
    m_display->clear();
  } else if (key == u"←") {
    entry.chop(1);
  } else if (key == u"±") {
    entry = entry.startsWith(u'-') ? entry.mid(1) : u'-' + entry;
  } else if (key == u"→dms") {
    entry = QStringLiteral("deg2dms(") + entry + u')';
  } else if (key == u"sqrt" || key == u"sin" || key == u"cos" || key == u"tan" || key == u"dms" || key == u"asin") {
    entry += key + u'(';
  } else {
    entry += key;
  }
  m_entry->SetText(entry);
  m_entry->setFocus();
}

bool CCalculatorDlg::Evaluate() {
  const cogo::CalcResult result = cogo::Evaluate(m_entry->text());
  if (!result.ok) {
    m_display->setText(CLoadStr(result.error));
    return false;
  }
  const QString value = cogo::FormatCalcValue(result.value);
  m_display->setText(QStringLiteral("= ") + value);
  // The value carries on as the start of the next expression.
  m_entry->SetText(value);
  return true;
}

void CCalculatorDlg::OnOK() {
  // Use hands over the value of the entry as it stands, worked out first.
  if (m_mode == 1) {
    if (m_entry->text().trimmed().isEmpty() || !Evaluate()) return;
    m_result = m_entry->text();
  }
  CKWDialog::OnOK();
}

void CCalculatorDlg::OnCancel() {
  m_result.clear();
  CKWDialog::OnCancel();
}

bool CCalculatorDlg::PreTranslateKey(QKeyEvent& key) {
  // Enter in the entry works it out, as the = key does; the focus stays there for the next expression.
  if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && m_entry &&
      QApplication::focusWidget() == m_entry) {
    (void)Evaluate();
    return true;
  }
  return CKWDialog::PreTranslateKey(key);
}
