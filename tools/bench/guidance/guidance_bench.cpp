// Choosing the nearest point to stake among 100,000 project points beside the same choice among 1,000: the
// choice walks the points in memory once, so it must stay within three times the small job's cost.

#include "stakeout/next_point.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

/// Design points on a 1 m grid, in table order, every tenth one already staked.
class GridPoints : public IStakePoints {
 public:
  explicit GridPoints(int count) {
    const int side = static_cast<int>(std::sqrt(static_cast<double>(count)));
    for (int i = 0; i < count; ++i) {
      StakeCandidate c;
      c.point.name = QString::number(i + 2);
      c.point.northing = 1000 + i / side;
      c.point.easting = 1000 + i % side;
      c.point.elevation = 100;
      c.point.source = PntSource::MainGroup;
      c.role = i % 10 == 0 ? 3 : 2;
      m_rows.push_back(c);
    }
  }
  void ForEach(const std::function<bool(const StakeCandidate&)>& visit) const override {
    for (const StakeCandidate& c : m_rows)
      if (!visit(c)) return;
  }
  std::optional<StakeCandidate> Find(const QString& name) const override {
    const int index = name.toInt() - 2;
    if (index < 0 || index >= static_cast<int>(m_rows.size())) return std::nullopt;
    return m_rows[index];
  }

 private:
  std::vector<StakeCandidate> m_rows;
};

void Nearest(benchmark::State& state, int count) {
  const GridPoints points(count);
  NextPointContext context;
  context.points = &points;
  context.occupiedName = "1";
  context.occupied.northing = 999;
  context.occupied.easting = 999;
  Pnt position;
  position.northing = 1000.3;
  position.easting = 1000.6;
  for (auto _ : state) {
    position.easting += 1e-9;
    const NextPointChoice choice = ChooseNextPoint(&position, nullptr, true, false, context);
    benchmark::DoNotOptimize(choice.found);
  }
}

void measured(benchmark::State& state) { Nearest(state, 100000); }
void yardstick(benchmark::State& state) { Nearest(state, 1000); }

}  // namespace

BENCHMARK(measured);
BENCHMARK(yardstick);
