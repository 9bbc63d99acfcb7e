#pragma once
// What the drawing bars' tests share: a prompt that answers yes and shows nothing, and the job's points by name.

#include "platform/base/user_prompt.h"
#include "units/point_lookup.h"

#include <QMap>
#include <QString>

namespace bar_test {

class Silent : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return true; }
};

/// Point `name` at `n`, `e`, `z`, with an element id of its own.
inline Pnt At(const QString& name, double n, double e, double z = 100) {
  Pnt p;
  p.name = name;
  p.northing = n;
  p.easting = e;
  p.elevation = z;
  p.element = static_cast<ElementId>(name.toInt() + 1);
  return p;
}

/// The job's stored points, found by name.
class JobPoints : public IPointLookup {
 public:
  std::optional<Pnt> FindPoint(const QString& name) const override {
    if (!points.contains(name)) return std::nullopt;
    return points[name];
  }

  QMap<QString, Pnt> points;
};

}  // namespace bar_test
