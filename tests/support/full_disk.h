#pragma once
// A disk that fills up: files of this process can't grow past a size, so that a write crossing it is cut
// short and every later one refused, as on a full disk. The system's own limit on file size does it, with
// its signal ignored, so the writes fail as the writers see them in the field.
#include <QFileInfo>
#include <QString>

#include <sys/resource.h>
#include <csignal>

class DiskFullAfter {
 public:
  /// The file at `path` (and any other this process writes) can grow by `bytes` more bytes.
  DiskFullAfter(const QString& path, long bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_was);
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    const QFileInfo file(path);
    rlimit limit = m_was;
    limit.rlim_cur = static_cast<rlim_t>((file.exists() ? file.size() : 0) + bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskFullAfter() {
    ::setrlimit(RLIMIT_FSIZE, &m_was);
    std::signal(SIGXFSZ, m_signal);
  }
  DiskFullAfter(const DiskFullAfter&) = delete;
  DiskFullAfter& operator=(const DiskFullAfter&) = delete;

 private:
  rlimit m_was{};
  void (*m_signal)(int) = SIG_DFL;
};
