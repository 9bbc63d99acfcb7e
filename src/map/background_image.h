#pragma once

/// Georeferenced pictures under the map: a JPEG or TIFF picture with a world file beside it, placed as a
/// textured four-cornered shell under the model's "orthophoto" segment.
///
/// The world file has the picture's name with "jgw" (for "jpg") or "tfw" (for "tif") in place of the last
/// three characters of the path, found without regard to letter case. It holds six numbers in metres: X and Y
/// change per pixel column (A, D), per pixel row (B, E), and X and Y of the picture's corner (C, F). The
/// corner is the picture's outer corner, not the centre of its first pixel.

#include "platform/base/progress.h"
#include "platform/scene/scene.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class QLMModel;

struct WorldFile {
  double a = 0, d = 0, b = 0, e = 0, c = 0, f = 0;
};

enum class GeoImageError {
  None,
  NoWorldFile,   ///< The world file is missing or unreadable.
  BadWorldFile,  ///< It holds fewer than six numbers.
  NotLoaded,     ///< The picture cannot be read.
  TooLarge,      ///< The picture does not fit in memory.
};

/// A loaded picture: its size and RGB pixels (three bytes a pixel, rows from the top), and its corners in the
/// project's distance unit: lower-left, lower-right, upper-right, upper-left.
struct GeoImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  std::array<Pnt, 4> corners;
};

/// The world file's path for a picture, as it is found on disk; the expected path when there is none.
[[nodiscard]] QString WorldFilePath(const QString& picturePath, const QString& extension);
[[nodiscard]] std::optional<WorldFile> ReadWorldFile(const QString& path, GeoImageError* error);

/// Reads the world file and the picture. `metresToUnit` turns metres into the project's unit. Pictures above
/// `maxPixels` pixels are refused as too large.
GeoImageError LoadGeoImage(const QString& path, const QString& extension, double metresToUnit, GeoImage& image,
                           IProgress* progress = nullptr, long long maxPixels = 200'000'000);

/// The kit names of the picture numbered `counter`: "image%d", "texture%d", "shell%d".
struct GeoImageNames {
  QString image, texture, shell;
  [[nodiscard]] static GeoImageNames Numbered(int counter);
};

/// Puts the picture on the map: its pixels in "orthophoto/texture" (which keeps only the newest picture and
/// is never shown) and its textured shell in "orthophoto/<shell>". Returns the shell segment's key.
scene::Key PlaceGeoImage(QLMModel& model, const GeoImage& image, const GeoImageNames& names);

/// Removes a picture's shell and its texture; the pixels of the newest picture in "texture" go when it is
/// the one removed.
void RemoveGeoImage(QLMModel& model, const GeoImageNames& names);
