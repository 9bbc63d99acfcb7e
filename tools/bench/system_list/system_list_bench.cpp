// The list of the largest group of predefined systems, filled from a fresh library (the catalogue read from the
// database included), beside the projection library's own listing of every system of its database, which is
// what its command-line listing does.

#include "coordsys/coordsys_library.h"
#include "coordsys/gps_position.h"

#include <benchmark/benchmark.h>

#include <proj.h>

#include <QTemporaryDir>

namespace {

struct Count : IChoiceList {
  int items = 0;
  void ResetContent() override { items = 0; }
  int AddString(const QString&) override { return items++; }
  void SetItemData(int, int) override {}
  void SetCurSel(int) override {}
};

int LargestGroup() {
  auto& library = coordsys::CCoordSysLibrary::Instance();
  std::string key, description;
  int largest = 0;
  std::size_t size = 0;
  for (int index = 0; library.GroupAt(index, key, description); ++index) {
    if (library.GroupMembers(key).size() <= size) continue;
    size = library.GroupMembers(key).size();
    largest = index;
  }
  return largest;
}

void measured(benchmark::State& state) {
  static QTemporaryDir home;
  qputenv("QUENTERLODE_HOME", home.path().toUtf8());
  const int group = LargestGroup();
  const std::string database = coordsys::CCoordSysLibrary::Instance().Proj().DatabasePath();
  for (auto _ : state) {
    // What a first fill costs: the catalogue read from the database, then the list.
    const coordsys::Catalogue catalogue(geodesy::ReadEpsgProjectedSystems(database));
    benchmark::DoNotOptimize(catalogue.Systems().size());
    CGPSPosition position;
    Count list;
    position.FillCoordSysCombo(list, group, {});
    benchmark::DoNotOptimize(list.items);
    state.counters["items"] = list.items;
  }
}

void yardstick(benchmark::State& state) {
  for (auto _ : state) {
    PJ_CONTEXT* context = proj_context_create();
    int count = 0;
    PROJ_CRS_INFO** list = proj_get_crs_info_list_from_database(context, nullptr, nullptr, &count);
    benchmark::DoNotOptimize(count);
    proj_crs_info_list_destroy(list);
    proj_context_destroy(context);
  }
}

}  // namespace

BENCHMARK(measured)->Unit(benchmark::kMillisecond);
BENCHMARK(yardstick)->Unit(benchmark::kMillisecond);
