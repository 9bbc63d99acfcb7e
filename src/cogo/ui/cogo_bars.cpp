#include "cogo/ui/cogo_bars.h"

#include "cogo/cogo_report.h"
#include "cogo/texts.h"
#include "cogo/ui/texts.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/store_point_dialog.h"
#include "landxml/cgpoint_qv.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

using cogo::Failure;

namespace {

int Px(int design) { return CHiDpi::Program().ScaleX(design); }
int Py(int design) { return CHiDpi::Program().ScaleY(design); }

}  // namespace

// ---- Reading the fields ------------------------------------------------------------------------------------

std::optional<Pnt> ReadStoredPoint(ICogoHost& host, const CEditEx& field, bool* missing) {
  const QString name = field.text().trimmed();
  if (missing) *missing = false;
  if (name.isEmpty()) return std::nullopt;
  Pnt point;
  if (host.Store().GetPntByName(point, name) != 1) {
    if (missing) *missing = true;
    return std::nullopt;
  }
  return point;
}

std::optional<double> ReadDistanceField(ICogoHost& host, const CEditEx& field, QString* unread) {
  const QString typed = field.text().trimmed();
  if (typed.isEmpty()) return std::nullopt;
  return host.Units().ParseDistance(typed, 0, 0, false, unread, true, true);
}

std::optional<double> ReadStationField(ICogoHost& host, const CEditEx& field, QString* unread) {
  const QString typed = field.text().trimmed();
  if (typed.isEmpty()) return std::nullopt;
  // Arithmetic off: "10+25" is the station 1025, not a sum.
  return host.Units().ParseDistance(typed, 0, 0, false, unread, false, false);
}

std::optional<double> ReadDirectionField(ICogoHost& host, const CEditEx& field, QString* unread) {
  return host.Units().ParseDirection(field.text(), false, unread);
}

std::optional<double> ReadAngleField(ICogoHost& host, const CEditEx& field, QString* unread) {
  const QString typed = field.text().trimmed();
  if (typed.isEmpty()) return std::nullopt;
  return host.Units().ParseAngle(typed, 0, 0, false, unread, true, true, true);
}

void TellUser(ICogoHost& host, const QString& title, const QString& message) {
  CPrompt prompt(title, 4, host.Window());
  prompt.ShowMessage(message);
}

namespace {

/// Reads the points of fields for a Store or Record: a name the project no longer holds is told and stops.
bool PointsStillStored(ICogoHost& host, const QString& title, std::initializer_list<const CEditEx*> fields) {
  for (const CEditEx* field : fields) {
    bool missing = false;
    (void)ReadStoredPoint(host, *field, &missing);
    if (missing) {
      TellUser(host, title, QSprintf(text::CogoPointMissing, field->text().trimmed()));
      return false;
    }
  }
  return true;
}

/// The store dialog on a computed point, which stores it with its raw record (a store record unless
/// `writeRecord` gives another); true when it was stored, `point` then holding what was stored.
bool StoreComputedPoint(ICogoHost& host, Pnt& point, PointRecordWriter writeRecord = {}) {
  CDlgEditPnts dialog(host.Store(), host.Units(), host.StoreHost(), host.Window());
  if (!writeRecord && host.Raw()) writeRecord = StoreRecordWriter(*host.Raw());
  dialog.SetRecordWriter(std::move(writeRecord));
  return dialog.DoModalStore(&point, store_flag::RoleComputed) == 1;
}

QString Distance(ICogoHost& host, double value) { return host.Units().FormatDistance(value); }
/// A station as the project writes its stations (12+345.600 or 12345.600), which the station fields read back.
QString Station(ICogoHost& host, double value) {
  DistanceFormat format;
  format.mode = 1;
  return host.Units().FormatDistance(value, format);
}
QString Direction(ICogoHost& host, double azimuth) { return cogo::CogoReport::DirectionText(host.Units(), azimuth); }

}  // namespace

// ---- The bar frame -------------------------------------------------------------------------------------

CCogoBar::CCogoBar(ICogoHost& host, const QString& helpTopic, QWidget* parent)
    : CKWToolbar(parent), m_host(host), m_directions(host.Units()) {
  // An answer is worked from the stored points and the fields, in the units in force: a change of them
  // works it again. A bar not shown marks nothing on the map and forgets its answer until it starts again.
  m_directions.showAgain = [this] {
    if (isVisible())
      Recompute();
    else
      ForgetAnswer();
  };
  SetHelpTopic(helpTopic);
  m_answer = new QLabel(this);
  m_answer->setWordWrap(true);
  m_answer->setObjectName(QStringLiteral("answer"));
  new CTypingGate(*this);
}

CEditEx* CCogoBar::AddPointField(const Text& label) {
  auto* field = new CEditEx(this);
  field->Init(edit_mode::PointName, this);
  field->setAccessibleName(CLoadStr(label));
  connect(field, &CEditEx::Committed, this, [this] { Recompute(); });
  m_rows.push_back({new QLabel(CLoadStr(label), this), field, label});
  return field;
}

CEditEx* CCogoBar::AddValueField(const Text& label) {
  auto* field = new CEditEx(this);
  field->Init(edit_mode::Text, this);
  field->setAccessibleName(CLoadStr(label));
  connect(field, &CEditEx::Committed, this, [this] { Recompute(); });
  m_rows.push_back({new QLabel(CLoadStr(label), this), field, label});
  return field;
}

QComboBox* CCogoBar::AddChoice(const Text& label, const QStringList& entries) {
  auto* choice = new QComboBox(this);
  choice->addItems(entries);
  choice->setAccessibleName(CLoadStr(label));
  m_rows.push_back({new QLabel(CLoadStr(label), this), choice, label});
  return choice;
}

CBtn* CCogoBar::AddButton(int id, const Text& caption, int icon) {
  auto* button = new CBtn(this);
  button->Initialize(id, icon, CLoadStr(caption), CBtn::Align::IconBeside, 32);
  button->EnableLargeFont();
  connect(button, &CBtn::Command, this, [this](int command) { OnButton(command); });
  if (id == kClose) CTypingGate::LetThrough(button);
  m_buttons[id] = button;
  m_order.push_back(id);
  m_captions[id] = CLoadStr(caption);
  return button;
}

CBtn* CCogoBar::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

CEditEx* CCogoBar::Field(const Text& label) const {
  for (const Row& row : m_rows)
    if (row.text.id == label.id) return qobject_cast<CEditEx*>(row.field);
  return nullptr;
}

QString CCogoBar::AnswerText() const { return m_answer->text(); }

void CCogoBar::SetAnswer(const QString& text) {
  m_answer->setText(text);
  Layout();
  updateGeometry();
}

void CCogoBar::SetFailure(Failure failure) {
  SetAnswer(failure == Failure::None ? CLoadStr(text::CogoFillFields) : CLoadStr(cogo::FailureText(failure)));
}

void CCogoBar::SetFieldVisible(QWidget* field, bool visible) {
  for (const Row& row : m_rows)
    if (row.field == field) {
      row.label->setVisible(visible);
      row.field->setVisible(visible);
    }
  Layout();
  updateGeometry();
}

void CCogoBar::ForgetAnswer() { SetAnswer({}); }

void CCogoBar::ClearFields() {
  for (const Row& row : m_rows)
    if (auto* edit = qobject_cast<CEditEx*>(row.field)) edit->SetText({});
  m_host.ShowOnMap({}, false);
}

void CCogoBar::OnButton(int id) {
  if (id == kClose) {
    m_host.ShowOnMap({}, false);
    m_host.CloseBar(*this);
  }
}

int CCogoBar::LabelWidth() const {
  int widest = 0;
  for (const Row& row : m_rows) widest = std::max(widest, row.label->sizeHint().width());
  return widest + Px(theme::kSpacing);
}

int CCogoBar::Columns(int width) const {
  const int pair = LabelWidth() + Px(theme::kFieldWidth) + Px(theme::kSpacing);
  return width >= 2 * pair + Px(theme::kSpacing) ? 2 : 1;
}

int CCogoBar::heightForWidth(int width) const {
  const int gap = Py(2);
  int visible = 0;
  for (const Row& row : m_rows)
    if (!row.field->isHidden()) ++visible;
  const int columns = Columns(width);
  const int rows = (visible + columns - 1) / columns;
  const int answer = m_answer->text().isEmpty() ? 0 : m_answer->heightForWidth(std::max(1, width - 2 * gap)) + gap;
  return gap + rows * (Py(theme::kRowHeight) + gap) + answer + Py(theme::kButtonBarHeight) + gap;
}

QSize CCogoBar::sizeHint() const {
  const int width = Px(theme::kBarRowWidth);
  return {width, heightForWidth(width)};
}

void CCogoBar::Layout() {
  if (width() <= 0) return;
  const int gap = Py(2), column = Px(theme::kSpacing);
  const int columns = Columns(width());
  const int labelWidth = LabelWidth();
  const int cellWidth = (width() - column * (columns + 1)) / columns;
  int index = 0, y = gap;
  for (const Row& row : m_rows) {
    if (row.field->isHidden()) continue;
    const int c = index % columns;
    const int x = column + c * (cellWidth + column);
    if (c == 0 && index > 0) y += Py(theme::kRowHeight) + gap;
    row.label->setGeometry(x, y, labelWidth, Py(theme::kRowHeight));
    row.field->setGeometry(x + labelWidth, y, cellWidth - labelWidth, Py(theme::kRowHeight));
    ++index;
  }
  if (index > 0) y += Py(theme::kRowHeight) + gap;
  if (!m_answer->text().isEmpty()) {
    const int h = m_answer->heightForWidth(std::max(1, width() - 2 * gap));
    m_answer->setGeometry(column, y, width() - 2 * column, h);
    y += h + gap;
  }
  m_answer->setVisible(!m_answer->text().isEmpty());
  std::vector<CBtn*> shown;
  for (int id : m_order)
    if (!m_buttons[id]->isHidden()) shown.push_back(m_buttons[id]);
  if (shown.empty()) return;
  const int used = std::min(width(), Px(theme::kBarRowWidth) + Px(theme::kBarRowWidth) / 2);
  const int each = (used - column * (static_cast<int>(shown.size()) + 1)) / static_cast<int>(shown.size());
  const int h = std::max(height() - y - gap, Py(theme::kButtonBarHeight));
  int x = column;
  for (CBtn* button : shown) {
    button->setGeometry(x, y, each, std::min(h, Py(theme::kButtonBarHeight)));
    x += each + column;
  }
  for (CBtn* button : shown) FitCaption(*button, m_captions[button->Id()]);
}

void CCogoBar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}

void CCogoBar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  for (auto& [id, button] : m_buttons) button->ApplyScaling();
  Layout();
  updateGeometry();
}

// ---- Inverse -------------------------------------------------------------------------------------------

CInverseToolbar::CInverseToolbar(ICogoHost& host, QWidget* parent)
    : CCogoBar(host, QStringLiteral("Inverse.htm"), parent),
      m_from(AddPointField(text::CogoFrom)),
      m_to(AddPointField(text::CogoTo)) {
  setObjectName(QStringLiteral("CInverseToolbar"));
  AddButton(kCrew, text::CogoToCrew);
  AddButton(kStore, text::CogoRecord, icon::Store.id);
  AddButton(kClose, text::CogoClose, icon::Close.id);
}

void CInverseToolbar::Start(const Pnt* from) {
  ClearFields();
  if (from) m_from->SetText(from->name);
  Recompute();
  if (from)
    m_to->setFocus();
  else
    m_from->setFocus();
}

void CInverseToolbar::Recompute() {
  m_firstText.clear();
  m_secondText.clear();
  bool missing = false;
  const std::optional<Pnt> from = ReadStoredPoint(m_host, *m_from, &missing);
  bool missingTo = false;
  const std::optional<Pnt> to = ReadStoredPoint(m_host, *m_to, &missingTo);
  if (missing || missingTo) {
    SetAnswer(QSprintf(text::CogoPointMissing, (missing ? m_from : m_to)->text().trimmed()));
    m_host.ShowOnMap({}, false);
    return;
  }
  if (!from || !to) {
    SetFailure(Failure::None);
    return;
  }
  cogo::InverseResult result;
  const Failure failure = cogo::Inverse(*from, *to, {m_host.ScaleFactor()}, result);
  if (failure != Failure::None) {
    SetFailure(failure);
    return;
  }
  m_first = result.distance;
  m_firstText = Distance(m_host, result.distance);
  m_second = result.azimuth;
  m_secondText = Direction(m_host, result.azimuth);
  QString answer = QSprintf(text::CogoResultInverse, m_secondText, m_firstText);
  if (IsDefined(result.dElevation))
    answer +=
        QSprintf(text::CogoResultHeight, Distance(m_host, result.dElevation), Distance(m_host, result.slopeDistance));
  SetAnswer(answer);
  m_host.ShowOnMap({*from, *to}, false);
}

void CInverseToolbar::ForgetAnswer() {
  m_firstText.clear();
  m_secondText.clear();
  CCogoBar::ForgetAnswer();
}

void CInverseToolbar::OnButton(int id) {
  if (id == kCrew) {
    // The inverse from the From point to wherever the crew stands, in a bar of its own.
    m_host.ShowOnMap({}, false);
    emit CrewRequested(m_from->text().trimmed());
    return;
  }
  if (id != kStore) return CCogoBar::OnButton(id);
  const QString title = CLoadStr(text::CogoInverseTitle);
  if (!PointsStillStored(m_host, title, {m_from, m_to})) return Recompute();
  Recompute();
  const std::optional<Pnt> from = ReadStoredPoint(m_host, *m_from), to = ReadStoredPoint(m_host, *m_to);
  cogo::InverseResult result;
  const Failure failure = from && to ? cogo::Inverse(*from, *to, {m_host.ScaleFactor()}, result) : Failure::None;
  if (!from || !to || failure != Failure::None) {
    TellUser(m_host, title, CLoadStr(failure == Failure::None ? text::CogoFillFields : cogo::FailureText(failure)));
    return;
  }
  cogo::CogoReport report(m_host.Units(), text::CogoHistInverse);
  report.AddPoint(text::CogoHistFrom, *from);
  report.AddPoint(text::CogoHistTo, *to);
  report.AddDirection(text::CogoHistAzimuth, result.azimuth);
  report.AddDistance(text::CogoHistDistance, result.distance);
  report.AddDistance(text::CogoHistElevation, result.dElevation);
  report.AddDistance(text::CogoHistSlope, result.slopeDistance);
  report.AddScaleFactor(m_host.ScaleFactor());
  m_host.AppendHistory(report.Block());
}

// ---- Inverse to the crew -------------------------------------------------------------------------------

CInvertTool::CInvertTool(ICogoHost& host, QWidget* parent)
    : CCogoBar(host, QStringLiteral("Add_Invert.htm"), parent), m_point(AddPointField(text::CogoPoint)) {
  setObjectName(QStringLiteral("CInvertTool"));
  AddButton(kStore, text::CogoRecord, icon::Store.id);
  AddButton(kClose, text::CogoClose, icon::Close.id);
}

void CInvertTool::Start(const QString& pointName) {
  ClearFields();
  m_point->SetText(pointName);
  Recompute();
  m_point->setFocus();
}

void CInvertTool::Recompute() {
  bool missing = false;
  const std::optional<Pnt> point = ReadStoredPoint(m_host, *m_point, &missing);
  if (missing) {
    SetAnswer(QSprintf(text::CogoPointMissing, m_point->text().trimmed()));
    return;
  }
  const std::optional<Pnt> crew = m_host.CrewPosition();
  if (!point) return SetFailure(Failure::None);
  if (!crew) return SetAnswer(CLoadStr(text::CogoNoCrew));
  cogo::InverseResult result;
  const Failure failure = cogo::Inverse(*point, *crew, {m_host.ScaleFactor()}, result);
  if (failure != Failure::None) return SetFailure(failure);
  QString answer =
      QSprintf(text::CogoResultInverse, Direction(m_host, result.azimuth), Distance(m_host, result.distance));
  if (IsDefined(result.dElevation))
    answer +=
        QSprintf(text::CogoResultHeight, Distance(m_host, result.dElevation), Distance(m_host, result.slopeDistance));
  SetAnswer(answer);
  m_host.ShowOnMap({*point, *crew}, false);
}

void CInvertTool::OnButton(int id) {
  if (id != kStore) return CCogoBar::OnButton(id);
  const QString title = CLoadStr(text::CogoInverseTitle);
  if (!PointsStillStored(m_host, title, {m_point})) return Recompute();
  const std::optional<Pnt> point = ReadStoredPoint(m_host, *m_point);
  const std::optional<Pnt> crew = m_host.CrewPosition();
  cogo::InverseResult result;
  const Failure failure = point && crew ? cogo::Inverse(*point, *crew, {m_host.ScaleFactor()}, result) : Failure::None;
  if (!point || !crew || failure != Failure::None) {
    TellUser(m_host, title,
             !crew && point ? CLoadStr(text::CogoNoCrew)
                            : CLoadStr(failure == Failure::None ? text::CogoFillFields : cogo::FailureText(failure)));
    return;
  }
  cogo::CogoReport report(m_host.Units(), text::CogoHistInverse);
  report.AddPoint(text::CogoHistFrom, *point);
  report.AddPoint(text::CogoHistTo, *crew);
  report.AddDirection(text::CogoHistAzimuth, result.azimuth);
  report.AddDistance(text::CogoHistDistance, result.distance);
  report.AddDistance(text::CogoHistElevation, result.dElevation);
  report.AddScaleFactor(m_host.ScaleFactor());
  m_host.AppendHistory(report.Block());
}

// ---- Station and offset --------------------------------------------------------------------------------

COffsetX::COffsetX(ICogoHost& host, QWidget* parent)
    : CCogoBar(host, QStringLiteral("Offset_Intersection.htm"), parent),
      m_start(AddPointField(text::CogoStart)),
      m_end(AddPointField(text::CogoEnd)),
      m_startStation(AddValueField(text::CogoStartStation)),
      m_point(AddPointField(text::CogoPoint)) {
  setObjectName(QStringLiteral("COffsetX"));
  AddButton(kBaseline, text::CogoBaseline);
  AddButton(kStore, text::CogoRecord, icon::Store.id);
  AddButton(kClose, text::CogoClose, icon::Close.id);
}

QString COffsetX::StartName() const { return m_start->text().trimmed(); }
QString COffsetX::EndName() const { return m_end->text().trimmed(); }
QString COffsetX::StartStationText() const { return m_startStation->text().trimmed(); }

void COffsetX::Start() {
  ClearFields();
  m_startStation->SetText(Station(m_host, 0));
  Recompute();
  m_start->setFocus();
}

void COffsetX::Recompute() {
  for (CEditEx* field : {m_start, m_end, m_point}) {
    bool missing = false;
    (void)ReadStoredPoint(m_host, *field, &missing);
    if (missing) return SetAnswer(QSprintf(text::CogoPointMissing, field->text().trimmed()));
  }
  const std::optional<Pnt> start = ReadStoredPoint(m_host, *m_start), end = ReadStoredPoint(m_host, *m_end);
  const std::optional<Pnt> point = ReadStoredPoint(m_host, *m_point);
  // An empty start station is 0; one that does not read gives no answer, and says why.
  m_unread.clear();
  const double startStation = ReadStationField(m_host, *m_startStation, &m_unread).value_or(0);
  if (!m_unread.isEmpty()) return SetAnswer(m_unread);
  if (!start || !end) return SetFailure(Failure::None);
  cogo::StationOffset result;
  const Failure failure = cogo::StationOffsetOnLine(*start, *end, startStation, point.value_or(*end), result);
  if (failure != Failure::None) return SetFailure(failure);
  QString answer =
      QSprintf(text::CogoLineLength, Distance(m_host, result.lineLength), Direction(m_host, result.lineAzimuth));
  std::vector<Pnt> marks{*start, *end};
  if (point) {
    const QString side = CLoadStr(result.offset >= 0 ? text::CogoRight : text::CogoLeft);
    answer += QStringLiteral("\n") + QSprintf(text::CogoResultStationOffset, Station(m_host, result.station),
                                              Distance(m_host, std::fabs(result.offset)), side);
    marks.push_back(*point);
  }
  SetAnswer(answer);
  m_host.ShowOnMap(marks, false);
}

void COffsetX::OnButton(int id) {
  if (id == kBaseline) {
    m_host.ShowOnMap({}, false);
    emit BaselineRequested();
    return;
  }
  if (id != kStore) return CCogoBar::OnButton(id);
  const QString title = CLoadStr(text::CogoHistStationOffset);
  if (!PointsStillStored(m_host, title, {m_start, m_end, m_point})) return Recompute();
  const std::optional<Pnt> start = ReadStoredPoint(m_host, *m_start), end = ReadStoredPoint(m_host, *m_end);
  const std::optional<Pnt> point = ReadStoredPoint(m_host, *m_point);
  m_unread.clear();
  const double startStation = ReadStationField(m_host, *m_startStation, &m_unread).value_or(0);
  if (!m_unread.isEmpty()) {
    TellUser(m_host, title, m_unread);
    m_startStation->setFocus();
    return Recompute();
  }
  cogo::StationOffset result;
  const Failure failure =
      start && end && point ? cogo::StationOffsetOnLine(*start, *end, startStation, *point, result) : Failure::None;
  if (!start || !end || !point || failure != Failure::None) {
    TellUser(m_host, title, CLoadStr(failure == Failure::None ? text::CogoFillFields : cogo::FailureText(failure)));
    return;
  }
  cogo::CogoReport report(m_host.Units(), text::CogoHistStationOffset);
  report.AddValue(text::CogoHistLine, start->name + QStringLiteral(" - ") + end->name);
  report.AddPoint(text::CogoHistPoint, *point);
  report.AddValue(text::CogoHistStation, Station(m_host, result.station));
  report.AddDistance(text::CogoHistOffset, result.offset);
  m_host.AppendHistory(report.Block());
}

// ---- Points at a station and offset ----------------------------------------------------------------------

CBaselineToolbar::CBaselineToolbar(ICogoHost& host, QWidget* parent)
    : CCogoBar(host, QStringLiteral("Baseline_Offset.htm"), parent),
      m_start(AddPointField(text::CogoStart)),
      m_end(AddPointField(text::CogoEnd)),
      m_startStation(AddValueField(text::CogoStartStation)),
      m_station(AddValueField(text::CogoStation)),
      m_offset(AddValueField(text::CogoOffset)) {
  setObjectName(QStringLiteral("CBaselineToolbar"));
  AddButton(kStore, text::CogoStore, icon::Store.id);
  AddButton(kClose, text::CogoClose, icon::Close.id);
}

void CBaselineToolbar::Start(const QString& start, const QString& end, const QString& startStation) {
  ClearFields();
  m_start->SetText(start);
  m_end->SetText(end);
  m_startStation->SetText(startStation.isEmpty() ? Station(m_host, 0) : startStation);
  Recompute();
  (start.isEmpty() ? m_start : m_station)->setFocus();
}

void CBaselineToolbar::Recompute() {
  m_point.reset();
  for (CEditEx* field : {m_start, m_end}) {
    bool missing = false;
    (void)ReadStoredPoint(m_host, *field, &missing);
    if (missing) return SetAnswer(QSprintf(text::CogoPointMissing, field->text().trimmed()));
  }
  const std::optional<Pnt> start = ReadStoredPoint(m_host, *m_start), end = ReadStoredPoint(m_host, *m_end);
  // An empty start station is 0 and an empty offset is on the line; a value that does not read gives no
  // point, and says why.
  m_unread.clear();
  const std::optional<double> station = ReadStationField(m_host, *m_station, &m_unread);
  const double startStation = ReadStationField(m_host, *m_startStation, &m_unread).value_or(0);
  const double offset = ReadDistanceField(m_host, *m_offset, &m_unread).value_or(0);
  if (!m_unread.isEmpty()) return SetAnswer(m_unread);
  if (!start || !end || !station) return SetFailure(Failure::None);
  Pnt point;
  const Failure failure = cogo::PointOnLine(*start, *end, startStation, *station, offset, point);
  if (failure != Failure::None) return SetFailure(failure);
  m_point = point;
  SetAnswer(cogo::CogoReport::PointText(m_host.Units(), point));
  m_host.ShowOnMap({*start, *end, point}, false);
}

void CBaselineToolbar::OnButton(int id) {
  if (id != kStore) return CCogoBar::OnButton(id);
  const QString title = CLoadStr(text::CogoHistBaseline);
  if (!PointsStillStored(m_host, title, {m_start, m_end})) return Recompute();
  Recompute();
  if (!m_unread.isEmpty()) return TellUser(m_host, title, m_unread);
  if (!m_point) {
    const std::optional<Pnt> start = ReadStoredPoint(m_host, *m_start), end = ReadStoredPoint(m_host, *m_end);
    Pnt unused;
    const Failure failure = start && end ? cogo::PointOnLine(*start, *end, 0, 0, 0, unused) : Failure::None;
    TellUser(m_host, title, CLoadStr(failure == Failure::None ? text::CogoFillFields : cogo::FailureText(failure)));
    return;
  }
  Pnt point = *m_point;
  if (!StoreComputedPoint(m_host, point)) return;
  const std::optional<Pnt> start = ReadStoredPoint(m_host, *m_start), end = ReadStoredPoint(m_host, *m_end);
  cogo::CogoReport report(m_host.Units(), text::CogoHistBaseline);
  if (start && end) report.AddValue(text::CogoHistLine, start->name + QStringLiteral(" - ") + end->name);
  report.AddValue(text::CogoHistStation, m_station->text().trimmed());
  report.AddValue(text::CogoHistOffset, m_offset->text().trimmed());
  report.AddPoint(text::CogoHistResult, point);
  m_host.AppendHistory(report.Block());
  m_offset->setFocus();
}

// ---- Traverse and intersections ----------------------------------------------------------------------------

CTravIntersect::CTravIntersect(ICogoHost& host, QWidget* parent)
    : CCogoBar(host, QStringLiteral("Traverse_Intersect.htm"), parent),
      m_methodChoice(AddChoice(text::CogoMethod,
                               {CLoadStr(text::CogoMethodTraverse), CLoadStr(text::CogoMethodDirections),
                                CLoadStr(text::CogoMethodDistances), CLoadStr(text::CogoMethodDirectionDistance)})),
      m_pointA(AddPointField(text::CogoPointA)),
      m_directionA(AddValueField(text::CogoDirectionA)),
      m_distanceA(AddValueField(text::CogoDistanceA)),
      m_pointB(AddPointField(text::CogoPointB)),
      m_directionB(AddValueField(text::CogoDirectionB)),
      m_distanceB(AddValueField(text::CogoDistanceB)) {
  setObjectName(QStringLiteral("CTravIntersect"));
  m_directions.Add(m_directionA);
  m_directions.Add(m_directionB);
  AddButton(kOther, text::CogoOtherAnswer);
  AddButton(kStore, text::CogoStore, icon::Store.id);
  AddButton(kClose, text::CogoClose, icon::Close.id);
  connect(m_methodChoice, &QComboBox::activated, this, [this](int index) { SetMethod(static_cast<Method>(index)); });
  SetMethod(kTraverse);
}

void CTravIntersect::Start() {
  ClearFields();
  Recompute();
  m_pointA->setFocus();
}

void CTravIntersect::SetMethod(Method method) {
  m_method = method;
  m_methodChoice->setCurrentIndex(method);
  const bool second = method != kTraverse;
  SetFieldVisible(m_directionA, method != kDistances);
  SetFieldVisible(m_distanceA, method == kTraverse || method == kDistances);
  SetFieldVisible(m_pointB, second);
  SetFieldVisible(m_directionB, method == kDirections);
  SetFieldVisible(m_distanceB, method == kDistances || method == kDirectionDistance);
  Recompute();
}

void CTravIntersect::Recompute() {
  m_answers.clear();
  m_chosen = 0;
  Button(kOther)->setEnabled(false);
  for (CEditEx* field : {m_pointA, m_pointB}) {
    if (field->isHidden()) continue;
    bool missing = false;
    (void)ReadStoredPoint(m_host, *field, &missing);
    if (missing) return SetAnswer(QSprintf(text::CogoPointMissing, field->text().trimmed()));
  }
  const std::optional<Pnt> a = ReadStoredPoint(m_host, *m_pointA), b = ReadStoredPoint(m_host, *m_pointB);
  const std::optional<double> dirA = ReadDirectionField(m_host, *m_directionA);
  const std::optional<double> dirB = ReadDirectionField(m_host, *m_directionB);
  const std::optional<double> distA = ReadDistanceField(m_host, *m_distanceA);
  const std::optional<double> distB = ReadDistanceField(m_host, *m_distanceB);
  const cogo::Scale scale{m_host.ScaleFactor()};
  Failure failure = Failure::None;
  std::vector<Pnt> answers;
  switch (m_method) {
    case kTraverse: {
      if (!a || !dirA || !distA) return SetFailure(Failure::None);
      Pnt point;
      failure = cogo::Traverse(*a, *dirA, *distA, scale, point);
      answers.push_back(point);
      break;
    }
    case kDirections: {
      if (!a || !b || !dirA || !dirB) return SetFailure(Failure::None);
      Pnt point;
      failure = cogo::IntersectDirections(*a, *dirA, *b, *dirB, point);
      answers.push_back(point);
      break;
    }
    case kDistances:
      if (!a || !b || !distA || !distB) return SetFailure(Failure::None);
      failure = cogo::IntersectDistances(*a, *distA, *b, *distB, scale, answers);
      break;
    case kDirectionDistance:
      if (!a || !b || !dirA || !distB) return SetFailure(Failure::None);
      failure = cogo::IntersectDirectionDistance(*a, *dirA, *b, *distB, scale, answers);
      break;
  }
  if (failure != Failure::None) {
    m_host.ShowOnMap({}, false);
    return SetFailure(failure);
  }
  m_answers = answers;
  ShowAnswer();
}

void CTravIntersect::ShowAnswer() {
  if (m_answers.empty()) return;
  const Pnt& point = m_answers[static_cast<std::size_t>(m_chosen)];
  const QString text = cogo::CogoReport::PointText(m_host.Units(), point);
  SetAnswer(m_answers.size() > 1
                ? QSprintf(text::CogoResultAnswer, m_chosen + 1, static_cast<int>(m_answers.size()), text)
                : text);
  Button(kOther)->setEnabled(m_answers.size() > 1);
  std::vector<Pnt> marks;
  for (const CEditEx* field : {m_pointA, m_pointB})
    if (!field->isHidden())
      if (const std::optional<Pnt> known = ReadStoredPoint(m_host, *field)) marks.push_back(*known);
  marks.push_back(point);
  m_host.ShowOnMap(marks, false);
}

void CTravIntersect::OnButton(int id) {
  if (id == kOther) {
    if (m_answers.size() > 1) m_chosen = (m_chosen + 1) % static_cast<int>(m_answers.size());
    ShowAnswer();
    return;
  }
  if (id != kStore) return CCogoBar::OnButton(id);
  const Text title = m_method == kTraverse ? text::CogoHistTraverse : text::CogoHistIntersection;
  const std::initializer_list<const CEditEx*> points = {m_pointA, m_pointB};
  if (!PointsStillStored(m_host, CLoadStr(title),
                         m_method == kTraverse ? std::initializer_list<const CEditEx*>{m_pointA} : points))
    return Recompute();
  const int chosen = m_chosen;
  Recompute();
  if (m_answers.empty()) {
    TellUser(m_host, CLoadStr(title), AnswerText());
    return;
  }
  m_chosen = std::min(chosen, static_cast<int>(m_answers.size()) - 1);
  ShowAnswer();
  Pnt point = m_answers[static_cast<std::size_t>(m_chosen)];
  const std::optional<Pnt> a = ReadStoredPoint(m_host, *m_pointA), b = ReadStoredPoint(m_host, *m_pointB);
  double direction = 0, distance = 0;
  PointRecordWriter writeRecord;
  if (m_method == kTraverse) {
    // A traverse answers only when both have read.
    direction = ReadDirectionField(m_host, *m_directionA).value_or(0);
    distance = ReadDistanceField(m_host, *m_distanceA).value_or(0);
    // A point by direction and distance is an observation from its start.
    if (m_host.Raw())
      writeRecord = [this, a, direction, distance](const Pnt& stored) {
        return !a || m_host.Raw()->WriteAzimuthObservation(*a, stored, direction, 90, distance) == 1;
      };
  }
  if (!StoreComputedPoint(m_host, point, std::move(writeRecord))) return;
  cogo::CogoReport report(m_host.Units(), title);
  if (m_method == kTraverse) {
    report.AddPoint(text::CogoHistFrom, *a);
    report.AddDirection(text::CogoHistAzimuth, direction);
    report.AddDistance(text::CogoHistDistance, distance);
  } else {
    report.AddValue(text::CogoMethod, m_methodChoice->currentText());
    if (a) report.AddPoint(text::CogoPointA, *a);
    if (!m_directionA->isHidden()) report.AddValue(text::CogoDirectionA, m_directionA->text().trimmed());
    if (!m_distanceA->isHidden()) report.AddValue(text::CogoDistanceA, m_distanceA->text().trimmed());
    if (b) report.AddPoint(text::CogoPointB, *b);
    if (!m_directionB->isHidden()) report.AddValue(text::CogoDirectionB, m_directionB->text().trimmed());
    if (!m_distanceB->isHidden()) report.AddValue(text::CogoDistanceB, m_distanceB->text().trimmed());
  }
  report.AddScaleFactor(m_host.ScaleFactor());
  report.AddPoint(text::CogoHistResult, point);
  m_host.AppendHistory(report.Block());
}

// ---- Area of picked points ---------------------------------------------------------------------------------

CAreaToolbar::CAreaToolbar(ICogoHost& host, QWidget* parent) : CCogoBar(host, QStringLiteral("Area.htm"), parent) {
  setObjectName(QStringLiteral("CAreaToolbar"));
  AddButton(kUndo, text::CogoUndoPick);
  AddButton(kStore, text::CogoRecord, icon::Store.id);
  AddButton(kClose, text::CogoClose, icon::Close.id);
}

void CAreaToolbar::Start() {
  m_points.clear();
  m_figure.clear();
  m_host.ShowOnMap({}, false);
  m_host.TakeMapPicks(true);
  Recompute();
}

void CAreaToolbar::AddPoint(const Pnt& point) {
  if (!point.IsDefined()) return;
  // A tap on the last point again is no new corner.
  if (!m_points.empty() && m_points.back().name == point.name && cogoCalc_samePnts(m_points.back(), point)) return;
  m_figure.clear();
  m_points.push_back(point);
  Recompute();
}

void CAreaToolbar::ShowFigure(const QString& name, Failure failure, const cogo::AreaResult& result,
                              const std::vector<Pnt>& vertices) {
  m_points.clear();
  m_figure = name;
  m_figureFailure = failure;
  m_figureResult = result;
  ShowFigureAnswer();
  m_host.ShowOnMap(failure != Failure::None ? std::vector<Pnt>{} : vertices, failure == Failure::None);
}

void CAreaToolbar::ShowFigureAnswer() {
  if (m_figureFailure != Failure::None) return SetFailure(m_figureFailure);
  SetAnswer(QSprintf(text::CogoFigureArea, m_figure) + QStringLiteral("   ") +
            QSprintf(text::CogoResultArea,
                     m_host.Units().FormatArea(m_figureResult.area, m_host.Units().GetAreaUnit(), units::kCurrentUnit),
                     Distance(m_host, m_figureResult.perimeter)));
}

void CAreaToolbar::Recompute() {
  Button(kUndo)->setEnabled(!m_points.empty());
  // A figure's answer is held as the map gave it: shown again, its marks left as they stand.
  if (!m_figure.isEmpty()) return ShowFigureAnswer();
  std::vector<cogo::AreaVertex> vertices;
  for (const Pnt& point : m_points) vertices.push_back({point, cogo::VertexKind::Corner});
  cogo::AreaResult result;
  const Failure failure = cogo::AreaOf(vertices, result);
  const QString count = QSprintf(text::CogoPickedCount, static_cast<int>(m_points.size()));
  if (failure != Failure::None) {
    SetAnswer(CLoadStr(text::CogoPickPrompt) + QStringLiteral("   ") + count);
  } else {
    SetAnswer(count + QStringLiteral("   ") +
              QSprintf(text::CogoResultArea,
                       m_host.Units().FormatArea(result.area, m_host.Units().GetAreaUnit(), units::kCurrentUnit),
                       Distance(m_host, result.perimeter)));
  }
  m_host.ShowOnMap(m_points, m_points.size() >= 3);
}

void CAreaToolbar::OnButton(int id) {
  if (id == kUndo) {
    if (!m_points.empty()) m_points.pop_back();
    return Recompute();
  }
  if (id == kClose) m_host.TakeMapPicks(false);
  if (id != kStore) return CCogoBar::OnButton(id);
  const QString title = CLoadStr(text::CogoHistArea);
  cogo::CogoReport report(m_host.Units(), text::CogoHistArea);
  cogo::AreaResult result;
  if (!m_figure.isEmpty()) {
    if (m_figureFailure != Failure::None) return TellUser(m_host, title, CLoadStr(cogo::FailureText(m_figureFailure)));
    result = m_figureResult;
    report.AddValue(text::CogoHistFigure, m_figure);
  } else {
    // Each tapped point must still be in the project.
    std::vector<cogo::AreaVertex> vertices;
    QStringList names;
    for (const Pnt& point : m_points) {
      Pnt stored = point;
      if (!point.name.isEmpty() && m_host.Store().GetPntByName(stored, point.name) != 1)
        return TellUser(m_host, title, QSprintf(text::CogoPointMissing, point.name));
      vertices.push_back({stored, cogo::VertexKind::Corner});
      names << point.name;
    }
    const Failure failure = cogo::AreaOf(vertices, result);
    if (failure != Failure::None) return TellUser(m_host, title, CLoadStr(cogo::FailureText(failure)));
    report.AddValue(text::CogoHistPoints, names.join(u','));
  }
  report.AddArea(text::CogoHistArea, result.area);
  report.AddDistance(text::CogoHistPerimeter, result.perimeter);
  m_host.AppendHistory(report.Block());
}
