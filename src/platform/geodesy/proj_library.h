#pragma once

/// The projection library behind one small owning class. Every call runs under one lock, because the
/// library's context and its cached operations are shared by the screens and the receive thread.
///
/// Coordinates pass in the library's order: x is easting or longitude, y northing or latitude, z height;
/// angles in decimal degrees, lengths in the system's own unit. A system is named by any definition the
/// library accepts ("EPSG:4326", a WKT or PROJ string); an operation may also be given directly as a
/// pipeline string.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

struct pj_ctx;
struct PJconsts;

namespace geodesy {

struct Xyz {
  double x = 0;
  double y = 0;
  double z = 0;
};

/// Scale and meridian convergence of a projection at one place.
struct GridFactors {
  double scale = 1;        ///< Point scale along the meridian; for conformal projections the scale in every direction.
  double convergence = 0;  ///< Degrees, from grid north to true north, positive east of the central meridian.
};

/// The size of an ellipsoid.
struct Ellipsoid {
  double semiMajor = 0;   ///< Metres.
  double flattening = 0;  ///< 0 for a sphere.
};

enum class Direction { Forward, Inverse };

/// The map projection of a projected system: its EPSG method code and its parameters by EPSG parameter code,
/// angles in degrees, lengths in metres, scales as ratios.
struct Conversion {
  int methodCode = 0;  ///< 0 for a geographic system.
  std::map<int, double> parameters;
  double semiMajor = 0;          ///< Metres.
  double inverseFlattening = 0;  ///< 0 for a sphere.
};

/// A prepared operation of the library; it stays usable after the library's cache was emptied.
class Operation;
using OperationHandle = std::shared_ptr<Operation>;

class ProjLibrary {
 public:
  ProjLibrary();
  ~ProjLibrary();
  ProjLibrary(const ProjLibrary&) = delete;
  ProjLibrary& operator=(const ProjLibrary&) = delete;

  /// The library's own database, which holds the catalogue of predefined systems.
  [[nodiscard]] std::string DatabasePath();

  /// Converts in place between two systems, as the library's best available operation converts them (datum
  /// grids included). With `threeD` false the height passes unchanged. False with the reason in `error`.
  bool Convert(const std::string& from, const std::string& to, Xyz& point, bool threeD, std::string& error);

  /// The operation between two systems, or a pipeline, made once and kept; null with the reason in `error`.
  OperationHandle Prepare(const std::string& from, const std::string& to, std::string& error);
  OperationHandle PreparePipeline(const std::string& pipeline, std::string& error);
  /// Runs a prepared operation in place; with `threeD` false the height passes unchanged.
  bool Run(const Operation& operation, Direction direction, Xyz& point, bool threeD, std::string& error);

  /// True when the library can build the pipeline.
  [[nodiscard]] bool IsValidPipeline(const std::string& pipeline);

  /// Runs a pipeline (a PROJ string whose input is longitude and latitude in degrees) forward or inverse.
  bool RunPipeline(const std::string& pipeline, Direction direction, Xyz& point, std::string& error);

  /// Factors of a projection at (longitude, latitude), degrees on its own ellipsoid. `projection` is a PROJ string
  /// from longitude and latitude in radians to easting and northing in metres, in that order, whatever follows
  /// the projection in it (a turn or a scale of the plane counts). Nothing when the place lies outside what the
  /// projection can map or the plane comes out mirrored.
  [[nodiscard]] std::optional<GridFactors> Factors(const std::string& projection, const Ellipsoid& ellipsoid,
                                                   double longitude, double latitude);

  /// Factors of a projected system at a WGS84 position (degrees). The position is taken to the system's own
  /// geographic system as `Convert` takes it; the factors are those of the system's projection alone in metres with
  /// easting first, whatever order and unit the system's axes have. Nothing for a system that is not projected,
  /// and where `Factors` gives nothing.
  [[nodiscard]] std::optional<GridFactors> SystemFactors(const std::string& system, double longitude, double latitude);

  /// The projection and ellipsoid of the EPSG system with that code (method 0 and no parameters for a
  /// geographic system); nothing for an unknown code.
  [[nodiscard]] std::optional<Conversion> EpsgConversion(int code);

  /// Forgets every cached operation, after a user definition changed.
  void FlushCache();

 private:
  PJconsts* Operation(const std::string& from, const std::string& to, std::string& error);
  PJconsts* Pipeline(const std::string& definition, std::string& error);
  bool Transform(PJconsts* operation, Direction direction, Xyz& point, bool threeD, std::string& error);
  std::string LastError(PJconsts* object = nullptr);
  struct FactorModel;
  /// The projection alone of a projected system and the way to it from WGS84, made once; null when the system has
  /// none.
  const FactorModel* Projection(const std::string& system);

  std::recursive_mutex m_lock;
  pj_ctx* m_context;
  std::map<std::pair<std::string, std::string>, OperationHandle> m_operations;
  std::map<std::string, OperationHandle> m_pipelines;
  std::map<std::string, std::shared_ptr<const FactorModel>> m_projections;  ///< Null for a system without one.
};

}  // namespace geodesy
