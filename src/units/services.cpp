// Small services that screens of every area call: point lookups with the standard not-found message,
// folder and file checks that keep the spelling the file system uses, narrow texts, dates, and three
// plane-geometry operations.

#include "platform/base/format.h"
#include "platform/base/paths.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"
#include "units/texts.h"
#include "units/utility_prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

void CSurveyUtility::ShowNotFound(const QString& name, bool show) const {
  if (show && !name.isEmpty() && m_prompt)
    m_prompt->ShowMessage(CLoadStr(text::PointNotFoundTitle), CLoadStr(text::PointNotFound), {});
}

bool CSurveyUtility::PointExists(const QString& name, bool show) const {
  if (m_points && !name.isEmpty() && m_points->FindPoint(name)) return true;
  ShowNotFound(name, show);
  return false;
}

bool CSurveyUtility::ResolvePoint(const QString& name, std::optional<Pnt>* point, bool show) const {
  if (!point) return false;
  // A point the caller already holds under that name is kept, even one that is not in the store.
  if (point->has_value() && (*point)->name == name) return true;
  if (m_points && !name.isEmpty()) {
    if (auto found = m_points->FindPoint(name)) {
      *point = std::move(found);
      return true;
    }
  }
  ShowNotFound(name, show);
  return false;
}

bool CSurveyUtility::LoadPointByName(const QString& name, Pnt* point, bool show) const {
  if (!point) return false;
  if (!name.isEmpty() && point->name == name) return true;
  if (m_points && !name.isEmpty()) {
    if (auto found = m_points->FindPoint(name)) {
      *point = std::move(*found);
      return true;
    }
  }
  ShowNotFound(name, show);
  return false;
}

namespace {

qsizetype LastSeparator(const QString& path) { return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')); }

// The first entry that the path names, as the file system spells it: the path itself matched without
// regard to letter case, or, when its last part holds "*" or "?", the first entry of its folder (in name
// order) that matches the pattern. Empty when nothing matches.
QString FindFirst(const QString& path) {
  const qsizetype separator = LastSeparator(path);
  const QString last = path.mid(separator + 1);
  if (!last.contains(u'*') && !last.contains(u'?')) return FindStoredPath(path);
  const QString folder = separator < 0 ? QStringLiteral(".") : FindStoredPath(path.left(separator + 1));
  if (folder.isEmpty()) return {};
  const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(last),
                                   QRegularExpression::CaseInsensitiveOption);
  QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::IgnoreCase);
  for (const QString& entry : entries)
    if (pattern.match(entry).hasMatch()) return QDir(folder).filePath(entry);
  return {};
}

}  // namespace

bool CSurveyUtility::FolderExists(const QString& typed) {
  FoundFolderPath.clear();
  if (typed.isEmpty()) return false;
  QString path = typed;
  if (path.endsWith(u'\\') || path.endsWith(u'/')) path.chop(1);
  if (path.isEmpty()) return false;
  const QString found = FindFirst(path);
  if (found.isEmpty() || !QFileInfo(found).isDir()) return false;
  const qsizetype separator = LastSeparator(path);
  if (separator >= 0) {
    const QChar mark = path[separator];
    FoundFolderPath = path.left(separator) + mark + QFileInfo(found).fileName() + mark;
  }
  return true;
}

bool CSurveyUtility::FileExists(const QString& path) {
  FoundFilePath.clear();
  if (path.isEmpty()) return false;
  const QString found = FindFirst(path);
  if (found.isEmpty() || QFileInfo(found).isDir()) return false;
  const qsizetype separator = LastSeparator(path);
  if (separator >= 0) FoundFilePath = path.left(separator) + path[separator] + QFileInfo(found).fileName();
  return true;
}

void CSurveyUtility::CopyToAnsi(const QString& text, char* buffer, int limit) {
  if (!buffer) return;
  const qsizetype count = (limit > 0 && text.size() >= limit) ? limit - 1 : text.size();
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t c = text[i].unicode();
    // A character that a narrow text can't hold becomes "?", never an unrelated byte such as a comma.
    buffer[i] = c <= 0xFF ? static_cast<char>(c) : '?';
  }
  buffer[count] = '\0';
}

void CSurveyUtility::AnsiToStringInto(const char* narrow, QString& text, int length) {
  text.clear();
  if (!narrow) return;
  const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : std::strlen(narrow);
  text.reserve(static_cast<qsizetype>(count));
  for (std::size_t i = 0; i < count; ++i) text += QChar(static_cast<unsigned char>(narrow[i]));
}

QString CSurveyUtility::AnsiToString(const char* narrow, int length) {
  QString text;
  AnsiToStringInto(narrow, text, length);
  return text;
}

QString CSurveyUtility::FormatDate(const QDateTime& value) {
  if (!value.isValid()) return {};
  const QDate date = value.date();
  const QDate gpsStart(1980, 1, 6);
  if (date < gpsStart || (date == gpsStart && value.time() <= QTime(0, 0))) return {};
  return QString::fromStdString(Sprintf("%4d-%02d-%02d", date.year(), date.month(), date.day()));
}

bool CSurveyUtility::CircleCenter(double x1, double y1, double x2, double y2, double x3, double y3, double* x,
                                  double* y) {
  const double a = (x1 + x2) * (x2 - x1) + (y1 + y2) * (y2 - y1);
  const double b = (x1 + x3) * (x3 - x1) + (y1 + y3) * (y3 - y1);
  const double d = 2 * ((y3 - y2) * (x2 - x1) - (x3 - x2) * (y2 - y1));
  if (d == 0) return false;
  if (x && y) {
    *x = (a * (y3 - y1) - b * (y2 - y1)) / d;
    *y = (b * (x2 - x1) - a * (x3 - x1)) / d;
  }
  return true;
}

bool CSurveyUtility::LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                      double y4, double* x, double* y) {
  const double d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  if (std::fabs(d) <= 1e-08) return false;
  // The products of coordinates are taken from point 1, so that short lines far from the origin keep their
  // precision; the result is the same point.
  const double ox = x1;
  const double oy = y1;
  x1 = 0;
  y1 = 0;
  x2 -= ox;
  y2 -= oy;
  x3 -= ox;
  y3 -= oy;
  x4 -= ox;
  y4 -= oy;
  const double p = x1 * y2 - y1 * x2;
  const double q = x3 * y4 - y3 * x4;
  if (x) *x = (p * (x3 - x4) - q * (x1 - x2)) / d + ox;
  if (y) *y = (p * (y3 - y4) - q * (y1 - y2)) / d + oy;
  return true;
}

bool CSurveyUtility::LineCircleIntersection(double x1, double y1, double x2, double y2, double centreX, double centreY,
                                            double radius, double* xa, double* ya, double* xb, double* yb) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double dr2 = dx * dx + dy * dy;
  const double D = (x1 - centreX) * (y2 - centreY) - (x2 - centreX) * (y1 - centreY);
  const double discriminant = radius * radius * dr2 - D * D;
  if (discriminant < 0 || dr2 == 0) return false;
  const double root = std::sqrt(discriminant);
  const double s = dy < 0 ? -1 : 1;
  if (xa) *xa = (D * dy + s * dx * root) / dr2 + centreX;
  if (ya) *ya = (-D * dx + std::fabs(dy) * root) / dr2 + centreY;
  if (xb) *xb = (D * dy - s * dx * root) / dr2 + centreX;
  if (yb) *yb = (-D * dx - std::fabs(dy) * root) / dr2 + centreY;
  return true;
}
