#include "platform/scene/plan_grid.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace scene {

namespace {

/// The nearest float at or below `v`, and at or above it.
float Down(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) > v ? std::nextafter(f, -INFINITY) : f;
}
float Up(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) < v ? std::nextafter(f, INFINITY) : f;
}

/// About this many boxes share a cell of the finest grid.
constexpr double kBoxesPerCell = 4;
/// No grid has more cells than this along either axis.
constexpr int kMostCells = 4096;

}  // namespace

PlanGrid::Entry PlanGrid::ToEntry(const Box& b) const {
  static_assert(alignof(std::max_align_t) > kShapeBits);
  return {Down(b.box.min.x - m_originX), Down(b.box.min.y - m_originY), Up(b.box.max.x - m_originX),
          Up(b.box.max.y - m_originY), reinterpret_cast<std::uintptr_t>(b.item) | static_cast<std::uintptr_t>(b.shape)};
}

double PlanGrid::Distance(const Entry& e, double x, double y) const {
  const double lx = x - m_originX, ly = y - m_originY;
  const double dx = std::max({e.minX - lx, lx - e.maxX, 0.0}), dy = std::max({e.minY - ly, ly - e.maxY, 0.0});
  const double box = std::sqrt(dx * dx + dy * dy);
  const Shape shape = e.GetShape();
  if (shape == Shape::Any) return box;
  const double ax = e.minX, bx = e.maxX;
  const double ay = shape == Shape::Rising ? e.minY : e.maxY, by = shape == Shape::Rising ? e.maxY : e.minY;
  const double ux = bx - ax, uy = by - ay, length2 = ux * ux + uy * uy;
  const double t = length2 > 0 ? std::clamp(((lx - ax) * ux + (ly - ay) * uy) / length2, 0.0, 1.0) : 0;
  const double segment = std::hypot(lx - ax - ux * t, ly - ay - uy * t);
  // Rounding outwards moved each end by up to a unit in the last place of single precision, and the segment
  // as far; the box itself holds the segment.
  const double slack =
      2 * std::numeric_limits<float>::epsilon() * std::max({std::abs(ax), std::abs(bx), std::abs(ay), std::abs(by)}) +
      std::numeric_limits<float>::min();
  return std::max(box, segment - slack);
}

std::pair<std::size_t, std::size_t> PlanGrid::Place(const Entry& e) const {
  // Centres and half-sizes of the rounded boxes are exact in double precision.
  const double half = std::max(double(e.maxX) - e.minX, double(e.maxY) - e.minY) / 2;
  std::size_t k = 0;
  while (k + 1 < m_levels.size() && half > m_levels[k].cell) ++k;
  const Level& level = m_levels[k];
  const int column = std::clamp(level.Index((double(e.minX) + e.maxX) / 2, level.columns), 0, level.columns - 1);
  const int row = std::clamp(level.Index((double(e.minY) + e.maxY) / 2, level.rows), 0, level.rows - 1);
  return {k, static_cast<std::size_t>(row) * level.columns + column};
}

bool PlanGrid::Remove(const Box& box) {
  const auto added =
      std::find_if(m_added.begin(), m_added.end(), [&](const Entry& e) { return e.GetItem() == box.item; });
  if (added != m_added.end()) {
    m_added.erase(added);
    return true;
  }
  if (m_levels.empty()) return false;
  const auto [k, cell] = Place(ToEntry(box));
  Level& level = m_levels[k];
  for (std::uint32_t i = level.start[cell]; i < level.start[cell + 1]; ++i) {
    Entry& e = level.entries[i];
    if (e.tagged == 0 || e.GetItem() != box.item) continue;
    // Its place stays, so that the cells after it keep theirs; no gap is ever finite there.
    e = {INFINITY, INFINITY, -INFINITY, -INFINITY, 0};
    ++m_removed;
    return true;
  }
  return false;
}

void PlanGrid::Build(const std::vector<Box>& boxes) {
  m_levels.clear();
  m_added.clear();
  m_removed = 0;
  m_count = boxes.size();
  if (boxes.empty()) return;
  m_originX = boxes.front().box.min.x;
  m_originY = boxes.front().box.min.y;
  for (const Box& b : boxes) {
    m_originX = std::min(m_originX, b.box.min.x);
    m_originY = std::min(m_originY, b.box.min.y);
  }
  std::vector<Entry> entries;
  entries.reserve(boxes.size());
  double width = 0, height = 0;
  for (const Box& b : boxes) {
    entries.push_back(ToEntry(b));
    width = std::max(width, static_cast<double>(entries.back().maxX));
    height = std::max(height, static_cast<double>(entries.back().maxY));
  }
  // Square cells holding a few boxes each on average; a drawing along one line gets a row of cells.
  const double cells = std::max(1.0, static_cast<double>(boxes.size()) / kBoxesPerCell);
  double cell = width * height > 0 ? std::sqrt(width * height / cells) : std::max(width, height) / cells;
  cell = std::max({cell, width / kMostCells, height / kMostCells});
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
  for (;;) {
    Level level;
    level.cell = cell;
    level.columns = std::max(1, static_cast<int>(std::ceil(width / cell)));
    level.rows = std::max(1, static_cast<int>(std::ceil(height / cell)));
    const bool last = level.columns == 1 && level.rows == 1;
    m_levels.push_back(std::move(level));
    if (last) break;
    cell *= 2;
  }

  // Each box goes to the finest grid whose cells are as large as its larger half-size, or to the coarsest.
  std::vector<std::uint32_t> levelOf(entries.size()), cellOf(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const auto [k, cell] = Place(e);
    Level& level = m_levels[k];
    level.margin = std::max(level.margin, std::max(double(e.maxX) - e.minX, double(e.maxY) - e.minY) / 2);
    levelOf[i] = static_cast<std::uint32_t>(k);
    cellOf[i] = static_cast<std::uint32_t>(cell);
  }
  // Counting sort into the cells, row by row; boxes keep their order within a cell.
  for (Level& level : m_levels) level.start.assign(static_cast<std::size_t>(level.columns) * level.rows + 1, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) ++m_levels[levelOf[i]].start[cellOf[i] + 1];
  for (Level& level : m_levels) {
    for (std::size_t c = 1; c < level.start.size(); ++c) level.start[c] += level.start[c - 1];
    level.entries.resize(level.start.back());
  }
  std::vector<std::vector<std::uint32_t>> next(m_levels.size());
  for (std::size_t k = 0; k < m_levels.size(); ++k)
    next[k].assign(m_levels[k].start.begin(), m_levels[k].start.end() - 1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Level& level = m_levels[levelOf[i]];
    level.entries[next[levelOf[i]][cellOf[i]]++] = entries[i];
  }
}

}  // namespace scene
