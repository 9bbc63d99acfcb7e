#pragma once

/// Texts of the unit model, the formatters and the typed-value reader.

#include "platform/base/text.h"

namespace text {
// Typed values that could not be read. The quadrant form carries the typed text as its "%s"; the other two
// are followed directly by it.
inline constexpr Text QuadrantDirectionNotRead{
    15591,
    "\"%s\" is not a direction. Type a quadrant digit and the angle (1 NE, 2 SE, 3 SW, 4 NW), such as "
    "145.3015, or a bearing such as N45.3015E."};
inline constexpr Text StationNotRead{15592, "Type a station as stations are shown, or as a plain number. Not read: "};
inline constexpr Text ValueNotRead{15593,
                                   "Type a number, a value with its unit, one operation or a recall such as "
                                   "1..2. Not read: "};
inline constexpr Text DistanceRecallTitle{15594, "Distance"};
inline constexpr Text DirectionRecallTitle{15595, "Direction and Angle"};

// Quadrants of a bearing: the north or south letter first, the east or west letter last.
inline constexpr Text QuadrantNorthEast{25053, "NE"};
inline constexpr Text QuadrantSouthEast{25054, "SE"};
inline constexpr Text QuadrantSouthWest{25055, "SW"};
inline constexpr Text QuadrantNorthWest{25056, "NW"};

// Hemispheres, written in front of a latitude or longitude; also the geographic axis labels.
inline constexpr Text HemisphereNorth{25057, "N"};
inline constexpr Text HemisphereSouth{25058, "S"};
inline constexpr Text HemisphereEast{25059, "E"};
inline constexpr Text HemisphereWest{25060, "W"};

// Coordinate axis labels.
inline constexpr Text AxisX{25063, "X"};
inline constexpr Text AxisY{25064, "Y"};
inline constexpr Text AxisZ{25065, "Z"};
inline constexpr Text NorthingShort{25066, "N"};
inline constexpr Text EastingShort{25067, "E"};
inline constexpr Text ElevationShort{25068, "Elev"};
inline constexpr Text NorthingLong{25069, "Northing"};
inline constexpr Text EastingLong{25070, "Easting"};
inline constexpr Text ElevationLong{25071, "Elevation"};
inline constexpr Text HeightGeographic{25123, "Height"};

// A typed point name that the project does not hold.
inline constexpr Text PointNotFoundTitle{25072, "Point not found"};
inline constexpr Text PointNotFound{25073,
                                    "No point of this name is stored in the project. Check the name, or "
                                    "store or import the point first."};
}  // namespace text
