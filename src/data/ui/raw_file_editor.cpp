#include "data/ui/raw_file_editor.h"

#include "data/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/prompt.h"

#include <QAbstractListModel>
#include <QBoxLayout>
#include <QColor>
#include <QListView>
#include <QSplitter>

#include <algorithm>

namespace {

constexpr int kMaxRecordLength = 256;
constexpr char kDefaultHeights[] = "LS,HI0.000,HR0.000";
/// The record types that processing reads; an edit of any other is allowed after a word of warning.
constexpr const char* kProcessedTypes[] = {"MO", "SP", "OC", "GS", "AP", "BK", "LS", "HA",
                                           "VA", "CT", "RP", "SS", "TR", "EP", "CS"};

QString WithoutLineEnds(QString text) {
  text.remove(QLatin1Char('\r'));
  text.remove(QLatin1Char('\n'));
  return text;
}

/// Shows a record in the edit. Typing stops at the record length, but a longer record of the file is shown and
/// edited whole, so that an edit never cuts its end off.
void PutRecord(CEditEx& edit, const QString& record) {
  edit.setMaxLength(std::max(kMaxRecordLength, static_cast<int>(record.size())));
  edit.SetText(record);
}

}  // namespace

/// The records as rows; odd rows are tinted so that long lines can be followed across.
class RawLineModel : public QAbstractListModel {
 public:
  explicit RawLineModel(const QStringList& lines, QObject* parent) : QAbstractListModel(parent), m_lines(lines) {}
  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
  }
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= m_lines.size()) return {};
    if (role == Qt::DisplayRole) return m_lines[index.row()];
    if (role == Qt::BackgroundRole) return index.row() % 2 ? QColor(245, 245, 255) : QColor(Qt::white);
    return {};
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const QStringList& m_lines;
};

CRawToolbar::CRawToolbar(CTDSRaw& raw, IRawEditorHost& host, QWidget* parent)
    : CKWDialog(parent), m_raw(raw), m_host(host) {
  SetTitle(CLoadStr(text::RawEditorTitle));
  SetHelpTopic(QStringLiteral("raw_file_editor.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::RawEditorMapView));
  SetExtraButton(CLoadStr(text::RawEditorProcess));
  SetExtraTooltip(CLoadStr(text::RawEditorProcessTip));

  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  const auto make = [this](int slot, int id, const Text& tip, const Text& caption, QWidget* row) {
    auto* button = new CBtn(row);
    button->Initialize(id, 0, CLoadStr(caption));
    button->setToolTip(CLoadStr(tip));
    connect(button, &CBtn::Command, this, &CRawToolbar::OnCommand);
    m_buttons[slot] = button;
    row->layout()->addWidget(button);
  };
  m_commandRow = new QWidget(page);
  new QHBoxLayout(m_commandRow);
  m_commandRow->layout()->setContentsMargins(0, 0, 0, 0);
  m_commandRow->layout()->setSpacing(1);
  make(0, kEdit, text::RawEditorEditTip, text::RawEditorEdit, m_commandRow);
  make(1, kInsertHeights, text::RawEditorInsertHeightsTip, text::RawEditorInsertHeights, m_commandRow);
  make(2, kInsertComment, text::RawEditorInsertComment, text::RawEditorInsertCommentShort, m_commandRow);
  make(3, kAppendComment, text::RawEditorAppendComment, text::RawEditorAppendCommentShort, m_commandRow);
  m_editRow = new QWidget(page);
  new QHBoxLayout(m_editRow);
  m_editRow->layout()->setContentsMargins(0, 0, 0, 0);
  m_editRow->layout()->setSpacing(1);
  make(4, kApply, text::RawEditorApplyTip, text::RawEditorApply, m_editRow);
  make(5, kCancelEdit, text::RawEditorCancelEditTip, text::RawEditorCancelEdit, m_editRow);
  layout->addWidget(m_commandRow);
  layout->addWidget(m_editRow);

  m_edit = new CEditEx(page);
  m_edit->setAccessibleName(CLoadStr(text::RawEditorRecordField));
  m_edit->setMaxLength(kMaxRecordLength);
  m_edit->setReadOnly(true);
  connect(m_edit, &QLineEdit::textEdited, this, &CRawToolbar::OnRecordTyped);
  layout->addWidget(m_edit);

  auto* split = m_split = new QSplitter(Qt::Vertical, page);
  split->setChildrenCollapsible(false);
  m_model = new RawLineModel(m_lines, this);
  m_list = new QListView(split);
  m_list->setAccessibleName(CLoadStr(text::RawEditorLines));
  m_list->setModel(m_model);
  m_list->setUniformItemSizes(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Long records scroll sideways rather than lose their ends.
  m_list->setTextElideMode(Qt::ElideNone);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_list->setMinimumHeight(0);
  split->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (m_operation == Operation::None) ShowSelectedRecord();
  });
  split->addWidget(m_list);
  m_preview = m_host.CreatePreview(split);
  if (m_preview) split->addWidget(m_preview);
  layout->addWidget(split, 1);
  SetMainGrid(page, 0);
  PlaceControls();
}

CRawToolbar::~CRawToolbar() = default;

void CRawToolbar::OnInitDialog() { UpdateButtons(); }

void CRawToolbar::LoadRawFile() {
  if (!IsCreated() || isHidden()) ShowModeless(true);
  m_model->Reset();
  m_lines.clear();
  m_savedNextName = m_host.NextPointName();
  // Every record as the file holds it, also one that processing could not read.
  const bool openedHere = !m_raw.IsOpen();
  if (!openedHere || m_raw.OpenRawForReading()) {
    m_raw.SeekRead(0);
    QString record;
    while (m_raw.ReadLine(record) == RawRead::Record) AddLine(record);
    if (openedHere) m_raw.CloseRaw();
  }
  m_model->Reset();
  m_edit->setReadOnly(true);
  m_mapShown = false;
  PlaceControls();
  if (!m_lines.isEmpty()) {
    SelectRow(GetLineCount() - 1);
    m_list->scrollToBottom();
  }
  m_list->setFocus();
  ShowSelectedRecord();
}

void CRawToolbar::AddLine(const QString& text) {
  QString line = text;
  while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n'))) line.chop(1);
  m_lines.append(line);
}

void CRawToolbar::SelectRow(int row) {
  if (row < 0 || row >= GetLineCount()) return;
  const QModelIndex index = m_model->index(row);
  m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  m_list->scrollTo(index);
}

int CRawToolbar::SelectedRow() const {
  const QModelIndexList rows = m_list->selectionModel()->selectedRows();
  return rows.size() == 1 ? rows.front().row() : -1;
}

QString CRawToolbar::LineAbove(int row, const QString& type) const {
  for (int at = std::min(row, GetLineCount() - 1); at >= 0; --at)
    if (m_lines[at].startsWith(type)) return m_lines[at];
  return {};
}

void CRawToolbar::ShowSelectedRecord() {
  const int row = SelectedRow();
  if (row < 0) return;
  PutRecord(*m_edit, m_lines[row]);
  m_edit->setCursorPosition(0);
  const QString setupLine = LineAbove(row, QStringLiteral("BK"));
  m_host.ClearRecordPoints();
  RawRecordPoints points;
  const bool resolved = m_raw.ResolveRecordPoints(m_lines[row], setupLine, points.backsight, points.backsightAzimuth,
                                                  points.occupied, points.point, points.traverseForesight) ||
                        m_raw.ResolveRecordPoints(setupLine, setupLine, points.backsight, points.backsightAzimuth,
                                                  points.occupied, points.point, points.traverseForesight);
  if (resolved) m_host.ShowRecordPoints(points);
  UpdateButtons();
}

void CRawToolbar::OnCommand(int id) {
  switch (id) {
    case kEdit:
      StartEdit(Operation::Replace);
      break;
    case kInsertHeights:
      StartEdit(Operation::InsertHeights);
      break;
    case kInsertComment:
      StartEdit(Operation::InsertComment);
      break;
    case kAppendComment:
      StartEdit(Operation::AppendComment);
      break;
    case kApply:
      ApplyEdit();
      break;
    case kCancelEdit:
      EndEdit();
      break;
    case kClearPreview:
      m_host.ClearRecordPoints();
      break;
    default:
      break;
  }
}

void CRawToolbar::StartEdit(Operation operation) {
  const int row = SelectedRow();
  if (m_operation != Operation::None || row < 0) return;
  m_targetRow = row;
  switch (operation) {
    case Operation::Replace: {
      const QString& line = m_lines[row];
      m_auditNote = CLoadStr(text::RawEditorAuditEdited) + line;
      const bool processed = std::any_of(std::begin(kProcessedTypes), std::end(kProcessedTypes),
                                         [&line](const char* type) { return line.startsWith(QLatin1String(type)); });
      if (!processed) CPrompt(GetTitle(), 4).ShowInfo(CLoadStr(text::RawEditorUncheckedType));
      PutRecord(*m_edit, line);
      break;
    }
    case Operation::InsertHeights: {
      const QString above = LineAbove(row, QStringLiteral("LS"));
      PutRecord(*m_edit, above.isEmpty() ? QString::fromLatin1(kDefaultHeights) : above);
      m_auditNote = CLoadStr(text::RawEditorAuditHeights);
      break;
    }
    case Operation::AppendComment:
      m_targetRow = GetLineCount();
      [[fallthrough]];
    default:
      PutRecord(*m_edit, {});
      m_auditNote.clear();
      break;
  }
  m_operation = operation;
  m_edit->setReadOnly(false);
  PlaceControls();
  UpdateButtons();
  m_edit->setFocus();
}

void CRawToolbar::OnRecordTyped(const QString& text) {
  if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return;
  const int caret = m_edit->cursorPosition();
  const int removedBefore =
      static_cast<int>(text.left(caret).count(QLatin1Char('\r')) + text.left(caret).count(QLatin1Char('\n')));
  m_edit->setText(WithoutLineEnds(text));
  m_edit->setCursorPosition(caret - removedBefore);
}

void CRawToolbar::ApplyEdit() {
  if (m_operation == Operation::None) return;
  QString record = WithoutLineEnds(m_edit->text());
  const bool comment = m_operation == Operation::InsertComment || m_operation == Operation::AppendComment;
  if (comment && !record.startsWith(QLatin1String("--"))) record.prepend(QLatin1String("--"));
  // A dry check: it changes neither the setup nor the last heights, whatever the answer below.
  if (!m_raw.ReprocessRecord(record, nullptr)) {
    CPrompt(GetTitle(), 4).ShowInfo(CLoadStr(text::RawEditorBadRecord));
    m_edit->setFocus();
    return;
  }
  if (CPrompt(GetTitle(), 4).AskYesNo(QSprintf(text::RawEditorConfirm, m_targetRow + 1, m_targetRow)) != 1) {
    EndEdit();
    return;
  }
  QStringList lines = m_lines;
  const int row = std::clamp(m_targetRow, 0, static_cast<int>(lines.size()));
  switch (m_operation) {
    case Operation::Replace:
      if (row < lines.size()) lines[row] = record;
      lines.insert(row, m_auditNote);
      break;
    case Operation::InsertHeights:
      lines.insert(row, record);
      lines.insert(row, m_auditNote);
      break;
    case Operation::InsertComment:
      lines.insert(row, record);
      break;
    default:
      lines.append(record);
      break;
  }
  // The list follows the file: a change that could not be saved (the user has been told) is not kept.
  if (!m_raw.RewriteWithBackup(lines)) {
    EndEdit();
    return;
  }
  const Operation done = m_operation;
  m_lines = lines;
  m_model->Reset();
  if (done == Operation::Replace || done == Operation::InsertHeights) m_modified = true;
  const int select = done == Operation::AppendComment ? GetLineCount() - 1 : std::min(row, GetLineCount() - 1);
  m_operation = Operation::None;
  SelectRow(select);
  EndEdit();
}

void CRawToolbar::EndEdit() {
  m_edit->setReadOnly(true);
  PutRecord(*m_edit, {});
  m_operation = Operation::None;
  m_auditNote.clear();
  PlaceControls();
  ShowSelectedRecord();
  UpdateButtons();
}

void CRawToolbar::UpdateButtons() {
  const bool editing = m_operation != Operation::None;
  m_list->setEnabled(!editing);
  if (OkButton()) OkButton()->setEnabled(!editing);
  if (CancelButton()) CancelButton()->setEnabled(!editing);
  if (ExtraButton()) ExtraButton()->setEnabled(!editing && m_modified);
  if (OkButton()) OkButton()->setText(CLoadStr(m_mapShown ? text::RawEditorListView : text::RawEditorMapView));
}

void CRawToolbar::PlaceControls() {
  const bool editing = m_operation != Operation::None;
  m_commandRow->setVisible(!m_mapShown && !editing);
  m_editRow->setVisible(!m_mapShown && editing);
  m_edit->setVisible(!m_mapShown);
  if (m_preview) m_preview->setVisible(m_mapShown);
  UpdateButtons();
}

void CRawToolbar::ArrangeMapView(bool halve) {
  if (!m_preview || !m_mapShown) return;
  const Qt::Orientation orientation = width() > height() ? Qt::Horizontal : Qt::Vertical;
  if (!halve && m_split->orientation() == orientation) return;
  m_split->setOrientation(orientation);
  const int length = orientation == Qt::Horizontal ? m_split->width() : m_split->height();
  m_split->setSizes({length / 2, length - length / 2});
}

void CRawToolbar::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  ArrangeMapView(false);
}

void CRawToolbar::OnOK() {
  if (m_operation != Operation::None) return;
  m_mapShown = !m_mapShown;
  PlaceControls();
  ArrangeMapView(true);
}

void CRawToolbar::OnExtra() {
  if (m_operation != Operation::None) return;
  // Points not recomputed still differ from the edited records: the edit stays to be processed.
  if (m_raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute), {}, 1) != 1) {
    CPrompt(GetTitle(), 4).ShowMessage(QSprintf(text::RawEditorNotRecomputed, m_raw.GetPath()));
    return;
  }
  m_modified = false;
  UpdateButtons();
}

void CRawToolbar::OnCancel() {
  if (m_operation != Operation::None) return;
  m_model->Reset();
  m_lines.clear();
  m_model->Reset();
  m_host.ClearRecordPoints();
  m_host.SetNextPointName(m_savedNextName);
  HideModeless();
  m_host.EditorClosed();
}

void CRawToolbar::AddRawComment(CTDSRaw& raw, QWidget* parent) {
  CPrompt prompt(CLoadStr(text::RawCommentTitle), 4, parent);
  prompt.SetHelpTopic(QStringLiteral("Raw_File_Comment.htm"));
  if (prompt.InputText(CLoadStr(text::RawCommentPrompt), QString()) != 1) return;
  raw.WriteNote(WithoutLineEnds(prompt.GetInputText()));
}
