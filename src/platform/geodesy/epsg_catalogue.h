#pragma once

/// The projected systems of the EPSG register as the projection library's own database holds them: read once,
/// in a few plain queries, so that lists of systems fill without building each system; or only those of one code
/// or one name, for a program that needs a few systems and not the whole list.

#include <string>
#include <vector>

struct sqlite3;

namespace geodesy {

/// Geographic bounds of a system's area of use, in degrees. `west` may exceed `east` across the antimeridian.
struct GeoBounds {
  double west = -180;
  double south = -90;
  double east = 180;
  double north = 90;
  [[nodiscard]] bool Contains(double longitude, double latitude) const;
};

/// One current (not deprecated) projected system of the register.
struct EpsgSystem {
  int code = 0;
  std::string name;           ///< "NAD83 / UTM zone 11N"
  int methodCode = 0;         ///< EPSG code of the projection method (9807 transverse Mercator, ...)
  int unitCode = 0;           ///< EPSG code of the unit of the first axis (9001 metre, 9003 US survey foot, ...)
  int geodeticCode = 0;       ///< EPSG code of the geographic system it projects
  std::string geodeticName;   ///< "NAD83"
  std::string datumName;      ///< "North American Datum 1983"
  std::string ellipsoidName;  ///< "GRS 1980"
  std::string areaName;       ///< "North America - between 120°W and 114°W - onshore and offshore..."
  GeoBounds bounds;
};

/// Every current projected EPSG system in the database at `databasePath`, in code order; empty when the database
/// cannot be read.
[[nodiscard]] std::vector<EpsgSystem> ReadEpsgProjectedSystems(const std::string& databasePath);

/// The same register opened once, for a program that needs a few systems and not the whole list: each answer is
/// the systems of that list with that EPSG code (none or one), or with exactly that name, each as the whole list
/// gives it, in code order; empty when there is none or the database cannot be read. One thread at a time.
class EpsgRegister {
 public:
  explicit EpsgRegister(std::string databasePath);
  ~EpsgRegister();
  EpsgRegister(const EpsgRegister&) = delete;
  EpsgRegister& operator=(const EpsgRegister&) = delete;

  [[nodiscard]] std::vector<EpsgSystem> SystemsOfCode(int code);
  [[nodiscard]] std::vector<EpsgSystem> SystemsNamed(const std::string& name);

 private:
  [[nodiscard]] sqlite3* Database();

  std::string m_path;
  sqlite3* m_database = nullptr;
  bool m_opened = false;  ///< Opening was tried; a database that cannot be opened is not tried again.
};

/// EPSG names of units and their length in metres; empty name for an unknown code.
[[nodiscard]] std::string EpsgUnitName(int unitCode);

}  // namespace geodesy
