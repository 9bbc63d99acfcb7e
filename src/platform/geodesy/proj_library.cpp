#include "platform/geodesy/proj_library.h"

#include <proj.h>

#include <cmath>
#include <cstdlib>

namespace geodesy {

namespace {

constexpr double kDegree = M_PI / 180.0;

bool IsFinite(const PJ_COORD& coordinate) {
  return std::isfinite(coordinate.xyz.x) && std::isfinite(coordinate.xyz.y) && coordinate.xyz.x != HUGE_VAL &&
         coordinate.xyz.y != HUGE_VAL;
}

}  // namespace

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

std::optional<GridFactors> ProjLibrary::Factors(const std::string& projection, double longitude, double latitude) {
  std::lock_guard lock(m_lock);
  std::string error;
  PJ* operation = Pipeline(projection, error);
  if (!operation) return std::nullopt;
  const PJ_FACTORS factors = proj_factors(operation, proj_coord(longitude * kDegree, latitude * kDegree, 0, 0));
  if (proj_errno(operation) || !std::isfinite(factors.meridional_scale)) {
    proj_errno_reset(operation);
    return std::nullopt;
  }
  return GridFactors{factors.meridional_scale, factors.meridian_convergence / kDegree};
}

std::optional<GridFactors> ProjLibrary::SystemFactors(const std::string& system, double longitude, double latitude) {
  std::lock_guard lock(m_lock);
  std::string error;
  PJ* crs = Pipeline(system, error);
  if (!crs || proj_get_type(crs) != PJ_TYPE_PROJECTED_CRS) return std::nullopt;
  const PJ_FACTORS factors = proj_factors(crs, proj_coord(longitude * kDegree, latitude * kDegree, 0, 0));
  if (proj_errno(crs) || !std::isfinite(factors.meridional_scale) || factors.meridional_scale == 0) {
    proj_errno_reset(crs);
    return std::nullopt;
  }
  return GridFactors{factors.meridional_scale, factors.meridian_convergence / kDegree};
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
  m_operations.clear();
  m_pipelines.clear();
}

}  // namespace geodesy
