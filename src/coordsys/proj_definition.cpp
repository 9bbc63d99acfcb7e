#include "coordsys/proj_definition.h"

#include "coordsys/projection_tables.h"
#include "platform/base/format.h"

#include <cmath>

namespace coordsys {

namespace {

std::string Number(double value) { return Sprintf("%.17g", value); }

/// The semi-axes of the record's ellipsoid; the semi-minor axis from the flattening when it is not given.
std::optional<std::pair<double, double>> SemiAxes(const ElDef& el, std::string& error) {
  const double a = el.SemiMajor();
  double b = el.SemiMinor();
  if (!(b > 0) && el.Flattening() > 0 && el.Flattening() < 1) b = a * (1 - el.Flattening());
  if (!(a > 0) || !(b > 0) || b > a || !std::isfinite(a) || !std::isfinite(b)) {
    error = "the ellipsoid has no valid size";
    return std::nullopt;
  }
  return std::make_pair(a, b);
}

/// "+a=... +b=..." of the record's ellipsoid.
std::optional<std::string> EllipsoidTerms(const ElDef& el, std::string& error) {
  const auto axes = SemiAxes(el, error);
  if (!axes) return std::nullopt;
  return " +a=" + Number(axes->first) + " +b=" + Number(axes->second);
}

/// The affine step that rotates the projected plane so that its Y axis points at `azimuth` (degrees east of
/// north), scales it, then moves it to the false origin.
std::string PlaneStep(double azimuth, double scale, double falseEasting, double falseNorthing) {
  const double c = std::cos(azimuth * M_PI / 180) * scale, s = std::sin(azimuth * M_PI / 180) * scale;
  return " +step +proj=affine +s11=" + Number(c) + " +s12=" + Number(-s) + " +s21=" + Number(s) + " +s22=" + Number(c) +
         " +xoff=" + Number(falseEasting) + " +yoff=" + Number(falseNorthing);
}

/// The projection and everything after it, in the system's unit and axis order; with `eastingFirst` a
/// south-oriented system's axes point east and north.
std::optional<std::string> ProjectionTerms(const DefinitionSet& set, std::string& error, bool eastingFirst = false) {
  const CsDef& cs = set.cs;
  const auto ellipsoid = EllipsoidTerms(set.el, error);
  if (!ellipsoid) return std::nullopt;
  const auto* entry = FindProjection(cs.ProjectionKeyName());
  if (!entry) {
    error = "the projection \"" + cs.ProjectionKeyName() + "\" is not known";
    return std::nullopt;
  }
  const double lon0 = cs.At(CsDef::kOriginLongitude), lat0 = cs.At(CsDef::kOriginLatitude);
  const double fe = cs.At(CsDef::kFalseEasting), fn = cs.At(CsDef::kFalseNorthing);
  const double k = cs.At(CsDef::kScaleReduction);
  const double p1 = cs.Parameter(1), p2 = cs.Parameter(2), p3 = cs.Parameter(3);
  const std::string origin = " +x_0=" + Number(fe) + " +y_0=" + Number(fn);
  auto step = [&](const std::string& terms) { return " +step +proj=" + terms + ellipsoid.value(); };
  switch (entry->code) {
    case kTransverseMercator:
      return step("tmerc +lon_0=" + Number(p1) + " +lat_0=" + Number(lat0) + " +k_0=" + Number(k) + origin);
    case kSouthOrientedTransverseMercator:
      return step("tmerc +lon_0=" + Number(p1) + " +lat_0=" + Number(lat0) + " +k_0=" + Number(k) + origin +
                  (eastingFirst ? "" : " +axis=wsu"));
    case kAlbers:
      return step("aea +lat_1=" + Number(p1) + " +lat_2=" + Number(p2) + " +lon_0=" + Number(lon0) +
                  " +lat_0=" + Number(lat0) + origin);
    case kEquidistantConic:
      return step("eqdc +lat_1=" + Number(p2) + " +lat_2=" + Number(p2) + " +lon_0=" + Number(p1) +
                  " +lat_0=" + Number(lat0) + origin);
    case kAzimuthalEquidistant:
      return step("aeqd +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0)) + PlaneStep(p1, 1, fe, fn);
    case kLambertAzimuthal:
      return step("laea +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0)) + PlaneStep(p1, 1, fe, fn);
    case kPolyconic:
      return step("poly +lon_0=" + Number(p1) + " +lat_0=" + Number(lat0) + origin);
    case kMiller:
      return step("mill +lon_0=" + Number(lon0) + origin);
    case kEquidistantCylindrical:
      return step("eqc +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0) + " +lat_ts=" + Number(p1));
    case kCassini:
      return step("cass +lon_0=" + Number(p1) + " +lat_0=" + Number(lat0) + origin);
    case kSinusoidal:
      return step("sinu +lon_0=" + Number(lon0) + origin);
    case kOrthographic:
      return step("ortho +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0) + origin);
    case kObliqueStereographic:
      return step("sterea +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0) + " +k_0=" + Number(k) + origin);
    case kPolarStereographic:
      return step("stere +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0) + " +k_0=" + Number(k) + origin);
    case kLambertOneParallel:
      return step("lcc +lat_1=" + Number(lat0) + " +lon_0=" + Number(lon0) + " +lat_0=" + Number(lat0) +
                  " +k_0=" + Number(k) + origin);
    case kLambertTwoParallels:
      return step("lcc +lat_1=" + Number(p1) + " +lat_2=" + Number(p2) + " +lon_0=" + Number(lon0) +
                  " +lat_0=" + Number(lat0) + origin);
    case kUtm: {
      const int zone = static_cast<int>(p1);
      if (zone < 1 || zone > 60) {
        error = "the UTM zone must lie between 1 and 60";
        return std::nullopt;
      }
      return step("utm +zone=" + std::to_string(zone) + (p2 < 0 ? " +south" : ""));
    }
    case kObliqueMercatorTwoPoints:
      return step("omerc +lat_0=" + Number(lat0) + " +lat_1=" + Number(p1) + " +lon_1=" + Number(p2) +
                  " +lat_2=" + Number(p3) + " +lon_2=" + Number(lon0) + " +k_0=" + Number(k) + origin);
    case kMercator:
      return step("merc +lon_0=" + Number(p1) + " +lat_ts=" + Number(p2)) + PlaneStep(0, k, fe, fn);
    case kObliqueMercatorAzimuth:
      // With an azimuth of 90 degrees the projection library takes the Swiss form of the oblique Mercator, as the
      // EPSG systems of that azimuth are defined.
      if (p3 == 90)
        return step("somerc +lon_0=" + Number(p1) + " +lat_0=" + Number(p2) + " +k_0=" + Number(k) + origin);
      return step("omerc +lonc=" + Number(p1) + " +lat_0=" + Number(p2) + " +alpha=" + Number(p3) +
                  " +k_0=" + Number(k) + origin);
    default:
      error = "the projection \"" + cs.ProjectionKeyName() + "\" cannot convert positions";
      return std::nullopt;
  }
}

/// The steps from WGS84 geocentric coordinates to the datum's, or nothing for a datum without parameters.
std::optional<std::string> DatumTerms(const DtDef& dt, std::string& error) {
  const std::string t =
      " +x=" + Number(dt.Translation(0)) + " +y=" + Number(dt.Translation(1)) + " +z=" + Number(dt.Translation(2));
  const std::string r =
      " +rx=" + Number(dt.Rotation(0)) + " +ry=" + Number(dt.Rotation(1)) + " +rz=" + Number(dt.Rotation(2));
  const std::string s = " +s=" + Number(dt.Scale());
  // Parameters take the datum to WGS84, so the step runs inverse.
  switch (dt.Method()) {
    case kDatumNone:
      return std::string();
    case kGeocentricTranslation:
      return " +step +inv +proj=helmert" + t;
    case kPositionVector:
      return " +step +inv +proj=helmert" + t + r + s + " +convention=position_vector";
    case kCoordinateFrame:
      return " +step +inv +proj=helmert" + t + r + s + " +convention=coordinate_frame";
    case kSixParameter:
      return " +step +inv +proj=helmert" + t + r + " +convention=coordinate_frame";
    case kFourParameter:
      return " +step +inv +proj=helmert" + t + s;
    case kMolodenskyBadekas:
      return " +step +inv +proj=molobadekas" + t + r + s + " +px=" + Number(dt.RotationOrigin(0)) +
             " +py=" + Number(dt.RotationOrigin(1)) + " +pz=" + Number(dt.RotationOrigin(2)) +
             " +convention=coordinate_frame";
    default:
      error = "the datum conversion method " + std::to_string(dt.Method()) + " is not known";
      return std::nullopt;
  }
}

/// From WGS84 longitude and latitude in degrees to the datum's own in radians, as the start of a pipeline.
std::optional<std::string> DatumPipeline(const DefinitionSet& set, std::string& error) {
  const auto ellipsoid = EllipsoidTerms(set.el, error);
  if (!ellipsoid) return std::nullopt;
  const std::string pipeline = "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad";
  if (set.dt.Method() == kMolodensky) {
    // The abridged formulas work on geographic coordinates: from the datum's ellipsoid to WGS84, run inverse.
    const double a = set.el.SemiMajor(),
                 b = set.el.SemiMinor() > 0 ? set.el.SemiMinor() : a * (1 - set.el.Flattening());
    constexpr double kWgs84A = 6378137.0, kWgs84F = 1 / 298.257223563;
    return pipeline + " +step +inv +proj=molodensky" + *ellipsoid + " +da=" + Number(kWgs84A - a) +
           " +df=" + Number(kWgs84F - (a - b) / a) + " +dx=" + Number(set.dt.Translation(0)) +
           " +dy=" + Number(set.dt.Translation(1)) + " +dz=" + Number(set.dt.Translation(2));
  }
  const auto datum = DatumTerms(set.dt, error);
  if (!datum) return std::nullopt;
  if (datum->empty()) return pipeline;
  return pipeline + " +step +proj=cart +ellps=WGS84" + *datum + " +step +inv +proj=cart" + *ellipsoid;
}

}  // namespace

std::optional<std::string> ProjectionStep(const DefinitionSet& set, std::string& error) {
  auto terms = ProjectionTerms(set, error, true);
  if (!terms) return std::nullopt;
  return "+proj=pipeline" + *terms;
}

std::optional<geodesy::Ellipsoid> EllipsoidSize(const ElDef& el) {
  std::string error;
  const auto axes = SemiAxes(el, error);
  if (!axes) return std::nullopt;
  return geodesy::Ellipsoid{axes->first, (axes->first - axes->second) / axes->first};
}

std::optional<std::string> GeographicPipelineFromWgs84(const DefinitionSet& set, std::string& error) {
  const auto datum = DatumPipeline(set, error);
  if (!datum) return std::nullopt;
  return *datum + " +step +proj=unitconvert +xy_in=rad +xy_out=deg";
}

std::optional<std::string> PipelineFromWgs84(const DefinitionSet& set, std::string& error) {
  const auto projection = ProjectionTerms(set, error);
  if (!projection) return std::nullopt;
  const auto datum = DatumPipeline(set, error);
  if (!datum) return std::nullopt;
  return *datum + *projection;
}

}  // namespace coordsys
