// The receiver's own raw data logging, as one state per driver with a note in the job's raw data file for
// every start and stop, and the occupation events marked in the receiver's file.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "platform/base/format.h"

namespace {

constexpr int kStateUnknown = 0, kStateOff = 1, kStateOn = 2;
constexpr qsizetype kMountpointCapacity = 101;

}  // namespace

int G2Base::StartRawLogging(const QString& name, int intervalMs) {
  const QByteArray narrow = name.toLatin1();
  // A refused start is told to the user, which lets the screen run: the program closing there deletes this
  // driver, and nothing of it is touched after.
  const std::weak_ptr<const bool> alive = m_lifetime;
  const int result = StartLogging(narrow, intervalMs);
  if (alive.expired()) return 0;
  if (result == 1) {
    m_nRawLogState = kStateOn;
    m_strRawLogFile = QString::fromLatin1(LoggedFileName(narrow));
    if (m_pHost)
      m_pHost->WriteRawNote(
          QSprintf(QStringLiteral("GNSS Raw Data Logging Started: File=%s,Rate=%dmSec"), m_strRawLogFile, intervalMs));
  } else {
    m_nRawLogState = kStateOff;
    m_strRawLogFile.clear();
  }
  return result;
}

int G2Base::StopRawLogging(const QString& name) {
  // A note the raw file refuses (a full card) is told, as a refused start is: the program closing while the
  // message shows deletes this driver, and nothing of it is touched after.
  const std::weak_ptr<const bool> alive = m_lifetime;
  if (m_pHost) m_pHost->WriteRawNote(QSprintf(QStringLiteral("GNSS Raw Data Logging Stopped: File=%s"), name));
  if (alive.expired()) return 0;
  m_nRawLogState = kStateOff;
  m_strRawLogFile.clear();
  return StopLogging();
}

void G2Base::SetRawLogState(int on) { m_nRawLogState = on == 1 ? kStateOn : kStateOff; }

int G2Base::IsRawLoggingActive() {
  if (m_nRawLogState == kStateUnknown) {
    QString file;
    if (QueryLoggingStatus(file) == 1 && !file.isEmpty()) {
      m_strRawLogFile = file;
      m_nRawLogState = kStateOn;
    } else {
      m_strRawLogFile.clear();
      m_nRawLogState = kStateOff;
    }
  }
  return m_nRawLogState == kStateOn ? 1 : 0;
}

QString G2Base::GetRawLogFileName() {
  IsRawLoggingActive();
  return m_strRawLogFile;
}

int G2Base::WriteEvent(int code, const QString& first, const QString& second) {
  return MarkEvent(code, first.toLatin1(), second.toLatin1());
}

void G2Base::StoreSelectedMountpoint(const QByteArray& name, int format, int upload) {
  // The profile field holds 101 characters; a longer name is cut there.
  m_pProfile->NTRIPCasterMountpoint = name.left(kMountpointCapacity);
  m_pProfile->NTRIPCasterNMEA = upload;
  m_pProfile->NTRIPCasterFormat = format;
  m_pProfile->CorrectionMsg = format;
  if (m_pConfig) m_pConfig->StoreWorkingProfile();
  if (m_pHost) m_pHost->SaveSettings();
}
