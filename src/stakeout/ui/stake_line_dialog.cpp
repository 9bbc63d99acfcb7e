#include "stakeout/ui/stake_line_dialog.h"

#include "landxml/alignment.h"
#include "landxml/road_elements.h"
#include "linework/figures.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "stakeout/stake_manager.h"
#include "stakeout/stake_object.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/survey_utility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSelectLineCommand = 1155;
constexpr int kNextStationCommand = 1739;
constexpr int kPreviousStationCommand = 1727;
constexpr int kOffsetMinusCommand = 1153;
constexpr int kOffsetPlusCommand = 2935;
constexpr int kStationPageCommand = 1151;
constexpr int kLinePageCommand = 1157;
constexpr int kStakeIcon = 637;

/// Figures read from a drawing entity, and the drawing figures of the program's own layout.
constexpr int kDrawingEntityFigure = 6;
constexpr int kDrawingFigure = 7;

CBtn* StepButton(QWidget* parent, QHBoxLayout* row, int id, const Text& caption) {
  auto* button = new CBtn(parent);
  button->Initialize(id, 0, CLoadStr(caption));
  row->addWidget(button, 1);
  return button;
}

}  // namespace

QString FigureDescription(const linear_info* figure) {
  if (!figure || figure->vertices.empty()) return CLoadStr(text::NoLineChosen);
  const segment_pnt* first = &figure->vertices.front();
  const segment_pnt* second = first->next();
  const QString label = CFigures::GetFigureLabel(figure);
  if (figure->figureType == kDrawingEntityFigure) {
    const int kind = second ? second->kind : 0;
    const Text& text = kind == static_cast<int>(SegmentKind::ArcLong)    ? text::DrawingArc
                       : kind == static_cast<int>(SegmentKind::ArcShort) ? text::DrawingLine
                                                                         : text::DrawingPolyline;
    return QSprintf(text, label);
  }
  if (figure->figureType == kDrawingFigure) return CLoadStr(text::DrawingFigure);
  // The feature code is the user's own text: it goes in as an argument, never as part of the format.
  const QString name = figure->feature ? label : QSprintf(text::PickedLine, figure->codeNumber);
  if (!second) return QSprintf(text::LineAt, name, first->pnt.name);
  const segment_pnt* third = second->next();
  switch (static_cast<SegmentKind>(second->kind)) {
    case SegmentKind::ArcThrough:
      return third ? QSprintf(text::ArcThroughTo, name, first->pnt.name, second->pnt.name, third->pnt.name)
                   : QSprintf(text::ArcThrough, name, first->pnt.name, second->pnt.name);
    case SegmentKind::ArcShort:
    case SegmentKind::ArcLong:
      return third ? QSprintf(text::ArcAboutTo, name, first->pnt.name, second->pnt.name, third->pnt.name)
                   : QSprintf(text::ArcAbout, name, first->pnt.name, second->pnt.name);
    default:
      return QSprintf(text::LineFromTo, name, first->pnt.name, second->pnt.name);
  }
}

CStkLineDlg::CStkLineDlg(CFigures& figures, StkManager& settings, const CSurveyUtility& units, IStakeLineHost& host,
                         QWidget* parent)
    : CKWDialog(parent), m_figures(figures), m_settings(settings), m_units(units), m_host(host), m_shownAgain(units) {
  // The values are held in the project's unit: each field that shows one is shown again, and one typed into
  // and not yet taken keeps what was typed, to be read as the same number.
  m_shownAgain.showAgain = [this] {
    if (!m_stationPage) return;
    DistanceFormat station;
    station.mode = 1;
    const std::pair<CEditEx*, QString> shown[] = {{m_stationIntervalField, m_units.FormatDistance(m_stationInterval)},
                                                  {m_offsetIntervalField, m_units.FormatDistance(m_offsetInterval)},
                                                  {m_offsetField, m_units.FormatDistance(m_offset)},
                                                  {m_startField, m_units.FormatDistance(m_startStation, station)},
                                                  {m_stationField, m_units.FormatDistance(m_station, station)}};
    for (const auto& [field, text] : shown)
      if (!field->IsRefused() && field->text() == field->CommittedText()) field->SetText(text);
  };
  SetTitle(CLoadStr(text::StakeLineTitle));
  SetHelpTopic(QStringLiteral("Stake_Line.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetCancelButton(GetAltRightCaption());
}

CStkLineDlg::~CStkLineDlg() {
  if (m_alignment) m_host.AlignmentReplaced(m_alignment.get());
}

const linear_info* CStkLineDlg::Line() const { return m_figureId ? m_figures.FindFigure(m_figureId) : m_ownLine.get(); }

void CStkLineDlg::OnInitDialog() {
  auto* pages = new QWidget();
  auto* pageRow = new QHBoxLayout(pages);
  pageRow->setContentsMargins(0, 0, 0, 0);
  m_stationPageButton = StepButton(pages, pageRow, kStationPageCommand, text::StationPage);
  m_linePageButton = StepButton(pages, pageRow, kLinePageCommand, text::StakeLineTitle);
  m_stationPageButton->setCheckable(true);
  m_linePageButton->setCheckable(true);
  connect(m_stationPageButton, &CBtn::Command, this, [this](int) { SetPage(Page::Station); });
  connect(m_linePageButton, &CBtn::Command, this, [this](int) { SetPage(Page::Line); });

  CForm* form = AddForm();
  form->AddRow(QString(), pages);

  m_stationPage = new QWidget();
  auto* stationColumn = new QVBoxLayout(m_stationPage);
  stationColumn->setContentsMargins(0, 0, 0, 0);
  auto* stationForm = new CForm(m_stationPage);
  stationColumn->addWidget(stationForm);
  m_startField = stationForm->AddDistance(text::StartStationField);
  // A text that does not read stays in its field for mending; the line keeps its values.
  connect(m_startField, &CEditEx::Committed, this, [this](const QString& typed) {
    const auto read = m_units.ParseDistance(typed, 0, 0, true, nullptr, true, false);
    if (!read) return m_startField->Refuse();
    const double start = *read;
    if (start != m_startStation) m_station = start;
    m_startStation = start;
    Refresh();
  });
  m_stationField = stationForm->AddDistance(text::StationField);
  connect(m_stationField, &CEditEx::Committed, this, [this](const QString& typed) {
    const auto station = m_units.ParseDistance(typed, 0, 0, true, nullptr, true, false);
    if (!station) return m_stationField->Refuse();
    m_station = *station;
    Refresh();
  });
  m_stationIntervalField = stationForm->AddDistance(text::StationIntervalField);
  connect(m_stationIntervalField, &CEditEx::Committed, this, [this](const QString& typed) {
    ReadInterval(*m_stationIntervalField, typed, m_stationInterval, m_settings.StationInterval);
  });
  auto* stationSteps = new QWidget();
  auto* stationRow = new QHBoxLayout(stationSteps);
  stationRow->setContentsMargins(0, 0, 0, 0);
  connect(StepButton(stationSteps, stationRow, kPreviousStationCommand, text::StepBack), &CBtn::Command, this,
          [this](int) { OnPreviousStation(); });
  connect(StepButton(stationSteps, stationRow, kNextStationCommand, text::StepAhead), &CBtn::Command, this,
          [this](int) { OnNextStation(); });
  stationForm->AddRow(QString(), stationSteps);
  m_offsetField = stationForm->AddDistance(text::OffsetField);
  connect(m_offsetField, &CEditEx::Committed, this, [this](const QString& typed) {
    const std::optional<double> offset =
        typed.trimmed().isEmpty() ? 0.0 : m_units.ParseDistance(typed, 0, 0, true, nullptr, true, true);
    if (!offset) return m_offsetField->Refuse();
    m_offset = *offset;
    Refresh();
  });
  m_offsetIntervalField = stationForm->AddDistance(text::OffsetIntervalField);
  connect(m_offsetIntervalField, &CEditEx::Committed, this, [this](const QString& typed) {
    ReadInterval(*m_offsetIntervalField, typed, m_offsetInterval, m_settings.OffsetInterval);
  });
  auto* offsetSteps = new QWidget();
  auto* offsetRow = new QHBoxLayout(offsetSteps);
  offsetRow->setContentsMargins(0, 0, 0, 0);
  connect(StepButton(offsetSteps, offsetRow, kOffsetMinusCommand, text::StepLeft), &CBtn::Command, this,
          [this](int) { OnOffsetMinus(); });
  connect(StepButton(offsetSteps, offsetRow, kOffsetPlusCommand, text::StepRight), &CBtn::Command, this,
          [this](int) { OnOffsetPlus(); });
  stationForm->AddRow(QString(), offsetSteps);
  form->AddRow(QString(), m_stationPage);

  m_linePage = new QWidget();
  auto* lineColumn = new QVBoxLayout(m_linePage);
  lineColumn->setContentsMargins(0, 0, 0, 0);
  m_description = new QLabel(m_linePage);
  m_description->setWordWrap(true);
  m_description->setAccessibleName(CLoadStr(text::StakeLineTitle));
  lineColumn->addWidget(m_description);
  m_selectLine = new CBtn(m_linePage);
  m_selectLine->Initialize(kSelectLineCommand, 0, CLoadStr(text::SelectLineButton));
  lineColumn->addWidget(m_selectLine);
  connect(m_selectLine, &CBtn::Command, this, [this](int) {
    if (!m_host.CanSelectLine()) return;
    HideModeless();
    m_host.SelectLine();
  });
  form->AddRow(QString(), m_linePage);
  Refresh();
}

void CStkLineDlg::SetLine(int figureId, bool pick) {
  if (figureId || pick) m_ownLine.reset();
  m_figureId = figureId;
  m_stationInterval = m_settings.StationInterval;
  m_offsetInterval = m_settings.OffsetInterval;
  Refresh();
  if (!Line() && pick && m_host.CanSelectLine()) {
    HideModeless();
    m_host.SelectLine();
  }
}

void CStkLineDlg::DropLine() {
  m_ownLine.reset();
  m_figureId = 0;
  ForgetAlignmentOfGoneLine();
  Refresh();
}

void CStkLineDlg::SetLine(std::unique_ptr<linear_info> line) {
  m_ownLine = std::move(line);
  SetLine(0, false);
}

void CStkLineDlg::SetPage(Page page) {
  m_page = page;
  Refresh();
}

QString CStkLineDlg::LineDescription() const { return FigureDescription(Line()); }

void CStkLineDlg::ReadInterval(CEditEx& field, const QString& typed, double& interval, double& setting) {
  const auto read = m_units.ParseDistance(typed, 0, 0, true, nullptr, true, true);
  if (!read) return field.Refuse();
  interval = *read;
  if (interval != setting) {
    setting = interval;
    m_host.SaveSettings();
  }
  Refresh();
}

void CStkLineDlg::Step(double& value, const double& interval, int sign) {
  value += sign * interval;
  Refresh();
}

void CStkLineDlg::Refresh() {
  if (!m_stationPage) return;
  DistanceFormat station;
  station.mode = 1;
  m_stationIntervalField->SetText(m_units.FormatDistance(m_stationInterval));
  m_offsetIntervalField->SetText(m_units.FormatDistance(m_offsetInterval));
  m_offsetField->SetText(m_units.FormatDistance(m_offset));
  m_startField->SetText(m_units.FormatDistance(m_startStation, station));
  m_stationField->SetText(m_units.FormatDistance(m_station, station));
  const bool stationPage = m_page == Page::Station;
  m_stationPageButton->SetCheck(stationPage);
  m_linePageButton->SetCheck(!stationPage);
  m_stationPage->setVisible(stationPage);
  m_linePage->setVisible(!stationPage);
  m_description->setText(LineDescription());
  m_selectLine->setEnabled(m_host.CanSelectLine());
  if (CBtn* ok = OkButton()) {
    ok->SetCaption(CLoadStr(stationPage ? text::StakeStationButton : text::StakeLineButton));
    ok->SetIcon(kStakeIcon);
    ok->setEnabled(Line() != nullptr);
  }
}

bool CStkLineDlg::ForgetAlignmentOfGoneLine() {
  if (!m_alignment || Line()) return false;
  m_host.AlignmentReplaced(m_alignment.get());
  m_alignment.reset();
  return true;
}

bool CStkLineDlg::BuildAlignment(const linear_info& figure) {
  if (m_alignment) m_host.AlignmentReplaced(m_alignment.get());
  auto alignment = std::make_unique<lx::AlignmentQV>();
  auto* geometries = alignment->GetCoordGeoms();
  geometries->AddTail(std::make_unique<lx::CoordGeomQV>(geometries));
  geometries->GetHead()->BuildFromFigure(figure.vertices.empty() ? nullptr : &figure.vertices.front());
  alignment->setStaStart(m_startStation);
  m_alignment = std::move(alignment);
  return true;
}

void CStkLineDlg::OnOK() {
  if (!CommitFocusedField()) return;
  const linear_info* figure = Line();
  if (!figure) return;
  if (m_page == Page::Station) {
    Pnt point;
    if (!m_figures.GetPointAtDistance(figure, m_station - m_startStation, m_offset, point)) return;
    BuildAlignment(*figure);
    StakeObject line(m_alignment.get());
    line.station = m_station;
    HideModeless();
    m_host.StakePoint(point, line, m_station, m_offset);
    return;
  }
  BuildAlignment(*figure);
  StakeObject line(m_alignment.get());
  HideModeless();
  m_host.StakeLine(line);
}

void CStkLineDlg::OnCancel() {
  m_host.ClearLineReturn();
  m_host.ClearStakeLine();
  HideModeless();
  m_host.MainMenu();
}
