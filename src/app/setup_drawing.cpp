#include "app/setup_drawing.h"

#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "measure/setup_flow.h"
#include "platform/scene/scene.h"
#include "setup/setup_record.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// What the map holds, in grid coordinates, leaving out the setup drawing itself and the position arrow.
DrawingExtent MapExtent(QLMView& view) {
  scene::Scene& s = view.GetScene();
  scene::Box3 box;
  const Key workarea = view.WorkareaSegment();
  for (Key part : s.Subsegments(workarea))
    if (part != view.OrientationSegment() && part != view.TargetSegment()) box.Add(s.BoundingBox(part));
  for (Key item : s.Contents(workarea, scene::Filter::Parse("geometry")))
    if (const scene::Item* i = s.ItemOf(item)) box.Add(s.ItemBox(*i));
  DrawingExtent extent;
  if (box.IsEmpty()) return extent;
  const auto origin = view.Model().Origin();
  extent.minEasting = box.min.x + origin[0];
  extent.maxEasting = box.max.x + origin[0];
  extent.minNorthing = box.min.y + origin[1];
  extent.maxNorthing = box.max.y + origin[1];
  extent.valid = true;
  return extent;
}

/// The marker's bitmap, or a plain point marker when the bitmap can't be loaded. The marker carries no name:
/// the set-up points are project points, which the point labels name already.
void InsertMarker(QLMModel& model, const Pnt* point, int bitmapId) {
  Pnt unnamed = *point;
  unnamed.name.clear();
  if (model.LoadMarkerImage(bitmapId, nullptr))
    model.InsertImageMarker(&unnamed, bitmapId, 1);
  else
    model.InsertPointMarker(&unnamed);
}

/// An arrow pointing up over the letter N, in the blue of the map's scale bar.
QImage NorthArrow(int width, int height) {
  QImage image(width, height, QImage::Format_RGB888);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double w = width, h = height;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::blue);
  painter.drawPolygon(
      QPolygonF{QPointF(w / 2, 0), QPointF(w - 1, h * 0.45), QPointF(w / 2, h * 0.33), QPointF(0, h * 0.45)});
  painter.setPen(QPen(Qt::blue, std::max(1.0, w / 10)));
  painter.drawLine(QPointF(w * 0.3, h - 1), QPointF(w * 0.3, h * 0.55));
  painter.drawLine(QPointF(w * 0.3, h * 0.55), QPointF(w * 0.7, h - 1));
  painter.drawLine(QPointF(w * 0.7, h - 1), QPointF(w * 0.7, h * 0.55));
  return image;
}

}  // namespace

QImage LoadMapBitmap(int bitmapId) {
  switch (bitmapId) {
    case kNorthArrowBitmap:
      return NorthArrow(20, 28);
    case kNorthArrowBitmapLarge:
      return NorthArrow(26, 36);
    case kNorthArrowBitmapLegacy:
      return NorthArrow(40, 56);
    case kNorthArrowBitmapLargeLegacy:
      return NorthArrow(52, 72);
    default:
      break;
  }
  if (bitmapId != kOccupiedMarkerBitmap && bitmapId != kBacksightMarkerBitmap &&
      bitmapId != kBacksightMarkerBitmapLegacy && bitmapId != kPointMarkerBitmap &&
      bitmapId != kPointMarkerBitmapLegacy)
    return {};
  const bool legacy = bitmapId == kBacksightMarkerBitmapLegacy || bitmapId == kPointMarkerBitmapLegacy;
  const int size = legacy ? 30 : 15;
  QImage image(size, size, QImage::Format_RGB888);
  // Drawn on black, which the model turns into the map's background; the edges stay hard for the same reason.
  image.fill(Qt::black);
  QPainter painter(&image);
  const double s = size;
  if (bitmapId == kOccupiedMarkerBitmap) {
    // An instrument on its tripod: the three legs from the head, the head in red.
    painter.setPen(QPen(Qt::darkGray, 1.5));
    const QPointF head(s / 2, s * 0.3);
    for (const double foot : {s * 0.1, s / 2, s * 0.9}) painter.drawLine(head, QPointF(foot, s - 1));
    painter.setBrush(Qt::red);
    painter.setPen(QPen(Qt::darkRed, 1));
    painter.drawEllipse(QRectF(s * 0.3, 0.5, s * 0.4, s * 0.4));
  } else if (bitmapId == kPointMarkerBitmap || bitmapId == kPointMarkerBitmapLegacy) {
    // A pin whose point is the point: a red head on a short stem.
    painter.setPen(QPen(Qt::darkRed, s / 10));
    painter.drawLine(QPointF(s / 2, s * 0.55), QPointF(s / 2, s - 1));
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRectF(s * 0.2, 0.5, s * 0.6, s * 0.6));
  } else {
    // A target: a ring with its cross, in blue.
    painter.setPen(QPen(Qt::blue, s / 10));
    painter.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
    painter.drawLine(QPointF(s / 2, 0), QPointF(s / 2, s));
    painter.drawLine(QPointF(0, s / 2), QPointF(s, s / 2));
  }
  return image;
}

void DrawSetupOnMap(QLMView& view, COrientate& setup, const CSurveyUtility& units, bool connected) {
  const Key segment = view.OrientationSegment();
  if (segment == 0) return;
  QLMModel& model = view.Model();
  const DrawingExtent extent = MapExtent(view);
  scene::Scene& s = view.GetScene();
  s.OpenByKey(segment);
  model.Store().FlushContents(".", "geometry");
  Pnt* occupied = setup.GetOccupiedPnt();
  Pnt* backsight = setup.GetBacksightPnt();
  if (connected) {
    if (occupied) InsertMarker(model, occupied, kOccupiedMarkerBitmap);
    if (backsight)
      InsertMarker(model, backsight,
                   view.Host().LegacyBitmaps() ? kBacksightMarkerBitmapLegacy : kBacksightMarkerBitmap);
  }
  if (occupied && backsight) {
    model.DrawPatternedLine(occupied, backsight, kSetupLineColour, kSetupLinePattern, 1);
  } else if (occupied && occupied->IsDefined()) {
    // The record holds the azimuth as shown.
    const double azimuth = units.FromDisplayDirection(setup.backsightAzimuth);
    const double shortest = units.ConvertDistance(kShortestDirectionLineMetres, units::kMetre, units::kCurrentUnit);
    const double length = BacksightLineLength(occupied->easting, occupied->northing, azimuth, extent, shortest);
    Pnt end = *occupied;
    const double radians = azimuth * std::numbers::pi / 180.0;
    end.easting += length * std::sin(radians);
    end.northing += length * std::cos(radians);
    model.DrawPatternedLine(occupied, &end, kSetupLineColour, kSetupLinePattern, 1);
  }
  s.Close();
  view.Update();
}
