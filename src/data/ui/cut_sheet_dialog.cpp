#include "data/ui/cut_sheet_dialog.h"

#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "data/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/file_browser.h"
#include "ui/prompt.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kCellPadding = 12;
}  // namespace

CCSVViewerDlg::CCSVViewerDlg(QWidget* parent) : CKWDialog(parent) {
  SetHelpTopic(QStringLiteral("cut_sheet_reports.htm"));
  SetButtonMode(ButtonMode::CancelOnly);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(2, 1, 2, 1);
  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName(QStringLiteral("file"));
  m_grid->SetListMode(false);
  layout->addWidget(m_grid);
}

void CCSVViewerDlg::SetFile(const QString& path, QChar delimiter, int fixedRows) {
  m_path = path;
  m_fileName = QFileInfo(path).fileName();
  m_delimiter = delimiter;
  m_fixedRows = std::clamp(fixedRows, 0, 1);
  SetTitle(QSprintf(text::CsvViewerTitle, m_fileName));
}

void CCSVViewerDlg::OnInitDialog() {
  SetCancelButton(GetAltRightCaption());
  UpdateButtons();
  std::optional<CsvTable> table = ReadCsvTable(m_path, m_delimiter);
  if (!table) {
    CPrompt(CLoadStr(text::CsvViewerTitleFailed), 4, this)
        .ShowMessage(CLoadStr(text::CsvViewerCannotOpen) + m_path + QLatin1Char('\''));
    EndDialog(IdCancel);
    return;
  }
  m_table = std::move(*table);
  FillGrid();
}

void CCSVViewerDlg::FillGrid() {
  const int columns = std::max(1, m_table.columns);
  const int fixed = std::min<int>(m_fixedRows, static_cast<int>(m_table.rows.size()));
  QStringList captions;
  for (int column = 0; column < columns; ++column)
    captions << (fixed > 0 ? m_table.rows.front().value(column) : QString());
  m_grid->SetColumns(captions);
  const int rows = static_cast<int>(m_table.rows.size()) - fixed;
  // The grid asks for the cells it shows; the file's lines stay in the viewer.
  m_grid->SetVirtualRows(rows, [this, fixed](int row, int column) {
    const size_t line = static_cast<size_t>(row - 1 + fixed);
    return line < m_table.rows.size() ? m_table.rows[line].value(column) : QString();
  });
  m_grid->SetSelectedRow(0);
  const QFontMetrics metrics(m_grid->font());
  QFont bold = m_grid->font();
  bold.setBold(true);
  const QFontMetrics header(bold);
  const int padding = CHiDpi::Program().ScaleX(kCellPadding);
  for (int column = 0; column < columns; ++column) {
    int width = header.horizontalAdvance(captions.value(column));
    for (size_t line = static_cast<size_t>(fixed); line < m_table.rows.size(); ++line)
      width = std::max(width, metrics.horizontalAdvance(m_table.rows[line].value(column)));
    m_grid->setColumnWidth(column, width + padding);
  }
  m_grid->viewport()->update();
}

CCutSheetRpt::CCutSheetRpt(CTDSRaw& raw, QString projectFolder, QWidget* parent)
    : CKWDialog(parent), m_raw(raw), m_folder(std::move(projectFolder)) {
  SetTitle(CLoadStr(text::CutSheetTitle));
  SetHelpTopic(QStringLiteral("cut_sheet_reports.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::CutSheetReport), 0);
  SetExtraButton(CLoadStr(text::CutSheetView));
  auto* layout = new QVBoxLayout(Body());
  auto* group = new QButtonGroup(this);
  const std::pair<const Text*, int> kinds[] = {{&text::StakePoint, 1},
                                               {&text::CutSheetStationOffsets, 2},
                                               {&text::CutSheetSlopeStakes, 12},
                                               {&text::CutSheetPointsAndStations, 3},
                                               {&text::CutSheetDesignAndStaked, 16}};
  for (const auto& [caption, kind] : kinds) {
    auto* button = new QRadioButton(CLoadStr(*caption), Body());
    group->addButton(button);
    layout->addWidget(button);
    connect(button, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
      if (on) m_kind = kind;
    });
    m_kinds.emplace_back(button, kind);
  }
  layout->addStretch();
}

void CCutSheetRpt::SetKind(int kind) {
  for (const auto& [button, value] : m_kinds)
    if (value == kind) button->setChecked(true);
}

void CCutSheetRpt::OnInitDialog() {
  SetCancelButton(GetAltRightCaption());
  UpdateButtons();
  SetKind(1);
}

void CCutSheetRpt::ViewFile(const QString& path) {
  CCSVViewerDlg viewer(this);
  viewer.SetFile(path, QLatin1Char(','), 1);
  viewer.DoModal();
}

void CCutSheetRpt::OnOK() {
  CFileBrowse browse;
  browse.SetTitle(CLoadStr(text::CutSheetSaveTitle));
  browse.SetFlags(kBrowseSave | kBrowseReplace);
  browse.SetFolder(m_folder);
  browse.SetFilter(QStringLiteral("*.csv"), QStringLiteral("Cut Sheet (*.csv)|*.csv||"));
  // Named after the project, as its other files are, so that Save works at once.
  const QString project = QFileInfo(m_folder).fileName();
  browse.SetFileName((project.isEmpty() ? QString() : project + u'_') + QStringLiteral("cutsheet.csv"));
  if (browse.DoModal() != IdOk) return;
  QString path = browse.GetPathName();
  if (browse.GetFileExt().isEmpty()) path += QStringLiteral(".csv");
  if (m_raw.ProcessRawFile(static_cast<int>(RawProcessMode::CutSheet), path, m_kind) != 0)
    ViewFile(path);
  else if (const QString reason = m_raw.OutputError(); !reason.isEmpty())
    CPrompt(GetTitle(), 4, this).ShowInfo(QSprintf(text::CutSheetFileNotWritten, path, reason));
  else
    CPrompt(GetTitle(), 4, this).ShowInfo(CLoadStr(text::CutSheetNotWritten));
}

void CCutSheetRpt::OnExtra() {
  CFileBrowse browse;
  browse.SetTitle(CLoadStr(text::CutSheetViewTitle));
  browse.SetFlags(kBrowseOpen);
  browse.SetFolder(m_folder);
  if (browse.DoModal() != IdOk) return;
  ViewFile(browse.GetPathName());
}
