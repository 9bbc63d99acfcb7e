#include "platform/scene/attributes.h"

#include <QStringList>

namespace scene {
namespace {

/// Kinds named by one word; "everything" and "geometry" name them all.
bool KindsOfWord(QString word, std::array<bool, kKindCount>& kinds) {
  word = word.trimmed().toLower();
  auto set = [&](Kind k) { kinds[static_cast<int>(k)] = true; };
  if (word == "everything" || word == "geometry") {
    for (int k = 0; k < kKindCount; ++k)
      if (word == "everything" || k != static_cast<int>(Kind::Windows)) kinds[k] = true;
  } else if (word == "markers" || word == "marker") {
    set(Kind::Markers);
  } else if (word == "lines" || word == "line" || word == "polylines") {
    set(Kind::Lines);
  } else if (word == "edges" || word == "edge") {
    set(Kind::Edges);
  } else if (word == "faces" || word == "face") {
    set(Kind::Faces);
  } else if (word == "text") {
    set(Kind::Text);
  } else if (word == "images" || word == "image") {
    set(Kind::Images);
  } else if (word == "windows" || word == "window") {
    set(Kind::Windows);
  } else if (word == "lights" || word == "cutting planes" || word == "shadows") {
    // Kinds that this scene does not draw; accepted and ignored.
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ApplyOnOffList(std::array<std::optional<bool>, kKindCount>& flags, const QString& options) {
  bool known = true;
  for (const QString& part : options.split(',', Qt::SkipEmptyParts)) {
    const qsizetype equals = part.indexOf('=');
    QString name = part.left(equals).trimmed();
    bool on = true;
    if (equals >= 0) {
      const QString value = part.mid(equals + 1).trimmed().toLower();
      on = value != "off" && value != "0";
    } else if (name.startsWith("no ")) {
      name = name.mid(3);
      on = false;
    }
    std::array<bool, kKindCount> kinds{};
    if (!KindsOfWord(name, kinds)) {
      known = false;
      continue;
    }
    for (int k = 0; k < kKindCount; ++k)
      if (kinds[k]) flags[k] = on;
  }
  return known;
}

std::array<bool, kKindCount> KindsOfList(const QString& list) {
  std::array<bool, kKindCount> kinds{};
  for (const QString& word : list.split(',', Qt::SkipEmptyParts)) KindsOfWord(word, kinds);
  return kinds;
}

void ApplyOptionList(std::map<QString, QString>& options, const QString& text) {
  // Values may hold commas inside brackets: "physical size = (4.5, 3.2)".
  QStringList parts;
  int depth = 0;
  QString current;
  for (QChar c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  parts << current;
  for (const QString& part : parts) {
    const qsizetype equals = part.indexOf('=');
    QString name = part.left(equals).trimmed().toLower();
    if (name.isEmpty()) continue;
    if (equals >= 0) {
      options[name] = part.mid(equals + 1).trimmed();
    } else if (name.startsWith("no ")) {
      options[name.mid(3).trimmed()] = "off";
    } else {
      options[name] = "on";
    }
  }
}

}  // namespace scene
