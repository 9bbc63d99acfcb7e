#pragma once

/// The summary of a project's point table: how many points it holds, their smallest and largest
/// coordinates in the display order, and which point numbers are used and which are free.

#include <QString>

#include <vector>

class CSurveyUtility;
namespace lx {
class CgPointsQV;
}

/// The report text, lines ending in CR LF. Only records that have a stored point count; undefined
/// coordinates are left out of the extremes. Numbers are the names that are whole numbers written
/// without sign or leading zero; both lists run in ascending order.
[[nodiscard]] QString BuildPointReport(lx::CgPointsQV& group, CSurveyUtility& units);

/// The used and free number lists alone, from numbers in any order (repeats are ignored).
struct PointNumberLists {
  QString used;
  QString free;
};
[[nodiscard]] PointNumberLists BuildPointNumberLists(std::vector<long long> numbers);
