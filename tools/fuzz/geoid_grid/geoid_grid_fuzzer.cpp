// Feeds arbitrary bytes to the geoid readers of both layouts and asks the grids read for separations
// everywhere: a damaged file must be refused with a reason, never read past its end.

#include "platform/geodesy/geoid_grid.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("geoid_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  for (const char* name : {"fuzz.bin", "fuzz.byn"}) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    const auto grid = geodesy::GeoidGrid::Open(path, error);
    if (!grid) {
      if (error.empty()) std::abort();
      continue;
    }
    for (double latitude = -90; latitude <= 90; latitude += 7.5)
      for (double longitude = -360; longitude <= 360; longitude += 15) (void)grid->Separation(longitude, latitude);
  }
  return 0;
}
