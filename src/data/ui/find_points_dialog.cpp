#include "data/ui/find_points_dialog.h"

#include "data/point_store.h"
#include "data/stake_list.h"
#include "data/ui/point_grid.h"
#include "data/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/wait_cursor.h"
#include "units/survey_utility.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

enum PageButton : int { kNamesButton = 2802, kCoordinatesButton = 2803, kCodeButton = 2804 };
constexpr int kPageButtonHeight = 32;

}  // namespace

CFindDlg::CFindDlg(CSvPnts& store, CSurveyUtility& units, StakingListQV* stakeList, QWidget* parent)
    : CKWDialog(parent), m_store(store), m_units(units), m_stakeList(stakeList) {
  SetTitle(CLoadStr(text::FindTitle));
  SetHelpTopic(QStringLiteral("find_points.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::FindCaption));

  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 2, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(1);
  const Text* captions[] = {&text::FindNamesPage, &text::FindCoordinatesPage, &text::FindCodePage};
  const int ids[] = {kNamesButton, kCoordinatesButton, kCodeButton};
  for (int page = 0; page < 3; ++page) {
    auto* button = new CBtn(Body());
    button->Initialize(ids[page], 0, CLoadStr(*captions[page]));
    button->setMinimumHeight(CHiDpi::Program().ScaleY(kPageButtonHeight));
    connect(button, &CBtn::Command, this, [this, page] { ShowPage(page); });
    buttons->addWidget(button, 1);
    m_pageButtons[page] = button;
  }
  layout->addLayout(buttons);

  auto* names = new CForm(Body());
  m_byNames = new QRadioButton(CLoadStr(text::FindByNames), names);
  names->Layout()->addRow(m_byNames);
  m_names = names->AddText(text::FindNamesLabel, kMaxCriterionLength);
  names->AddNote(CLoadStr(text::FindNamesNote));
  m_byRadius = new QRadioButton(CLoadStr(text::FindByCircle), names);
  names->Layout()->addRow(m_byRadius);
  m_reference = names->AddPointName(text::FindCentreLabel);
  m_reference->setMaxLength(kMaxCriterionLength);
  m_radius = names->AddDistance(text::FindRadiusLabel);
  m_radius->setMaxLength(kMaxCriterionLength);
  auto* modes = new QButtonGroup(names);
  modes->addButton(m_byNames);
  modes->addButton(m_byRadius);
  connect(m_byNames, &QRadioButton::toggled, this, [this] { PlaceControls(); });
  m_pages[kNamesPage] = names;

  auto* coordinates = new CForm(Body());
  coordinates->AddNote(CLoadStr(text::FindRangesNote));
  for (int axis = 0; axis < 3; ++axis) {
    m_from[axis] = coordinates->AddDistance(text::FindFromLabel);
    m_to[axis] = coordinates->AddDistance(text::FindToLabel);
    m_from[axis]->setMaxLength(kMaxCriterionLength);
    m_to[axis]->setMaxLength(kMaxCriterionLength);
    m_fromLabels[axis] = coordinates->LabelFor(m_from[axis]);
    m_toLabels[axis] = coordinates->LabelFor(m_to[axis]);
  }
  m_pages[kCoordinatesPage] = coordinates;

  auto* code = new CForm(Body());
  m_code = code->AddText(text::FindCodeLabel, kMaxCriterionLength);
  code->AddNote(CLoadStr(text::FindCodeNote));
  m_matchCase = code->AddCheck(text::FindMatchCase);
  m_wholeText = code->AddCheck(text::FindWholeText);
  m_pages[kCodePage] = code;

  // A page that does not fit the window scrolls.
  for (QWidget*& page : m_pages) {
    auto* scroll = new QScrollArea(Body());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    page = scroll;
  }
}

void CFindDlg::SetMode(int mode, CGridCtrl* grid, CPointGrid* rows, int firstStakeOrder) {
  m_mode = mode == kStakeList ? kStakeList : kGridSelection;
  m_grid = m_mode == kGridSelection ? grid : nullptr;
  m_rows = m_mode == kGridSelection ? rows : nullptr;
  m_firstStakeOrder = firstStakeOrder;
}

void CFindDlg::OnInitDialog() {
  SetTitle(CLoadStr(text::FindTitle));
  if (m_remembered && CPrompt(GetTitle(), 4, this).AskYesNo(CLoadStr(text::FindClearQuestion)) == 1) {
    for (CEditEx* field :
         {m_names, m_reference, m_radius, m_code, m_from[0], m_from[1], m_from[2], m_to[0], m_to[1], m_to[2]})
      field->SetText(QString());
    m_matchCase->setChecked(false);
    m_wholeText->setChecked(false);
  }
  for (int axis = 0; axis < 3; ++axis) {
    const QString label = m_units.GetCoordinateLabel(axis, 1, false, -1);
    m_fromLabels[axis]->setText(QSprintf(text::FindFromLabel, label));
    m_toLabels[axis]->setText(QSprintf(text::FindToLabel, label));
  }
  m_byNames->setChecked(true);
  ShowPage(m_page);
}

void CFindDlg::ShowPage(int page) {
  m_page = page >= kNamesPage && page <= kCodePage ? page : kNamesPage;
  PlaceControls();
}

void CFindDlg::PlaceControls() {
  for (int page = 0; page < 3; ++page) {
    m_pages[page]->setVisible(page == m_page);
    m_pageButtons[page]->SetCheck(page == m_page);
  }
  const bool byNames = m_byNames->isChecked();
  m_names->setEnabled(byNames);
  m_reference->setEnabled(!byNames);
  m_radius->setEnabled(!byNames);
}

bool CFindDlg::ReadCriteria() {
  PointFindCriteria c;
  c.names = m_names->text();
  c.byRadius = m_byRadius->isChecked();
  c.reference = m_reference->text();
  c.radiusGiven = !m_radius->text().isEmpty();
  if (c.radiusGiven) {
    // A radius that does not evaluate is 0, which the search then refuses as too small.
    c.radius = m_units.ParseDistance(m_radius->text(), 0, 0, false, nullptr, true, true).value_or(0);
  }
  Pnt from, to;
  from.northing = from.easting = from.elevation = kUndefined;
  to.northing = to.easting = to.elevation = kUndefined;
  for (int axis = 0; axis < 3; ++axis) {
    double values[2] = {kUndefined, kUndefined};
    CEditEx* fields[2] = {m_from[axis], m_to[axis]};
    for (int side = 0; side < 2; ++side) {
      if (fields[side]->text().trimmed().isEmpty()) continue;
      const auto value = m_units.ParseDistance(fields[side]->text(), 0, 0, true, nullptr, true, true);
      // The parser has told the user; searching with a bound of 0 in its place would find the wrong points.
      if (!value) {
        fields[side]->setFocus();
        fields[side]->selectAll();
        return false;
      }
      values[side] = *value;
    }
    Pnt* points[2] = {&from, &to};
    for (int side = 0; side < 2; ++side) {
      if (axis == 0) m_units.AssignFirstAxis(values[side], points[side], nullptr, nullptr);
      if (axis == 1) m_units.AssignSecondAxis(values[side], points[side], nullptr, nullptr);
      if (axis == 2) m_units.AssignElevation(values[side], points[side], nullptr, nullptr, nullptr);
    }
  }
  c.northingFrom = from.northing;
  c.northingTo = to.northing;
  c.eastingFrom = from.easting;
  c.eastingTo = to.easting;
  c.elevationFrom = from.elevation;
  c.elevationTo = to.elevation;
  c.code = m_code->text();
  c.matchCase = m_matchCase->isChecked();
  c.wholeText = m_wholeText->isChecked();
  m_criteria = c;
  return true;
}

int CFindDlg::SelectGridRows(const CPointFinder& finder, QString& error) {
  QItemSelectionModel* selection = m_grid->selectionModel();
  if (!selection) return 0;
  const int rows = m_grid->GetRowCount();
  const int lastColumn = m_grid->GetColumnCount() - 1;
  QItemSelection matched;
  int count = 0;
  int tested = 0;  // rows whose selection the search decides: those before an error
  int firstMatch = 0;
  for (int row = 1; row <= rows; ++row) {
    const lx::CgPointQV* point = m_rows ? m_rows->PointOfRow(row) : nullptr;
    const bool match = point && finder.Matches(*point, error) == 1;
    if (!error.isEmpty()) continue;
    tested = row;
    if (!match) continue;
    ++count;
    if (!firstMatch) firstMatch = row;
    const QModelIndex left = m_grid->Model().index(row - 1, 0);
    const QModelIndex right = m_grid->Model().index(row - 1, lastColumn);
    // Runs of matching rows make one range each.
    if (!matched.isEmpty() && matched.last().bottom() == row - 2)
      matched.last() = QItemSelectionRange(matched.last().topLeft(), right);
    else
      matched.select(left, right);
  }
  if (tested > 0) {
    const QItemSelection decided(m_grid->Model().index(0, 0), m_grid->Model().index(tested - 1, lastColumn));
    selection->select(decided, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->select(matched, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  if (firstMatch) m_grid->scrollTo(m_grid->Model().index(firstMatch - 1, 0));
  return count;
}

int CFindDlg::AddToStakeList(const CPointFinder& finder, QString& error) {
  if (!m_stakeList || m_firstStakeOrder < 1) return 0;
  return m_stakeList->AddMatching(
      [&](const lx::CgPointQV& point) {
        // Points met after an error are still tested, but nothing more is added.
        const bool match = finder.Matches(point, error) == 1;
        return match && error.isEmpty();
      },
      m_firstStakeOrder);
}

void CFindDlg::OnOK() {
  if (!CommitFocusedField() || !ReadCriteria()) return;
  const CPointFinder finder(m_store, m_criteria);
  QString error;
  int count = 0;
  {
    const CWaitCursor wait;
    if (m_mode == kGridSelection && m_grid)
      count = SelectGridRows(finder, error);
    else if (m_mode == kStakeList)
      count = AddToStakeList(finder, error);
  }
  m_found = count;
  if (!error.isEmpty()) {
    CPrompt(GetTitle(), 4, this).ShowMessage(error);
    return;
  }
  CPrompt(GetTitle(), 4, this).ShowInfo(QSprintf(text::FindResult, count));
  if (count == 0) return;
  m_remembered = true;
  CKWDialog::OnOK();
}

void CFindDlg::OnCancel() {
  if (m_names->text().isEmpty()) m_remembered = false;
  CKWDialog::OnCancel();
}
