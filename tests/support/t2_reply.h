#pragma once
// Hands a reply frame to the total station driver as the instrument's answer to a command.
#include "instruments/t2.h"

#include <QByteArray>

/// Hands `frame` to `driver` as the reply to `awaited`, on radio link `radio`: what the reply completed (1) or not.
inline int Reply(T2& driver, const QByteArray& awaited, const QByteArray& frame, int radio = 0) {
  driver.SetAwaited(awaited);
  return driver.DispatchReply(frame, int(frame.size()), radio);
}
