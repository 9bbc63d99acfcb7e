#pragma once

/// Points, boxes and transforms of the scene graph. Everything is in doubles: the scene keeps the values it
/// is given, and only the screen sees pixels.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace scene {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
};

[[nodiscard]] inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[nodiscard]] inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
[[nodiscard]] inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
/// The unit vector along `a`; the zero vector stays zero.
[[nodiscard]] inline Vec3 Normalized(Vec3 a) {
  const double length = Length(a);
  return length > 0 ? a * (1 / length) : Vec3{};
}

/// An axis-aligned box; an empty box (the default) adds nothing when merged.
struct Box3 {
  Vec3 min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
           std::numeric_limits<double>::infinity()};
  Vec3 max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity()};

  [[nodiscard]] bool IsEmpty() const { return min.x > max.x; }
  void Add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Add(const Box3& other) {
    if (other.IsEmpty()) return;
    Add(other.min);
    Add(other.max);
  }
  [[nodiscard]] Vec3 Centre() const { return (min + max) * 0.5; }
  [[nodiscard]] std::array<Vec3, 8> Corners() const {
    return {{{min.x, min.y, min.z},
             {max.x, min.y, min.z},
             {min.x, max.y, min.z},
             {max.x, max.y, min.z},
             {min.x, min.y, max.z},
             {max.x, min.y, max.z},
             {min.x, max.y, max.z},
             {max.x, max.y, max.z}}};
  }
};

/// An affine transform of points (row-major 4 x 4, last row 0 0 0 1): p' = M p.
struct Matrix4 {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  [[nodiscard]] static Matrix4 Translation(double x, double y, double z) {
    Matrix4 t;
    t.m[3] = x;
    t.m[7] = y;
    t.m[11] = z;
    return t;
  }
  [[nodiscard]] static Matrix4 Scale(double x, double y, double z) {
    Matrix4 t;
    t.m[0] = x;
    t.m[5] = y;
    t.m[10] = z;
    return t;
  }
  /// Rotation in degrees about the x, then y, then z axis.
  [[nodiscard]] static Matrix4 Rotation(double xDegrees, double yDegrees, double zDegrees);

  [[nodiscard]] Vec3 Apply(Vec3 p) const {
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
  }
  [[nodiscard]] bool IsIdentity() const { return m == Matrix4{}.m; }
  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += a.m[i * 4 + k] * b.m[k * 4 + j];
        r.m[i * 4 + j] = sum;
      }
    return r;
  }
};

inline Matrix4 Matrix4::Rotation(double xDegrees, double yDegrees, double zDegrees) {
  constexpr double kRad = 3.14159265358979323846 / 180;
  const double cx = std::cos(xDegrees * kRad), sx = std::sin(xDegrees * kRad);
  const double cy = std::cos(yDegrees * kRad), sy = std::sin(yDegrees * kRad);
  const double cz = std::cos(zDegrees * kRad), sz = std::sin(zDegrees * kRad);
  Matrix4 rx, ry, rz;
  rx.m = {1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1};
  ry.m = {cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1};
  rz.m = {cz, -sz, 0, 0, sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return rz * ry * rx;
}

}  // namespace scene
