#pragma once

/// Texts of the coordinate systems, the position conversion and the local transformation.

#include "platform/base/text.h"

namespace text {
// Position conversion.
inline constexpr Text NoGeoidEllipsoidHeights{19029, "Ellipsoid heights (no geoid)"};
inline constexpr Text NoGeoidModel{27030, "No geoid model"};
inline constexpr Text GeoidSeparationFailed{27037,
                                            "The geoid separation could not be computed here. Check that the "
                                            "position lies inside the geoid file, or choose another vertical model."};
inline constexpr Text ConversionFailed{27039, "The position could not be converted: %s"};
inline constexpr Text GeoidNotLoaded{27041,
                                     "The geoid model is not loaded, so grid heights cannot be converted. Choose "
                                     "the vertical model again in the coordinate system settings."};
inline constexpr Text DictionariesUnusable{27065,
                                           "The coordinate system files in the \"mapping\" folder cannot be used. "
                                           "Check that the folder exists and can be written."};
inline constexpr Text NoCoordSysConfigured{26557, "No coordinate system or vertical model has been chosen."};
inline constexpr Text UnknownCoordSys{35598, "This coordinate system is not known: "};
inline constexpr Text ChooseCoordSysAgain{35599, " Choose the coordinate system again in the settings."};
inline constexpr Text GeoidNotUsable{35600, " is not a geoid file that can be read."};
inline constexpr Text GeoidFileMissing{35601, " was not found in the \"mapping\" folder."};
inline constexpr Text GeoidFileMissingStart{35603, "The geoid file "};
inline constexpr Text Localization{66000, "Localization"};

// Local transformation.
inline constexpr Text ScaleFromPosition{23035,
                                        "Scale factor set to the elevation factor %.8f times the grid factor %.8f."};
inline constexpr Text NoGridFactorHere{66140,
                                       "The grid scale factor of the coordinate system cannot be computed at this "
                                       "position, so the scale was left as it was."};

// Definitions of user-defined systems.
inline constexpr Text UtmHemisphereInvalid{15406, "The UTM hemisphere must be 1 (north) or -1 (south)."};
inline constexpr Text DefinitionProblem{15407, "The projection parameters are not consistent."};
inline constexpr Text DatumValueOutOfRange{15408, "A datum value is out of range."};
inline constexpr Text EllipsoidValueOutOfRange{15409, "An ellipsoid value is out of range."};
inline constexpr Text KeyNameTooLong{15449, "The key name may have at most 23 characters."};
inline constexpr Text KeyNameEmpty{15450, "Enter a key name."};
inline constexpr Text DescriptionTooLong{15451, "The description may have at most 63 characters."};
inline constexpr Text KeyNameNeedsColon{15452, "A user-defined key name must contain \":\", for example \"SITE:1\"."};
// Labels of the detail fields.
inline constexpr Text FieldStandardParallel1{15410, "Standard parallel 1"};
inline constexpr Text FieldStandardParallel2{15411, "Standard parallel 2"};
inline constexpr Text FieldOriginLongitude{15412, "Central meridian"};
inline constexpr Text FieldOriginLatitude{15413, "Origin latitude"};
inline constexpr Text FieldFalseEasting{15414, "False easting"};
inline constexpr Text FieldFalseNorthing{15415, "False northing"};
inline constexpr Text FieldParameter1{15416, "Parameter 1"};
inline constexpr Text FieldParameter2{15417, "Parameter 2"};
inline constexpr Text FieldParameter3{15418, "Parameter 3"};
inline constexpr Text FieldParameter4{15419, "Parameter 4"};
inline constexpr Text FieldParameter5{15420, "Parameter 5"};
inline constexpr Text FieldParameter6{15421, "Parameter 6"};
inline constexpr Text FieldParameter7{15422, "Parameter 7"};
inline constexpr Text FieldParameter8{15423, "Parameter 8"};
inline constexpr Text FieldParameter9{15424, "Parameter 9"};
inline constexpr Text FieldParameter10{15425, "Parameter 10"};
inline constexpr Text FieldParameter11{15426, "Parameter 11"};
inline constexpr Text FieldParameter12{15427, "Parameter 12"};
inline constexpr Text FieldScale{15428, "Scale factor"};
inline constexpr Text FieldExtraLatitude1{15429, "First point latitude"};
inline constexpr Text FieldExtraLongitude{15430, "First point longitude"};
inline constexpr Text FieldExtraLatitude2{15431, "Second point latitude"};
inline constexpr Text FieldRangeMinLongitude{15432, "West limit"};
inline constexpr Text FieldRangeMinLatitude{15433, "South limit"};
inline constexpr Text FieldRangeMaxLongitude{15434, "East limit"};
inline constexpr Text FieldRangeMaxLatitude{15435, "North limit"};
inline constexpr Text FieldRangeMinX{15436, "Smallest X"};
inline constexpr Text FieldRangeMinY{15437, "Smallest Y"};
inline constexpr Text FieldRangeMaxX{15438, "Largest X"};
inline constexpr Text FieldRangeMaxY{15439, "Largest Y"};
inline constexpr Text FieldTranslationX{15440, "X translation"};
inline constexpr Text FieldTranslationY{15441, "Y translation"};
inline constexpr Text FieldTranslationZ{15442, "Z translation"};
inline constexpr Text FieldRotationX{15443, "X rotation"};
inline constexpr Text FieldRotationY{15444, "Y rotation"};
inline constexpr Text FieldRotationZ{15445, "Z rotation"};
inline constexpr Text FieldSemiMajor{15446, "Semi-major axis"};
inline constexpr Text FieldSemiMinor{15447, "Semi-minor axis"};
inline constexpr Text FieldFlattening{15448, "Inverse flattening"};
inline constexpr Text FieldNoFlattening{15473, "(none)"};
inline constexpr Text FieldUtmZone{15483, "UTM zone"};
inline constexpr Text FieldUtmHemisphere{15484, "Hemisphere (N 1, S -1)"};
inline constexpr Text FieldAzimuth{15485, "Azimuth"};
inline constexpr Text FieldIntegerParameter{15486, "Integer parameter"};
inline constexpr Text FieldRotationOriginX{15537, "Rotation origin X"};
inline constexpr Text FieldRotationOriginY{15538, "Rotation origin Y"};
inline constexpr Text FieldRotationOriginZ{15539, "Rotation origin Z"};
inline constexpr Text DatumMethodNone{66002, "None"};
inline constexpr Text UserSystemGroup{66001, "User-defined systems"};
inline constexpr Text ImportCoordSysTitle{15453, "Import Coordinate Systems"};
inline constexpr Text ReplaceExistingSystem{15454, " already exists. Do you want to replace it?"};
inline constexpr Text SameAnswerForAll{15455, "Same answer for all"};

// Messages of the coordinate-system library, by check code.
inline constexpr Text BadKeyName{66010,
                                 "The key name may hold only letters, digits and the characters _ - . : $ and "
                                 "must begin with a letter or digit."};
inline constexpr Text BadAzimuth{66011, "The azimuth must lie between -360 and 360 degrees."};
inline constexpr Text BadOriginLatitude{66013, "The origin latitude must lie between -90 and 90 degrees."};
inline constexpr Text BadOriginLongitude{66014, "The origin longitude must lie between -180 and 180 degrees."};
inline constexpr Text BadStandardParallel{66015, "A standard parallel must lie between -90 and 90 degrees."};
inline constexpr Text EqualOppositeParallels{66016, "The standard parallels must not be equal and opposite."};
inline constexpr Text BadScaleReduction{66017, "The scale reduction factor must lie between 0.3 and 2."};
inline constexpr Text BadUnitName{66018, "The unit of a user-defined system must be METER."};
inline constexpr Text BadProjection{66019, "The projection is not known."};
inline constexpr Text BadRangeLongitudes{66020, "The useful range needs a smallest longitude below the largest."};
inline constexpr Text BadRangeLatitudes{66021, "The useful range needs a smallest latitude below the largest."};
inline constexpr Text BadRangeXy{66022, "The useful range needs smallest X and Y below the largest."};
inline constexpr Text BadUtmZone{66023, "The UTM zone must lie between 1 and 60."};
inline constexpr Text BadUtmHemisphere{66024, "The UTM hemisphere must be 1 (north) or -1 (south)."};
inline constexpr Text UnknownDatum{66025, "The datum of the system is not defined."};
inline constexpr Text UnknownEllipsoid{66026, "The ellipsoid of the system is not defined."};
inline constexpr Text BadDatumName{66027, "The datum key name is not acceptable."};
inline constexpr Text BadEllipsoidName{66028, "The ellipsoid key name is not acceptable."};
inline constexpr Text PredefinedProtected{66029, "A predefined definition of this name exists and cannot be replaced."};
inline constexpr Text DictionaryNotWritten{66030, "The coordinate system file %s could not be written: %s"};
inline constexpr Text NotInDictionary{66031, "There is no definition of this name: %s"};
inline constexpr Text BadQuadrant{66032, "The quadrant must be 1, 2, 3 or 4, or -1 to -4."};
}  // namespace text
