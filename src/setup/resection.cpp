#include "setup/resection.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_settings.h"
#include "platform/survey/survey_state.h"
#include "setup/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <Eigen/Dense>

#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.0174532925199433;
constexpr double kRadiansToDegrees = 57.2957795130822;

double NormalizeDirection(double a) {
  while (a < 0) a += 360.0;
  while (a >= 360.0) a -= 360.0;
  return a;
}

/// The clockwise angle from b back to a, in (-360, 0].
double AngleBetween(double a, double b) {
  a = NormalizeDirection(a);
  b = NormalizeDirection(b);
  if (a > b) a -= 360.0;
  return a - b;
}

/// A difference of two angles in -180 to 180: a misclosure near a whole turn is a small one.
double Wrapped(double degrees) { return CSurveyUtility::NormalizeAngleSigned(degrees, units::kDegrees); }

double PlaneDistance(double e1, double n1, double e2, double n2) { return std::hypot(e1 - e2, n1 - n2); }

double AzimuthFrom(double e0, double n0, double e, double n) { return std::atan2(e - e0, n - n0) * kRadiansToDegrees; }

bool UsesDistance(const ResectionObs& o) { return o.useHorizontal == 1 && IsDefined(o.shot.slopeDistance); }

}  // namespace

double FaceLeftDirection(const Shot& shot) { return FaceLeft(shot).horizontalAngle; }

CResection::CResection(const TscStat& state, const CSurveyUtility& utility) : m_state(state), m_utility(utility) {}

CResection::~CResection() = default;

int CResection::AddObservation(const Pnt& point, Shot shot) {
  auto o = std::make_unique<ResectionObs>();
  o->point = point;
  o->name = point.name;
  o->easting = point.easting;
  o->northing = point.northing;
  o->elevation = point.elevation;
  o->shot = shot;
  o->backsight = observations.empty() ? 1 : 0;
  observations.push_back(std::move(o));
  return GetCount() - 1;
}

ResectionObs* CResection::GetFirstObservation() {
  m_cursor = 0;
  return GetNextObservation();
}

ResectionObs* CResection::GetNextObservation() {
  return m_cursor < observations.size() ? observations[m_cursor++].get() : nullptr;
}

ResectionObs* CResection::GetFirstPoint() { return NextPointFrom(0); }

ResectionObs* CResection::GetNextPoint() { return NextPointFrom(m_cursor); }

ResectionObs* CResection::NextPointFrom(std::size_t index) {
  const auto inUse = [](const ResectionObs& o) { return o.useHorizontal == 1 || o.useVertical == 1; };
  // One known point is one stored point; a point that was typed in and never stored goes by its name.
  const auto samePoint = [](const ResectionObs& a, const ResectionObs& b) {
    return a.point.element != 0 ? a.point.element == b.point.element : b.point.element == 0 && a.name == b.name;
  };
  for (m_cursor = index; m_cursor < observations.size(); ++m_cursor) {
    const ResectionObs& candidate = *observations[m_cursor];
    if (!inUse(candidate)) continue;
    bool seen = false;
    for (std::size_t i = 0; i < m_cursor && !seen; ++i)
      seen = inUse(*observations[i]) && samePoint(*observations[i], candidate);
    if (!seen) return observations[m_cursor++].get();
  }
  return nullptr;
}

ResectionObs* CResection::GetBacksightObservation() {
  for (const auto& o : observations)
    if (o->backsight == 1) return o.get();
  return nullptr;
}

void CResection::ClearBacksightFlags() {
  for (const auto& o : observations) o->backsight = 0;
}

void CResection::ResetGridRows() {
  for (const auto& o : observations) o->gridRow = -1;
}

void CResection::RemoveAll() {
  observations.clear();
  m_cursor = 0;
}

double CResection::HorizontalDistance(const Shot& shot) const {
  return shot.slopeDistance * std::sin(shot.zenith * kDegreesToRadians) * cogoCalc_getScaleFactor(m_state);
}

// The scale factor multiplies the vertical component too, as it does for every shot of this fit.
double CResection::VerticalDistance(const Shot& shot) const {
  return shot.slopeDistance * std::cos(shot.zenith * kDegreesToRadians) * cogoCalc_getScaleFactor(m_state);
}

bool CResection::StartFromDistances(double& e0, double& n0) const {
  const ResectionObs* first = nullptr;
  const ResectionObs* second = nullptr;
  for (const auto& o : observations) {
    if (!UsesDistance(*o)) continue;
    if (!first) {
      first = o.get();
    } else if (o->name != first->name) {
      second = o.get();
      break;
    }
  }
  if (!second) return false;
  const auto prepared = [this](const ResectionObs& o, Pnt& point, Shot& shot) {
    crds_initPnt(point);
    point.easting = o.easting;
    point.northing = o.northing;
    point.elevation = o.elevation;
    shot = FaceLeft(o.shot);
    shot.slopeDistance *= cogoCalc_getScaleFactor(m_state);
  };
  Pnt a, b, result;
  Shot sa, sb;
  prepared(*first, a, sa);
  prepared(*second, b, sb);
  // Two circles that do not meet give no start, where a start beside them would only mislead the fit.
  if (!resect_twoPnt(result, sa, sb, a, b) || !result.IsDefined()) return false;
  e0 = result.easting;
  n0 = result.northing;
  return true;
}

bool CResection::StartFromDirections(double& e0, double& n0) const {
  const ResectionObs* pick[3] = {};
  int found = 0;
  for (const auto& o : observations) {
    if (o->useHorizontal != 1) continue;
    bool distinct = true;
    for (int i = 0; i < found; ++i) distinct = distinct && pick[i]->name != o->name;
    if (distinct) pick[found++] = o.get();
    if (found == 3) break;
  }
  if (found < 3) return false;
  const ResectionObs &a = *pick[0], &b = *pick[1], &c = *pick[2];
  const double beta = (FaceLeftDirection(b.shot) - FaceLeftDirection(a.shot)) * kDegreesToRadians;
  const double gamma = (FaceLeftDirection(c.shot) - FaceLeftDirection(a.shot)) * kDegreesToRadians;
  const double p1 = (b.northing - a.northing) - (b.easting - a.easting) / std::tan(beta);
  const double q1 = (b.northing - a.northing) / std::tan(beta) + (b.easting - a.easting);
  const double p2 = (c.northing - a.northing) - (c.easting - a.easting) / std::tan(gamma);
  const double q2 = (c.northing - a.northing) / std::tan(gamma) + (c.easting - a.easting);
  const double t = (p1 - p2) / (q1 - q2);
  const double x = p1 - t * q1;
  e0 = a.easting - x * t / (1 + t * t);
  n0 = a.northing + x / (1 + t * t);
  // Sights in one line, or a station on the circle through the three points, fix no start.
  return std::isfinite(e0) && std::isfinite(n0);
}

int CResection::solveResection() {
  int k = 0, d = 0;
  const ResectionObs* reference = nullptr;
  for (const auto& o : observations) {
    if (o->useHorizontal != 1) continue;
    if (!reference) reference = o.get();
    ++k;
    if (IsDefined(o->shot.slopeDistance)) ++d;
  }
  const int n = (k - 1) + d;
  if (n < 3) {
    message = CLoadStr(text::ResectionTooFew);
    return solved = 0;
  }

  double e0 = 0, n0 = 0;
  if (!(d >= 2 ? StartFromDistances(e0, n0) : StartFromDirections(e0, n0))) {
    message = CLoadStr(text::ResectionNoStart);
    return solved = 0;
  }

  const double distanceSigma = m_utility.ConvertDistance(kResectionDistanceSigmaMetres, units::kMetre, 0);
  Eigen::VectorXd weights(n);
  for (int i = 0; i < n; ++i)
    weights[i] =
        1.0 / (i < d ? distanceSigma * distanceSigma : kResectionAngleSigmaRadians * kResectionAngleSigmaRadians);
  const Eigen::MatrixXd p = weights.asDiagonal();

  Eigen::MatrixXd a(n, 2);
  Eigen::VectorXd l(n);
  // The rows at the station (e0, n0): first one for each distance, then one for each angle from the reference.
  const auto fillRows = [&] {
    int row = 0;
    for (const auto& o : observations) {
      if (!UsesDistance(*o)) continue;
      const double d0 = PlaneDistance(e0, n0, o->easting, o->northing);
      a(row, 0) = -(o->easting - e0) / d0;
      a(row, 1) = -(o->northing - n0) / d0;
      l[row++] = std::fabs(HorizontalDistance(o->shot)) - d0;
    }
    const double dr2 = std::pow(PlaneDistance(e0, n0, reference->easting, reference->northing), 2);
    for (const auto& o : observations) {
      if (o->useHorizontal != 1 || o.get() == reference) continue;
      const double observed = AngleBetween(FaceLeftDirection(o->shot), FaceLeftDirection(reference->shot));
      const double computed = AngleBetween(AzimuthFrom(e0, n0, o->easting, o->northing),
                                           AzimuthFrom(e0, n0, reference->easting, reference->northing));
      const double dj2 = std::pow(PlaneDistance(e0, n0, o->easting, o->northing), 2);
      a(row, 0) = (reference->northing - n0) / dr2 - (o->northing - n0) / dj2;
      a(row, 1) = (o->easting - e0) / dj2 - (reference->easting - e0) / dr2;
      l[row++] = Wrapped(observed - computed) * kDegreesToRadians;
    }
  };

  int result = 0;
  bool inverted = false;
  Eigen::Matrix2d inverse = Eigen::Matrix2d::Zero();
  for (int iteration = 0;;) {
    fillRows();
    const Eigen::Matrix2d normal = a.transpose() * p * a;
    // A normal matrix this close to singular leaves the station free along a line or a circle.
    const double scale = normal.cwiseAbs().maxCoeff();
    if (!std::isfinite(scale) || scale == 0 || std::fabs(normal.determinant()) <= 1e-12 * scale * scale) {
      message = CLoadStr(text::ResectionSingular);
      break;
    }
    inverse = normal.inverse();
    inverted = true;
    const Eigen::Vector2d x = inverse * (a.transpose() * p * l);
    e0 += x[0];
    n0 += x[1];
    if (std::fabs(x[0]) < kResectionConvergence && std::fabs(x[1]) < kResectionConvergence) {
      result = 1;
      break;
    }
    if (++iteration == kResectionIterations) {
      message = CLoadStr(text::ResectionNoConvergence);
      break;
    }
  }

  fillRows();
  const Eigen::VectorXd v = -l;
  const double variance = (v.transpose() * p * v)(0) / (n - 2);
  easting = e0;
  northing = n0;
  errorEasting = inverted ? kResectionPrecisionFactor * std::sqrt(variance * inverse(0, 0)) : kUndefined;
  errorNorthing = inverted ? kResectionPrecisionFactor * std::sqrt(variance * inverse(1, 1)) : kUndefined;

  if (result == 1) {
    double sum = 0;
    int count = 0;
    for (const auto& o : observations) {
      // A known point without an elevation says nothing of the station's.
      if (o->useVertical != 1 || !IsDefined(o->shot.slopeDistance) || !IsDefined(o->elevation)) continue;
      sum += o->elevation - VerticalDistance(o->shot) + o->shot.targetHeight - instrumentHeight;
      ++count;
    }
    elevation = count > 0 ? sum / count : kUndefined;
    WriteResiduals(reference);
    message = QSprintf(text::ResectionSolved, m_utility.FormatDistance(errorNorthing),
                       m_utility.FormatDistance(errorEasting));
  }
  return solved = result;
}

void CResection::WriteResiduals(const ResectionObs* reference) {
  for (const auto& o : observations) {
    if (o.get() == reference) {
      o->angleResidual = kUndefined;
    } else {
      const double observed = AngleBetween(FaceLeftDirection(o->shot), FaceLeftDirection(reference->shot));
      const double computed = AngleBetween(AzimuthFrom(easting, northing, o->easting, o->northing),
                                           AzimuthFrom(easting, northing, reference->easting, reference->northing));
      o->angleResidual = Wrapped(observed - computed);
    }
    if (!IsDefined(o->shot.slopeDistance)) {
      o->distanceResidual = o->elevationResidual = kUndefined;
      continue;
    }
    o->distanceResidual =
        PlaneDistance(easting, northing, o->easting, o->northing) - std::fabs(HorizontalDistance(o->shot));
    o->elevationResidual =
        IsDefined(o->elevation) && IsDefined(elevation)
            ? (o->elevation - elevation) - (VerticalDistance(o->shot) - o->shot.targetHeight + instrumentHeight)
            : kUndefined;
  }
}

void CResection::GetStation(Pnt& station) const {
  crds_initPnt(station);
  station.easting = easting;
  station.northing = northing;
  station.elevation = elevation;
}
