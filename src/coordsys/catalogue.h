#pragma once

/// The predefined systems: every current projected EPSG system whose projection a definition record can hold,
/// plus a few geographic ones, each under a key name of at most 23 characters without ":" and in a group named
/// after its geodetic system. UTM systems on NAD83 and WGS 84 get the keys "UTM83-11" and "UTM84-32N"; the
/// rest "EPSG" and the code ("EPSG27700"). Geographic systems are in the group "LL", user-defined ones in "UDS".

#include "platform/geodesy/epsg_catalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace coordsys {

inline constexpr const char* kGeographicGroup = "LL";
inline constexpr const char* kUserGroup = "UDS";
inline constexpr const char* kUtmGroup = "UTM";

struct PredefinedSystem {
  std::string key;
  std::string group;
  std::string definition;  ///< What the projection library converts: "EPSG:26911".
  int epsgCode = 0;
  bool geographic = false;
  std::string unitName;  ///< "METER", "DEGREE", "USSFOOT", ...
  int projectionCode = 0;
  std::string description;
  std::string datumKey;  ///< "EPSG4269": the geographic system's code
  std::string datumName;
  std::string ellipsoidKey;  ///< "GRS1980", "WGS84": the ellipsoid's name in capitals, letters and digits only
  std::string ellipsoidName;
  geodesy::GeoBounds bounds;
};

struct SystemGroup {
  std::string key;
  std::string description;
  std::vector<std::size_t> systems;  ///< Indexes into `Catalogue::Systems`, in key order.
};

class Catalogue {
 public:
  explicit Catalogue(const std::vector<geodesy::EpsgSystem>& epsg);

  /// Groups in the order they are listed: "LL" first, then "UTM", the families by name, and "UDS" last (empty
  /// here; the user's systems are added by the library).
  [[nodiscard]] const std::vector<SystemGroup>& Groups() const { return m_groups; }
  [[nodiscard]] const std::vector<PredefinedSystem>& Systems() const { return m_systems; }
  [[nodiscard]] const PredefinedSystem* Find(const std::string& key) const;
  /// A system on that datum or ellipsoid, or null when no predefined one names it.
  [[nodiscard]] const PredefinedSystem* FindByDatum(const std::string& datumKey) const;
  [[nodiscard]] const PredefinedSystem* FindByEllipsoid(const std::string& ellipsoidKey) const;

  /// The projection code a record gives a system of this EPSG method and name; 0 when no record can hold it.
  [[nodiscard]] static int ProjectionCodeOf(int epsgMethod, const std::string& name);

  /// Reads the register's systems of one EPSG code (when the code is above 0) or of one name, in code order.
  using RegisterReader = std::function<std::vector<geodesy::EpsgSystem>(int code, const std::string& name)>;
  /// The system that `Find` gives for that key, found from the register's few rows that can carry the key, without
  /// reading the whole register; nothing when the catalogue has no such key.
  [[nodiscard]] static std::optional<PredefinedSystem> Lookup(const std::string& key, const RegisterReader& read);

 private:
  std::vector<PredefinedSystem> m_systems;
  std::vector<SystemGroup> m_groups;
  std::unordered_map<std::string, std::size_t> m_byKey;
  std::unordered_map<std::string, std::size_t> m_byDatum;
  std::unordered_map<std::string, std::size_t> m_byEllipsoid;
};

}  // namespace coordsys
