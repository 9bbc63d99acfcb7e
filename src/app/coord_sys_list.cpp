// The user's list of coordinate systems: kept in the settings, checked against the dictionaries at start
// and when a project opens, and restored from the backup of user-defined systems.

#include "app/application.h"
#include "app/texts.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/geocs_collection.h"
#include "ui/file_browser.h"
#include "ui/prompt.h"

#include "platform/base/format.h"

namespace {

QString Located(const QString& name) {
  CGeoCoordSys system;
  system.SetName(name);
  return !name.isEmpty() && system.IsValid() ? name : QString::fromLatin1(kFallbackCoordSys);
}

class ReplacePrompt : public IReplacePrompt {
 public:
  explicit ReplacePrompt(QWidget* parent) : m_parent(parent) {}
  bool AskYesNo(const QString& message, const QString& checkBoxCaption, bool& checked, const QString& title) override {
    CPrompt prompt(title, 4, m_parent);
    const bool yes = prompt.AskYesNo(message, false, checkBoxCaption) == 1;
    checked = prompt.IsChecked();
    return yes;
  }

 private:
  QWidget* m_parent;
};

}  // namespace

const QString& CQuenterlodeApp::GetCoordSys() {
  if (!m_coordSys.isEmpty()) m_coordSys = Located(m_coordSys);
  return m_coordSys;
}

QString CQuenterlodeApp::BackupCoordSysFile() const {
  return m_programFolder + QStringLiteral("/mapping/BackupUserCoordSys.csmap");
}

QStringList& CQuenterlodeApp::GetCoordSysList() {
  if (m_settings.coordSysList.isEmpty()) m_settings.coordSysList.append(QString::fromLatin1(kFallbackCoordSys));
  return m_settings.coordSysList;
}

QString CQuenterlodeApp::GetDefaultHorzCoordSys() {
  m_settings.datumHorz = Located(m_settings.datumHorz);
  return m_settings.datumHorz;
}

void CQuenterlodeApp::BackupUserCoordSys() {
  QStringList names;
  CGeocsCollection::EnumUserDefined(names);
  CGeocsCollection collection;
  collection.AddNames(names, nullptr);
  QString error;
  if (collection.ExportUserDefined(BackupCoordSysFile(), &error) < 0)
    m_prompt.Tell(PromptKind::Error, QSprintf(text::CoordSysBackupNotWritten, BackupCoordSysFile(), error),
                  CLoadStr(text::CoordSysBackupTitle));
}

void CQuenterlodeApp::ImportUserCoordSys() {
  // The user picks the file, starting with the backup's folder.
  CFileBrowse browse;
  browse.SetTitle(CLoadStr(text::ImportUserCoordSysTitle));
  browse.SetFlags(kBrowseOpen);
  browse.SetFilter(QStringLiteral("*.csmap"), QStringLiteral("User CoordSys (*.csmap)|*.csmap||"));
  browse.SetFolder(m_programFolder + QStringLiteral("/mapping"));
  if (browse.DoModal() != IdOk) return;
  CGeocsCollection collection;
  ReplacePrompt ask(m_frame);
  const int imported = std::max(0, collection.ImportFile(browse.GetPathName(), false, &ask));
  if (imported > 0) BackupUserCoordSys();
  CPrompt prompt(CLoadStr(text::UserCoordSysImportTitle), 4, m_frame);
  prompt.ShowMessage(QSprintf(text::UserCoordSysImported, imported));
}

void CQuenterlodeApp::CheckUserCoordSysList() {
  QStringList& list = GetCoordSysList();
  CGeocsCollection collection;
  QStringList missing;
  collection.AddNames(list, &missing);
  if (missing.isEmpty()) return;
  QString message = CLoadStr(text::CoordSysMissing);
  for (int i = 0; i < std::min<int>(4, static_cast<int>(missing.size())); ++i)
    message += missing[i] + QStringLiteral("\r\n");
  message += CLoadStr(text::CoordSysRestore) + BackupCoordSysFile() + u'?';
  CPrompt prompt(CLoadStr(text::CoordSysTitle), 4, m_frame);
  if (prompt.AskYesNo(message) == 1) ImportUserCoordSys();
  // The names stay off the list even after a restore: the restored definitions are found by name again.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
    if (missing.contains(list[i], Qt::CaseInsensitive)) list.removeAt(i);
}

void CQuenterlodeApp::CheckProjectCoordSys() {
  const QString name = m_coordSys.isEmpty() ? GetDefaultHorzCoordSys() : m_coordSys;
  QStringList& list = GetCoordSysList();
  if (list.contains(name, Qt::CaseInsensitive)) return;
  CGeoCoordSys system;
  system.SetName(name);
  if (system.IsValid()) {
    list.append(name);
    return;
  }
  CPrompt prompt(CLoadStr(text::CoordSysTitle), 4, m_frame);
  const QString question = CLoadStr(text::ProjectCoordSysMissing) + name + CLoadStr(text::ProjectCoordSysMissingEnd) +
                           CLoadStr(text::CoordSysRestore) + BackupCoordSysFile() + u'?';
  if (prompt.AskYesNo(question) == 1) ImportUserCoordSys();
}
