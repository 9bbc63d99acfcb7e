// The map's line selection bar on a small job, building an arc through three stored points.

#include "gallery.h"

#include "linework/feature_list.h"
#include "linework/figures.h"
#include "map/ui/select_line_toolbar.h"
#include "platform/base/user_prompt.h"
#include "ui/edit.h"

#include <map>

namespace {

Pnt Point(const QString& name, double easting, double northing) {
  Pnt p;
  p.name = name;
  p.easting = easting;
  p.northing = northing;
  p.elevation = 41.2;
  p.description = "KERB";
  p.source = PntSource::MainGroup;
  return p;
}

const std::map<QString, Pnt>& Points() {
  static const std::map<QString, Pnt> points = {{"101", Point("101", 500010, 4000020)},
                                                {"102", Point("102", 500030, 4000020)},
                                                {"103", Point("103", 500020, 4000030)}};
  return points;
}

std::optional<Pnt> Stored(const QString& name) {
  const auto found = Points().find(name);
  return found == Points().end() ? std::nullopt : std::optional(found->second);
}

class GalleryPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString&, const QString&) override {}
  bool Ask(const QString&, const QString&) override { return false; }
};

class LineFrame : public ISelectLineFrame {
 public:
  void SetMouseOperator(int) override {}
  void ResetMouseOperator() override {}
  std::optional<Pnt> ResolvePoint(const QString& name, bool) override { return Stored(name); }
  void ShowSelectLineToolbar(int) override {}
};

/// The map the bar draws its choice on; kept for the run, since the bar refers to it.
struct Map {
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost host;
  QLMView view{model, host};
  FeatureList features;
  GalleryPrompt prompt;
  CFigures figures{features, prompt};
  LineFrame lineFrame;
  Map() {
    host.frameMode = 10;
    view.Init();
  }
};

Map& TheMap() {
  static Map* map = new Map;
  return *map;
}

/// A bar docked along the bottom of the frame, as the frame docks it.
QWidget* Docked(QWidget* bar) {
  QWidget& frame = gallery::Frame();
  const int height = bar->sizeHint().height();
  bar->setGeometry(0, frame.height() - height, frame.width(), height);
  return bar;
}

}  // namespace

GALLERY_SCREEN(CSelectLineToolbar) {
  Map& map = TheMap();
  auto* bar = new CSelectLineToolbar(map.view, map.figures, map.lineFrame, &gallery::Frame());
  bar->Start(0);
  bar->SelectMode(CSelectLineToolbar::kPoints);
  const char* const names[] = {"101", "102", "103"};
  for (int field = CSelectLineToolbar::kStart; field <= CSelectLineToolbar::kThird; ++field)
    bar->PointField(field)->SetText(names[field - 1]);
  // Choosing the kind of line resolves the names typed.
  bar->SelectLineType(CSelectLineToolbar::kArcThrough);
  return Docked(bar);
}
