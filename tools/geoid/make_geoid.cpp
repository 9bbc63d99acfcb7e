// Turns a geoid grid of the projection library's data (the vertical grid of EGM96 as a GTX file: a big-endian
// header of four doubles, south latitude, west longitude and the two spacings, then rows and columns as 32-bit
// integers, and 32-bit float rows from the south) into the program's own .bin geoid file.
//
//   make_geoid INPUT.gtx OUTPUT.bin

#include "platform/geodesy/geoid_grid.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

template <typename T>
T BigEndian(const std::vector<char>& bytes, std::size_t offset) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, bytes.data() + offset, sizeof(T));
  if constexpr (std::endian::native == std::endian::little)
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
  T value;
  std::memcpy(&value, raw, sizeof(T));
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_geoid INPUT.gtx OUTPUT.bin\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  if (bytes.size() < 40) {
    std::fprintf(stderr, "%s: not a GTX grid\n", argv[1]);
    return 1;
  }
  const double south = BigEndian<double>(bytes, 0), west = BigEndian<double>(bytes, 8);
  const double dLat = BigEndian<double>(bytes, 16), dLon = BigEndian<double>(bytes, 24);
  const int rows = BigEndian<std::int32_t>(bytes, 32), columns = BigEndian<std::int32_t>(bytes, 36);
  if (rows < 2 || columns < 2 || bytes.size() != 40 + static_cast<std::size_t>(rows) * columns * 4) {
    std::fprintf(stderr, "%s: the grid header does not match the file\n", argv[1]);
    return 1;
  }
  std::vector<float> values(static_cast<std::size_t>(rows) * columns);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const float value = BigEndian<float>(bytes, 40 + i * 4);
    values[i] = value == -88.8888f ? 9999.0f : value;  // GTX marks nodes without a value with -88.8888
  }
  const std::string grid =
      geodesy::GeoidGrid::EncodeBin(south, west > 180 ? west - 360 : west, dLat, dLon, rows, columns, values);
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(grid.data(), static_cast<std::streamsize>(grid.size()));
  output.close();
  if (!output) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
