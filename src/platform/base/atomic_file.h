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

[[nodiscard]] WriteResult ReplaceFileAtomically(const QString& path, const QByteArray& contents,
                                                FileAccess access = FileAccess::Shared);
