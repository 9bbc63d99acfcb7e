#include "platform/geodesy/epsg_catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

namespace geodesy {

namespace {

// The database has no index that joins axes to systems, so the tables are read one by one and joined here.
constexpr const char* kAxes =
    "SELECT coordinate_system_auth_name, coordinate_system_code, uom_code FROM axis "
    "WHERE coordinate_system_order = 1";
constexpr const char* kGeodetic =
    "SELECT g.auth_name, g.code, g.name, d.name, el.name FROM geodetic_crs g "
    "LEFT JOIN geodetic_datum d ON d.auth_name = g.datum_auth_name AND d.code = g.datum_code "
    "LEFT JOIN ellipsoid el ON el.auth_name = d.ellipsoid_auth_name AND el.code = d.ellipsoid_code";
constexpr const char* kAreas =
    "SELECT u.object_code, e.name, e.west_lon, e.south_lat, e.east_lon, e.north_lat FROM usage u "
    "JOIN extent e ON e.auth_name = u.extent_auth_name AND e.code = u.extent_code "
    "WHERE u.object_table_name = 'projected_crs' AND u.object_auth_name = 'EPSG'";
constexpr const char* kSystems =
    "SELECT p.code, p.name, c.method_code, p.coordinate_system_auth_name, p.coordinate_system_code, "
    "p.geodetic_crs_auth_name, p.geodetic_crs_code FROM projected_crs p "
    "JOIN conversion_table c ON c.auth_name = p.conversion_auth_name AND c.code = p.conversion_code "
    "WHERE p.auth_name = 'EPSG' AND p.deprecated = 0 AND c.method_auth_name = 'EPSG'";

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

namespace {

/// Runs the query and hands each row to `row`; false when it cannot be prepared.
template <typename Row>
bool EachRow(sqlite3* database, const char* query, Row row) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, query, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return false;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
  sqlite3_finalize(statement);
  return true;
}

std::string Key(sqlite3_stmt* statement, int authority, int code) {
  return Column(statement, authority) + ':' + Column(statement, code);
}

struct Geodetic {
  int code = 0;
  std::string name, datum, ellipsoid;
};

struct Area {
  std::string name;
  GeoBounds bounds;
};

}  // namespace

std::vector<EpsgSystem> ReadEpsgProjectedSystems(const std::string& databasePath) {
  std::vector<EpsgSystem> systems;
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return systems;
  }
  std::unordered_map<std::string, int> units;
  std::unordered_map<std::string, Geodetic> geodetic;
  std::unordered_map<std::string, Area> areas;
  bool ok = EachRow(database, kAxes, [&](sqlite3_stmt* s) { units[Key(s, 0, 1)] = sqlite3_column_int(s, 2); });
  ok = ok && EachRow(database, kGeodetic, [&](sqlite3_stmt* s) {
         geodetic[Key(s, 0, 1)] = {sqlite3_column_int(s, 1), Column(s, 2), Column(s, 3), Column(s, 4)};
       });
  // The first area of use the register gives for a system.
  ok = ok && EachRow(database, kAreas, [&](sqlite3_stmt* s) {
         areas.try_emplace(Column(s, 0), Area{Column(s, 1),
                                              {sqlite3_column_double(s, 2), sqlite3_column_double(s, 3),
                                               sqlite3_column_double(s, 4), sqlite3_column_double(s, 5)}});
       });
  ok = ok && EachRow(database, kSystems, [&](sqlite3_stmt* s) {
         EpsgSystem system;
         system.code = sqlite3_column_int(s, 0);
         system.name = Column(s, 1);
         system.methodCode = sqlite3_column_int(s, 2);
         const auto unit = units.find(Key(s, 3, 4));
         system.unitCode = unit == units.end() ? 0 : unit->second;
         if (const auto found = geodetic.find(Key(s, 5, 6)); found != geodetic.end()) {
           system.geodeticCode = found->second.code;
           system.geodeticName = found->second.name;
           system.datumName = found->second.datum;
           system.ellipsoidName = found->second.ellipsoid;
         }
         if (const auto area = areas.find(Column(s, 0)); area != areas.end()) {
           system.areaName = area->second.name;
           system.bounds = area->second.bounds;
         }
         systems.push_back(std::move(system));
       });
  sqlite3_close(database);
  if (!ok) return {};
  std::sort(systems.begin(), systems.end(), [](const EpsgSystem& a, const EpsgSystem& b) { return a.code < b.code; });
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
