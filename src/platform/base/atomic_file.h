#pragma once

/// The one way a file is rewritten: the new contents go to a temporary file beside it, which then replaces
/// the old one in a single rename. A failure at any step leaves the old file whole and says what went wrong,
/// and the caller passes that on to the user.

#include <QByteArray>
#include <QString>

struct WriteResult {
  bool ok = false;
  QString error;  ///< The system's reason, for the user's message; empty on success.
  explicit operator bool() const { return ok; }
};

enum class FileAccess { Shared, OwnerOnly };

/// Whether the new contents are on the disk before they replace the old: `Flushed` survives a power cut
/// with one of the two whole; `Unflushed` only survives the program ending half way, and spares the wait
/// for the disk. It is for small files that nothing depends on and that are written at every start.
enum class FileFlush { Flushed, Unflushed };

[[nodiscard]] WriteResult ReplaceFileAtomically(const QString& path, const QByteArray& contents,
                                                FileAccess access = FileAccess::Shared,
                                                FileFlush flush = FileFlush::Flushed);
