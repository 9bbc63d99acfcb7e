#pragma once
/// The small site that the simulated total station stands on, read from a text file:
///
///   station E N H [instrument-height]
///   prism NAME E N H [speed-E speed-N speed-H]     metres, and metres per second for a moving prism
///   plane A B C D                                  the wall A*E + B*N + C*H = D for reflectorless shots
///   cylinder E N H dE dN dH R                      a round surface for reflectorless shots: the axis through
///                                                  (E, N, H) along (dE, dN, dH), radius R
///   noise SIGMA [SEED]                             reflectorless distances scatter by SIGMA metres (one
///                                                  standard deviation), the same way for the same seed
///
/// Lines starting with "#" are comments. The circle reads azimuths: 0 is grid north, clockwise.
#include <QString>

#include <optional>
#include <vector>

namespace simulator {

struct Vector {
  double e = 0, n = 0, h = 0;
};

struct Prism {
  QString name;
  Vector start;
  Vector velocity;  ///< metres per second
  [[nodiscard]] Vector At(double seconds) const {
    return {start.e + velocity.e * seconds, start.n + velocity.n * seconds, start.h + velocity.h * seconds};
  }
};

struct Plane {
  double a = 0, b = 0, c = 0, d = 0;
};

/// A pipe or a round shaft: every point at `radius` from the axis through `point` along `direction`.
struct Cylinder {
  Vector point;
  Vector direction;
  double radius = 0;
};

struct Site {
  Vector station;
  double instrumentHeight = 0;
  std::vector<Prism> prisms;
  std::vector<Plane> planes;
  std::vector<Cylinder> cylinders;
  double noise = 0;  ///< metres, one standard deviation of a reflectorless distance
  unsigned noiseSeed = 1;
};

/// Reads a site; an error text names the first line that could not be read.
[[nodiscard]] std::optional<Site> ReadSite(const QString& text, QString& error);

/// Horizontal direction (radians, 0 to 2 pi from north, clockwise), zenith angle (radians) and slope distance
/// from the instrument's axis to a point.
struct Polar {
  double horizontal = 0, zenith = 0, slope = 0;
};
[[nodiscard]] Polar PolarTo(const Site& site, const Vector& point);
/// The distance along the line of sight to the nearest plane or cylinder in front; none when nothing is hit.
[[nodiscard]] std::optional<double> DistanceToWall(const Site& site, double horizontal, double zenith);

}  // namespace simulator
