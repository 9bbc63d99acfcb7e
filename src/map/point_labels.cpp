#include "map/point_labels.h"

#include <QFontMetrics>

#include <cmath>

namespace {

/// Pixels from the window's corner beyond which no label reaches into the window.
constexpr double kFarPixels = 1e6;

}  // namespace

QLMPointLabels::QLMPointLabels(std::function<QString(double)> format, QStringList placeholders, double displayScale)
    : m_format(std::move(format)), m_placeholders(std::move(placeholders)), m_scale(displayScale) {}

int QLMPointLabels::DrawPointLabels(QPainter& painter, const QLMView& view, const std::vector<QLMLabelPoint>& points,
                                    const QLMLabelSettings& settings, int reset, int allPoints) {
  if (!settings.labelId && !settings.labelDesc && !settings.labelElev) return 0;
  if (!view.Host().IsMapEnabled()) return 0;
  if (reset == 1) m_counter = 0;
  const QSize window = view.WindowSize();
  const double area = static_cast<double>(window.width()) * window.height();
  const scene::Projector projector = view.GetProjector();
  const scene::Vec3 a = projector.WindowToWorld(-1, -1), b = projector.WindowToWorld(1, 1);
  const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
  const double minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
  const auto origin = view.Model().Origin();
  const auto inside = [&](const QLMLabelPoint& p, scene::Vec3* local) {
    if (IsUndefined(p.easting) || IsUndefined(p.northing)) return false;
    *local = {p.easting - origin[0], p.northing - origin[1], IsDefined(p.elevation) ? p.elevation - origin[2] : 0};
    return local->x >= minX && local->x <= maxX && local->y >= minY && local->y <= maxY;
  };

  if (settings.levelOfDetail && allPoints == 1 && view.GetCamera().projection != scene::Projection::Perspective) {
    const double limit = 1000 * m_scale * m_scale;
    for (const QLMLabelPoint& p : points) {
      scene::Vec3 local;
      if (!p.shown || !inside(p, &local)) continue;
      ++m_counter;
      if (area / m_counter <= limit) return 0;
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
