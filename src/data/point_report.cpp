#include "data/point_report.h"

#include "data/texts.h"
#include "landxml/cgpoints_qv.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "units/survey_utility.h"

#include <algorithm>
#include <array>

namespace {

/// The name's number when formatting that number gives the name back exactly.
bool NumericName(const QString& name, long long& number) {
  bool ok = false;
  const int value = name.toInt(&ok);
  if (!ok || QString::number(value) != name) return false;
  number = value;
  return true;
}

struct Extremes {
  std::array<double, 3> min{kUndefined, kUndefined, kUndefined};
  std::array<double, 3> max{kUndefined, kUndefined, kUndefined};
  void Take(int axis, double value) {
    if (IsUndefined(value)) return;
    auto& low = min[static_cast<size_t>(axis)];
    auto& high = max[static_cast<size_t>(axis)];
    if (IsUndefined(low) || value < low) low = value;
    if (IsUndefined(high) || value > high) high = value;
  }
};

QString CoordinateLine(const Text& pattern, const std::array<double, 3>& values, CSurveyUtility& units) {
  units.SetCoordinateValues(values[0], values[1], values[2]);
  std::array<QString, 6> parts;
  for (int axis = 0; axis < 3; ++axis) {
    parts[static_cast<size_t>(axis) * 2] = units.GetCoordinateLabel(axis, 1, true, 10);
    parts[static_cast<size_t>(axis) * 2 + 1] = units.FormatCoordinate(axis, 0, 0, -1);
  }
  return QSprintf(pattern, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

}  // namespace

PointNumberLists BuildPointNumberLists(std::vector<long long> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  PointNumberLists lists;
  long long runStart = 0, previous = 0;
  bool first = true;
  for (const long long number : numbers) {
    if (first) {
      lists.used = "  " + QString::number(number);
      runStart = number;
      first = false;
    } else if (number > previous + 1) {
      if (previous > runStart) lists.used += "-" + QString::number(previous);
      lists.used += ",\r\n  " + QString::number(number);
      runStart = number;
    }
    previous = number;
  }
  if (!first && previous > runStart) lists.used += "-" + QString::number(previous);

  long long before = 0;
  for (const long long number : numbers) {
    if (number == before + 2)
      lists.free += QString::fromStdString(Sprintf("  %d,\r\n", before + 1));
    else if (number > before + 2)
      lists.free += QString::fromStdString(Sprintf("  %d-%d,\r\n", before + 1, number - 1));
    before = std::max(before, number);
  }
  if (!numbers.empty()) lists.free += QString::fromStdString(Sprintf("  %d-", before + 1));
  return lists;
}

QString BuildPointReport(lx::CgPointsQV& group, CSurveyUtility& units) {
  QString report = CLoadStr(text::ReportNoPoints);
  auto& table = group.Table();
  if (!table.IsOpen()) return report;
  int count = 0;
  Extremes extremes;
  std::vector<long long> numbers;
  for (int found = table.RecFirst(); found == 1; found = table.RecNext()) {
    const QString name = table.GetName().trimmed();
    const lx::CgPointQV* point = group.Find(name);
    if (!point) continue;
    ++count;
    extremes.Take(0, point->getNorthing());
    extremes.Take(1, point->getEasting());
    extremes.Take(2, point->getElevation());
    long long number = 0;
    if (NumericName(name, number)) numbers.push_back(number);
  }
  if (count == 0) return report;
  const PointNumberLists lists = BuildPointNumberLists(std::move(numbers));
  report = QSprintf(text::ReportPointCount, count);
  report += CoordinateLine(text::ReportMinimum, extremes.min, units);
  report += CoordinateLine(text::ReportMaximum, extremes.max, units);
  report += QSprintf(text::ReportUsedNumbers, lists.used);
  report += QSprintf(text::ReportFreeNumbers, lists.free);
  return report;
}
