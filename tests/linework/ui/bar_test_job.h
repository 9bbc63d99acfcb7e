#pragma once
// What the drawing bars' tests share: a prompt that answers yes and shows nothing, the job's points by name,
// and the job's figures drawn on a map of their own.

#include "linework/feature_list.h"
#include "linework/figures.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"
#include "support/yes_prompt.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QMap>
#include <QString>

#include <initializer_list>

namespace bar_test {

using Silent = YesPrompt;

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

/// The figures of a job of `Job` (a JobPoints that holds the map's `view`) on a map of their own, with one
/// feature and the units looking up the job's points.
template <class Job>
struct FiguresOnMap {
  FiguresOnMap() {
    fcf_insertFeat(features, nullptr, nullptr);
    units.SetPointLookup(&job);
    job.view = &view;
    figures.SetGraphics(&model, model.GetModelKey());
  }
  /// Stores each of `points` in the job.
  void Store(std::initializer_list<Pnt> stored) {
    for (const Pnt& p : stored) job.points[p.name] = p;
  }
  /// A straight figure through the job's points `names`, in order.
  linear_info* StraightFigure(std::initializer_list<const char*> names) {
    linear_info* figure = nullptr;
    for (const char* name : names) {
      linear_info* added = figures.AddPoint(job.points[name], LineworkCommand::Straight, nullptr, figure);
      if (!figure) figure = added;
    }
    return figure;
  }

  Job job;
  CSurveyUtility units;
  FeatureList features;
  Silent prompt;
  CFigures figures{features, prompt};
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  QLMBasicHost mapHost;
  QLMView view{model, mapHost};
};

}  // namespace bar_test
