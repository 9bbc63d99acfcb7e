#pragma once

// The map side of the background layers, for a test or a picture: an empty design document drawn in a map
// model, with the DXF layers under the document's segment where the program keeps them, and a DXF export
// source with nothing to export, whose curve resolution a user gives and whose calls it overrides.

#include "landxml/document.h"
#include "landxml/dxf_layers.h"
#include "map/dxf.h"
#include "map/model.h"

#include <memory>

struct DesignOnMap {
  DesignOnMap() {
    document.SetGraphicsModel(&model);
    document.InitDocument(0);
    dxf = std::make_unique<lx::DXFCollectionQV>(
        &model, scene.FindSegment(scene.PathOf(model.GetModelKey()) + "/lxdoc/DXF layers"));
  }

  scene::Scene scene;
  QLMModel model{scene};
  lx::LXDocQV document;
  std::unique_ptr<lx::DXFCollectionQV> dxf;
};

class EmptyExportSource : public IDxfExportSource {
 public:
  [[nodiscard]] int PointCount() const override { return 0; }
  void VisitPoints(const std::function<void(const Pnt&)>&) const override {}
  [[nodiscard]] int FigureCount() const override { return 0; }
  void VisitFigures(const std::function<void(const QString&, const std::vector<DxfFigureVertex>&)>&) const override {}
  [[nodiscard]] QString CodeLineLayer(const QString&) const override { return {}; }
  [[nodiscard]] int CodePointColour(const QString&) const override { return 0; }
  [[nodiscard]] int CodeLineColour(const QString&) const override { return 0; }
  [[nodiscard]] std::vector<QString> UsedLineLayers() const override { return {}; }
  void VisitContours(const std::function<void(double, const std::vector<Pnt>&)>&) const override {}
};
