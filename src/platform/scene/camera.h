#pragma once

/// How a camera maps the scene onto a window, and back. Window coordinates run from -1 to 1 across the
/// window with y up; pixels from the top left corner with y down.

#include "platform/scene/attributes.h"
#include "platform/scene/geometry.h"

#include <QPointF>
#include <QSize>

namespace scene {

class Projector {
 public:
  Projector(const Camera& camera, QSize window);

  /// Pixels of a point (world coordinates of the camera's segment); `depth` along the view, nearer smaller.
  [[nodiscard]] QPointF ToPixels(Vec3 p, double* depth = nullptr) const;
  /// The point under a pixel on the plane through the target that faces the camera.
  [[nodiscard]] Vec3 ToWorld(QPointF pixels) const;
  [[nodiscard]] Vec3 WindowToWorld(double x, double y) const;
  [[nodiscard]] QPointF PixelsToWindow(QPointF pixels) const;
  [[nodiscard]] QPointF WindowToPixels(QPointF window) const;
  /// Pixels for one unit at the target; the smaller of the two axes for a stretched camera.
  [[nodiscard]] double PixelsPerUnit() const { return std::min(m_scaleX, m_scaleY); }
  /// True when the camera looks straight down the z axis with no perspective, so that a box of x and y
  /// bounds what the window shows.
  [[nodiscard]] bool LooksDown() const { return m_looksDown; }
  [[nodiscard]] const Camera& GetCamera() const { return m_camera; }
  [[nodiscard]] QSize Window() const { return m_window; }

 private:
  Camera m_camera;
  QSize m_window;
  Vec3 m_right, m_up, m_forward;
  double m_scaleX = 1, m_scaleY = 1;  ///< Pixels per unit at the target.
  double m_eyeDistance = 1;
  bool m_looksDown = false;
};

// Camera movements, as a user drives them; angles in degrees.
/// Turns the eye about the target: `theta` about the camera's up vector, `phi` about its right vector.
void Orbit(Camera& camera, double theta, double phi);
/// Turns the up vector about the line of sight.
void Roll(Camera& camera, double degrees);
/// Divides the field by `factor` (2 shows half the width); a perspective camera also moves the eye.
void Zoom(Camera& camera, double factor);
/// Moves eye and target together by a vector.
void Pan(Camera& camera, Vec3 delta);
/// Moves eye and target so that the target is `point`, keeping the view direction and field.
void CentreOn(Camera& camera, Vec3 point);

}  // namespace scene
