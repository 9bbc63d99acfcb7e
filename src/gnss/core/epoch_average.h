#pragma once
/// The weighted mean of a point's accepted epochs, computed in a local east-north-up frame round the newest
/// epoch. Each epoch is weighted by the receiver's own standard deviations; the mean's deviations are scaled
/// by an a-posteriori variance factor that never goes below 1. The geocentric conversions are those of the
/// position conversion service, so the averaging may run on any thread.
#include "gnss/core/gnss_data.h"

#include <array>
#include <deque>

class CGPSPosition;

/// The epochs of one occupation, oldest first; at most `kMaxAveragedEpochs`.
using EpochList = std::deque<G2DataPosGeod>;
inline constexpr int kMaxAveragedEpochs = 30;

/// Nine doubles row by row; a vector uses the first column.
using Matrix3 = std::array<double, 9>;

/// Adds the snapshot's position to `epochs` and puts their weighted mean in `mean`. 0, and nothing changed,
/// when the snapshot is missing, below an autonomous solution, has a zero standard deviation or can't be
/// converted. When the list reaches 30 epochs its two oldest are replaced by their own weighted mean.
int AveragePosition(CGPSPosition& position, const G2Data* snapshot, EpochList& epochs, G2DataPosGeod& mean);

/// East, north and up metres of a position from a reference point on the ellipsoid. 1, or 4 when a conversion
/// failed.
int GeodeticToLocal(CGPSPosition& position, double referenceLatitude, double referenceLongitude, double latitude,
                    double longitude, double height, double& east, double& north, double& up);
/// The inverse of `GeodeticToLocal`.
int LocalToGeodetic(CGPSPosition& position, double referenceLatitude, double referenceLongitude, double east,
                    double north, double up, double& latitude, double& longitude, double& height);

/// A rotation by `radians` about axis 'x', 'y' or 'z' (either case); another letter leaves `matrix` as it is.
void RotationMatrix(double radians, Matrix3& matrix, char axis);
void MultiplyMatrix(const Matrix3& a, const Matrix3& b, Matrix3& c);
/// w = A v, the vectors in the first column.
void MultiplyVector(const Matrix3& a, const Matrix3& v, Matrix3& w);
[[nodiscard]] inline double RunningMean(double mean, int count, double value) {
  return (mean * static_cast<double>(count) + value) / (static_cast<double>(count) + 1);
}
