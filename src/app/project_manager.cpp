#include "app/project_manager.h"

#include "app/new_project_dialog.h"
#include "app/texts.h"

#include "platform/widgets/button_caption.h"
#include "ui/application.h"
#include "ui/file_browser.h"
#include "ui/prompt.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"

#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int kDeleteId = 1188;
constexpr int kNewId = 2807;
constexpr int kFolderId = 2806;
constexpr int kOkIcon = 594;

QString WithSeparator(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
  return folder;
}

}  // namespace

CDlgStart::CDlgStart(QString openProjectFolder, QWidget* parent)
    : CKWDialog(parent), m_openProjectFolder(std::move(openProjectFolder)) {
  setObjectName(QStringLiteral("CDlgStart"));
  SetTitle(CLoadStr(text::ProjectManagerTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::OpenProjectButton), kOkIcon);
  SetCancelButton(CLoadStr(text::CloseButton), 2922);
  SetHelpTopic(QStringLiteral("project_manager.htm"));

  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  m_folderButton = new CBtn(Body());
  m_folderButton->Initialize(kFolderId, 696, {});
  layout->addWidget(m_folderButton);
  m_grid = new CGridCtrl(Body());
  m_grid->SetListMode(true);
  layout->addWidget(m_grid, 1);
  // Delete and new project stand in the row of the bottom buttons, between Cancel and OK.
  m_deleteButton = new CBtn(this);
  m_deleteButton->Initialize(kDeleteId, icon::DeleteVoice.id, CLoadStr(text::DeleteProjectButton));
  m_deleteButton->SetDisabledIcon(icon::DeleteVoiceDisabled.id);
  m_deleteButton->EnableLargeFont();
  m_newButton = new CBtn(this);
  m_newButton->Initialize(kNewId, icon::NewProject.id, CLoadStr(text::NewProjectButton));
  m_newButton->EnableLargeFont();

  connect(m_deleteButton, &CBtn::Command, this, &CDlgStart::DeleteProject);
  connect(m_newButton, &CBtn::Command, this, &CDlgStart::NewProject);
  connect(m_folderButton, &CBtn::Command, this, &CDlgStart::ChangeFolder);
  connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortBy(static_cast<ProjectSort>(column)); });
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    m_grid->SetSelectedRow(index.row() + 1);
    OnOK();
  });
}

void CDlgStart::SetFolder(const QString& folder) {
  m_folder = WithSeparator(folder);
  m_folderButton->SetCaption(m_folder);
}

void CDlgStart::ChangeFolder() {
  CFileBrowse browse;
  browse.SetTitle(GetTitle());
  browse.SetFlags(kBrowseFolder);
  browse.SetFolder(m_folder);
  if (browse.DoModal() != IdOk) return;
  SetFolder(browse.GetFolderPath());
  Refresh();
}

int CDlgStart::DoModalStart(int mode) {
  if (mode == 1) {
    m_projectPath = m_folder + m_projectName + u'/';
    return kOpenProject;
  }
  return DoModal();
}

void CDlgStart::OnInitDialog() {
  // The two buttons show their pictures only where the screen is wide enough for them.
  const bool landscape = App().IsLandscape();
  m_deleteButton->SetIcon(landscape ? icon::DeleteVoice.id : 0);
  m_newButton->SetIcon(landscape ? icon::NewProject.id : 0);
  if (m_projectName.contains(u'\\') || m_projectName.contains(u'/')) m_projectName.clear();
  Refresh();
  if (!m_selectedName.isEmpty() && OkButton())
    OkButton()->setFocus();
  else
    m_newButton->setFocus();
}

bool CDlgStart::IsOpenProject(const QString& name) const {
  return !m_openProjectFolder.isEmpty() && IsSameFolder(m_folder + name, m_openProjectFolder);
}

void CDlgStart::Tell(const QString& message) {
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(message);
}

void CDlgStart::Refresh() {
  m_selectedName.clear();
  m_grid->DeleteAllRows();
  m_grid->SetColumns({CLoadStr(text::ProjectColumn), CLoadStr(text::DateColumn)});
  const bool folderExists = QDir(m_folder).exists();
  if (!folderExists) {
    CPrompt prompt(CLoadStr(text::DataFolderTitle), 4, this);
    const QString question =
        QSprintf("%s %s. %s", CLoadStr(text::DataFolderMissing), m_folder, CLoadStr(text::DataFolderChoose));
    if (prompt.AskYesNo(question) == 1) ChangeFolder();
  } else {
    std::vector<ProjectEntry> projects = ListProjects(m_folder);
    SortProjects(projects, m_sortColumn, m_sortAscending);
    int selected = 0;
    for (const ProjectEntry& project : projects) {
      const QString date = project.modified.isValid()
                               ? QLocale().toString(project.modified.date(), QLocale::ShortFormat)
                               : CLoadStr(text::DateUnknown);
      const int row = m_grid->InsertRow({project.name, date});
      m_grid->SetItemData(row, 1, static_cast<std::intptr_t>(project.SortKey()));
      if (project.name == m_projectName && selected == 0) {
        m_selectedName = project.name;
        selected = row;
      }
    }
    m_grid->SetSelectedRow(selected);
    if (selected > 0) m_grid->scrollTo(m_grid->Model().index(selected - 1, 0));
  }
  const bool any = m_grid->GetRowCount() > 0;
  m_deleteButton->setEnabled(any);
  if (OkButton()) OkButton()->setEnabled(any);
  PlaceButtonRow();
}

void CDlgStart::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  PlaceButtonRow();
}

void CDlgStart::showEvent(QShowEvent* event) {
  CKWDialog::showEvent(event);
  PlaceButtonRow();
}

void CDlgStart::PlaceButtonRow() {
  CBtn* ok = OkButton();
  CBtn* cancel = CancelButton();
  if (!ok || !cancel) return;
  const CHiDpi& dpi = App().GetHiDpi();
  const int one = dpi.ScaleX(1);
  const int width = this->width();
  const int y = ok->y(), height = ok->height();
  const bool landscape = App().IsLandscape();
  const int side = landscape ? width / 4 - one : static_cast<int>(0.2 * width) - one;
  const int cancelWidth = landscape ? width / 4 - one : static_cast<int>(0.3 * width) - one;
  int x = one;
  for (auto [button, wide] :
       {std::pair{cancel, cancelWidth}, std::pair{m_deleteButton, side}, std::pair{m_newButton, side}}) {
    button->setGeometry(x, y, std::max(0, wide), height);
    button->raise();
    x += wide + one;
  }
  ok->setGeometry(x, y, std::max(0, width - 1 - x), height);
  for (CBtn* button : {cancel, ok, m_deleteButton, m_newButton}) button->EnableLargeFont();
  FitCaptionRow({cancel, m_deleteButton, m_newButton, ok});
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->setColumnWidth(0, static_cast<int>(0.55 * m_grid->width()));
}

void CDlgStart::SortBy(ProjectSort column) {
  m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
  m_sortColumn = column;
  const QString keep = m_projectName;
  const int row = m_grid->GetSelectedRow();
  if (row > 0) m_projectName = m_grid->GetItemText(row, 0);
  Refresh();
  m_projectName = keep;
}

void CDlgStart::OnOK() {
  const int row = m_grid->GetSelectedRow();
  if (row <= 0) return;
  m_selectedName = m_grid->GetItemText(row, 0);
  if (IsOpenProject(m_selectedName)) {
    Tell(CLoadStr(text::ProjectAlreadyOpen));
    return;
  }
  m_projectPath = m_folder + m_selectedName + u'/';
  m_projectName = m_selectedName;
  EndDialog(kOpenProject);
}

void CDlgStart::NewProject() {
  CDlgNewProj dialog(this);
  dialog.SetFolder(m_folder);
  if (dialog.DoModal() == IdOk) {
    m_projectName = dialog.GetName();
    m_projectPath = m_folder + m_projectName + u'/';
    EndDialog(kNewProject);
    return;
  }
  SetCancelButton(CLoadStr(text::CloseButton));
  UpdateButtons();
}

void CDlgStart::DeleteProject() {
  const int row = m_grid->GetSelectedRow();
  if (row <= 0) return;
  const QString name = m_grid->GetItemText(row, 0);
  if (name.isEmpty()) return;
  if (IsOpenProject(name)) {
    Tell(CLoadStr(text::OpenProjectNotDeleted));
    return;
  }
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(CLoadStr(text::DeleteProjectQuestion) + name + QStringLiteral("'?")) != 1) return;
  if (DeleteProjectFolder(m_folder, name))
    Refresh();
  else
    Tell(QSprintf("%s %s.", CLoadStr(text::ProjectFolderKept), m_folder + name));
}
