#include "simulator/site.h"

#include <QStringList>

#include <cmath>
#include <numbers>

namespace simulator {

std::optional<Site> ReadSite(const QString& text, QString& error) {
  Site site;
  int number = 0;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    ++number;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<double> values;
    bool ok = true;
    const int first = words[0] == QLatin1String("prism") ? 2 : 1;
    for (int i = first; i < words.size() && ok; ++i) values.push_back(words[i].toDouble(&ok));
    const QString& kind = words[0];
    if (ok && kind == QLatin1String("station") && (values.size() == 3 || values.size() == 4)) {
      site.station = {values[0], values[1], values[2]};
      if (values.size() == 4) site.instrumentHeight = values[3];
    } else if (ok && kind == QLatin1String("prism") && words.size() >= 2 &&
               (values.size() == 3 || values.size() == 6)) {
      Prism prism{words[1], {values[0], values[1], values[2]}, {}};
      if (values.size() == 6) prism.velocity = {values[3], values[4], values[5]};
      site.prisms.push_back(prism);
    } else if (ok && kind == QLatin1String("plane") && values.size() == 4) {
      site.planes.push_back({values[0], values[1], values[2], values[3]});
    } else {
      error = QStringLiteral("line %1 can't be read: %2").arg(number).arg(line);
      return std::nullopt;
    }
  }
  return site;
}

Polar PolarTo(const Site& site, const Vector& point) {
  const double de = point.e - site.station.e;
  const double dn = point.n - site.station.n;
  const double dh = point.h - (site.station.h + site.instrumentHeight);
  const double plan = std::hypot(de, dn);
  double horizontal = std::atan2(de, dn);
  if (horizontal < 0) horizontal += 2 * std::numbers::pi;
  return {horizontal, std::atan2(plan, dh), std::sqrt(plan * plan + dh * dh)};
}

std::optional<double> DistanceToWall(const Site& site, double horizontal, double zenith) {
  const Vector direction{std::sin(zenith) * std::sin(horizontal), std::sin(zenith) * std::cos(horizontal),
                         std::cos(zenith)};
  const Vector origin{site.station.e, site.station.n, site.station.h + site.instrumentHeight};
  std::optional<double> nearest;
  for (const Plane& p : site.planes) {
    const double along = p.a * direction.e + p.b * direction.n + p.c * direction.h;
    if (std::fabs(along) < 1e-12) continue;
    const double t = (p.d - (p.a * origin.e + p.b * origin.n + p.c * origin.h)) / along;
    if (t > 0 && (!nearest || t < *nearest)) nearest = t;
  }
  return nearest;
}

}  // namespace simulator
