#include "cogo/trilateration.h"

#include "platform/survey/computations.h"

#include <cmath>

namespace {

/// Steps of the least-squares fit, and the step below which it has settled.
constexpr int kMaxIterations = 50;
constexpr double kSettled = 1e-10;

struct Local {
  double x, y, r;
};

/// The 2 x 2 normal equations of a fit in x and y, summed one observation at a time.
struct Normals {
  double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;

  /// An observation `ax * x + ay * y = value`.
  void Add(double ax, double ay, double value) {
    a11 += ax * ax;
    a12 += ax * ay;
    a22 += ay * ay;
    b1 += ax * value;
    b2 += ay * value;
  }

  /// Solves them; false when they are singular.
  bool Solve(double& x, double& y) const {
    const double det = a11 * a22 - a12 * a12;
    const double scale = a11 * a22;
    if (!(std::fabs(det) > 1e-12 * scale) || scale <= 0) return false;
    x = (a22 * b1 - a12 * b2) / det;
    y = (a11 * b2 - a12 * b1) / det;
    return true;
  }
};

}  // namespace

TrilaterationResult Trilaterate(const std::vector<TrilaterationDistance>& distances) {
  TrilaterationResult result;
  crds_initPnt(result.position);
  const int count = static_cast<int>(distances.size());
  for (const TrilaterationDistance& entry : distances)
    if (!entry.point.IsDefined() || !IsDefined(entry.distance) || entry.distance < 0) return result;
  if (count < kTrilaterationMinimum) return result;

  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      result.first = i;
      result.second = j;
      const double apart = dist(distances[i].point, distances[j].point);
      if (cogoCalc_samePnts(distances[i].point, distances[j].point)) {
        result.status = TrilaterationStatus::SamePlace;
        return result;
      }
      const double ri = distances[i].distance;
      const double rj = distances[j].distance;
      if (apart > ri + rj || apart < std::fabs(ri - rj)) {
        result.status = TrilaterationStatus::CannotMeet;
        return result;
      }
    }
  }
  result.first = result.second = -1;

  // Work on differences from the first point, so that large coordinates keep their precision.
  const Pnt& origin = distances[0].point;
  std::vector<Local> local;
  for (const TrilaterationDistance& entry : distances)
    local.push_back({entry.point.easting - origin.easting, entry.point.northing - origin.northing, entry.distance});

  // A first position from the differences of the circle equations, which are linear in the position.
  Normals differences;
  for (int i = 1; i < count; ++i) {
    const double rhs =
        local[0].r * local[0].r - local[i].r * local[i].r + local[i].x * local[i].x + local[i].y * local[i].y;
    differences.Add(2 * local[i].x, 2 * local[i].y, rhs);
  }
  double x = 0, y = 0;
  if (!differences.Solve(x, y)) {
    result.status = TrilaterationStatus::OnOneLine;
    return result;
  }

  // Then the least-squares fit of the distances themselves.
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    Normals fit;
    for (const Local& known : local) {
      const double dx = x - known.x;
      const double dy = y - known.y;
      const double computed = std::hypot(dx, dy);
      if (computed < 1e-12) continue;
      fit.Add(dx / computed, dy / computed, known.r - computed);
    }
    double stepX = 0, stepY = 0;
    if (!fit.Solve(stepX, stepY)) {
      result.status = TrilaterationStatus::OnOneLine;
      return result;
    }
    x += stepX;
    y += stepY;
    if (std::hypot(stepX, stepY) < kSettled) break;
  }

  result.position.easting = origin.easting + x;
  result.position.northing = origin.northing + y;
  for (const TrilaterationDistance& entry : distances)
    result.residuals.push_back(entry.distance - dist(entry.point, result.position));
  result.status = TrilaterationStatus::Ok;
  return result;
}
