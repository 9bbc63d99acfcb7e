#include "coordsys/projection_tables.h"

namespace coordsys {

const ProjectionEntry cs_Prjtab[] = {
    {"LL", true, kGeographic, "Geographic (latitude and longitude)"},
    {"TMERC", true, kTransverseMercator, "Transverse Mercator"},
    {"ALBERS", true, kAlbers, "Albers Equal Area Conic"},
    {"EQDC1", true, kEquidistantConic, "Equidistant Conic, one standard parallel"},
    {"AZEQD", true, kAzimuthalEquidistant, "Azimuthal Equidistant"},
    {"LAEA", true, kLambertAzimuthal, "Lambert Azimuthal Equal Area"},
    {"POLYC", true, kPolyconic, "American Polyconic"},
    {"MILLER", true, kMiller, "Miller Cylindrical"},
    {"EQCYL", true, kEquidistantCylindrical, "Equidistant Cylindrical"},
    {"CASSINI", true, kCassini, "Cassini-Soldner"},
    {"SINUS", true, kSinusoidal, "Sinusoidal"},
    {"ORTHO", true, kOrthographic, "Orthographic"},
    {"OSTEREO", true, kObliqueStereographic, "Oblique Stereographic"},
    {"PSTEREO", true, kPolarStereographic, "Stereographic"},
    {"LCC1", true, kLambertOneParallel, "Lambert Conformal Conic, one standard parallel"},
    {"LCC2", true, kLambertTwoParallels, "Lambert Conformal Conic, two standard parallels"},
    {"SOTM", true, kSouthOrientedTransverseMercator, "Transverse Mercator, south-oriented"},
    {"UTM", true, kUtm, "UTM"},
    {"OMERC2P", true, kObliqueMercatorTwoPoints, "Oblique Mercator, two points"},
    {"MERCATOR", true, kMercator, "Mercator"},
    {"OMERC", true, kObliqueMercatorAzimuth, "Oblique Mercator, centre and azimuth"},
    {"", false, 0, ""},
};

const DatumMethodEntry cs_DtTypeT[] = {
    {"MOLODENSKY", kMolodensky},
    {"POSITION VECTOR", kPositionVector},
    {"COORDINATE FRAME", kCoordinateFrame},
    {"GEOCENTRIC TRANSLATION", kGeocentricTranslation},
    {"SIX PARAMETER", kSixParameter},
    {"FOUR PARAMETER", kFourParameter},
    {"MOLODENSKY-BADEKAS", kMolodenskyBadekas},
    {"", 0},
};

const ProjectionEntry* FindProjection(int code) {
  for (const ProjectionEntry* entry = cs_Prjtab; entry->settable; ++entry)
    if (entry->code == code) return entry;
  return nullptr;
}

const ProjectionEntry* FindProjection(const std::string& keyName) {
  for (const ProjectionEntry* entry = cs_Prjtab; entry->settable; ++entry)
    if (keyName == entry->keyName) return entry;
  return nullptr;
}

std::span<const int> SupportedProjections() {
  static constexpr int codes[] = {36, 37, 3, 44, 4, 1285, 6, 49, 11, 7, 13, 34, 33, 17, 20, 22, 23, 24, 47};
  return codes;
}

std::span<const int> SupportedDatumMethods() {
  static constexpr int codes[] = {0, 1, 29, 3, 9, 12, 13, 11};
  return codes;
}

}  // namespace coordsys
