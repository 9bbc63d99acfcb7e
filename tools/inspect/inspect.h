#pragma once

/// `inspect KIND FILE...` prints what the program's own readers make of a file, so that it can be compared
/// with what other tools read. Each reader adds a kind with INSPECT_KIND in a file of this folder.

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace inspect {

/// Prints the reading of the arguments to `out`; on bad input prints the reader's error to `err` and
/// returns 1.
using Printer = std::function<int(const QStringList& arguments, QTextStream& out, QTextStream& err)>;

struct Kind {
  const char* name;
  const char* usage;
  Printer print;
};

/// Registers a kind at static initialisation; returns true so that it can initialise a constant.
bool Register(Kind kind);

}  // namespace inspect

#define INSPECT_KIND(identifier, ...) \
  [[maybe_unused]] static const bool identifier##Registered = inspect::Register(inspect::Kind{__VA_ARGS__})
