#include "data/point_find.h"

#include "data/point_store.h"
#include "data/texts.h"

#include "platform/survey/computations.h"

#include <cmath>

namespace {

constexpr double kRadiusTolerance = 0.001;

/// Both bounds are needed; each is included.
bool WithinRange(double value, double from, double to) {
  if (IsUndefined(from) || IsUndefined(to)) return true;
  return !(value < from || value > to);
}

}  // namespace

CPointFinder::CPointFinder(const CSvPnts& store, PointFindCriteria criteria)
    : m_store(store), m_criteria(std::move(criteria)) {
  QString names = m_criteria.names;
  names.replace(QLatin1Char(','), QLatin1Char(' '));
  parse_listStr(m_names, names);
}

bool CPointFinder::IsWithinRadius(const Pnt* reference, const Pnt* point, double radius, int& errorFlag,
                                  QString& error) {
  if (!reference || !point || IsUndefined(radius)) return false;
  if (util_diffBelow(radius, 0, kRadiusTolerance)) {
    errorFlag = 1;
    error = CLoadStr(text::FindRadiusTooSmall);
    return false;
  }
  // A point without northing and easting is at no distance from anything.
  if (!reference->IsDefined() || !point->IsDefined()) return false;
  return util_diffBelow(std::fabs(dist(*reference, *point)), radius, kRadiusTolerance);
}

int CPointFinder::Matches(const lx::CgPointQV& point, QString& error) const {
  const PointFindCriteria& c = m_criteria;
  if (!c.names.isEmpty() && !c.byRadius && !parse_nameIsInList(m_names, point.getName())) return 0;
  if (!c.reference.isEmpty() && c.radiusGiven && c.byRadius) {
    const lx::CgPointQV* reference = m_store.FindDocPoint(c.reference);
    if (!reference) {
      error = CLoadStr(text::FindReferenceMissing);
      return 0;
    }
    Pnt centre, candidate;
    reference->GetPnt(&centre);
    point.GetPnt(&candidate);
    int errorFlag = 0;
    if (!IsWithinRadius(&centre, &candidate, c.radius, errorFlag, error)) return 0;
  }
  if (!WithinRange(point.getNorthing(), c.northingFrom, c.northingTo)) return 0;
  if (!WithinRange(point.getEasting(), c.eastingFrom, c.eastingTo)) return 0;
  if (!WithinRange(point.getElevation(), c.elevationFrom, c.elevationTo)) return 0;
  if (!c.code.isEmpty()) {
    const Qt::CaseSensitivity sensitivity = c.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString code = point.getCode();
    const bool found = c.wholeText ? code.compare(c.code, sensitivity) == 0 : code.contains(c.code, sensitivity);
    if (!found) return 0;
  }
  return 1;
}
