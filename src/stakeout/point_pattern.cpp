#include "stakeout/point_pattern.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "measure/survey_controller.h"
#include "platform/base/format.h"
#include "platform/survey/pnt.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

namespace {

/// A file line is read into a buffer of this many bytes, the last kept for the terminator.
constexpr std::size_t kLineBuffer = 300;

/// Reads a number at the start of `text` after any blanks, as the C library's "%lf" does (a sign, digits,
/// a fraction, an exponent), and moves `text` past it; nothing for text that starts with no number or for
/// "nan" and "inf", which must never become coordinates.
std::optional<double> ScanNumber(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n' || text.front() == '\v' || text.front() == '\f'))
    text.remove_prefix(1);
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // from_chars takes no sign of its own; a second sign is no number.
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return negative ? -value : value;
}

/// The lines of the text as the reader sees them: at most 299 characters each, a longer line in pieces.
std::vector<std::string_view> ReaderLines(const QByteArray& text) {
  std::vector<std::string_view> lines;
  std::string_view rest(text.constData(), static_cast<std::size_t>(text.size()));
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    std::size_t length = newline == std::string_view::npos ? rest.size() : newline + 1;
    length = std::min(length, kLineBuffer - 1);
    lines.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  return lines;
}

}  // namespace

PatternList ParsePatternText(const QByteArray& text) {
  PatternList patterns;
  const std::vector<std::string_view> lines = ReaderLines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string line(lines[i]);
    std::replace(line.begin(), line.end(), ',', ' ');
    std::string_view rest = line;
    const std::optional<double> x = ScanNumber(rest);
    if (!x) continue;
    const std::optional<double> y = ScanNumber(rest);
    if (!y) continue;
    patterns.push_back({*x, *y, true, true});
  }
  return patterns;
}

PatternList ReadPatternFile(const QString& path) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return ParsePatternText(file.readAll());
}

QByteArray PatternFileText(const PatternList& patterns) {
  QByteArray text(kPatternHeader);
  text += '\n';
  for (const Pattern& point : patterns)
    if (point.IsComplete()) text += Sprintf("%.3f,%.3f\n", point.x, point.y);
  return text;
}

WriteResult WritePatternFile(const QString& path, const PatternList& patterns) {
  return ReplaceFileAtomically(path, PatternFileText(patterns));
}

namespace pattern {

double EastOffset(const Pattern& point, double rotation) {
  const double r = rotation * std::numbers::pi / 180;
  return point.x * std::cos(r) + point.y * std::sin(r);
}

double NorthOffset(const Pattern& point, double rotation) {
  const double r = rotation * std::numbers::pi / 180;
  return -point.x * std::sin(r) + point.y * std::cos(r);
}

Pnt Place(const Pnt& base, const Pattern& point, double rotation) {
  Pnt placed = base;
  placed.easting = base.easting + EastOffset(point, rotation);
  placed.northing = base.northing + NorthOffset(point, rotation);
  return placed;
}

Extents PreviewExtents(const PatternList& patterns) {
  if (patterns.empty()) return {};
  Extents extents{0, 0};
  for (const Pattern& point : patterns) {
    if (!point.IsComplete()) continue;
    extents.maxX = std::max(extents.maxX, std::abs(point.x));
    extents.maxY = std::max(extents.maxY, std::abs(point.y));
  }
  if (extents.maxX == 0) extents.maxX = extents.maxY;
  if (extents.maxX == 0) extents = {};
  if (extents.maxY == 0) extents.maxY = extents.maxX;
  return extents;
}

StoreResult StorePoints(CSvPnts& store, CSurveyController& names, CTDSRaw& raw, const Pnt& base,
                        const PatternList& patterns, double rotation, const QString& description) {
  StoreResult result;
  const auto writeRecord = [&raw, &result](const Pnt& stored) {
    result.recordRefused = raw.WriteStorePoint(stored) != 1;
    return !result.recordRefused;
  };
  for (const Pattern& point : patterns) {
    Pnt placed = Place(base, point, rotation);
    placed.element = 0;
    placed.description = description;
    names.CopyNextPointName(placed.name);
    // The proposed name may have been taken since it was proposed: the point goes under the next free one.
    if (store.PointExists(placed.name) && !store.MakeUniqueName(placed.name)) {
      result.refused = placed.name;
      result.noFreeName = true;
      break;
    }
    if (store.StorePointWithRecord(&placed, 0, 1, static_cast<int>(PointRole::Entered), crds_dtmNull(), 0, 1, 0, 0, 1,
                                   writeRecord) != 1) {
      if (result.refused.isEmpty()) result.refused = placed.name;
      if (result.recordRefused) break;
      continue;
    }
    result.stored.push_back(placed.name);
    names.SetNextPointName(placed.name);
  }
  return result;
}

}  // namespace pattern
