#pragma once
/// The monkey's hands: every `pace` it picks, from its seed, one thing to do on the top screen (a popup, the
/// modal screen, else one of the shown windows) and does it as a user would, with the mouse and the keys.
/// Each action is noted before it is done, so that the last note names the action that a crash or a hang
/// interrupted.
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/base/clock.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>

class QWidget;

class Monkey : public QObject {
  Q_OBJECT
 public:
  struct Options {
    std::uint64_t seed = 0;
    std::chrono::milliseconds pace{60};
    std::chrono::seconds length{600};
    QString logFile;     ///< every action, one a line; none when empty
    int casterPort = 0;  ///< the NTRIP caster on the loopback address that the receivers' profiles name
  };

  /// What the monkey connects in turn: the simulated total station on port 1, or the scripted receiver on
  /// port 3 as a rover or as a base.
  enum class Instrument : int { TotalStation, Rover, Base, Count };

  explicit Monkey(const Options& options);

  /// Starts acting on the program that runs now, and again after it has been started once more.
  void Start();
  /// Stops acting; the program keeps running.
  void Stop() { m_stopped = true; }
  /// Whether the run's length has passed.
  [[nodiscard]] bool TimeIsUp() const;
  [[nodiscard]] long long Actions() const { return m_step; }
  /// How often the monkey connected the instrument, and how often that succeeded.
  [[nodiscard]] int ConnectTries(Instrument instrument) const { return m_connectTries[Index(instrument)]; }
  [[nodiscard]] int Connections(Instrument instrument) const { return m_connections[Index(instrument)]; }
  /// Each screen (a window by its class and title, or a bar of the main window by its class) and how often it
  /// was shown, one a line, the most often first.
  [[nodiscard]] QStringList ScreensReached() const;
  /// Writes `line` to the log, as the monkey's own note.
  void Log(const QString& line);

  /// The last actions, oldest first, one a line; safe from any thread.
  [[nodiscard]] QString RecentActions() const;
  /// The time the event loop last answered; safe from any thread.
  [[nodiscard]] Clock::TimePoint LastAnswer() const;

 public slots:
  /// Help pages are noted, not shown in a browser.
  void OpenUrl(const QUrl& url);

 private:
  void Step();
  void Act();
  /// A window that shows how far a long operation has come lasts as long as the machine takes, so whether a
  /// step finds it is a matter of time: it is decided on once, from a draw of its own, and otherwise left to
  /// run, so that the choices on every other screen stay those of the seed.
  void ActOnProgress(QWidget& window);
  void ActOnPopup(QWidget& popup);
  void ActOn(QWidget& window);
  bool TapButton(QWidget& window);
  bool TypeValue(QWidget& window);
  bool ChooseRow(QWidget& window);
  bool TurnList(QWidget& window);
  bool Gesture(QWidget& window);
  bool PressKey(QWidget& window);
  bool Resize(QWidget& window);
  /// One of the ways to the stake bar and the receiver's screens that the map's window offers a user: the
  /// staking menu of the topo bar, the key that stakes the next point, a tap on a point to stake, or one of
  /// the buttons of the receiver's bar.
  bool TakeAWay(QWidget& window);
  bool TapPointToStake();
  bool TapReceiverBar();
  /// Once a project is open, and again every few hundred steps, draws the instrument to work with and
  /// connects it, as the instrument screen would, where it is not the one connected. The progress window of
  /// a connect is left to run: cancelling it is no test of the program, and it would leave the instrument
  /// unconnected all run.
  void KeepInstrumentConnected();
  bool ConnectStation();
  bool ConnectReceiver(Instrument role);
  [[nodiscard]] static std::size_t Index(Instrument instrument) { return static_cast<std::size_t>(instrument); }
  /// Counts the bars of the main window that have come into view since the last step.
  void CountBarsShown();
  void CountShown(const QString& screen);
  /// Notes an action before it is done.
  void Note(const QString& action);
  template <class T>
  T* Pick(const QList<T*>& items) {
    return items.isEmpty() ? nullptr : items[static_cast<qsizetype>(m_random() % items.size())];
  }
  /// Picks a part of the window first (each bar docked round the map, the map, the rest), then one of its
  /// items: a bar of three buttons is chosen as readily as one of twenty.
  template <class T>
  T* PickByPart(const QList<T*>& items) {
    QList<const QWidget*> parts;
    QList<QList<T*>> members;
    for (T* item : items) {
      const QWidget* part = PartOf(*item);
      if (const qsizetype at = parts.indexOf(part); at >= 0) {
        members[at].append(item);
      } else {
        parts.append(part);
        members.append({item});
      }
    }
    if (members.size() <= 1) return Pick(items);
    return Pick(members[static_cast<qsizetype>(m_random() % members.size())]);
  }
  /// The bar or the map that holds `widget`; none for the rest of its window.
  static const QWidget* PartOf(const QWidget& widget);

  Options m_options;
  std::mt19937_64 m_random;
  QPointer<QWidget> m_progressSeen;  ///< the progress window decided on last
  int m_progressSteps = 0;           ///< steps that it has been left to run
  Clock::TimePoint m_start;
  bool m_scheduled = false;
  bool m_settled = true;  ///< the event loop has waited for events since the last action
  long long m_step = 0;
  bool m_stopped = false;
  long long m_nextConnect = 0;  ///< the step from which connecting is tried again
  bool m_connecting = false;    ///< inside the monkey's own connect
  std::array<int, static_cast<std::size_t>(Instrument::Count)> m_connectTries{};
  std::array<int, static_cast<std::size_t>(Instrument::Count)> m_connections{};
  std::map<QString, int> m_reached;  ///< each screen and how often it was shown
  QStringList m_barsShown;           ///< the bars shown at the last step
  QFile m_log;
  mutable std::mutex m_mutex;
  std::deque<QString> m_recent;
  std::atomic<Clock::Duration::rep> m_answered{0};
};

/// The last action, for a sanitizer's report: a fixed buffer that a dying process can write out.
[[nodiscard]] const char* LastActionForReport();
