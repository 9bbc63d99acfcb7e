#include "landxml/ui/parcel_store.h"

#include "data/point_store.h"
#include "landxml/road_elements.h"
#include "linework/figures.h"

#include <cmath>
#include <vector>

namespace {

struct Corner {
  Pnt point;
  int kind = 0;  ///< 0 the end of a line or curve, 1 a curve's centre.
};

Pnt Position(const lx::PointType* point) {
  Pnt p;
  if (!point) return p;
  p.easting = point->getEasting();
  p.northing = point->getNorthing();
  p.elevation = point->getElevation();
  return p;
}

/// The corners of one element; empty for the kinds that give none.
std::vector<Corner> CornersOf(const lx::Object& element, int& largeArc) {
  largeArc = 0;
  if (element.kind() == lx::ElementKind::Curve) {
    const auto& curve = static_cast<const lx::Curve&>(element);
    std::vector<Corner> corners;
    for (const auto& vertex : curve.getSegment()) corners.push_back({vertex.point, vertex.kind});
    if (corners.size() == 3) {
      // A sweep over 180 degrees is the long way round its centre.
      const int sense = curve.hasValue_Rot() && curve.getRot() == lx::kCounterClockwise ? 1 : 0;
      largeArc = CFigures::IsLargeArc(corners[0].point, corners[1].point, corners[2].point, sense);
    }
    return corners;
  }
  if (element.kind() == lx::ElementKind::Line) {
    const auto& line = static_cast<const lx::Line&>(element);
    return {{Position(line.getStart()), 0}, {Position(line.getEnd()), 0}};
  }
  return {};
}

}  // namespace

bool ToPointsAndFigure(const lx::CoordGeomQV& geometry, CSvPnts& store, CFigures& figures, bool storeOnly) {
  Pnt last;
  linear_info* figure = nullptr;
  for (const auto& element : geometry.GeomList()) {
    if (!element) continue;
    int largeArc = 0;
    const std::vector<Corner> corners = CornersOf(*element, largeArc);
    for (std::size_t i = 0; i < corners.size() && i < 3; ++i) {
      Pnt point = corners[i].point;
      if (!IsDefined(point.easting) || !IsDefined(point.northing)) continue;
      // Where the last element ended, the next begins: that corner is stored once.
      if (i == 0 && IsDefined(last.easting) && IsDefined(last.northing) &&
          std::abs(point.easting - last.easting) <= 0.00001 && std::abs(point.northing - last.northing) <= 0.00001)
        continue;
      if (store.StoreImportedPoint(point) != 1) {
        if (figure) figures.SetFigureOpen(figure, false);
        return false;
      }
      last = point;
      if (storeOnly) continue;
      const bool centre = i == 1 && corners[i].kind != 0;
      figure = figures.AddPoint(point, centre ? LineworkCommand::ArcByCentre : LineworkCommand::Straight, nullptr,
                                figure, 0, centre ? largeArc : 0);
    }
  }
  if (figure) figures.SetFigureOpen(figure, false);
  return true;
}
