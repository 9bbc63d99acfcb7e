#include "platform/geodesy/geoid_grid.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

// Small grids written byte by byte after the published layouts, so that a wrong offset, byte order or row
// direction shows.

namespace {

/// Appends values in the chosen byte order.
struct Bytes {
  std::string data;
  bool big = false;
  template <typename T>
  Bytes& Put(T value) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if (big == (std::endian::native == std::endian::little))
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    data.append(reinterpret_cast<const char*>(raw), sizeof(T));
    return *this;
  }
};

/// N = latitude - 40 + longitude / 10 on a grid of 1 degree from 45 to 47 north and -76 to -73 east.
double Expected(double latitude, double longitude) { return latitude - 40 + longitude / 10; }

std::string BinGrid(bool big) {
  Bytes bytes{{}, big};
  bytes.Put(45.0).Put(-76.0 + 360).Put(1.0).Put(1.0).Put(std::int32_t{3}).Put(std::int32_t{4}).Put(std::int32_t{1});
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      bytes.Put(static_cast<float>(row == 2 && column == 3 ? 9999.0 : Expected(45 + row, -76 + column)));
  return bytes.data;
}

std::string BynGrid(bool big, int size, bool scaled) {
  Bytes bytes{{}, big};
  const std::int32_t unit = scaled ? 3600000 : 3600;
  bytes.Put(45 * unit).Put(47 * unit).Put(-76 * unit).Put(-73 * unit);
  bytes.Put(static_cast<std::int16_t>(scaled ? 3600 : 3600)).Put(static_cast<std::int16_t>(scaled ? 3600 : 3600));
  if (scaled) {
    // Spacing in thousandths of seconds does not fit 16 bits at one degree; the scaled grid uses 30 seconds.
    bytes.data.resize(bytes.data.size() - 4);
    bytes.Put(std::int16_t{30000}).Put(std::int16_t{30000});
  }
  bytes.Put(std::int16_t{0}).Put(std::int16_t{0});
  const double factor = 1000;
  bytes.Put(factor).Put(static_cast<std::int16_t>(size));
  bytes.Put(std::int16_t{0}).Put(std::int16_t{0}).Put(std::int16_t{0}).Put(std::int16_t{0}).Put(std::int16_t{0});
  bytes.Put(static_cast<std::int16_t>(big ? 0 : 1)).Put(static_cast<std::int16_t>(scaled ? 1 : 0));
  bytes.data.resize(80, '\0');
  const int rows = scaled ? 2 * 120 + 1 : 3, columns = scaled ? 3 * 120 + 1 : 4;
  const double step = scaled ? 1.0 / 120 : 1.0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const double latitude = 47 - row * step, longitude = -76 + column * step;  // rows from the north
      const bool missing = row == 0 && column == columns - 1;
      const double millimetres = std::round(Expected(latitude, longitude) * factor);
      if (size == 2)
        bytes.Put(static_cast<std::int16_t>(missing ? 32767 : millimetres));
      else
        bytes.Put(static_cast<std::int32_t>(missing ? 9999 * factor : millimetres));
    }
  }
  return bytes.data;
}

std::string Write(const QTemporaryDir& folder, const std::string& name, const std::string& bytes) {
  const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace

TEST(GeoidGrid, ReadsBothLayoutsInEitherByteOrder) {
  QTemporaryDir folder;
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"little.bin", BinGrid(false)},          {"big.bin", BinGrid(true)},
      {"short.byn", BynGrid(false, 2, false)}, {"long-big.BYN", BynGrid(true, 4, false)},
      {"scaled.byn", BynGrid(false, 4, true)},
  };
  for (const auto& [name, bytes] : files) {
    std::string error;
    const auto grid = geodesy::GeoidGrid::Open(Write(folder, name, bytes), error);
    ASSERT_TRUE(grid) << name << ": " << error;
    const double points[][2] = {{45, -76}, {45.5, -75.25}, {46.75, -74.5}, {46, -75}};
    for (const auto& [latitude, longitude] : points) {
      const auto n = grid->Separation(longitude, latitude);
      ASSERT_TRUE(n) << name << " " << latitude << " " << longitude;
      EXPECT_NEAR(*n, Expected(latitude, longitude), 1e-3) << name;
    }
    EXPECT_FALSE(grid->Separation(-74, 48)) << name << ": outside the grid";
    EXPECT_FALSE(grid->Separation(-72.5, 46)) << name << ": east of the grid";
    // Next to a node without a value (north-east corner) there is no separation.
    EXPECT_FALSE(grid->Separation(-73.001, 46.999)) << name;
  }
}

TEST(GeoidGrid, DamagedFilesAreRefusedWithAReason) {
  QTemporaryDir folder;
  const std::string bin = BinGrid(false), byn = BynGrid(false, 2, false);
  std::string wrongKind = bin;
  wrongKind[40] = 2;
  std::string noOrder = byn;
  noOrder[44] = 7;
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"cut.bin", bin.substr(0, bin.size() - 1)},
      {"header.bin", bin.substr(0, 20)},
      {"kind.bin", wrongKind},
      {"cut.byn", byn.substr(0, byn.size() - 2)},
      {"order.byn", noOrder},
      {"empty.byn", ""},
      {"grid.geo", bin},
  };
  for (const auto& [name, bytes] : files) {
    std::string error;
    EXPECT_FALSE(geodesy::GeoidGrid::Open(Write(folder, name, bytes), error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  EXPECT_FALSE(geodesy::GeoidGrid::Open(folder.filePath("missing.bin").toStdString(), error));
}

TEST(GeoidGrid, ABynSeparationBeyondAnyGeoidIsNoValueAsInABinGrid) {
  QTemporaryDir folder;
  // A scale factor of 1e-40 made every separation infinite; 30000 at a factor of 0.001 was 3e7 m.
  std::string tiny = BynGrid(false, 4, false);
  Bytes factor;
  factor.Put(1e-40);
  tiny.replace(24, 8, factor.data);
  std::string huge = BynGrid(false, 4, false);
  Bytes thousandth;
  thousandth.Put(0.001);
  huge.replace(24, 8, thousandth.data);
  Bytes node;
  node.Put(std::int32_t{30000});
  for (int k = 0; k < 12; ++k) huge.replace(80 + 4 * std::size_t(k), 4, node.data);
  for (const auto& [name, bytes] : {std::pair{"tiny.byn", tiny}, std::pair{"huge.byn", huge}}) {
    std::string error;
    const auto grid = geodesy::GeoidGrid::Open(Write(folder, name, bytes), error);
    ASSERT_TRUE(grid) << name << ": " << error;
    for (const auto& [latitude, longitude] : {std::pair{45.0, -76.0}, std::pair{45.5, -75.25}, std::pair{46.0, -75.0}})
      EXPECT_FALSE(grid->Separation(longitude, latitude)) << name << " " << latitude << " " << longitude;
  }
}

TEST(GeoidGrid, AGlobalGridJoinsAcrossTheAntimeridian) {
  std::vector<float> values;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) values.push_back(static_cast<float>(column == 0 ? 10 : column));
  const geodesy::GeoidGrid grid(-1, -180, 1, 90, 3, 4, values);  // columns at -180, -90, 0, 90
  EXPECT_NEAR(grid.Separation(135, 0).value(), (3 + 10) / 2.0, 1e-9);
  EXPECT_NEAR(grid.Separation(180, 0).value(), 10, 1e-9);
  EXPECT_NEAR(grid.Separation(-180, 0.5).value(), 10, 1e-9);
}

TEST(GeoidGrid, EncodesTheBinLayout) {
  const std::vector<float> values(6, 1.5f);
  const std::string bytes = geodesy::GeoidGrid::EncodeBin(10, 20, 0.5, 0.25, 2, 3, values);
  ASSERT_EQ(bytes.size(), 44u + 24);
  double south = 0;
  std::int32_t rows = 0, kind = 0;
  std::memcpy(&south, bytes.data(), 8);
  std::memcpy(&rows, bytes.data() + 32, 4);
  std::memcpy(&kind, bytes.data() + 40, 4);
  EXPECT_EQ(south, 10);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(geodesy::GeoidGrid::EncodeBin(10, 20, 0.5, 0.25, 2, 3, {1.0f}).empty());
}
