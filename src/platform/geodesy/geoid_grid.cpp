#include "platform/geodesy/geoid_grid.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace geodesy {

namespace {

constexpr std::size_t kBinHeader = 44;
constexpr std::size_t kBynHeader = 80;
constexpr std::int64_t kMaximumNodes = 200'000'000;  // far beyond any published geoid, well below memory limits

std::string Extension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

/// Reads values of one byte order from a byte buffer, never past its end.
class Reader {
 public:
  Reader(const std::vector<char>& bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

  template <typename T>
  [[nodiscard]] T At(std::size_t offset) const {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, m_bytes.data() + offset, sizeof(T));
    if (m_bigEndian != (std::endian::native == std::endian::big))
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }

 private:
  const std::vector<char>& m_bytes;
  bool m_bigEndian;
};

/// A node's separation in metres as the grid keeps it: NaN, no value, for one that is not finite or is
/// 9000 m or more, which the published grids use to mark a node without a value and no geoid reaches.
float NodeSeparation(double metres) {
  return std::isfinite(metres) && std::fabs(metres) < 9000 ? static_cast<float>(metres)
                                                           : std::numeric_limits<float>::quiet_NaN();
}

bool PlausibleGrid(double south, double west, double dLat, double dLon, std::int64_t rows, std::int64_t columns) {
  return std::isfinite(south) && std::isfinite(west) && std::isfinite(dLat) && std::isfinite(dLon) && dLat > 0 &&
         dLon > 0 && rows >= 2 && columns >= 2 && rows * columns <= kMaximumNodes && south >= -90.0001 &&
         south + dLat * static_cast<double>(rows - 1) <= 90.0001 && west >= -360 && west <= 360 &&
         dLon * static_cast<double>(columns - 1) <= 360.0001;
}

std::unique_ptr<GeoidGrid> ReadBin(const std::vector<char>& bytes, std::string& error) {
  if (bytes.size() < kBinHeader) {
    error = "the file is shorter than its header";
    return nullptr;
  }
  // The kind field is 1 for float values; it tells the byte order.
  bool bigEndian = Reader(bytes, false).At<std::int32_t>(40) != 1;
  const Reader reader(bytes, bigEndian);
  if (reader.At<std::int32_t>(40) != 1) {
    error = "the file does not hold a grid of floating-point separations";
    return nullptr;
  }
  const double south = reader.At<double>(0), west = reader.At<double>(8);
  const double dLat = reader.At<double>(16), dLon = reader.At<double>(24);
  const std::int64_t rows = reader.At<std::int32_t>(32), columns = reader.At<std::int32_t>(36);
  if (!PlausibleGrid(south, west, dLat, dLon, rows, columns) ||
      bytes.size() != kBinHeader + static_cast<std::size_t>(rows * columns) * 4) {
    error = "the grid header does not match the size of the file";
    return nullptr;
  }
  std::vector<float> values(static_cast<std::size_t>(rows * columns));
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = NodeSeparation(reader.At<float>(kBinHeader + i * 4));
  }
  return std::make_unique<GeoidGrid>(south, west, dLat, dLon, static_cast<int>(rows), static_cast<int>(columns),
                                     std::move(values));
}

std::unique_ptr<GeoidGrid> ReadByn(const std::vector<char>& bytes, std::string& error) {
  if (bytes.size() < kBynHeader) {
    error = "the file is shorter than its header";
    return nullptr;
  }
  // Byte-order field: 1 little-endian, 0 big-endian.
  const bool bigEndian = Reader(bytes, false).At<std::int16_t>(44) != 1;
  const Reader reader(bytes, bigEndian);
  if (reader.At<std::int16_t>(44) != (bigEndian ? 0 : 1)) {
    error = "the header names no byte order";
    return nullptr;
  }
  // Bounds and spacing in seconds of arc, or thousandths of them when the scale flag is set.
  const double unit = reader.At<std::int16_t>(46) == 1 ? 3600000.0 : 3600.0;
  const double south = reader.At<std::int32_t>(0) / unit, north = reader.At<std::int32_t>(4) / unit;
  const double west = reader.At<std::int32_t>(8) / unit, east = reader.At<std::int32_t>(12) / unit;
  const double dLat = reader.At<std::int16_t>(16) / unit, dLon = reader.At<std::int16_t>(18) / unit;
  const double factor = reader.At<double>(24);
  const int size = reader.At<std::int16_t>(32);
  if (dLat <= 0 || dLon <= 0 || !(factor > 0) || (size != 2 && size != 4)) {
    error = "the grid header is damaged";
    return nullptr;
  }
  const std::int64_t rows = std::llround((north - south) / dLat) + 1;
  const std::int64_t columns = std::llround((east - west) / dLon) + 1;
  if (!PlausibleGrid(south, west, dLat, dLon, rows, columns) ||
      bytes.size() != kBynHeader + static_cast<std::size_t>(rows * columns * size)) {
    error = "the grid header does not match the size of the file";
    return nullptr;
  }
  std::vector<float> values(static_cast<std::size_t>(rows * columns));
  for (std::int64_t row = 0; row < rows; ++row) {
    for (std::int64_t column = 0; column < columns; ++column) {
      const std::size_t offset = kBynHeader + static_cast<std::size_t>((row * columns + column) * size);
      const double raw = size == 2 ? reader.At<std::int16_t>(offset) : reader.At<std::int32_t>(offset);
      const bool missing = size == 2 ? raw == 32767 : raw == 9999.0 * factor;
      // The file runs from the north; the grid is kept from the south.
      values[static_cast<std::size_t>((rows - 1 - row) * columns + column)] =
          missing ? std::numeric_limits<float>::quiet_NaN() : NodeSeparation(raw / factor);
    }
  }
  return std::make_unique<GeoidGrid>(south, west, dLat, dLon, static_cast<int>(rows), static_cast<int>(columns),
                                     std::move(values));
}

}  // namespace

GeoidGrid::GeoidGrid(double south, double west, double latitudeSpacing, double longitudeSpacing, int rows, int columns,
                     std::vector<float> southFirst)
    : m_south(south),
      m_west(west),
      m_latitudeSpacing(latitudeSpacing),
      m_longitudeSpacing(longitudeSpacing),
      m_rows(rows),
      m_columns(columns),
      m_wrapsAround(std::fabs(longitudeSpacing * columns - 360.0) < longitudeSpacing * 0.01),
      m_values(std::move(southFirst)) {}

std::unique_ptr<GeoidGrid> GeoidGrid::Open(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "the file cannot be opened";
    return nullptr;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = "the file cannot be read";
    return nullptr;
  }
  const std::string extension = Extension(path);
  if (extension == "bin") return ReadBin(bytes, error);
  if (extension == "byn") return ReadByn(bytes, error);
  error = "geoid files of this kind cannot be read";
  return nullptr;
}

std::optional<double> GeoidGrid::Node(int row, int column) const {
  if (m_wrapsAround) column = ((column % m_columns) + m_columns) % m_columns;
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return std::nullopt;
  const float value = m_values[static_cast<std::size_t>(row) * m_columns + column];
  if (std::isnan(value)) return std::nullopt;
  return value;
}

std::optional<double> GeoidGrid::Separation(double longitude, double latitude) const {
  if (!std::isfinite(longitude) || !std::isfinite(latitude)) return std::nullopt;
  const double y = (latitude - m_south) / m_latitudeSpacing;
  // Longitudes are taken in the turn that starts at the grid's western edge.
  double x = std::fmod(longitude - m_west, 360.0);
  if (x < 0) x += 360.0;
  x /= m_longitudeSpacing;
  constexpr double kEdge = 1e-9;
  if (y < -kEdge || y > m_rows - 1 + kEdge) return std::nullopt;
  if (!m_wrapsAround && x > m_columns - 1 + kEdge) return std::nullopt;
  const int row = std::min(static_cast<int>(std::floor(std::max(y, 0.0))), m_rows - 2);
  const int column = m_wrapsAround ? static_cast<int>(std::floor(x))
                                   : std::min(static_cast<int>(std::floor(std::max(x, 0.0))), m_columns - 2);
  const double fy = y - row, fx = x - column;
  const auto a = Node(row, column), b = Node(row, column + 1), c = Node(row + 1, column), d = Node(row + 1, column + 1);
  if (!a || !b || !c || !d) return std::nullopt;
  return (*a * (1 - fx) + *b * fx) * (1 - fy) + (*c * (1 - fx) + *d * fx) * fy;
}

std::string GeoidGrid::EncodeBin(double south, double west, double latitudeSpacing, double longitudeSpacing, int rows,
                                 int columns, const std::vector<float>& southFirst) {
  if (rows < 2 || columns < 2 || southFirst.size() != static_cast<std::size_t>(rows) * columns) return {};
  std::string bytes(kBinHeader + southFirst.size() * 4, '\0');
  auto put = [&bytes](std::size_t offset, auto value) {
    static_assert(std::endian::native == std::endian::little, "the grid is written little-endian");
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
  };
  put(0, south);
  put(8, west);
  put(16, latitudeSpacing);
  put(24, longitudeSpacing);
  put(32, std::int32_t{rows});
  put(36, std::int32_t{columns});
  put(40, std::int32_t{1});
  for (std::size_t i = 0; i < southFirst.size(); ++i) put(kBinHeader + i * 4, southFirst[i]);
  return bytes;
}

}  // namespace geodesy
