#pragma once
/// What may go into a receiver's text commands. A value that the user typed or a profile holds (a file
/// name, a mountpoint, a modem's access point, an event's comment) is sent inside a command line, a quoted
/// argument or a modem packet; a control character would end the line early and a double quote would end
/// the argument, so such a value is refused, or its comment blanked, before anything is sent.

#include <QByteArray>

#include <algorithm>

/// True for a byte that can't stand inside a command: a control character, DEL or a double quote.
constexpr bool BreaksCommand(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"'; }

/// True when `value` holds no byte that would break the command it goes into.
inline bool FitsCommand(const QByteArray& value) { return std::none_of(value.begin(), value.end(), BreaksCommand); }

/// `text` with each byte that would break a quoted argument turned into a blank.
inline QByteArray BlankedForCommand(QByteArray text) {
  std::replace_if(text.begin(), text.end(), BreaksCommand, ' ');
  return text;
}
