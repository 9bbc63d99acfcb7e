#include "platform/scene/camera.h"

#include <algorithm>
#include <numbers>

namespace scene {

Projector::Projector(const Camera& camera, QSize window) : m_camera(camera), m_window(window) {
  const double width = std::max(1, window.width()), height = std::max(1, window.height());
  m_forward = Normalized(camera.target - camera.position);
  if (Length(m_forward) == 0) m_forward = {0, 0, -1};
  Vec3 up = camera.up;
  m_right = Normalized(Cross(m_forward, up));
  if (Length(m_right) == 0) {
    // The up vector lies along the line of sight: pick any perpendicular.
    m_right = Normalized(Cross(m_forward, Vec3{0, 1, 0}));
    if (Length(m_right) == 0) m_right = {1, 0, 0};
  }
  m_up = Cross(m_right, m_forward);
  m_eyeDistance = std::max(Length(camera.target - camera.position), 1e-12);
  const double fw = std::max(camera.fieldWidth, 1e-12), fh = std::max(camera.fieldHeight, 1e-12);
  if (camera.projection == Projection::Stretched) {
    m_scaleX = width / fw;
    m_scaleY = height / fh;
  } else {
    m_scaleX = m_scaleY = std::min(width / fw, height / fh);
  }
  m_looksDown = camera.projection != Projection::Perspective && std::abs(m_forward.z + 1) < 1e-9;
}

QPointF Projector::ToPixels(Vec3 p, double* depth) const {
  const Vec3 fromTarget = p - m_camera.target;
  double x = Dot(fromTarget, m_right), y = Dot(fromTarget, m_up);
  const double z = Dot(p - m_camera.position, m_forward);
  if (m_camera.projection == Projection::Perspective) {
    const double f = m_eyeDistance / std::max(z, m_eyeDistance * 1e-6);
    x *= f;
    y *= f;
  }
  if (depth) *depth = z;
  return {m_window.width() / 2.0 + x * m_scaleX, m_window.height() / 2.0 - y * m_scaleY};
}

Vec3 Projector::ToWorld(QPointF pixels) const {
  const double x = (pixels.x() - m_window.width() / 2.0) / m_scaleX;
  const double y = (m_window.height() / 2.0 - pixels.y()) / m_scaleY;
  return m_camera.target + m_right * x + m_up * y;
}

QPointF Projector::PixelsToWindow(QPointF pixels) const {
  const double w = std::max(1, m_window.width()), h = std::max(1, m_window.height());
  return {pixels.x() / w * 2 - 1, 1 - pixels.y() / h * 2};
}

QPointF Projector::WindowToPixels(QPointF window) const {
  return {(window.x() + 1) / 2 * m_window.width(), (1 - window.y()) / 2 * m_window.height()};
}

Vec3 Projector::WindowToWorld(double x, double y) const { return ToWorld(WindowToPixels({x, y})); }

namespace {

/// Rotates v about a unit axis by an angle (Rodrigues).
Vec3 RotateAbout(Vec3 v, Vec3 axis, double degrees) {
  const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

}  // namespace

void Orbit(Camera& camera, double theta, double phi) {
  Vec3 eye = camera.position - camera.target;
  const Vec3 forward = Normalized(eye * -1);
  Vec3 right = Normalized(Cross(forward, camera.up));
  if (Length(right) == 0 || Length(forward) == 0) return;
  Vec3 up = Cross(right, forward);
  eye = RotateAbout(eye, up, theta);
  right = RotateAbout(right, up, theta);
  eye = RotateAbout(eye, right, phi);
  up = RotateAbout(up, right, phi);
  camera.position = camera.target + eye;
  camera.up = Normalized(up);
}

void Roll(Camera& camera, double degrees) {
  const Vec3 sight = Normalized(camera.target - camera.position);
  if (Length(sight) == 0) return;
  camera.up = Normalized(RotateAbout(camera.up, sight, -degrees));
}

void Zoom(Camera& camera, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  camera.fieldWidth /= factor;
  camera.fieldHeight /= factor;
  if (camera.projection == Projection::Perspective)
    camera.position = camera.target + (camera.position - camera.target) * (1 / factor);
}

void Pan(Camera& camera, Vec3 delta) {
  camera.position = camera.position + delta;
  camera.target = camera.target + delta;
}

void CentreOn(Camera& camera, Vec3 point) { Pan(camera, point - camera.target); }

}  // namespace scene
