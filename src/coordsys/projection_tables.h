#pragma once

/// The projections and datum conversion methods a definition record can name, by the codes stored in it. What
/// each code means, and which PROJ operation converts it, is set out in docs/coordinate_systems.md.

#include <span>
#include <string>

namespace coordsys {

enum ProjectionCode : int {
  kGeographic = 1,
  kTransverseMercator = 3,
  kAlbers = 4,
  kEquidistantConic = 6,
  kAzimuthalEquidistant = 7,
  kLambertAzimuthal = 11,
  kPolyconic = 13,
  kMiller = 17,
  kEquidistantCylindrical = 20,
  kCassini = 22,
  kSinusoidal = 23,
  kOrthographic = 24,
  kObliqueStereographic = 33,
  kPolarStereographic = 34,
  kLambertOneParallel = 36,
  kLambertTwoParallels = 37,
  kSouthOrientedTransverseMercator = 43,
  kUtm = 44,
  kObliqueMercatorTwoPoints = 47,
  kMercator = 49,
  kObliqueMercatorAzimuth = 1285,
};

enum DatumMethod : int {
  kDatumNone = 0,
  kMolodensky = 1,
  kPositionVector = 3,
  kCoordinateFrame = 9,
  kGeocentricTranslation = 11,
  kSixParameter = 12,
  kFourParameter = 13,
  kMolodenskyBadekas = 29,
};

struct ProjectionEntry {
  const char* keyName;
  bool settable;  ///< False only in the end entry.
  int code;
  const char* name;
};

struct DatumMethodEntry {
  const char* name;
  int code;  ///< 0 ends the table.
};

/// The projection table, ended by an entry that cannot be set up.
extern const ProjectionEntry cs_Prjtab[];
/// The datum conversion methods, ended by code 0.
extern const DatumMethodEntry cs_DtTypeT[];

/// The projection's entry, or null when the table lacks the code or the key name.
[[nodiscard]] const ProjectionEntry* FindProjection(int code);
[[nodiscard]] const ProjectionEntry* FindProjection(const std::string& keyName);

/// Codes a user definition may use, in the order the details editor offers them.
[[nodiscard]] std::span<const int> SupportedProjections();
[[nodiscard]] std::span<const int> SupportedDatumMethods();

}  // namespace coordsys
