#include "gnss/core/epoch_average.h"

#include "coordsys/gps_position.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

Matrix3 Rotation(double degrees, char axis) {
  Matrix3 matrix{};
  RotationMatrix(degrees * kRadiansPerDegree, matrix, axis);
  return matrix;
}

/// The weighted mean of (north, east, up) observations with diagonal weights, and its cofactors.
struct Adjustment {
  std::array<double, 3> mean{};
  std::array<double, 3> cofactor{};  ///< the diagonal of N^-1
  double varianceFactor = 1;
};

Adjustment Adjust(const std::vector<std::array<double, 3>>& observations,
                  const std::vector<std::array<double, 3>>& sigmas) {
  Adjustment result;
  const std::size_t n = observations.size();
  for (int k = 0; k < 3; ++k) {
    double weights = 0, sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double w = 1 / (sigmas[i][k] * sigmas[i][k]);
      weights += w;
      sum += w * observations[i][k];
    }
    result.mean[k] = sum / weights;
    result.cofactor[k] = 1 / weights;
  }
  double weightedSquares = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const double r = observations[i][k] - result.mean[k];
      weightedSquares += r * r / (sigmas[i][k] * sigmas[i][k]);
    }
  result.varianceFactor = n > 1 ? weightedSquares / double(n - 1) : 1.0;
  if (result.varianceFactor < 1.0) result.varianceFactor = 1.0;
  return result;
}

/// The two oldest epochs as one record: their weighted mean, carrying their summed weight.
bool MergeOldestPair(CGPSPosition& position, EpochList& epochs) {
  const G2DataPosGeod& a = epochs[0];
  const G2DataPosGeod& b = epochs[1];
  double local[2][3];
  for (int i = 0; i < 2; ++i) {
    const G2DataPosGeod& e = i == 0 ? a : b;
    if (GeodeticToLocal(position, a.latitude, a.longitude, e.latitude, e.longitude, e.height, local[i][1], local[i][0],
                        local[i][2]) != 1)
      return false;
  }
  const double sa[3] = {a.sigmaLatitude, a.sigmaLongitude, a.sigmaHeight};
  const double sb[3] = {b.sigmaLatitude, b.sigmaLongitude, b.sigmaHeight};
  double merged[3], sigma[3];
  for (int k = 0; k < 3; ++k) {
    const double wa = 1 / (sa[k] * sa[k]), wb = 1 / (sb[k] * sb[k]);
    merged[k] = (wa * local[0][k] + wb * local[1][k]) / (wa + wb);
    sigma[k] = std::sqrt(1 / (wa + wb));
  }
  G2DataPosGeod record;
  if (LocalToGeodetic(position, a.latitude, a.longitude, merged[1], merged[0], merged[2], record.latitude,
                      record.longitude, record.height) != 1)
    return false;
  record.sigmaLatitude = sigma[0];
  record.sigmaLongitude = sigma[1];
  record.sigmaHeight = sigma[2];
  epochs.pop_front();
  epochs.pop_front();
  epochs.push_front(record);
  return true;
}

}  // namespace

void RotationMatrix(double radians, Matrix3& m, char axis) {
  const double c = std::cos(radians), s = std::sin(radians);
  switch (axis) {
    case 'x':
    case 'X':
      m = {1, 0, 0, 0, c, s, 0, -s, c};
      break;
    case 'y':
    case 'Y':
      m = {c, 0, s, 0, 1, 0, -s, 0, c};
      break;
    case 'z':
    case 'Z':
      m = {c, s, 0, -s, c, 0, 0, 0, 1};
      break;
    default:
      break;
  }
}

void MultiplyMatrix(const Matrix3& a, const Matrix3& b, Matrix3& c) {
  Matrix3 result{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      for (int k = 0; k < 3; ++k) result[row * 3 + column] += a[row * 3 + k] * b[k * 3 + column];
  c = result;
}

void MultiplyVector(const Matrix3& a, const Matrix3& v, Matrix3& w) {
  Matrix3 result{};
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3; ++k) result[row * 3] += a[row * 3 + k] * v[k * 3];
  w = result;
}

int GeodeticToLocal(CGPSPosition& position, double referenceLatitude, double referenceLongitude, double latitude,
                    double longitude, double height, double& east, double& north, double& up) {
  double x0 = 0, y0 = 0, z0 = 0, x = 0, y = 0, z = 0;
  if (position.GeodeticToCartesian(referenceLatitude, referenceLongitude, 0, &x0, &y0, &z0) != CGPSPosition::kDone ||
      position.GeodeticToCartesian(latitude, longitude, height, &x, &y, &z) != CGPSPosition::kDone)
    return CGPSPosition::kFailed;
  Matrix3 rotation;
  MultiplyMatrix(Rotation(90 - referenceLatitude, 'x'), Rotation(90 + referenceLongitude, 'z'), rotation);
  Matrix3 local;
  MultiplyVector(rotation, Matrix3{x - x0, 0, 0, y - y0, 0, 0, z - z0, 0, 0}, local);
  east = local[0];
  north = local[3];
  up = local[6];
  return CGPSPosition::kDone;
}

int LocalToGeodetic(CGPSPosition& position, double referenceLatitude, double referenceLongitude, double east,
                    double north, double up, double& latitude, double& longitude, double& height) {
  double x0 = 0, y0 = 0, z0 = 0;
  if (position.GeodeticToCartesian(referenceLatitude, referenceLongitude, 0, &x0, &y0, &z0) != CGPSPosition::kDone)
    return CGPSPosition::kFailed;
  Matrix3 inverse;
  MultiplyMatrix(Rotation(-90 - referenceLongitude, 'z'), Rotation(referenceLatitude - 90, 'x'), inverse);
  Matrix3 delta;
  MultiplyVector(inverse, Matrix3{east, 0, 0, north, 0, 0, up, 0, 0}, delta);
  double lat = 0, lon = 0, h = 0;
  if (position.CartesianToGeodetic(x0 + delta[0], y0 + delta[3], z0 + delta[6], &lat, &lon, &h) != CGPSPosition::kDone)
    return CGPSPosition::kFailed;
  latitude = lat;
  longitude = lon;
  height = h;
  return CGPSPosition::kDone;
}

int AveragePosition(CGPSPosition& position, const G2Data* snapshot, EpochList& epochs, G2DataPosGeod& mean) {
  if (!snapshot || static_cast<unsigned>(snapshot->position.solutionType) < kSolutionAutonomous) return 0;
  const G2DataPosGeod& newest = snapshot->position.geodetic;
  if (newest.sigmaLatitude == 0 || newest.sigmaLongitude == 0 || newest.sigmaHeight == 0) return 0;
  const double referenceLatitude = newest.latitude, referenceLongitude = newest.longitude;
  epochs.push_back(newest);
  std::vector<std::array<double, 3>> observations, sigmas;
  for (const G2DataPosGeod& epoch : epochs) {
    double east = 0, north = 0, up = 0;
    if (GeodeticToLocal(position, referenceLatitude, referenceLongitude, epoch.latitude, epoch.longitude, epoch.height,
                        east, north, up) != CGPSPosition::kDone) {
      epochs.pop_back();
      return 0;
    }
    observations.push_back({north, east, up});
    sigmas.push_back({epoch.sigmaLatitude, epoch.sigmaLongitude, epoch.sigmaHeight});
  }
  const Adjustment adjustment = Adjust(observations, sigmas);
  G2DataPosGeod result;
  if (LocalToGeodetic(position, referenceLatitude, referenceLongitude, adjustment.mean[1], adjustment.mean[0],
                      adjustment.mean[2], result.latitude, result.longitude, result.height) != CGPSPosition::kDone) {
    epochs.pop_back();
    return 0;
  }
  result.sigmaLatitude = std::sqrt(adjustment.cofactor[0] * adjustment.varianceFactor);
  result.sigmaLongitude = std::sqrt(adjustment.cofactor[1] * adjustment.varianceFactor);
  result.sigmaHeight = std::sqrt(adjustment.cofactor[2] * adjustment.varianceFactor);
  mean = result;
  if (static_cast<int>(epochs.size()) >= kMaxAveragedEpochs) MergeOldestPair(position, epochs);
  return 1;
}
