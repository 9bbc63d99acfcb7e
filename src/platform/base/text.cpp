#include "platform/base/text.h"

#include <QTranslator>

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

// Read once at start-up, before any thread starts, and only read after that.
std::unique_ptr<QTranslator>& Language() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

QString CLoadStr(const Text& text) {
  if (const auto& translator = Language()) {
    const QByteArray key = QByteArray::number(text.id);
    const QString translated = translator->translate(nullptr, key.constData());
    if (!translated.isEmpty()) return translated;
  }
  return QString::fromUtf8(text.english);
}

bool IsText(const QString& value, const Text& text) {
  if (!Language()) {
    const std::string_view english(text.english);
    if (std::all_of(english.begin(), english.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return value == QLatin1StringView(english.data(), static_cast<qsizetype>(english.size()));
  }
  return value == CLoadStr(text);
}

bool LoadLanguageFile(const QString& path) {
  Language().reset();
  if (path.isEmpty()) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(path)) return false;
  Language() = std::move(translator);
  return true;
}
