#include "platform/base/text.h"

#include <QTranslator>

#include <memory>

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

bool LoadLanguageFile(const QString& path) {
  Language().reset();
  if (path.isEmpty()) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(path)) return false;
  Language() = std::move(translator);
  return true;
}
