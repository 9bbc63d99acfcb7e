#include "platform/geodesy/epsg_catalogue.h"

#include <sqlite3.h>

namespace geodesy {

namespace {

// Each system with the unit of its first axis, its geographic system, datum and ellipsoid, and the first area of
// use the register gives for it.
constexpr const char* kQuery = R"(
SELECT p.code, p.name, c.method_code, a.uom_code, g.code, g.name, d.name, el.name,
       e.name, e.west_lon, e.south_lat, e.east_lon, e.north_lat
FROM projected_crs p
JOIN conversion_table c ON c.auth_name = p.conversion_auth_name AND c.code = p.conversion_code
JOIN axis a ON a.coordinate_system_auth_name = p.coordinate_system_auth_name
           AND a.coordinate_system_code = p.coordinate_system_code AND a.coordinate_system_order = 1
JOIN geodetic_crs g ON g.auth_name = p.geodetic_crs_auth_name AND g.code = p.geodetic_crs_code
LEFT JOIN geodetic_datum d ON d.auth_name = g.datum_auth_name AND d.code = g.datum_code
LEFT JOIN ellipsoid el ON el.auth_name = d.ellipsoid_auth_name AND el.code = d.ellipsoid_code
LEFT JOIN usage u ON u.object_table_name = 'projected_crs' AND u.object_auth_name = p.auth_name
                 AND u.object_code = p.code
LEFT JOIN extent e ON e.auth_name = u.extent_auth_name AND e.code = u.extent_code
WHERE p.auth_name = 'EPSG' AND p.deprecated = 0 AND c.method_auth_name = 'EPSG'
GROUP BY p.code
ORDER BY CAST(p.code AS INTEGER)
)";

std::string Column(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

bool GeoBounds::Contains(double longitude, double latitude) const {
  if (latitude < south || latitude > north) return false;
  if (west <= east) return longitude >= west && longitude <= east;
  return longitude >= west || longitude <= east;  // across the antimeridian
}

std::vector<EpsgSystem> ReadEpsgProjectedSystems(const std::string& databasePath) {
  std::vector<EpsgSystem> systems;
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return systems;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, kQuery, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      EpsgSystem system;
      system.code = sqlite3_column_int(statement, 0);
      system.name = Column(statement, 1);
      system.methodCode = sqlite3_column_int(statement, 2);
      system.unitCode = sqlite3_column_int(statement, 3);
      system.geodeticCode = sqlite3_column_int(statement, 4);
      system.geodeticName = Column(statement, 5);
      system.datumName = Column(statement, 6);
      system.ellipsoidName = Column(statement, 7);
      system.areaName = Column(statement, 8);
      if (sqlite3_column_type(statement, 9) != SQLITE_NULL)
        system.bounds = {sqlite3_column_double(statement, 9), sqlite3_column_double(statement, 10),
                         sqlite3_column_double(statement, 11), sqlite3_column_double(statement, 12)};
      systems.push_back(std::move(system));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  return systems;
}

std::string EpsgUnitName(int unitCode) {
  switch (unitCode) {
    case 9001:
      return "METER";
    case 9002:
      return "FOOT";
    case 9003:
      return "USSFOOT";
    case 9005:
      return "CLARKEFOOT";
    case 9031:
      return "GERMANMETER";
    case 9036:
      return "KILOMETER";
    case 9037:
      return "CLARKEYARD";
    case 9039:
      return "SEARSCHAIN";
    case 9040:
      return "SEARSYARD";
    case 9041:
      return "SEARSFOOT";
    case 9042:
      return "SEARSCHAIN";
    case 9084:
      return "INDIANYARD";
    case 9094:
      return "GOLDCOASTFOOT";
    case 9098:
      return "BENOITCHAIN";
    case 9102:
      return "DEGREE";
    case 9301:
      return "CLARKECHAIN";
    default:
      return "";
  }
}

}  // namespace geodesy
