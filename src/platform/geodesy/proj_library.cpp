#include "platform/geodesy/proj_library.h"

#include <proj.h>
#include <proj_experimental.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace geodesy {

namespace {

constexpr double kDegree = M_PI / 180.0;

bool IsFinite(const PJ_COORD& coordinate) {
  return std::isfinite(coordinate.xyz.x) && std::isfinite(coordinate.xyz.y) && coordinate.xyz.x != HUGE_VAL &&
         coordinate.xyz.y != HUGE_VAL;
}

struct ObjectDeleter {
  void operator()(PJ* object) const { proj_destroy(object); }
};
using Object = std::unique_ptr<PJ, ObjectDeleter>;

/// The definition without its "+axis=" terms: a projection that the library orients west and south, as the
/// south-oriented transverse Mercator, then gives easting and northing.
std::string WithoutAxisOrder(const std::string& definition) {
  std::istringstream terms(definition);
  std::string term, result;
  while (terms >> term)
    if (term.rfind("+axis=", 0) != 0) result += (result.empty() ? "" : " ") + term;
  return result;
}

/// Easting and northing of the projection at (lambda, phi), radians; false outside what it can map.
bool Project(PJ* projection, double lambda, double phi, double& easting, double& northing) {
  const PJ_COORD result = proj_trans(projection, PJ_FWD, proj_coord(lambda, phi, 0, 0));
  if (!IsFinite(result) || proj_errno(projection)) {
    proj_errno_reset(projection);
    return false;
  }
  easting = result.xy.x;
  northing = result.xy.y;
  return true;
}

/// The grid factors of a projection (radians in, easting and northing in metres out) at (lambda, phi), from its
/// derivatives along the meridian and the parallel. The derivatives are differences of the fourth order over steps
/// of about 64 m, which keep rounding and truncation below 1e-9 of the scale; within two steps of a pole the
/// differences along the meridian are taken on the side away from it.
std::optional<GridFactors> DifferentiatedFactors(PJ* projection, const Ellipsoid& ellipsoid, double lambda,
                                                 double phi) {
  constexpr double kStep = 1e-5;
  if (!(ellipsoid.semiMajor > 0) || !std::isfinite(lambda) || !(std::fabs(phi) <= M_PI / 2)) return std::nullopt;
  double e[5], n[5];
  // Along the parallel: central differences.
  for (int i = 0; i < 5; ++i)
    if (i != 2 && !Project(projection, lambda + (i - 2) * kStep, phi, e[i], n[i])) return std::nullopt;
  const double eLambda = (8 * (e[3] - e[1]) - (e[4] - e[0])) / (12 * kStep);
  const double nLambda = (8 * (n[3] - n[1]) - (n[4] - n[0])) / (12 * kStep);
  double ePhi = 0, nPhi = 0;
  if (std::fabs(phi) + 2 * kStep <= M_PI / 2) {
    for (int i = 0; i < 5; ++i)
      if (i != 2 && !Project(projection, lambda, phi + (i - 2) * kStep, e[i], n[i])) return std::nullopt;
    ePhi = (8 * (e[3] - e[1]) - (e[4] - e[0])) / (12 * kStep);
    nPhi = (8 * (n[3] - n[1]) - (n[4] - n[0])) / (12 * kStep);
  } else {
    const double away = phi > 0 ? -kStep : kStep;
    for (int i = 0; i < 5; ++i)
      if (!Project(projection, lambda, phi + i * away, e[i], n[i])) return std::nullopt;
    ePhi = (-25 * e[0] + 48 * e[1] - 36 * e[2] + 16 * e[3] - 3 * e[4]) / (12 * away);
    nPhi = (-25 * n[0] + 48 * n[1] - 36 * n[2] + 16 * n[3] - 3 * n[4]) / (12 * away);
  }
  // A plane turned over (northing first, or one axis reversed) has no meaningful factors.
  if (eLambda * nPhi - ePhi * nLambda < 0) return std::nullopt;
  const double f = ellipsoid.flattening, e2 = f * (2 - f), sinPhi = std::sin(phi);
  const double w = 1 - e2 * sinPhi * sinPhi;
  const double meridianRadius = ellipsoid.semiMajor * (1 - e2) / (w * std::sqrt(w));
  const double scale = std::hypot(ePhi, nPhi) / meridianRadius;
  if (!std::isfinite(scale) || !(scale > 0)) return std::nullopt;
  return GridFactors{scale, -std::atan2(ePhi, nPhi) / kDegree};
}

}  // namespace

struct ProjLibrary::FactorModel {
  OperationHandle fromWgs84;   ///< WGS84 longitude and latitude in degrees to the system's own, in radians.
  OperationHandle projection;  ///< The projection alone: those radians to easting and northing in metres.
  Ellipsoid ellipsoid;
};

class Operation {
 public:
  explicit Operation(PJ* object) : m_object(object) {}
  ~Operation() { proj_destroy(m_object); }
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;
  [[nodiscard]] PJ* Object() const { return m_object; }

 private:
  PJ* m_object;
};

ProjLibrary::ProjLibrary() : m_context(proj_context_create()) {
  proj_log_level(m_context, PJ_LOG_NONE);
  proj_context_set_enable_network(m_context, 0);
}

ProjLibrary::~ProjLibrary() {
  m_projections.clear();
  m_operations.clear();
  m_pipelines.clear();
  proj_context_destroy(m_context);
}

std::string ProjLibrary::DatabasePath() {
  std::lock_guard lock(m_lock);
  const char* path = proj_context_get_database_path(m_context);
  return path ? path : "";
}

std::string ProjLibrary::LastError(PJ* object) {
  const int code = object ? proj_errno(object) : proj_context_errno(m_context);
  const char* text = code ? proj_context_errno_string(m_context, code) : nullptr;
  std::string message = text ? text : "the projection library could not compute this position";
  if (object) proj_errno_reset(object);
  return message;
}

bool ProjLibrary::IsValidPipeline(const std::string& pipeline) {
  std::lock_guard lock(m_lock);
  std::string error;
  return Pipeline(pipeline, error) != nullptr;
}

PJ* ProjLibrary::Operation(const std::string& from, const std::string& to, std::string& error) {
  const auto key = std::make_pair(from, to);
  if (const auto found = m_operations.find(key); found != m_operations.end()) return found->second->Object();
  PJ* raw = proj_create_crs_to_crs(m_context, from.c_str(), to.c_str(), nullptr);
  if (!raw) {
    error = LastError();
    return nullptr;
  }
  // Longitude before latitude and easting before northing, whatever order the systems declare.
  PJ* normalised = proj_normalize_for_visualization(m_context, raw);
  proj_destroy(raw);
  if (!normalised) {
    error = LastError();
    return nullptr;
  }
  return m_operations.emplace(key, std::make_shared<geodesy::Operation>(normalised)).first->second->Object();
}

PJ* ProjLibrary::Pipeline(const std::string& definition, std::string& error) {
  if (const auto found = m_pipelines.find(definition); found != m_pipelines.end()) return found->second->Object();
  PJ* created = proj_create(m_context, definition.c_str());
  if (!created) {
    error = LastError();
    return nullptr;
  }
  return m_pipelines.emplace(definition, std::make_shared<geodesy::Operation>(created)).first->second->Object();
}

bool ProjLibrary::Transform(PJ* operation, Direction direction, Xyz& point, bool threeD, std::string& error) {
  const PJ_COORD result = proj_trans(operation, direction == Direction::Forward ? PJ_FWD : PJ_INV,
                                     proj_coord(point.x, point.y, point.z, HUGE_VAL));
  if (!IsFinite(result)) {
    error = LastError(operation);
    return false;
  }
  point.x = result.xyz.x;
  point.y = result.xyz.y;
  if (threeD) point.z = result.xyz.z;
  return true;
}

bool ProjLibrary::Convert(const std::string& from, const std::string& to, Xyz& point, bool threeD, std::string& error) {
  std::lock_guard lock(m_lock);
  PJ* operation = Operation(from, to, error);
  return operation && Transform(operation, Direction::Forward, point, threeD, error);
}

bool ProjLibrary::RunPipeline(const std::string& pipeline, Direction direction, Xyz& point, std::string& error) {
  std::lock_guard lock(m_lock);
  PJ* operation = Pipeline(pipeline, error);
  return operation && Transform(operation, direction, point, true, error);
}

OperationHandle ProjLibrary::Prepare(const std::string& from, const std::string& to, std::string& error) {
  std::lock_guard lock(m_lock);
  if (!Operation(from, to, error)) return nullptr;
  return m_operations.find(std::make_pair(from, to))->second;
}

OperationHandle ProjLibrary::PreparePipeline(const std::string& pipeline, std::string& error) {
  std::lock_guard lock(m_lock);
  if (!Pipeline(pipeline, error)) return nullptr;
  return m_pipelines.find(pipeline)->second;
}

bool ProjLibrary::Run(const geodesy::Operation& operation, Direction direction, Xyz& point, bool threeD,
                      std::string& error) {
  std::lock_guard lock(m_lock);
  return Transform(operation.Object(), direction, point, threeD, error);
}

std::optional<GridFactors> ProjLibrary::Factors(const std::string& projection, const Ellipsoid& ellipsoid,
                                                double longitude, double latitude) {
  std::lock_guard lock(m_lock);
  std::string error;
  PJ* operation = Pipeline(projection, error);
  if (!operation) return std::nullopt;
  return DifferentiatedFactors(operation, ellipsoid, longitude * kDegree, latitude * kDegree);
}

const ProjLibrary::FactorModel* ProjLibrary::Projection(const std::string& system) {
  if (const auto found = m_projections.find(system); found != m_projections.end()) return found->second.get();
  std::shared_ptr<const FactorModel>& slot = m_projections[system];
  std::string error;
  PJ* crs = Pipeline(system, error);
  if (!crs || proj_get_type(crs) != PJ_TYPE_PROJECTED_CRS) return nullptr;
  // The system's projection between its own geographic system in radians, longitude first, and a plane of easting
  // and northing in metres: the same conversion, without the order and unit of the system's axes.
  const Object geodetic(proj_crs_get_geodetic_crs(m_context, crs));
  const Object datum(geodetic ? proj_crs_get_datum_forced(m_context, geodetic.get()) : nullptr);
  const Object ellipsoid(geodetic ? proj_get_ellipsoid(m_context, geodetic.get()) : nullptr);
  const Object conversion(proj_crs_get_coordoperation(m_context, crs));
  if (!datum || !ellipsoid || !conversion) return nullptr;
  const Object angles(proj_create_ellipsoidal_2D_cs(m_context, PJ_ELLPS2D_LONGITUDE_LATITUDE, "radian", 1.0));
  const Object plane(proj_create_cartesian_2D_cs(m_context, PJ_CART2D_EASTING_NORTHING, "metre", 1.0));
  const Object geographic(proj_create_geographic_crs_from_datum(m_context, "geographic", datum.get(), angles.get()));
  const Object projected(
      geographic ? proj_create_projected_crs(m_context, "projected", geographic.get(), conversion.get(), plane.get())
                 : nullptr);
  const Object projection(
      projected ? proj_create_crs_to_crs_from_pj(m_context, geographic.get(), projected.get(), nullptr, nullptr)
                : nullptr);
  const char* definition = projection ? proj_as_proj_string(m_context, projection.get(), PJ_PROJ_5, nullptr) : nullptr;
  if (!definition) return nullptr;
  PJ* alone = proj_create(m_context, WithoutAxisOrder(definition).c_str());
  const Object wgs84(proj_create(m_context, "EPSG:4326"));
  const Object fromWgs84(
      wgs84 ? proj_create_crs_to_crs_from_pj(m_context, wgs84.get(), geographic.get(), nullptr, nullptr) : nullptr);
  PJ* normalised = fromWgs84 ? proj_normalize_for_visualization(m_context, fromWgs84.get()) : nullptr;
  if (!alone || !normalised) {
    proj_destroy(alone);
    proj_destroy(normalised);
    return nullptr;
  }
  auto model = std::make_shared<FactorModel>();
  model->projection = std::make_shared<geodesy::Operation>(alone);
  model->fromWgs84 = std::make_shared<geodesy::Operation>(normalised);
  double inverseFlattening = 0;
  int computed = 0;
  proj_ellipsoid_get_parameters(m_context, ellipsoid.get(), &model->ellipsoid.semiMajor, nullptr, &computed,
                                &inverseFlattening);
  model->ellipsoid.flattening = inverseFlattening > 0 ? 1 / inverseFlattening : 0;
  slot = model;
  return slot.get();
}

std::optional<GridFactors> ProjLibrary::SystemFactors(const std::string& system, double longitude, double latitude) {
  std::lock_guard lock(m_lock);
  const FactorModel* model = Projection(system);
  if (!model) return std::nullopt;
  Xyz own{longitude, latitude, 0};
  std::string error;
  if (!Transform(model->fromWgs84->Object(), Direction::Forward, own, false, error)) return std::nullopt;
  return DifferentiatedFactors(model->projection->Object(), model->ellipsoid, own.x, own.y);
}

std::optional<Conversion> ProjLibrary::EpsgConversion(int code) {
  std::lock_guard lock(m_lock);
  const std::string name = std::to_string(code);
  PJ* crs = proj_create_from_database(m_context, "EPSG", name.c_str(), PJ_CATEGORY_CRS, 0, nullptr);
  PJ* operation = crs ? proj_crs_get_coordoperation(m_context, crs) : nullptr;
  PJ* ellipsoid = crs ? proj_get_ellipsoid(m_context, crs) : nullptr;
  std::optional<Conversion> result;
  if (crs) {
    Conversion conversion;
    const char* methodCode = nullptr;
    if (operation && proj_coordoperation_get_method_info(m_context, operation, nullptr, nullptr, &methodCode) &&
        methodCode) {
      conversion.methodCode = std::atoi(methodCode);
      const int count = proj_coordoperation_get_param_count(m_context, operation);
      for (int index = 0; index < count; ++index) {
        const char* parameterCode = nullptr;
        double value = 0, factor = 1;
        const char* unitCategory = nullptr;
        if (!proj_coordoperation_get_param(m_context, operation, index, nullptr, nullptr, &parameterCode, &value,
                                           nullptr, &factor, nullptr, nullptr, nullptr, &unitCategory) ||
            !parameterCode)
          continue;
        const bool angle = unitCategory && std::string(unitCategory) == "angular";
        conversion.parameters[std::atoi(parameterCode)] = angle ? value * factor / kDegree : value * factor;
      }
    }
    if (ellipsoid) {
      int computed = 0;
      proj_ellipsoid_get_parameters(m_context, ellipsoid, &conversion.semiMajor, nullptr, &computed,
                                    &conversion.inverseFlattening);
    }
    result = conversion;
  }
  proj_destroy(ellipsoid);
  proj_destroy(operation);
  proj_destroy(crs);
  return result;
}

void ProjLibrary::FlushCache() {
  std::lock_guard lock(m_lock);
  m_projections.clear();
  m_operations.clear();
  m_pipelines.clear();
}

}  // namespace geodesy
