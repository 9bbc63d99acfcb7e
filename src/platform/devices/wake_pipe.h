#pragma once
/// A pipe that one thread writes to wake another that is waiting in `poll` on a device and this pipe.
/// Waking is sticky until `Drain`, so a wake that comes before the wait is not lost.

class WakePipe {
 public:
  WakePipe();
  ~WakePipe();
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;

  void Wake();
  void Drain();
  /// The end to poll for reading.
  [[nodiscard]] int ReadEnd() const { return m_fds[0]; }

 private:
  int m_fds[2] = {-1, -1};
};

/// What a wait for a readable device ended with.
enum class WaitResult { Readable, TimedOut, Woken, HungUp, Failed };

/// Waits up to `timeoutMs` of real time (-1: no limit) until `fd` is readable, has hung up or `wake` was
/// woken. A device that hung up gives `HungUp`; what it
/// sent before may still wait to be read.
[[nodiscard]] WaitResult WaitReadable(int fd, const WakePipe& wake, int timeoutMs);
