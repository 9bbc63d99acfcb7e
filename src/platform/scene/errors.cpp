#include "platform/scene/errors.h"

#include <mutex>

namespace scene {
namespace {

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

ErrorHandler& Handler() {
  static ErrorHandler handler;
  return handler;
}

}  // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler) {
  const std::lock_guard lock(HandlerLock());
  std::swap(Handler(), handler);
  return handler;
}

void ReportError(const ErrorReport& report) {
  ErrorHandler handler;
  {
    const std::lock_guard lock(HandlerLock());
    handler = Handler();
  }
  if (handler) handler(report);
}

}  // namespace scene
