#pragma once

/// Point patterns: a list of plane offsets (x, y) laid down around a project point, such as a bolt or anchor
/// pattern, and the `.pattern` file that holds one. The offsets are in the distance unit that was current
/// when they were typed; nothing converts them, and the file carries no unit.

#include "platform/base/atomic_file.h"
#include "platform/survey/pnt.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CSvPnts;
class CSurveyController;
class CTDSRaw;

/// One pattern point. A new one starts with both offsets 0 and neither given; a point read from a file is
/// complete.
struct Pattern {
  double x = 0;  ///< Along the pattern's X axis, which points east at rotation 0.
  double y = 0;  ///< Along the pattern's Y axis, which points north at rotation 0.
  bool xDefined = false;
  bool yDefined = false;

  [[nodiscard]] bool IsComplete() const { return xDefined && yDefined; }
};

using PatternList = std::vector<Pattern>;

/// The first line of every file the program writes; the reader skips the first line whatever it holds.
inline constexpr char kPatternHeader[] = "Point pattern version=1";

/// The points of a `.pattern` file's text. Every line after the first gives a point from its first two
/// numbers, separated by a comma or blanks; what follows them is ignored. A line that gives no two finite
/// numbers is skipped, and a line longer than 299 characters is read in pieces, each a line of its own.
[[nodiscard]] PatternList ParsePatternText(const QByteArray& text);
/// The points of the file at `path`; an empty path or a file that can't be read gives an empty pattern.
[[nodiscard]] PatternList ReadPatternFile(const QString& path);
/// The header, then one line "x,y" with three decimals for each complete point in order; incomplete points
/// are left out.
[[nodiscard]] QByteArray PatternFileText(const PatternList& patterns);
[[nodiscard]] WriteResult WritePatternFile(const QString& path, const PatternList& patterns);

namespace pattern {

/// What a pattern point adds to the base point's easting and northing at a rotation in degrees: the pattern
/// turns clockwise, its Y axis then pointing along the azimuth `rotation`. No scale factor applies.
[[nodiscard]] double EastOffset(const Pattern& point, double rotation);
[[nodiscard]] double NorthOffset(const Pattern& point, double rotation);
/// The base point moved by the pattern point; the elevation stays the base point's.
[[nodiscard]] Pnt Place(const Pnt& base, const Pattern& point, double rotation);

/// Half the sides of the preview's box: the largest |x| and |y| of the complete points, where an axis with
/// no extent takes the other's, and an empty or all-zero pattern gives 1 on both.
struct Extents {
  double maxX = 1;
  double maxY = 1;
};
[[nodiscard]] Extents PreviewExtents(const PatternList& patterns);

/// What storing a pattern did.
struct StoreResult {
  std::vector<QString> stored;  ///< The names stored, in list order.
  QString refused;              ///< The name of the first point that was not stored; empty when all were.
  bool noFreeName = false;      ///< That name was taken and no free one follows it: the points after it wait too.
  bool recordRefused = false;   ///< The raw file refused that point's record: the points after it wait too.
};

/// Stores each pattern point placed on the base point as a new entered point under the next point name,
/// with the given description, in list order, added to the active point-built surface when there is one; a
/// name that is taken moves on to the next free one, and where none is free the storing stops. Each point
/// goes with its store-point record in `raw`: a point whose record is refused is not stored, the raw file
/// tells the user why, and the points after it wait too.
StoreResult StorePoints(CSvPnts& store, CSurveyController& names, CTDSRaw& raw, const Pnt& base,
                        const PatternList& patterns, double rotation, const QString& description);

}  // namespace pattern
