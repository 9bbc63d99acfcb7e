#include "app/running_state.h"

#include "platform/base/ini_file.h"

#include <QLockFile>

RunningState::RunningState(QString programFolder) : m_folder(std::move(programFolder)) {}

RunningState::~RunningState() = default;

bool RunningState::TakeSingleInstance() {
  m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/Quenterlode.lock"));
  // A lock whose owner process has gone is removed by the lock itself; there is no age limit, because a
  // copy that is running can run for days.
  m_lock->setStaleLockTime(0);
  if (m_lock->tryLock(0)) return true;
  m_lock.reset();
  return false;
}

QString RunningState::StateFile() const { return m_folder + QStringLiteral("/state.ini"); }

bool RunningState::SetRunning(bool running) const {
  IniFile state;
  state.Load(StateFile());
  const QString section = QStringLiteral("Quenterlode");
  state.SetItemValue(section, QStringLiteral("StatusRunning"), running ? QStringLiteral("YES") : QStringLiteral("NO"));
  state.SetItemValue(section, QStringLiteral("InstallLoc"), InstallLocation(m_folder));
  return static_cast<bool>(state.Save(StateFile()));
}

QString InstallLocation(const QString& programFolder) {
  QString folder = programFolder;
  if (!folder.endsWith(u'/')) folder += u'/';
  const qsizetype at = folder.indexOf(QLatin1String("/Programs/"));
  return at < 0 ? QString() : folder.left(at + 1);
}
