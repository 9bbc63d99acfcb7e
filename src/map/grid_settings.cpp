#include "map/grid_settings.h"

#include <cmath>
#include <optional>

namespace {
constexpr int kEdgeColour = 146, kFaceColour = 145;
/// More cells than pixels on any screen only grey the map; the grid stops there.
constexpr int kMostCells = 10000;

/// Shows a grid's faces as chosen and, where `edges` is given, its edges as chosen.
void ShowGrid(scene::Scene& s, bool faces, std::optional<bool> edges = std::nullopt) {
  s.SetVisibility(faces ? "faces=on" : "faces=off");
  if (edges) s.SetVisibility(*edges ? "edges=on" : "edges=off");
}

/// The look of a grid just drawn: edges without markers in the grid's colours, nothing to pick.
void StyleGrid(scene::Scene& s, bool faces, std::optional<bool> edges = std::nullopt) {
  s.SetVisibility("edges=on,markers=off");
  ShowGrid(s, faces, edges);
  s.SetSelectability("everything=off");
  s.SetColourByIndex("edges", kEdgeColour);
  s.SetColourByIndex("faces", kFaceColour);
}

}  // namespace

int C3DGridSettings::CellCount(double extent, double spacing) {
  if (!(spacing > 0) || !(extent > 0) || !std::isfinite(extent / spacing)) return 1;
  return static_cast<int>(std::clamp(std::ceil(extent / spacing), 1.0, static_cast<double>(kMostCells)));
}

Key C3DGridSettings::GridSegment(const char* name) {
  scene::Scene& s = m_view.GetScene();
  s.OpenByKey(m_view.GetSceneKey());
  const Key key = s.OpenSubsegment(name);
  return key;
}

void C3DGridSettings::BuildXYGrid(int on) {
  xyOn = on == 1 ? 1 : 0;
  if (IsUndefined(origin.easting) && xyOn) SetDefaultGrid();
  scene::Scene& s = m_view.GetScene();
  GridSegment("xygrid");
  m_view.Model().Store().FlushContents(".", "geometry");
  if (xyOn && !IsUndefined(origin.easting)) {
    const auto o = m_view.Model().Origin();
    const scene::Vec3 at{origin.easting - o[0], origin.northing - o[1],
                         IsDefined(origin.elevation) ? origin.elevation - o[2] : 0};
    // A spacing of zero or less makes one cell over the extent.
    const double sx = spacingX > 0 ? spacingX : (extentX > 0 ? extentX : 1);
    const double sy = spacingY > 0 ? spacingY : (extentY > 0 ? extentY : 1);
    s.InsertGrid(at, at + scene::Vec3{sx, 0, 0}, at + scene::Vec3{0, sy, 0}, CellCount(extentX, spacingX),
                 CellCount(extentY, spacingY));
    StyleGrid(s, xyFaces != 0);
  }
  s.Close();
  s.Close();
  m_view.Update(0);
}

void C3DGridSettings::BuildVertGrid(int on) {
  verticalOn = on == 1 ? 1 : 0;
  scene::Scene& s = m_view.GetScene();
  GridSegment("vertgrid");
  m_view.Model().Store().FlushContents(".", "geometry");
  const auto occupied = m_view.Host().OccupiedPoint(), backsight = m_view.Host().BacksightPoint();
  if (verticalOn && occupied && backsight && occupied->IsDefined() && backsight->IsDefined()) {
    Pnt a = *occupied, b = *backsight;
    m_view.Model().ToLocalPnt(&a);
    m_view.Model().ToLocalPnt(&b);
    const double p1[3] = {a.easting, a.northing, a.elevation}, p2[3] = {b.easting, b.northing, b.elevation};
    m_view.SetSectionLine(p1, p2, verticalHeight);
    StyleGrid(s, verticalFaces != 0, verticalEdges != 0);
  }
  s.Close();
  s.Close();
  m_view.Update(0);
}

void C3DGridSettings::ApplyVisibility() {
  scene::Scene& s = m_view.GetScene();
  GridSegment("xygrid");
  ShowGrid(s, xyFaces != 0);
  s.Close();
  s.OpenSubsegment("vertgrid");
  ShowGrid(s, verticalFaces != 0, verticalEdges != 0);
  s.Close();
  s.Close();
  m_view.Update(0);
}

void C3DGridSettings::SetDefaultGrid() {
  scene::Scene& s = m_view.GetScene();
  GridSegment("xygrid");
  m_view.Model().Store().FlushContents(".", "geometry");
  s.Close();
  s.Close();
  // The drawing's box, without the head-up display and the position arrow, which have no place in it.
  scene::Box3 box;
  box.Add(s.BoundingBox(m_view.GetModel().GetModelKey()));
  for (Key child : s.Subsegments(m_view.WorkareaSegment()))
    if (child != m_view.TargetSegment()) box.Add(s.BoundingBox(child));
  if (box.IsEmpty()) box.Add(scene::Vec3{0, 0, 0});
  extentX = box.max.x - box.min.x;
  extentY = box.max.y - box.min.y;
  spacingX = 0.2 * extentX;
  spacingY = 0.2 * extentY;
  const auto o = m_view.Model().Origin();
  origin.easting = box.min.x + o[0];
  origin.northing = box.min.y + o[1];
  origin.elevation = box.min.z + o[2];
}

std::array<double, 7> C3DGridSettings::SavedValues() const {
  return {origin.easting, origin.northing, origin.elevation, extentX, extentY, spacingX, spacingY};
}

void C3DGridSettings::SetSavedValues(const std::array<double, 7>& v) {
  origin.easting = v[0];
  origin.northing = v[1];
  origin.elevation = v[2];
  extentX = v[3];
  extentY = v[4];
  spacingX = v[5];
  spacingY = v[6];
}
