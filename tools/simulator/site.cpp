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
    } else if (ok && kind == QLatin1String("cylinder") && values.size() == 7 && values[6] > 0 &&
               (values[3] != 0 || values[4] != 0 || values[5] != 0)) {
      site.cylinders.push_back({{values[0], values[1], values[2]}, {values[3], values[4], values[5]}, values[6]});
    } else if (ok && kind == QLatin1String("noise") && (values.size() == 1 || values.size() == 2) && values[0] >= 0) {
      site.noise = values[0];
      if (values.size() == 2) site.noiseSeed = unsigned(values[1]);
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
  for (const Cylinder& c : site.cylinders) {
    // With the axis as unit vector u, the sight origin + t * direction lies at the radius where the parts
    // of (origin - axis point) and direction across u make |w + t v| = r.
    const double length =
        std::sqrt(c.direction.e * c.direction.e + c.direction.n * c.direction.n + c.direction.h * c.direction.h);
    const Vector u{c.direction.e / length, c.direction.n / length, c.direction.h / length};
    const auto across = [&u](const Vector& x) {
      const double along = x.e * u.e + x.n * u.n + x.h * u.h;
      return Vector{x.e - along * u.e, x.n - along * u.n, x.h - along * u.h};
    };
    const Vector v = across(direction);
    const Vector w = across({origin.e - c.point.e, origin.n - c.point.n, origin.h - c.point.h});
    const double a = v.e * v.e + v.n * v.n + v.h * v.h;
    if (a < 1e-12) continue;
    const double b = 2 * (v.e * w.e + v.n * w.n + v.h * w.h);
    const double cc = w.e * w.e + w.n * w.n + w.h * w.h - c.radius * c.radius;
    const double discriminant = b * b - 4 * a * cc;
    if (discriminant < 0) continue;
    const double root = std::sqrt(discriminant);
    // The nearer crossing in front: from outside the near face, from inside the far one.
    for (const double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
      if (t > 0) {
        if (!nearest || t < *nearest) nearest = t;
        break;
      }
    }
  }
  return nearest;
}

}  // namespace simulator
