#pragma once

/// SIGTERM, SIGINT and SIGHUP reach the program as a signal on the user-interface thread, so that the
/// program closes in order (settings saved, state written) from whatever screen is open.

#include <QObject>

class QSocketNotifier;

class TerminationWatch : public QObject {
  Q_OBJECT
 public:
  explicit TerminationWatch(QObject* parent = nullptr);
  ~TerminationWatch() override;

 signals:
  void TerminationRequested();

 private:
  void Drain();
  QSocketNotifier* m_notifier = nullptr;
};
