#pragma once

/// The output of the LandXML writer: UTF-8 text gathered in memory and put in place as a whole, through the
/// atomic replace, when the stream is closed, so that a failed save leaves the old file as it was. No XML
/// declaration is written. Text from the document goes through `writeEscaped`.

#include "platform/base/atomic_file.h"

#include <QByteArray>
#include <QString>

#include <string_view>

namespace lx {

class FStream {
 public:
  explicit FStream(QString path);

  /// Markup, written as it stands.
  void write(std::string_view text) { buffer_.append(text.data(), static_cast<qsizetype>(text.size())); }
  void write(const char* text) { buffer_.append(text); }
  void write(const std::string& text) { write(std::string_view(text)); }
  void write(const QString& text) { buffer_.append(text.toUtf8()); }
  /// Text content or an attribute value: &, <, >, " and ' become entities, tab, line feed and carriage
  /// return character references, and other control characters are left out, since XML 1.0 can't hold them.
  void writeEscaped(const QString& text);
  void writeEscaped(std::string_view utf8);
  void writeEscaped(const char* utf8) { writeEscaped(std::string_view(utf8)); }

  [[nodiscard]] const QString& path() const { return path_; }
  [[nodiscard]] const QByteArray& contents() const { return buffer_; }
  /// Replaces the file with what was written.
  [[nodiscard]] WriteResult Close();

 private:
  QString path_;
  QByteArray buffer_;
};

}  // namespace lx
