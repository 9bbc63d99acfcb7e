#pragma once

/// The coordinate-system library: the predefined catalogue, the user's writable dictionaries of systems, datums
/// and ellipsoids in the "mapping" folder, and conversion between any two systems by key name, all under one
/// lock. The folder and the cache of located systems are process-wide, so there is one library for the program.
///
/// Dictionary files: "Coordsys", "Datums" and "Elipsoid", each a 32-bit little-endian magic number followed by
/// records of 728, 364 or 208 bytes (definition_records.h). They hold only user definitions; predefined ones come
/// from the projection library's database and cannot be replaced or deleted.

#include "coordsys/catalogue.h"
#include "coordsys/definition_records.h"
#include "platform/geodesy/epsg_catalogue.h"
#include "platform/geodesy/proj_library.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace coordsys {

/// A system located by key name: its three records and how it converts.
struct LocatedSystem {
  DefinitionSet records;
  bool predefined = false;
  bool geographic = false;
  std::string definition;          ///< Predefined: the projection library's name of the system ("EPSG:26911").
  std::string pipeline;            ///< User-defined: from WGS84 degrees to the grid.
  std::string projectionStep;      ///< User-defined: the projection alone, for grid factors.
  std::string geographicPipeline;  ///< User-defined: from WGS84 degrees to the datum's own, for grid factors.
  std::string datumName;           ///< Descriptive names, as the records give them.
  std::string ellipsoidName;
  int projectionCode = 0;
  int datumMethod = 0;
  /// False for a predefined system with a projection parameter that its record cannot hold (an oblique Mercator
  /// whose grid is not turned by its azimuth): a copy of the record would convert otherwise.
  bool recordHoldsProjection = true;
  geodesy::GeoBounds bounds;  ///< Useful range, degrees.
};

/// How positions go from one system to another: one operation between two predefined systems, or two through
/// WGS84 when either is user-defined.
struct Route {
  geodesy::OperationHandle first;
  geodesy::Direction firstDirection = geodesy::Direction::Forward;
  geodesy::OperationHandle second;  ///< Null for a single operation.
  geodesy::Direction secondDirection = geodesy::Direction::Forward;
};

/// A system of a group as the lists show it.
struct GroupMember {
  std::string key;
  std::string unitName;
};

/// Check codes of `CheckSystem`, 201 to 255.
enum CheckCode : int {
  kCheckAzimuth = 201,
  kCheckAzimuthValue = 202,
  kCheckOriginLatitude = 203,
  kCheckOriginLongitude = 205,
  kCheckUnit = 210,
  kCheckStandardParallel = 213,
  kCheckEqualParallels = 217,
  kCheckScaleReduction = 227,
  kCheckKeyName = 235,
  kCheckDatumName = 236,
  kCheckEllipsoidName = 237,
  kCheckRangeLongitudes = 238,
  kCheckRangeLatitudes = 239,
  kCheckRangeXy = 241,
  kCheckProjection = 245,
  kCheckUtmZone = 246,
  kCheckUtmHemisphere = 247,
  kCheckQuadrant = 248,
  kCheckDatum = 252,
  kCheckEllipsoid = 254,
};

class CCoordSysLibrary {
 public:
  /// The program's library.
  static CCoordSysLibrary& Instance();

  CCoordSysLibrary();
  ~CCoordSysLibrary();

  /// Points the library at the dictionary folder: 0 when its three dictionaries are there and whole, else -1
  /// with the reason as the error text. Predefined systems are found either way.
  int SetDictionaryFolder(const QString& folder);
  /// Creates the dictionaries that are missing in the folder, empty; never touches one that exists. Then makes
  /// all three writable.
  void CreateMissingDictionaries(const QString& folder);

  /// The located system, or null for a name found nowhere. Located systems are cached until `FlushCache`.
  [[nodiscard]] std::shared_ptr<const LocatedSystem> Locate(const std::string& key);
  /// True when `Locate` finds the system; predefined ones are answered from the catalogue alone.
  [[nodiscard]] bool CanLocate(const std::string& key);
  [[nodiscard]] bool IsPredefined(const std::string& key);
  [[nodiscard]] bool IsPredefinedDatum(const std::string& key);
  [[nodiscard]] bool IsPredefinedEllipsoid(const std::string& key);

  /// Copies of the definitions of that key name; nothing when there is none.
  [[nodiscard]] std::optional<CsDef> SystemDefinition(const std::string& key);
  [[nodiscard]] std::optional<DtDef> DatumDefinition(const std::string& key);
  [[nodiscard]] std::optional<ElDef> EllipsoidDefinition(const std::string& key);

  /// Removes one user definition; -1 with the error text when it cannot be written, 0 when removed or absent.
  int DeleteSystem(const std::string& key);
  int DeleteDatum(const std::string& key);
  int DeleteEllipsoid(const std::string& key);

  /// Stores the three definitions of a user system all together: after a failure every dictionary holds what it
  /// held before. The reasons, one a line, in `error`.
  bool SaveUserSystem(const DefinitionSet& set, std::string& error);

  /// Problems of a system definition, as check codes in the order found. The datum and ellipsoid it names are
  /// the records given with it when their key names match, else those of the dictionaries.
  [[nodiscard]] std::vector<int> CheckSystem(const CsDef& definition, const DtDef* datum = nullptr,
                                             const ElDef* ellipsoid = nullptr);
  /// False, with the error text set, when the key name is not acceptable.
  bool CheckKeyName(const std::string& key);
  /// Makes the message of a check code the current error text.
  void ReportCheck(int code);
  [[nodiscard]] std::string ErrorText();

  /// Converts in place between two systems by key name (x east or longitude, y north or latitude, z height); with
  /// `threeD` false the height passes unchanged. False with the reason in `error`.
  bool Convert(const std::string& from, const std::string& to, geodesy::Xyz& point, bool threeD, std::string& error);
  /// The route between two systems, made once; null with the reason in `error`. A route stays valid until
  /// `Generation` changes.
  [[nodiscard]] std::shared_ptr<const Route> PrepareRoute(const std::string& from, const std::string& to,
                                                          std::string& error);
  bool RunRoute(const Route& route, geodesy::Xyz& point, bool threeD, std::string& error);
  /// Changes whenever definitions may have changed, so that prepared routes and located systems are taken anew.
  [[nodiscard]] int Generation() const { return m_generation; }

  /// Scale and convergence of the system at a WGS84 position, from its projection alone: at the position on the
  /// system's own datum, in metres with easting first. Scale 1 and convergence 0 for a geographic system; nothing
  /// for an unknown system and where they cannot be computed.
  [[nodiscard]] std::optional<geodesy::GridFactors> Factors(const std::string& key, double longitude, double latitude);
  /// True when the WGS84 position lies in the system's useful range.
  [[nodiscard]] bool InUsefulRange(const LocatedSystem& system, double longitude, double latitude);

  /// Groups: the predefined ones and "UDS". False past the last.
  bool GroupAt(int index, std::string& key, std::string& description);
  /// The members of a group in list order, user systems included for "UDS".
  [[nodiscard]] std::vector<GroupMember> GroupMembers(const std::string& groupKey);

  /// Empties the cache of located systems and operations.
  void FlushCache();

  /// Held by everyone who must not overlap a change of definitions.
  std::recursive_mutex& Lock() { return m_lock; }

  [[nodiscard]] geodesy::ProjLibrary& Proj() { return m_proj; }

 private:
  /// The whole catalogue, read on first use: for the lists, and for datums and ellipsoids by key.
  const Catalogue& Predefined();
  /// The predefined system of that key name in any letter case, or null. Until the whole catalogue is needed,
  /// each key is looked up in the register alone: checking a few names must not read the whole register.
  const PredefinedSystem* FindPredefined(const std::string& key);
  std::shared_ptr<const LocatedSystem> BuildPredefined(const PredefinedSystem& system);
  std::shared_ptr<const LocatedSystem> BuildUser(const CsDef& cs);
  bool WriteDictionaries(std::string& error);
  static QString DictionaryStamp(const QString& folder);
  void SetError(const QString& text) { m_error = text.toStdString(); }

  std::recursive_mutex m_lock;
  geodesy::ProjLibrary m_proj;
  std::unique_ptr<Catalogue> m_catalogue;
  std::map<std::string, std::optional<PredefinedSystem>> m_lookedUp;  ///< By key in capitals, found or not.
  std::unique_ptr<geodesy::EpsgRegister> m_register;                  ///< Open for those single look-ups.
  QString m_folder;
  QString m_stamp;  ///< Sizes and times of the dictionaries as last read or written.
  bool m_dictionariesUsable = false;
  std::map<std::string, CsDef> m_systems;
  std::map<std::string, DtDef> m_datums;
  std::map<std::string, ElDef> m_ellipsoids;
  std::map<std::string, std::shared_ptr<const LocatedSystem>> m_cache;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const Route>> m_routes;
  std::atomic<int> m_generation{0};
  std::string m_error;
};

}  // namespace coordsys
