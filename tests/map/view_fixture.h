#pragma once

// A view on a model with a host that records what the map asked of the program.

#include "map/operators.h"
#include "map_fixture.h"

struct RecordingHost : QLMBasicHost {
  int livePositions = 0;
  std::vector<QString> calls;
  int popupChoice = -1;
  QStringList popupEntries;
  std::map<MapObject, int> kinds;
  std::map<MapObject, QString> labels;
  std::map<std::pair<MapObject, std::int64_t>, MapObject> children;

  double liveNorthing = 0;
  void SetCurrentPosition(double northing, double, double, double, double) override {
    ++livePositions;
    liveNorthing = northing;
  }
  int ObjectKind(MapObject o) const override { return kinds.contains(o) ? kinds.at(o) : 0; }
  QString ObjectLabel(MapObject o) const override { return labels.contains(o) ? labels.at(o) : QString(); }
  MapObject ChildForKey(MapObject o, std::int64_t key) override {
    const auto found = children.find({o, key});
    return found == children.end() ? 0 : found->second;
  }
  int ChooseFromPopup(const QString& title, const QStringList& entries, QPoint) override {
    calls.push_back("popup " + title);
    popupEntries = entries;
    return popupChoice;
  }
  void OnPickPoint(MapObject o, std::int64_t) override { calls.push_back(QString("point %1").arg(o)); }
  void SetCurrentPoint(MapObject o) override { calls.push_back(QString("current %1").arg(o)); }
  void OnPickLine(std::int64_t) override { calls.push_back("figure"); }
  void OnPickDone() override { calls.push_back("done"); }
  void ResetMouseOperator() override { calls.push_back("reset"); }
  bool mapToolbar = false;
  bool MapToolbarOn() const override { return mapToolbar; }
  void ShowMapToolbar(const Pnt& p) override {
    calls.push_back(QString("map toolbar %1 %2").arg(p.easting).arg(p.northing));
  }
};

struct ViewFixture : MapFixture {
  RecordingHost host;
  QLMView view{model, host};
  int repaints = 0;
  ViewFixture() {
    view.SetWindowSize({200, 100});
    view.Init();
    OriginAtZero();
    view.SetRepaint([this] { ++repaints; });
  }
  /// Puts world points into a model segment that an object drew.
  Key DrawPoints(MapObject object, std::initializer_list<std::array<double, 3>> points) {
    const Key segment = OpenElement(QString("object %1").arg(object));
    scene.SetUserValue(segment, 0, object);
    for (const auto& p : points) model.InsertMarkerXYZ(p[0], p[1], p[2], 1);
    CloseElement();
    return segment;
  }
  /// Where a world position shows in the window now.
  QPointF Pixel(double e, double n, double z = 0) const {
    const auto o = model.Origin();
    return view.GetProjector().ToPixels({e - o[0], n - o[1], z - o[2]});
  }
  /// Fixes the origin at world (0, 0, 0), so that local and world agree in a test.
  void OriginAtZero() {
    double p[3] = {0, 0, 0};
    model.ToLocal(p);
  }
  HEventInfo Event(QPointF pixel, unsigned flags = 0) {
    HEventInfo e(&view);
    e.SetPoint(pixel, flags);
    return e;
  }
};
