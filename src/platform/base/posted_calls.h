#pragma once

/// Calls that any thread hands to the thread of this object, where they run one by one in the order they
/// were posted. A call that waits when the object is destroyed is dropped with it. The calls are kept under a
/// lock of our own and the thread is woken by a signal connected once, at construction, so that nothing made
/// on the posting thread crosses over but through that lock.

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

class PostedCalls : public QObject {
  Q_OBJECT
 public:
  /// Made on the thread that runs the calls, or moved there before the first is posted.
  explicit PostedCalls(QObject* parent = nullptr);

  /// Any thread.
  void Post(std::function<void()> call);

 signals:
  void Posted();

 private:
  void RunNext();

  std::mutex m_lock;
  std::deque<std::function<void()>> m_calls;
};
