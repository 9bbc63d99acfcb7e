#include "map/point_labels.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

/// Pixels from the window's corner beyond which no label reaches into the window.
constexpr double kFarPixels = 1e6;

}  // namespace

QLMLabelWindow::QLMLabelWindow(const QLMView& view) : m_origin(view.Model().Origin()) {
  const scene::Projector projector = view.GetProjector();
  const scene::Vec3 a = projector.WindowToWorld(-1, -1), b = projector.WindowToWorld(1, 1);
  m_minX = std::min(a.x, b.x);
  m_maxX = std::max(a.x, b.x);
  m_minY = std::min(a.y, b.y);
  m_maxY = std::max(a.y, b.y);
  // Widened by far more than the rounding of a world coordinate less the origin, so that the box loses
  // nothing that `Holds` takes.
  const auto margin = [](double edge, double origin) { return 1e-9 * (1 + std::abs(edge) + std::abs(origin)); };
  minEasting = m_minX + m_origin[0] - margin(m_minX, m_origin[0]);
  maxEasting = m_maxX + m_origin[0] + margin(m_maxX, m_origin[0]);
  minNorthing = m_minY + m_origin[1] - margin(m_minY, m_origin[1]);
  maxNorthing = m_maxY + m_origin[1] + margin(m_maxY, m_origin[1]);
}

bool QLMLabelWindow::Holds(double easting, double northing, double elevation, scene::Vec3* local) const {
  if (IsUndefined(easting) || IsUndefined(northing)) return false;
  *local = {easting - m_origin[0], northing - m_origin[1], IsDefined(elevation) ? elevation - m_origin[2] : 0};
  return local->x >= m_minX && local->x <= m_maxX && local->y >= m_minY && local->y <= m_maxY;
}

QLMPointLabels::QLMPointLabels(std::function<QString(double)> format, QStringList placeholders, double displayScale)
    : m_format(std::move(format)), m_placeholders(std::move(placeholders)), m_scale(displayScale) {}

int QLMPointLabels::DrawPointLabels(QPainter& painter, const QLMView& view, const std::vector<QLMLabelPoint>& points,
                                    const QLMLabelSettings& settings, int reset, int allPoints) {
  if (!settings.labelId && !settings.labelDesc && !settings.labelElev) return 0;
  if (!view.Host().IsMapEnabled()) return 0;
  if (reset == 1) m_counter = 0;
  const QSize window = view.WindowSize();
  const scene::Projector projector = view.GetProjector();
  const QLMLabelWindow shows(view);
  const auto inside = [&](const QLMLabelPoint& p, scene::Vec3* local) {
    return shows.Holds(p.easting, p.northing, p.elevation, local);
  };

  if (LevelOfDetail(view, settings, allPoints)) {
    for (const QLMLabelPoint& p : points) {
      scene::Vec3 local;
      if (!p.shown || !inside(p, &local)) continue;
      ++m_counter;
      if (Crowded(view, m_counter)) return 0;
    }
  }

  painter.save();
  painter.setClipRect(QRect(QPoint(1, 1), window - QSize(2, 2)));
  painter.setPen(settings.mapColour == 2 ? Qt::black : Qt::white);
  QFont font("tahoma");
  font.setPointSizeF(settings.fontPoints * m_scale);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int h = static_cast<int>(1.5 * settings.fontPoints * m_scale);
  const int right = static_cast<int>(5 * m_scale), below = static_cast<int>(1 * m_scale),
            left = static_cast<int>(2 * m_scale);
  int labelled = 0;
  for (const QLMLabelPoint& p : points) {
    if (allPoints == 0 && !p.special) continue;
    if (!p.exempt) {
      if (p.role == 3 && settings.fadeStakedOut) continue;
      if (p.role == 8 && !settings.showStakedStored) continue;
    }
    scene::Vec3 local;
    if (!inside(p, &local)) continue;
    // A point far outside the window (a great elevation in a tilted view) labels nothing there, and its
    // pixels would not fit the painter's integers.
    const QPointF pixels = projector.ToPixels(local);
    if (!(std::abs(pixels.x()) < kFarPixels && std::abs(pixels.y()) < kFarPixels)) continue;
    const QPoint at = pixels.toPoint();
    bool any = false;
    if (settings.labelId && p.shown) {
      painter.drawText(QPoint(at.x() + right, at.y() - h + metrics.ascent()), p.name);
      any = true;
    }
    if (settings.labelDesc && p.shown && !p.code.isEmpty() && !m_placeholders.contains(p.code)) {
      painter.drawText(QPoint(at.x() + right, at.y() + below + metrics.ascent()), p.code);
      any = true;
    }
    if (settings.labelElev && p.shown && IsDefined(p.elevation) && m_format) {
      const QString text = m_format(p.elevation);
      painter.drawText(QPoint(at.x() - left - metrics.horizontalAdvance(text), at.y() - h + metrics.ascent()), text);
      any = true;
    }
    labelled += any ? 1 : 0;
  }
  painter.restore();
  return labelled;
}

bool QLMPointLabels::LevelOfDetail(const QLMView& view, const QLMLabelSettings& settings, int allPoints) {
  return settings.levelOfDetail && allPoints == 1 && view.GetCamera().projection != scene::Projection::Perspective;
}

bool QLMPointLabels::Crowded(const QLMView& view, int counted) const {
  // More than one label per 1000 square pixels of the window, at the screen's scaling.
  const QSize window = view.WindowSize();
  const double area = static_cast<double>(window.width()) * window.height();
  return counted > 0 && area / counted <= 1000 * m_scale * m_scale;
}

bool QLMPointLabels::Crowds(const QLMView& view, const QLMLabelSettings& settings, int reset, int allPoints,
                            int more) const {
  return LevelOfDetail(view, settings, allPoints) && Crowded(view, (reset == 1 ? 0 : m_counter) + more);
}
