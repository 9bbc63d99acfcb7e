#include "ui/file_browser.h"

#include "platform/base/format.h"
#include "platform/base/paths.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/prompt.h"
#include "ui/results_window.h"
#include "ui/texts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kKindRole = Qt::UserRole;
const QString kForbidden = QStringLiteral("*?\\/:\"'<>|");

BrowseNode NodeOf(const QTreeWidgetItem* item) { return static_cast<BrowseNode>(item->data(0, kKindRole).toInt()); }

QString WithSlash(QString folder) {
  folder = NormalizeSeparators(folder);
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QIcon FolderIcon() {
  return QIcon(IconPixmap(icon::Folder.id, App().GetHiDpi().ScaleX(theme::kIconSize), theme::kTextSecondary));
}

QString Canonical(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? path : canonical;
}

}  // namespace

CFileBrowseQV::CFileBrowseQV(QWidget* parent)
    : CKWDialog(parent),
      m_tree(new QTreeWidget(Body())),
      m_list(new QTreeWidget(Body())),
      m_label(new QLabel(Body())),
      m_edit(new CEditEx(Body())),
      m_root(QDir::rootPath()) {
  SetHelpTopic(QStringLiteral("File_Browser.htm"));
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setIndentation(App().GetHiDpi().ScaleX(12));
  m_tree->setIconSize(QSize(App().GetHiDpi().ScaleX(theme::kIconSize), App().GetHiDpi().ScaleY(theme::kIconSize)));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  for (QTreeWidget* view : {m_tree, m_list}) {
    theme::UseRowHeight(*view);
    view->setStyleSheet(QStringLiteral("QTreeView::item:selected { background: %1; color: %2; }")
                            .arg(theme::kSelection.name(), theme::kText.name()));
  }
  m_tree->setAccessibleName(CLoadStr(text::FolderList));
  m_list->setAccessibleName(CLoadStr(text::FileList));
  m_label->setText(CLoadStr(text::FileName));
  m_label->setBuddy(m_edit);
  m_edit->setAccessibleName(CLoadStr(text::FileName));

  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { ExpandFolder(item); });
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem* previous) {
    if (!m_filling && item) FolderChosen(item, previous);
  });
  connect(m_tree, &QTreeWidget::itemClicked, this, [this] {
    if (m_flags & kBrowseOpen && !(m_flags & kBrowseFolder)) EnableOk(false);
  });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (m_flags & kBrowseFolder) OnButtonOk();
  });
  connect(m_list, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { SelectListFile(m_list->indexOfTopLevelItem(item)); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (SelectListFile(m_list->indexOfTopLevelItem(item)) && (m_flags & (kBrowseOpen | kBrowseSave))) OnButtonOk();
  });
  connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& typed) {
    m_typedName = typed;
    if (m_flags & kBrowseSave) EnableOk(!typed.isEmpty());
  });
}

void CFileBrowseQV::OnButtonOk() {
  if (CommitFocusedField()) OnOK();
}

void CFileBrowseQV::Tell(const QString& message) {
  CPrompt prompt(GetTitle(), 4);
  prompt.ShowMessage(message, QString(), nullptr, icon::Ok.id, icon::OkDisabled.id);
}

void CFileBrowseQV::OnInitDialog() {
  // The buttons were set up by the launcher before the frame was made (see CFileBrowse::DoModal).
  if (!m_folder.isEmpty()) m_folder = WithSlash(m_folder);
  const QString given = StoredFileName(m_fileName);

  m_filling = true;
  m_tree->clear();
  m_initialItem = nullptr;
  auto* root = new QTreeWidgetItem(m_tree, QStringList{CLoadStr(text::StorageRoot)});
  root->setData(0, kKindRole, static_cast<int>(BrowseNode::Root));
  root->setIcon(0, QIcon(IconPixmap(icon::Folder.id, App().GetHiDpi().ScaleX(theme::kIconSize), theme::kAccent)));
  if (WithSlash(m_root) == m_folder) m_initialItem = root;
  AddFolders(WithSlash(m_root), root);
  root->setExpanded(true);
  m_filling = false;

  const bool files = m_flags & (kBrowseOpen | kBrowseSave);
  if (files) {
    QStringList columns{CLoadStr(text::FileName)};
    if (!(m_flags & kBrowseNoSize)) columns << CLoadStr(text::FileSize);
    if (!(m_flags & kBrowseNoDate)) columns << CLoadStr(text::FileDate);
    m_list->setHeaderLabels(columns);
    const CHiDpi& dpi = App().GetHiDpi();
    // The name takes what the size and the date leave (FitNameColumn); on a narrow screen the list scrolls
    // sideways instead of cutting the date off.
    m_list->setColumnWidth(0, dpi.ScaleX(120));
    m_list->header()->setStretchLastSection(false);
    m_list->viewport()->installEventFilter(this);
  }
  if (m_initialItem) {
    m_tree->scrollToItem(m_initialItem, QAbstractItemView::PositionAtTop);
    m_initialItem->setExpanded(true);
    m_tree->setCurrentItem(m_initialItem);  // fills the file list
    m_folder = GetTreePath(m_initialItem);
  } else if (files) {
    FillFileList(m_folder, m_filter);
  }
  if (!(m_flags & kBrowseFolder)) EnableOk(false);
  if ((m_flags & kBrowseSave) && !given.isEmpty()) {
    EnableOk(true);
    m_fileName = given;
    m_pathName = m_folder + m_fileName;
    m_edit->SetText(m_fileName);
    m_edit->selectAll();
  }
  if (m_flags & kBrowseSave) m_edit->setFocus();
  m_edit->Init(edit_mode::Text, nullptr);
  m_list->setVisible(!(m_flags & kBrowseFolder));
  m_label->setVisible(m_flags & kBrowseSave);
  m_edit->setVisible(m_flags & kBrowseSave);
  LayoutBody();
}

void CFileBrowseQV::AddFolders(const QString& path, QTreeWidgetItem* parent) {
  const QDir dir(path);
  const QFileInfoList folders =
      dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& folder : folders) {
    auto* item = new QTreeWidgetItem(parent, QStringList{folder.fileName()});
    item->setIcon(0, FolderIcon());
    item->setData(0, kKindRole, static_cast<int>(BrowseNode::Folder));
    const QString own = path + folder.fileName() + QLatin1Char('/');
    // Folders that differ only in letter case are two folders: the one of the exact name is the start
    // folder, and another case stands in only when there is none.
    if (own == m_folder || (!m_initialItem && own.compare(m_folder, Qt::CaseInsensitive) == 0)) m_initialItem = item;
    // Only the folders on the way to the start folder are read now; the start folder's own folders and
    // every other one are read when opened.
    if (m_folder.startsWith(own, Qt::CaseInsensitive) && own.size() < m_folder.size()) {
      AddFolders(own, item);
    } else {
      AddPlaceholder(own, item);
    }
  }
}

void CFileBrowseQV::AddPlaceholder(const QString& path, QTreeWidgetItem* item) {
  QDirIterator search(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  if (!search.hasNext()) return;
  auto* more = new QTreeWidgetItem(item, QStringList{CLoadStr(text::MoreFolders)});
  more->setData(0, kKindRole, static_cast<int>(BrowseNode::Placeholder));
  item->setData(0, kKindRole, static_cast<int>(BrowseNode::UnreadFolder));
}

void CFileBrowseQV::ExpandFolder(QTreeWidgetItem* item) {
  if (!item || NodeOf(item) != BrowseNode::UnreadFolder || item->childCount() == 0) return;
  const QString path = GetTreePath(item);
  m_filling = true;
  delete item->takeChild(0);
  item->setData(0, kKindRole, static_cast<int>(BrowseNode::Folder));
  // A link that leads back to a folder above it would open without end: say so and open nothing.
  const QString here = Canonical(path);
  for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) {
    const QString abovePath = GetTreePath(above);
    if (Canonical(abovePath) == here) {
      m_filling = false;
      Tell(QSprintf(text::FolderLoop, path, abovePath));
      return;
    }
  }
  AddFolders(path, item);
  m_filling = false;
}

QString CFileBrowseQV::GetTreePath(const QTreeWidgetItem* item) const {
  QString path;
  for (; item && (NodeOf(item) == BrowseNode::Folder || NodeOf(item) == BrowseNode::UnreadFolder);
       item = item->parent())
    path = item->text(0) + QLatin1Char('/') + path;
  return WithSlash(m_root) + path;
}

QTreeWidgetItem* CFileBrowseQV::FindFolderItem(const QString& folder) const {
  const QString wanted = WithSlash(folder);
  QTreeWidgetItem* other = nullptr;  // a folder of the name in another letter case
  QTreeWidgetItemIterator it(m_tree);
  for (; *it; ++it) {
    if (NodeOf(*it) == BrowseNode::Placeholder) continue;
    const QString path = GetTreePath(*it);
    if (path == wanted) return *it;
    if (!other && path.compare(wanted, Qt::CaseInsensitive) == 0) other = *it;
  }
  return other;
}

void CFileBrowseQV::FolderChosen(QTreeWidgetItem* item, QTreeWidgetItem* previous) {
  if (NodeOf(item) == BrowseNode::Placeholder) return;
  m_folder = GetTreePath(item);
  m_fileName.clear();
  m_pathName.clear();
  if (previous) previous->setBackground(0, QBrush());
  item->setBackground(0, theme::kSelection);
  const QFileInfo info(m_folder);
  const bool readable = info.isDir() && info.isReadable();
  if (m_flags & (kBrowseOpen | kBrowseSave)) {
    m_list->clear();
    if (readable) FillFileList(m_folder, m_filter);
  }
  if (m_flags & kBrowseOpen) EnableOk(false);
  if (!readable && isVisible()) Tell(QSprintf(text::FolderUnreadable, m_folder));
}

void CFileBrowseQV::FillFileList(const QString& folder, const QString& filter) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_list->clear();
  const QDir dir(folder);
  const int count = GetPatternCount(filter);
  QList<QTreeWidgetItem*> rows;
  QSet<QString> listed;  // a file that two patterns match ("*.*" and "*.csv") is listed once
  for (int i = 0; i < count; ++i) {
    const QFileInfoList files = dir.entryInfoList({GetPattern(filter, i)}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
      if (listed.contains(file.fileName())) continue;
      listed.insert(file.fileName());
      QStringList cells{file.fileName()};
      if (!(m_flags & kBrowseNoSize)) cells << FormatFileSize(file.size());
      if (!(m_flags & kBrowseNoDate)) cells << FormatFileTime(file.lastModified());
      rows.append(new QTreeWidgetItem(cells));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
  });
  m_list->addTopLevelItems(rows);
  FitNameColumn();
  QApplication::restoreOverrideCursor();
}

void CFileBrowseQV::FitNameColumn() {
  if (m_list->columnCount() < 2) return;
  int others = 0;
  for (int column = 1; column < m_list->columnCount(); ++column) {
    m_list->resizeColumnToContents(column);
    others += m_list->columnWidth(column);
  }
  // The name takes what the size and the date leave; when that is short of what the names need, it keeps up
  // to its opening width and the list scrolls sideways.
  const int names =
      std::min(App().GetHiDpi().ScaleX(120), static_cast<const QAbstractItemView*>(m_list)->sizeHintForColumn(0));
  m_list->setColumnWidth(0, std::max(names, m_list->viewport()->width() - others));
}

bool CFileBrowseQV::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::Resize) FitNameColumn();
  return CKWDialog::eventFilter(watched, event);
}

QString CFileBrowseQV::FormatFileSize(std::int64_t size) {
  const double kilobytes = static_cast<double>(size) / 1024;
  const double megabytes = static_cast<double>(size) / 1048576;
  if (kilobytes < 1) return QSprintf(text::SizeBytes, static_cast<int>(size));
  if (megabytes < 1) return QSprintf(text::SizeKilobytes, kilobytes);
  return QSprintf(text::SizeMegabytes, megabytes);
}

QString CFileBrowseQV::FormatFileTime(const QDateTime& time) {
  if (!time.isValid()) return {};
  const QDateTime local = time.toLocalTime();
  const QLocale locale = QLocale::system();
  // The user's time format without its seconds (some short formats carry them, "HH:mm:ss").
  QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
  timeFormat.remove(QRegularExpression(QStringLiteral("[.:]?s{1,2}")))
      .remove(QRegularExpression(QStringLiteral("[.:]?z+")));
  return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(local.time(), timeFormat);
}

int CFileBrowseQV::GetPatternCount(const QString& filter) {
  return static_cast<int>(filter.count(QLatin1Char(','))) + 1;
}

QString CFileBrowseQV::GetPattern(const QString& filter, int index) {
  return filter.section(QLatin1Char(','), index, index);
}

bool CFileBrowseQV::SelectListFile(int row) {
  QTreeWidgetItem* item = row >= 0 ? m_list->topLevelItem(row) : nullptr;
  if (!item) return false;
  m_list->setCurrentItem(item);
  m_fileName = item->text(0);
  m_pathName = m_folder + m_fileName;
  if (m_flags & kBrowseSave) m_edit->setText(m_fileName);
  EnableOk(true);
  return true;
}

void CFileBrowseQV::EnableOk(bool on) {
  if (OkButton()) OkButton()->setEnabled(on);
  if ((m_flags & kBrowseView) && ExtraButton()) ExtraButton()->setEnabled(on);
}

void CFileBrowseQV::OnOK() {
  if (!(m_flags & kBrowseSave)) {
    if ((m_flags & kBrowseFolder) && m_fileName.isEmpty()) m_pathName = m_folder;
    CKWDialog::OnOK();
    return;
  }
  m_typedName = m_edit->text();
  if (!m_typedName.contains(QLatin1Char('.')) && m_filter != QStringLiteral("*") &&
      m_filter.contains(QLatin1Char('.'))) {
    const QString extension = QString(m_filter).remove(QLatin1Char('*'));
    if (extension != QStringLiteral(".")) m_typedName += extension;
  }
  m_pathName = m_folder + m_typedName;
  for (QChar character : m_typedName)
    if (kForbidden.contains(character)) {
      Tell(CLoadStr(text::ForbiddenFileName));
      return;
    }
  // Stored paths are matched without regard to letter case, so "Points.CSV" names the file "points.csv" that
  // is there: it is asked about, and replacing it writes over that file rather than beside it.
  const QString existing = FindStoredPath(m_pathName);
  if (!existing.isEmpty()) {
    if (m_flags & kBrowseReplace) {
      CPrompt prompt(GetTitle(), 4);
      if (prompt.AskYesNo(CLoadStr(text::ReplaceFile), true) != 1) return;
    } else {
      Tell(CLoadStr(text::FileExists));
      return;
    }
    if (QFileInfo(existing).isFile()) {
      m_typedName = QFileInfo(existing).fileName();
      m_pathName = m_folder + m_typedName;
    }
  }
  m_fileName = m_typedName;
  CKWDialog::OnOK();
}

void CFileBrowseQV::OnExtra() {
  const QFileInfo file(m_pathName);
  if (m_pathName.isEmpty() || !file.isFile()) return;
  CDlgResults::ViewFile(m_pathName, this);
}

void CFileBrowseQV::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayoutBody();
}

void CFileBrowseQV::LayoutBody() {
  const QRect r(QPoint(0, 0), Body()->size());
  const int left = r.left(), top = r.top(), right = r.left() + r.width();
  const int W = r.width(), H = r.height();
  const int E = m_edit->sizeHint().height();
  const bool save = m_flags & kBrowseSave;
  const bool folderMode = m_flags & kBrowseFolder;
  const CHiDpi& dpi = App().GetHiDpi();
  int rowY;
  if (width() > height()) {
    const int P = save ? H - E - 4 : H - 2;
    m_tree->setGeometry(left + 1, top + 1, folderMode ? W - 2 : W / 2, P);
    m_list->setGeometry(left + 2 + W / 2, top + 1, right - 2 * left - W / 2 - 3, P);
    rowY = top + P + 2;
  } else {
    const int P = folderMode ? H - 2 : (save ? (H - E - 2) / 2 - 2 : H / 2 - 2);
    m_tree->setGeometry(left + 1, top + 1, W - 2, P);
    m_list->setGeometry(left + 1, top + P + 2, W - 2, P);
    rowY = top + 2 * P + 3;
  }
  const int labelWidth = dpi.ScaleX(90);
  m_label->setGeometry(left + 8, rowY, labelWidth, E);
  m_edit->setGeometry(left + labelWidth + 8, rowY, right - 2 * left - labelWidth - 9, E);
}

// The launcher.

CFileBrowse::CFileBrowse() : m_dialog(std::make_unique<CFileBrowseQV>()) {}
CFileBrowse::~CFileBrowse() = default;

void CFileBrowse::SetFlags(int flags) { m_dialog->SetFlags(flags); }
void CFileBrowse::SetFolder(const QString& folder) { m_dialog->SetFolder(folder); }
void CFileBrowse::SetFileName(const QString& name) { m_dialog->SetFileName(name); }
void CFileBrowse::SetFilter(const QString& patterns, const QString&) { m_dialog->SetFilter(patterns); }
void CFileBrowse::SetTitle(const QString& title) { m_dialog->SetTitle(title); }

int CFileBrowse::DoModal() {
  if (!m_dialog) return IdCancel;
  CFileBrowseQV& dialog = *m_dialog;
  const int flags = dialog.Flags();
  if (flags & kBrowseView) {
    dialog.SetButtonMode(ButtonMode::ThreeEqual);
    dialog.SetExtraButton(CLoadStr(text::ViewFile), icon::ViewFile.id, icon::ViewFile.id);
  } else {
    dialog.SetButtonMode(ButtonMode::OkCancel);
  }
  if (flags & kBrowseFolder)
    dialog.SetOkButton(CLoadStr(text::SelectFolder));
  else if (flags & kBrowseOpen)
    dialog.SetOkButton(CLoadStr(text::OpenFile));
  else if (flags & kBrowseSave)
    dialog.SetOkButton(CLoadStr(text::SaveFile));
  return dialog.DoModal();
}

QString CFileBrowse::GetPathName() const { return m_dialog->PathName(); }
QString CFileBrowse::GetFileName() const { return m_dialog->FileName(); }
QString CFileBrowse::GetFolderPath() const { return m_dialog->Folder(); }
QString CFileBrowse::GetFileExt() const { return FileExtension(m_dialog->PathName()).toLower(); }

void CFileBrowse::ShowSavedMessage() {
  CPrompt prompt(m_dialog->GetTitle(), 4);
  prompt.ShowMessage(QSprintf(text::FileSaved, m_dialog->PathName()), QString(), nullptr, icon::Ok.id,
                     icon::OkDisabled.id);
}

void CFileBrowse::ShowFileError() {
  CPrompt prompt(m_dialog->GetTitle(), 4);
  prompt.ShowMessage(QSprintf(text::FileFailed, m_dialog->PathName()), QString(), nullptr, icon::Ok.id,
                     icon::OkDisabled.id);
}
