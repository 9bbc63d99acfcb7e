#include "roads/ui/zone_editor.h"

#include "landxml/grade_model.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "roads/template_edit.h"
#include "roads/ui/road_editor_host.h"
#include "roads/ui/template_tool.h"
#include "roads/ui/texts.h"
#include "ui/application.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QHeaderView>

#include <optional>

using lx::ZoneCutFill;
using lx::ZoneSlope;
using lx::ZoneWidth;

namespace {

const QColor kReadOnlyColour(230, 230, 230);
const QColor kRowColours[] = {QColor(255, 255, 255), QColor(245, 245, 255)};
constexpr int kRowHeight = 32;

enum SlopeColumn : int { kType, kStartStation, kStartGrade, kStartOffset, kEndStation, kEndGrade, kEndOffset };

template <typename T>
T* Entry(lx::OwnedList<T>& list, int index) {
  return list.GetAt(index);
}

}  // namespace

CZoneEditorDlg::CZoneEditorDlg(IRoadEditorHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_shownAgain(host.Units()) {
  // The zone's stations, widths and offsets are held in the project's unit: the grid is filled again in the new
  // one, unless a cell is open for typing or holds a refused text, when it stands to be filled again as it is left.
  m_shownAgain.showAgain = [this] {
    if (m_grid && !m_grid->IsEditRefused() && !m_grid->indexWidget(m_grid->currentIndex())) RefillGrid();
  };
  // The template's page tells of the zone changes too.
  SetHelpTopic(QStringLiteral("manual_entry_template.htm"));
  const auto button = [this](int id, const Text& caption, bool checkable) {
    auto* made = new CBtn(Body());
    made->Initialize(id, 0, CLoadStr(caption));
    made->setCheckable(checkable);
    return made;
  };
  m_chkSlopes = button(kSlopes, text::ZoneSlopes, true);
  m_chkWidths = button(kWidths, text::ZoneWidths, true);
  m_chkCutFill = button(kCutFill, text::ZoneCutFills, true);
  m_btnAdd = button(kAdd, text::ZoneAdd, false);
  m_btnDelete = button(kDelete, text::ZoneDelete, false);
  m_btnDeleteAll = button(kDeleteAll, text::ZoneDeleteAll, false);
  for (CBtn* mode : {m_chkSlopes, m_chkWidths, m_chkCutFill})
    connect(mode, &CBtn::clicked, this, [this, mode] { OnModeButton(mode->Id()); });
  connect(m_btnAdd, &CBtn::clicked, this, &CZoneEditorDlg::OnAdd);
  connect(m_btnDelete, &CBtn::clicked, this, &CZoneEditorDlg::OnDelete);
  connect(m_btnDeleteAll, &CBtn::clicked, this, &CZoneEditorDlg::OnDeleteAll);
  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName(QStringLiteral("ZoneChanges"));
  connect(m_grid, &CGridCtrl::CellTapped, this, &CZoneEditorDlg::OnGridClicked);
  connect(m_grid, &CGridCtrl::CellEdited, this, &CZoneEditorDlg::OnGridEndEdit);
}

CZoneEditorDlg::~CZoneEditorDlg() = default;

CBtn* CZoneEditorDlg::Button(Control id) const {
  switch (id) {
    case kSlopes:
      return m_chkSlopes;
    case kWidths:
      return m_chkWidths;
    case kCutFill:
      return m_chkCutFill;
    case kAdd:
      return m_btnAdd;
    case kDelete:
      return m_btnDelete;
    case kDeleteAll:
      return m_btnDeleteAll;
  }
  return nullptr;
}

void CZoneEditorDlg::OnInitDialog() {
  UpdateButtons();
  LayOut();
}

void CZoneEditorDlg::EditZone(lx::Zone& zone, CTemplateTool* owner) {
  m_nMode = kSummary;
  m_nSelItem = -1;
  m_pZone = &zone;
  m_pTemplateTool = owner;
  m_pBackup = std::make_unique<lx::Zone>(zone.parent());
  m_pBackup->Copy(zone);
  SetTitle(CLoadStr(text::ZoneEditorTitle) + zone.getName());
  RefillGrid();
  UpdateButtons();
}

// ---------------------------------------------------------------------------------------------------------
// Values

namespace {

/// The number typed, with `unit` after it or not; a text that is no number is told over `owner`.
std::optional<double> ReadTypedNumber(const QString& typed, QStringView unit, CKWDialog& owner) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return std::nullopt;
  const std::optional<double> number =
      unit.isEmpty() ? CSurveyUtility::ParseNumber(text) : CSurveyUtility::ParseNumber(text, unit);
  if (number) return number;
  CPrompt prompt(owner.GetTitle(), 4, &owner);
  prompt.ShowMessage(QSprintf(text::TypedNotANumber, text));
  return std::nullopt;
}

}  // namespace

std::optional<double> road_ui::ReadGrade(const QString& typed, CKWDialog& owner) {
  return ReadTypedNumber(typed, u"%", owner);
}

std::optional<double> road_ui::ReadNumber(const QString& typed, CKWDialog& owner) {
  return ReadTypedNumber(typed, {}, owner);
}

QString CZoneEditorDlg::StationText(double station) const {
  DistanceFormat format;
  format.mode = 1;
  return m_host.Units().FormatDistance(station, format);
}

QString CZoneEditorDlg::NumberText(double value) const { return QSprintf(text::ZoneNumberFormat, value); }

std::optional<double> CZoneEditorDlg::ReadStation(const QString& text) const {
  // Arithmetic off: "1+50" is the station 150.
  return m_host.Units().ParseDistance(text, 0, 0, true, nullptr, false, false);
}

std::optional<double> CZoneEditorDlg::ReadDistance(const QString& text) const {
  return m_host.Units().ParseDistance(text, 0, 0, true, nullptr, true, true);
}

int CZoneEditorDlg::ListCount() const {
  if (!m_pZone) return 0;
  switch (m_nMode) {
    case kSlopeMode:
      return m_pZone->zoneslope.GetCount();
    case kWidthMode:
      return m_pZone->zonewidth.GetCount();
    case kCutFillMode:
      return m_pZone->zonecutfill.GetCount();
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------------------------
// The grid

void CZoneEditorDlg::SetReadOnly(int row, int column, bool readOnly) {
  m_grid->SetEditable(row, column, !readOnly);
  if (readOnly) m_grid->SetItemColors(row, column, QColor(), kReadOnlyColour);
}

void CZoneEditorDlg::RefillGrid() {
  m_grid->DeleteAllRows();
  m_grid->SetFixedColumnCount(0);
  m_grid->horizontalHeader()->setVisible(m_nMode != kSummary);
  m_grid->SetListMode(false);
  if (m_pZone) switch (m_nMode) {
      case kSlopeMode:
        FillSlopes();
        break;
      case kWidthMode:
        FillWidths();
        break;
      case kCutFillMode:
        FillCutFills();
        break;
      default:
        FillSummary();
        break;
    }
  // The summary's two columns share the width; the lists' columns take what their texts need.
  const bool stretched = m_nMode == kSummary || m_host.MachineType() == 1947;
  m_grid->horizontalHeader()->setSectionResizeMode(stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
  m_grid->AutoSizeColumns();
  LayOut();
  update();
}

void CZoneEditorDlg::FillSummary() {
  m_grid->SetColumns({QString(), QString()});
  m_grid->SetFixedColumnCount(1);
  const CSurveyUtility& units = m_host.Units();
  const lx::Zone& z = *m_pZone;
  const auto add = [this](const Text& label, const QString& value) { m_grid->InsertRow({CLoadStr(label), value}); };
  add(text::ZoneName, z.getName());
  add(text::ZonePriority, QSprintf("%d", z.getPriority()));
  add(text::ZoneStartStation, StationText(z.getStaStart()));
  add(text::ZoneStartWidth, units.FormatDistance(z.getStartWidth()));
  const int startType = z.hasValue_StartVertType() ? z.getStartVertType() : lx::kVertGrade;
  if (startType == lx::kVertGrade) add(text::ZoneStartGrade, NumberText(z.getStartVertValue()));
  if (startType == lx::kVertOffset) add(text::ZoneStartOffset, units.FormatDistance(z.getStartVertValue()));
  add(text::ZoneEndStation, StationText(z.getStaEnd()));
  add(text::ZoneEndWidth, units.FormatDistance(z.getEndWidth()));
  const int endType = z.hasValue_EndVertType() ? z.getEndVertType() : startType;
  if (endType == lx::kVertGrade) add(text::ZoneEndGrade, NumberText(z.getEndVertValue()));
  if (endType == lx::kVertOffset) add(text::ZoneEndOffset, units.FormatDistance(z.getEndVertValue()));
}

void CZoneEditorDlg::FillSlopes() {
  m_grid->SetColumns({CLoadStr(text::ZoneColumnType), CLoadStr(text::ZoneStartStation), CLoadStr(text::ZoneStartGrade),
                      CLoadStr(text::ZoneStartOffset), CLoadStr(text::ZoneEndStation), CLoadStr(text::ZoneEndGrade),
                      CLoadStr(text::ZoneEndOffset)});
  for (const auto& slope : m_pZone->zoneslope) {
    const int row = m_grid->InsertRow(QStringList(7, QString()));
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(slope.get()));
    m_grid->SetChoiceCell(row, kType, {CLoadStr(text::ZoneVertGrade), CLoadStr(text::ZoneVertOffset)});
    ShowSlopeRow(row);
  }
}

void CZoneEditorDlg::ShowSlopeRow(int row) {
  auto* slope = reinterpret_cast<ZoneSlope*>(m_grid->GetItemData(row, -1));
  if (!slope) return;
  const CSurveyUtility& units = m_host.Units();
  const roads::SlopeRow shown = roads::SlopeRowOf(*m_pZone, *slope);
  const bool known = shown.rowType == lx::kVertGrade || shown.rowType == lx::kVertOffset;
  m_grid->SetItemText(
      row, kType,
      !known ? QString() : CLoadStr(shown.rowType == lx::kVertGrade ? text::ZoneVertGrade : text::ZoneVertOffset));
  m_grid->SetItemText(row, kStartStation, StationText(slope->getStaStart()));
  m_grid->SetItemText(row, kStartGrade, NumberText(shown.startGrade));
  m_grid->SetItemText(row, kStartOffset, units.FormatDistance(shown.startOffset));
  m_grid->SetItemText(row, kEndStation, StationText(slope->getStaEnd()));
  m_grid->SetItemText(row, kEndGrade, NumberText(shown.endGrade));
  m_grid->SetItemText(row, kEndOffset, units.FormatDistance(shown.endOffset));
  for (int column = kType; column <= kEndOffset; ++column) {
    m_grid->SetEditable(row, column, true);
    m_grid->SetItemColors(row, column, QColor(), QColor());
  }
  const bool grade = shown.rowType == lx::kVertGrade;
  SetReadOnly(row, kStartOffset, grade);
  SetReadOnly(row, kEndOffset, grade);
  SetReadOnly(row, kStartGrade, !grade);
  SetReadOnly(row, kEndGrade, !grade);
}

void CZoneEditorDlg::FillWidths() {
  m_grid->SetColumns({CLoadStr(text::ZoneStartStation), CLoadStr(text::ZoneStartWidth), CLoadStr(text::ZoneEndStation),
                      CLoadStr(text::ZoneEndWidth)});
  const CSurveyUtility& units = m_host.Units();
  for (const auto& width : m_pZone->zonewidth) {
    const int row = m_grid->InsertRow({StationText(width->getStaStart()), units.FormatDistance(width->getStartWidth()),
                                       StationText(width->getStaEnd()), units.FormatDistance(width->getEndWidth())});
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(width.get()));
    for (int column = 0; column < 4; ++column) {
      m_grid->SetEditable(row, column, true);
      m_grid->SetItemColors(row, column, QColor(), kRowColours[row % 2]);
    }
  }
}

void CZoneEditorDlg::FillCutFills() {
  m_grid->SetColumns({CLoadStr(text::ZoneStartStation), CLoadStr(text::ZoneEndStation), CLoadStr(text::ZoneCutSlope),
                      CLoadStr(text::ZoneFillSlope)});
  for (const auto& cutFill : m_pZone->zonecutfill) {
    const int row = m_grid->InsertRow({StationText(cutFill->getStaStart()), StationText(cutFill->getStaEnd()),
                                       NumberText(cutFill->getCutSlope()), NumberText(cutFill->getFillSlope())});
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(cutFill.get()));
    for (int column = 0; column < 4; ++column) {
      m_grid->SetEditable(row, column, true);
      m_grid->SetItemColors(row, column, QColor(), kRowColours[row % 2]);
    }
  }
}

void CZoneEditorDlg::OnGridClicked(int row, int column) {
  m_nSelItem = -1;
  if (row <= 0) {
    UpdateButtons();
    return;
  }
  if (m_nMode == kSummary) return;
  // A tap on a slope change's kind opens its list at once, as F2 would.
  if (m_nMode == kSlopeMode && column == kType) m_grid->edit(m_grid->model()->index(row - 1, column));
  m_nSelItem = row - 1;
  UpdateButtons();
}

void CZoneEditorDlg::OnGridEndEdit(int row, int column, const QString& text) {
  if (!m_pZone || row < 1 || m_nMode == kSummary) return;
  const QString typed = text.trimmed();
  const CSurveyUtility& units = m_host.Units();
  if (m_nMode == kSlopeMode) {
    ZoneSlope* slope = Entry(m_pZone->zoneslope, row - 1);
    if (!slope) return;
    if (column != kType && typed.isEmpty()) {
      ShowSlopeRow(row);
      return;
    }
    switch (column) {
      case kType:
        roads::SetSlopeType(*m_pZone, *slope,
                            typed == CLoadStr(text::ZoneVertGrade) ? lx::kVertGrade : lx::kVertOffset);
        break;
      case kStartStation:
        if (const auto value = ReadStation(typed))
          slope->setStaStart(*value);
        else
          m_grid->RefuseEdit();
        break;
      case kEndStation:
        if (const auto value = ReadStation(typed))
          slope->setStaEnd(*value);
        else
          m_grid->RefuseEdit();
        break;
      // A grade that is no number is told, leaves the row as it was and waits to be mended.
      case kStartGrade:
        if (const std::optional<double> grade = road_ui::ReadGrade(typed, *this))
          roads::SetSlopeStartValue(*m_pZone, *slope, *grade, true);
        else
          m_grid->RefuseEdit();
        break;
      case kStartOffset:
        if (const auto value = ReadDistance(typed))
          roads::SetSlopeStartValue(*m_pZone, *slope, *value, false);
        else
          m_grid->RefuseEdit();
        break;
      case kEndGrade:
        if (const std::optional<double> grade = road_ui::ReadGrade(typed, *this))
          roads::SetSlopeEndValue(*m_pZone, *slope, *grade, true);
        else
          m_grid->RefuseEdit();
        break;
      case kEndOffset:
        if (const auto value = ReadDistance(typed))
          roads::SetSlopeEndValue(*m_pZone, *slope, *value, false);
        else
          m_grid->RefuseEdit();
        break;
      default:
        return;
    }
    ShowSlopeRow(row);
    return;
  }
  if (m_nMode == kWidthMode) {
    ZoneWidth* width = Entry(m_pZone->zonewidth, row - 1);
    if (!width) return;
    if (!typed.isEmpty()) switch (column) {
        case 0:
          if (const auto value = ReadStation(typed))
            width->setStaStart(*value);
          else
            m_grid->RefuseEdit();
          break;
        case 2:
          if (const auto value = ReadStation(typed))
            width->setStaEnd(*value);
          else
            m_grid->RefuseEdit();
          break;
        case 1:
        case 3: {
          // A width that does not read waits to be mended; one of zero or less is refused: the cell shows the
          // stored width again.
          const std::optional<double> value = ReadDistance(typed);
          if (!value)
            m_grid->RefuseEdit();
          else if (*value > 0)
            column == 1 ? width->setStartWidth(*value) : width->setEndWidth(*value);
          break;
        }
        default:
          return;
      }
    m_grid->SetItemText(row, 0, StationText(width->getStaStart()));
    m_grid->SetItemText(row, 1, units.FormatDistance(width->getStartWidth()));
    m_grid->SetItemText(row, 2, StationText(width->getStaEnd()));
    m_grid->SetItemText(row, 3, units.FormatDistance(width->getEndWidth()));
    return;
  }
  ZoneCutFill* cutFill = Entry(m_pZone->zonecutfill, row - 1);
  if (!cutFill) return;
  if (!typed.isEmpty()) switch (column) {
      case 0:
        if (const auto value = ReadStation(typed))
          cutFill->setStaStart(*value);
        else
          m_grid->RefuseEdit();
        break;
      case 1:
        if (const auto value = ReadStation(typed))
          cutFill->setStaEnd(*value);
        else
          m_grid->RefuseEdit();
        break;
      case 2:
      case 3: {
        // A slope that is no number is told and waits to be mended; one of zero or less leaves the slope as it
        // was, as widths do.
        const std::optional<double> value = road_ui::ReadNumber(typed, *this);
        if (!value)
          m_grid->RefuseEdit();
        else if (*value > 0)
          column == 2 ? cutFill->setCutSlope(*value) : cutFill->setFillSlope(*value);
        break;
      }
      default:
        return;
    }
  m_grid->SetItemText(row, 0, StationText(cutFill->getStaStart()));
  m_grid->SetItemText(row, 1, StationText(cutFill->getStaEnd()));
  m_grid->SetItemText(row, 2, NumberText(cutFill->getCutSlope()));
  m_grid->SetItemText(row, 3, NumberText(cutFill->getFillSlope()));
}

// ---------------------------------------------------------------------------------------------------------
// Commands

void CZoneEditorDlg::OnModeButton(int id) {
  CBtn* pressed = Button(static_cast<Control>(id));
  if (!pressed) return;
  const int mode = id == kSlopes ? kSlopeMode : id == kWidths ? kWidthMode : kCutFillMode;
  m_nMode = pressed->GetCheck() ? mode : kSummary;
  m_nSelItem = -1;
  RefillGrid();
  UpdateButtons();
}

void CZoneEditorDlg::UpdateButtons() {
  const int widths = m_pZone ? m_pZone->zonewidth.GetCount() : 0;
  const int slopes = m_pZone ? m_pZone->zoneslope.GetCount() : 0;
  const int cutFills = m_pZone ? m_pZone->zonecutfill.GetCount() : 0;
  m_chkWidths->SetCaption(QSprintf(text::ZoneWidthCount, widths));
  m_chkSlopes->SetCaption(QSprintf(text::ZoneSlopeCount, slopes));
  m_chkCutFill->SetCaption(QSprintf(text::ZoneCutFillCount, cutFills));
  m_chkSlopes->SetCheck(m_nMode == kSlopeMode);
  m_chkWidths->SetCheck(m_nMode == kWidthMode);
  m_chkCutFill->SetCheck(m_nMode == kCutFillMode);
  const bool list = m_nMode != kSummary;
  m_btnAdd->setEnabled(list);
  m_btnDeleteAll->setEnabled(list);
  m_btnDelete->setEnabled(list && m_nSelItem >= 0 && m_nSelItem < ListCount());
}

void CZoneEditorDlg::OnAdd() {
  if (!m_pZone) return;
  switch (m_nMode) {
    case kSlopeMode: {
      auto slope = std::make_unique<ZoneSlope>(m_pZone);
      slope->setStartVertType(lx::kVertGrade);
      slope->setEndVertType(lx::kVertGrade);
      slope->setStartVertValue(0);
      slope->setEndVertValue(0);
      m_pZone->zoneslope.AddTail(std::move(slope));
      break;
    }
    case kWidthMode: {
      auto width = std::make_unique<ZoneWidth>(m_pZone);
      width->setEndWidth(0);
      width->setStaEnd(0);
      width->setStartWidth(0);
      width->setStaStart(0);
      m_pZone->zonewidth.AddTail(std::move(width));
      break;
    }
    case kCutFillMode: {
      auto cutFill = std::make_unique<ZoneCutFill>(m_pZone);
      cutFill->setCutSlope(0);
      cutFill->setFillSlope(0);
      cutFill->setStaStart(0);
      cutFill->setStaEnd(0);
      m_pZone->zonecutfill.AddTail(std::move(cutFill));
      break;
    }
    default:
      return;
  }
  RefillGrid();
  UpdateButtons();
}

void CZoneEditorDlg::OnDelete() {
  // Only an entry inside the list shown is deleted.
  if (!m_pZone || m_nSelItem < 0 || m_nSelItem >= ListCount()) return;
  const Text& question = m_nMode == kSlopeMode   ? text::ZoneDeleteSlope
                         : m_nMode == kWidthMode ? text::ZoneDeleteWidth
                                                 : text::ZoneDeleteCutFill;
  CPrompt prompt(CLoadStr(text::ZoneDeleteTitle), 4, this);
  if (prompt.Ask(CLoadStr(question)) != 1) return;
  if (m_nMode == kSlopeMode) m_pZone->zoneslope.RemoveAt(m_nSelItem);
  if (m_nMode == kWidthMode) m_pZone->zonewidth.RemoveAt(m_nSelItem);
  if (m_nMode == kCutFillMode) m_pZone->zonecutfill.RemoveAt(m_nSelItem);
  m_nSelItem = -1;
  RefillGrid();
  UpdateButtons();
}

void CZoneEditorDlg::OnDeleteAll() {
  if (!m_pZone || m_nMode == kSummary) return;
  const Text& question = m_nMode == kSlopeMode   ? text::ZoneDeleteAllSlopes
                         : m_nMode == kWidthMode ? text::ZoneDeleteAllWidths
                                                 : text::ZoneDeleteAllCutFills;
  CPrompt prompt(CLoadStr(text::ZoneDeleteAllTitle), 4, this);
  if (prompt.Ask(CLoadStr(question)) != 1) return;
  if (m_nMode == kSlopeMode) m_pZone->zoneslope.RemoveAll();
  if (m_nMode == kWidthMode) m_pZone->zonewidth.RemoveAll();
  if (m_nMode == kCutFillMode) m_pZone->zonecutfill.RemoveAll();
  m_nSelItem = -1;
  RefillGrid();
  UpdateButtons();
}

// ---------------------------------------------------------------------------------------------------------
// Closing

void CZoneEditorDlg::OnOK() { Close(); }

void CZoneEditorDlg::OnCancel() {
  if (m_pZone && m_pBackup) m_pZone->Copy(*m_pBackup);
  Close();
}

void CZoneEditorDlg::Close() {
  m_pBackup.reset();
  HideModeless();
  CTemplateTool* owner = m_pTemplateTool;
  m_pZone = nullptr;
  if (owner) {
    owner->ShowModeless();
    owner->RefreshAfterZoneEdit();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void CZoneEditorDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CZoneEditorDlg::LayOut() {
  if (!m_grid) return;
  const CHiDpi& dpi = App().GetHiDpi();
  const QRect area = Body()->rect();
  const int height = dpi.ScaleY(kRowHeight);
  const int gap = dpi.ScaleY(2);
  const int one = dpi.ScaleX(1);
  const auto row = [&](const std::array<CBtn*, 3>& buttons, int top) {
    const int width = area.width() / 3 - one;
    int left = area.left();
    for (int i = 0; i < 3; ++i) {
      const int w = i == 2 ? area.right() + 1 - left : width;
      buttons[static_cast<std::size_t>(i)]->setGeometry(left, top, w, height);
      left += w + one;
    }
  };
  const int top = area.top() + gap;
  row({m_chkSlopes, m_chkCutFill, m_chkWidths}, top);
  const int bottomTop = area.bottom() + 1 - gap - height;
  row({m_btnAdd, m_btnDeleteAll, m_btnDelete}, bottomTop);
  const int gridTop = top + height + gap;
  m_grid->setGeometry(area.left(), gridTop, area.width(), std::max(0, bottomTop - gap - gridTop));
}
