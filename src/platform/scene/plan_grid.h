#pragma once

/// A plan index of boxes for searches around a point, compact enough that a pick on a map of a million items
/// touches little more memory than one on a small map. It is a stack of uniform grids over the boxes' extent,
/// each with cells twice the size of the one below; every box is kept once, in the cell of its centre in the
/// finest grid whose cells are at least as large as the box. The entries of one grid lie cell by cell, row by
/// row, so that a search reads each row of cells it needs as one run of memory.
///
/// Boxes are kept in single precision relative to the grid's origin, rounded outwards: a box never shrinks,
/// so a search never misses what it should find; it may only find a box a rounding error further off.

#include "platform/scene/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace scene {

struct Item;

class PlanGrid {
 public:
  /// What a box holds, as far as its distance from a point goes.
  enum class Shape : std::uintptr_t {
    Any = 0,      ///< Anything inside the box: its distance is the box's.
    Rising = 1,   ///< The segment from the lower left corner to the upper right (a point when it has no size).
    Falling = 2,  ///< The segment from the upper left corner to the lower right.
  };
  /// One box and what it belongs to.
  struct Entry {
    float minX, minY, maxX, maxY;  ///< Relative to the grid's origin.
    std::uintptr_t tagged;         ///< The item, with the shape in its lowest bits.
    [[nodiscard]] const Item* GetItem() const { return reinterpret_cast<const Item*>(tagged & ~kShapeBits); }
    [[nodiscard]] Shape GetShape() const { return static_cast<Shape>(tagged & kShapeBits); }
  };
  struct Box {
    Box3 box;
    const Item* item;
    Shape shape = Shape::Any;
  };

  /// Builds the grid over `boxes` (plan coordinates, each box finite and not empty).
  void Build(const std::vector<Box>& boxes);
  /// Adds a box after the build: it is searched with the grid's own but lies apart, in the order added.
  void Add(const Box& box) { m_added.push_back(ToEntry(box)); }
  /// Takes out the box of `box.item`, which the grid holds under `box.box` (the box it was built or added
  /// with); false when it holds no box of that item there. A box taken out of the grids leaves its place
  /// empty, never found again, until the next build.
  bool Remove(const Box& box);
  /// Boxes added since the build.
  [[nodiscard]] std::size_t AddedCount() const { return m_added.size(); }
  /// Boxes taken out of the grids since the build.
  [[nodiscard]] std::size_t RemovedCount() const { return m_removed; }
  /// Boxes in the grids.
  [[nodiscard]] std::size_t Count() const { return m_count; }

  /// How far a box lies from (x, y): the larger of its gaps in x and in y, 0 when it holds the point. A box
  /// at gap g meets the square of half-size r about the point exactly when g <= r.
  [[nodiscard]] double Gap(const Entry& e, double x, double y) const {
    const double lx = x - m_originX, ly = y - m_originY;
    return std::max({e.minX - lx, lx - e.maxX, e.minY - ly, ly - e.maxY, 0.0});
  }
  /// How far the nearest point of what a box holds may lie from (x, y): never more than the truth, never
  /// less than the box's gap.
  [[nodiscard]] double Distance(const Entry& e, double x, double y) const;

  /// Calls `found(entry, gap)` once for every box whose gap from (x, y) lies in (`done`, `reach`]: the boxes
  /// that meet the square of half-size `reach` and not the one of half-size `done` (-1: none yet searched).
  template <class Found>
  void Ring(double x, double y, double done, double reach, Found&& found) const {
    const auto test = [&](const Entry& e) {
      const double gap = Gap(e, x, y);
      // A place left empty lies infinitely far: only a search over everything reaches it, and finds nothing.
      if (gap <= reach && gap > done && e.tagged != 0) found(e, gap);
    };
    for (const Level& level : m_levels) {
      if (level.entries.empty()) continue;
      // A box meets the square only when its centre lies within the square widened by the largest half-size
      // of a box in this grid; a millionth of a cell more covers the rounding of these sums.
      const double widen = reach + level.margin + level.cell * 1e-6;
      const int c0 = std::max(level.Index(x - widen - m_originX, level.columns), 0);
      const int c1 = std::min(level.Index(x + widen - m_originX, level.columns), level.columns - 1);
      const int r0 = std::max(level.Index(y - widen - m_originY, level.rows), 0);
      const int r1 = std::min(level.Index(y + widen - m_originY, level.rows), level.rows - 1);
      if (c0 > c1 || r0 > r1) continue;
      const auto runOf = [&](int row) {
        const std::size_t cell = static_cast<std::size_t>(row) * level.columns;
        return std::pair(level.start[cell + c0], level.start[cell + c1 + 1]);
      };
      // The rows lie far apart in a large grid: their memory is asked for all at once before any is read.
      if (r1 - r0 < kPrefetchRows) {
        for (int row = r0; row <= r1; ++row)
          __builtin_prefetch(&level.start[static_cast<std::size_t>(row) * level.columns + c0]);
        for (int row = r0; row <= r1; ++row) {
          const auto [begin, end] = runOf(row);
          const char* first = reinterpret_cast<const char*>(level.entries.data() + begin);
          const char* last = reinterpret_cast<const char*>(level.entries.data() + end);
          for (const char* at = first; at < last; at += 64) __builtin_prefetch(at);
        }
      }
      for (int row = r0; row <= r1; ++row) {
        const auto [begin, end] = runOf(row);
        for (std::uint32_t i = begin; i < end; ++i) test(level.entries[i]);
      }
    }
    for (const Entry& e : m_added) test(e);
  }

 private:
  struct Level {
    double cell = 1;                   ///< Cell size.
    int columns = 1;                   ///< Cells along x.
    int rows = 1;                      ///< Cells along y.
    double margin = 0;                 ///< The largest half-size of a box kept here.
    std::vector<std::uint32_t> start;  ///< Where each cell's entries begin, row by row; one more at the end.
    std::vector<Entry> entries;
    /// The cell along one axis of a distance from the origin: -1 before the first, `count` past the last.
    [[nodiscard]] int Index(double along, int count) const {
      const double at = along / cell;
      if (at < 0) return -1;
      if (!(at < count)) return at >= count ? count : 0;
      return static_cast<int>(at);
    }
  };

  static constexpr std::uintptr_t kShapeBits = 3;
  static constexpr int kPrefetchRows = 8;
  [[nodiscard]] Entry ToEntry(const Box& box) const;
  /// The grid that keeps an entry, and the cell of its centre there.
  [[nodiscard]] std::pair<std::size_t, std::size_t> Place(const Entry& e) const;

  double m_originX = 0;
  double m_originY = 0;
  std::vector<Level> m_levels;
  std::vector<Entry> m_added;
  std::size_t m_count = 0;
  std::size_t m_removed = 0;
};

}  // namespace scene
