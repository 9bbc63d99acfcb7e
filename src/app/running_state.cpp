#include "app/running_state.h"

#include "platform/base/atomic_file.h"
#include "platform/base/ini_file.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

RunningState::RunningState(QString programFolder) : m_folder(std::move(programFolder)) {}

RunningState::~RunningState() {
  if (m_lock >= 0) ::close(m_lock);
}

bool RunningState::TakeSingleInstance() {
  if (m_lock >= 0) return true;
  const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/Quenterlode.lock"));
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    m_lock = fd;
    return true;
  }
  const bool heldByAnother = errno == EWOULDBLOCK;
  ::close(fd);
  return !heldByAnother;
}

QString RunningState::StateFile() const { return m_folder + QStringLiteral("/state.ini"); }

bool RunningState::SetRunning(bool running) const {
  IniFile state;
  const bool read = state.Load(StateFile()) == IniFile::LoadResult::Loaded;
  const QByteArray before = state.Text();
  const QString section = QStringLiteral("Quenterlode");
  state.SetItemValue(section, QStringLiteral("StatusRunning"), running ? QStringLiteral("YES") : QStringLiteral("NO"));
  state.SetItemValue(section, QStringLiteral("InstallLoc"), InstallLocation(m_folder));
  if (read && state.Text() == before) return true;
  return static_cast<bool>(ReplaceFileAtomically(StateFile(), state.Text(), FileAccess::Shared, FileFlush::Unflushed));
}

QString InstallLocation(const QString& programFolder) {
  QString folder = programFolder;
  if (!folder.endsWith(u'/')) folder += u'/';
  const qsizetype at = folder.indexOf(QLatin1String("/Programs/"));
  return at < 0 ? QString() : folder.left(at + 1);
}
