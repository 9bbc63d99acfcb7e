#pragma once

/// Geoid grids: separations between the WGS84 ellipsoid and a geoid on a regular latitude-longitude grid, read
/// whole from the two published binary layouts. Positions are WGS84 degrees; separations N are metres, so that an
/// orthometric height is H = h - N.
///
///   .bin  header of four doubles (southern latitude, western longitude, latitude and longitude spacing) and three
///         32-bit integers (rows, columns, kind 1 for 32-bit floats), then the rows from south to north, each west
///         to east; either byte order.
///   .byn  80-byte header with the bounds and spacing in seconds of arc, a value factor, the value size (2 or 4
///         bytes) and the byte order, then the rows from north to south, each west to east.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace geodesy {

class GeoidGrid {
 public:
  /// Reads the grid at `path` by its extension; nothing, with the reason in `error`, when the file is missing,
  /// damaged or of another layout.
  [[nodiscard]] static std::unique_ptr<GeoidGrid> Open(const std::string& path, std::string& error);

  /// N at the position, interpolated between the four surrounding nodes; nothing outside the grid or next to
  /// a node without a value.
  [[nodiscard]] std::optional<double> Separation(double longitude, double latitude) const;

  /// The bytes of a .bin file of the grid (rows from the south, 32-bit floats, little-endian); empty when the
  /// values do not fill the rows and columns.
  [[nodiscard]] static std::string EncodeBin(double south, double west, double latitudeSpacing, double longitudeSpacing,
                                             int rows, int columns, const std::vector<float>& southFirst);

  GeoidGrid(double south, double west, double latitudeSpacing, double longitudeSpacing, int rows, int columns,
            std::vector<float> southFirst);

 private:
  [[nodiscard]] std::optional<double> Node(int row, int column) const;

  double m_south;
  double m_west;
  double m_latitudeSpacing;
  double m_longitudeSpacing;
  int m_rows;
  int m_columns;
  bool m_wrapsAround;           ///< The columns span the whole globe, so the last joins the first.
  std::vector<float> m_values;  ///< Row-major from the south; NaN where the file has no value.
};

}  // namespace geodesy
