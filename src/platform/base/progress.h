#pragma once

/// How a long job below the screens shows how far it has come and learns that the user cancelled it.
/// Implementations may be called from a worker thread and must pass what they show to the screen's thread.

#include <QString>

class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void SetText(const QString& text) = 0;
  /// How much of the job is done, from 0 to 1.
  virtual void SetFraction(double done) = 0;
  [[nodiscard]] virtual bool IsCancelled() const = 0;
  /// Marks the job as cancelled, as the user's Cancel would: a choice that the user turned down ends it.
  virtual void Cancel() {}
};

/// Progress that nobody watches and nobody cancels.
class NoProgress final : public IProgress {
 public:
  void SetText(const QString&) override {}
  void SetFraction(double) override {}
  [[nodiscard]] bool IsCancelled() const override { return false; }
};
