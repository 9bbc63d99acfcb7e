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

/// Runs the query with its parameters bound by `bind` and hands each row to `row`; false when it cannot be
/// prepared.
template <typename Bind, typename Row>
bool EachRow(sqlite3* database, const std::string& query, Bind bind, Row row) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return false;
  }
  bind(statement);
  while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
  sqlite3_finalize(statement);
  return true;
}

template <typename Row>
bool EachRow(sqlite3* database, const std::string& query, Row row) {
  return EachRow(
      database, query, [](sqlite3_stmt*) {}, row);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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

/// A row of the systems query, before its unit, geodetic system and area are joined to it.
struct Pending {
  EpsgSystem system;
  std::string csAuthority, csCode, geodeticAuthority, geodeticCode;
};

/// Which systems to read: all, those of one code, or those of one name.
struct Selection {
  std::string where;  ///< Added to the systems query; empty for all.
  int code = 0;
  std::string name;
};

sqlite3* Open(const std::string& databasePath) {
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(databasePath.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) return database;
  sqlite3_close(database);
  return nullptr;
}

std::vector<EpsgSystem> ReadSystems(sqlite3* database, const Selection& selection) {
  std::vector<EpsgSystem> systems;
  if (!database) return systems;
  std::vector<Pending> pending;
  bool ok = EachRow(
      database, kSystems + selection.where,
      [&](sqlite3_stmt* s) {
        if (selection.code) sqlite3_bind_int(s, 1, selection.code);
        if (!selection.name.empty()) BindText(s, 1, selection.name);
      },
      [&](sqlite3_stmt* s) {
        Pending row;
        row.system.code = sqlite3_column_int(s, 0);
        row.system.name = Column(s, 1);
        row.system.methodCode = sqlite3_column_int(s, 2);
        row.csAuthority = Column(s, 3);
        row.csCode = Column(s, 4);
        row.geodeticAuthority = Column(s, 5);
        row.geodeticCode = Column(s, 6);
        pending.push_back(std::move(row));
      });
  std::unordered_map<std::string, int> units;
  std::unordered_map<std::string, Geodetic> geodetic;
  std::unordered_map<std::string, Area> areas;
  auto unitRow = [&](sqlite3_stmt* s) { units[Key(s, 0, 1)] = sqlite3_column_int(s, 2); };
  auto geodeticRow = [&](sqlite3_stmt* s) {
    geodetic[Key(s, 0, 1)] = {sqlite3_column_int(s, 1), Column(s, 2), Column(s, 3), Column(s, 4)};
  };
  // The first area of use the register gives for a system.
  auto areaRow = [&](sqlite3_stmt* s) {
    areas.try_emplace(Column(s, 0), Area{Column(s, 1),
                                         {sqlite3_column_double(s, 2), sqlite3_column_double(s, 3),
                                          sqlite3_column_double(s, 4), sqlite3_column_double(s, 5)}});
  };
  if (selection.where.empty()) {
    ok = ok && EachRow(database, kAxes, unitRow) && EachRow(database, kGeodetic, geodeticRow) &&
         EachRow(database, kAreas, areaRow);
  } else {
    // A few systems: only their own rows of the other tables.
    for (const Pending& row : pending) {
      auto pair = [](const std::string& authority, const std::string& code) {
        return [&authority, &code](sqlite3_stmt* s) {
          BindText(s, 1, authority);
          BindText(s, 2, code);
        };
      };
      const std::string code = std::to_string(row.system.code);
      ok = ok &&
           EachRow(database,
                   std::string(kAxes) + " AND coordinate_system_auth_name = ?1 AND coordinate_system_code = ?2",
                   pair(row.csAuthority, row.csCode), unitRow) &&
           EachRow(database, std::string(kGeodetic) + " WHERE g.auth_name = ?1 AND g.code = ?2",
                   pair(row.geodeticAuthority, row.geodeticCode), geodeticRow) &&
           EachRow(
               database, std::string(kAreas) + " AND u.object_code = ?1",
               [&code](sqlite3_stmt* s) { BindText(s, 1, code); }, areaRow);
    }
  }
  for (Pending& row : pending) {
    EpsgSystem system = std::move(row.system);
    const auto unit = units.find(row.csAuthority + ':' + row.csCode);
    system.unitCode = unit == units.end() ? 0 : unit->second;
    if (const auto found = geodetic.find(row.geodeticAuthority + ':' + row.geodeticCode); found != geodetic.end()) {
      system.geodeticCode = found->second.code;
      system.geodeticName = found->second.name;
      system.datumName = found->second.datum;
      system.ellipsoidName = found->second.ellipsoid;
    }
    if (const auto area = areas.find(std::to_string(system.code)); area != areas.end()) {
      system.areaName = area->second.name;
      system.bounds = area->second.bounds;
    }
    systems.push_back(std::move(system));
  }
  if (!ok) return {};
  std::sort(systems.begin(), systems.end(), [](const EpsgSystem& a, const EpsgSystem& b) { return a.code < b.code; });
  return systems;
}

}  // namespace

std::vector<EpsgSystem> ReadEpsgProjectedSystems(const std::string& databasePath) {
  sqlite3* database = Open(databasePath);
  auto systems = ReadSystems(database, {});
  sqlite3_close(database);
  return systems;
}

EpsgRegister::EpsgRegister(std::string databasePath) : m_path(std::move(databasePath)) {}

EpsgRegister::~EpsgRegister() { sqlite3_close(m_database); }

sqlite3* EpsgRegister::Database() {
  if (!m_opened) m_database = Open(m_path);
  m_opened = true;
  return m_database;
}

std::vector<EpsgSystem> EpsgRegister::SystemsOfCode(int code) {
  if (code <= 0) return {};
  return ReadSystems(Database(), {" AND p.code = ?1", code, {}});
}

std::vector<EpsgSystem> EpsgRegister::SystemsNamed(const std::string& name) {
  if (name.empty()) return {};
  return ReadSystems(Database(), {" AND p.name = ?1", 0, name});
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
