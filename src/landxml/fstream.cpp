#include "landxml/fstream.h"

namespace lx {

FStream::FStream(QString path) : path_(std::move(path)) {}

void FStream::writeEscaped(const QString& text) { writeEscaped(std::string_view(text.toUtf8().toStdString())); }

void FStream::writeEscaped(std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&':
        buffer_.append("&amp;");
        break;
      case '<':
        buffer_.append("&lt;");
        break;
      case '>':
        buffer_.append("&gt;");
        break;
      case '"':
        buffer_.append("&quot;");
        break;
      case '\'':
        buffer_.append("&apos;");
        break;
      // As references, white space inside an attribute survives reading; written as it is, it would come
      // back as blanks.
      case '\t':
        buffer_.append("&#9;");
        break;
      case '\n':
        buffer_.append("&#10;");
        break;
      case '\r':
        buffer_.append("&#13;");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) break;
        buffer_.append(c);
    }
  }
}

WriteResult FStream::Close() { return ReplaceFileAtomically(path_, buffer_); }

}  // namespace lx
