#include "coordsys/coordsys_library.h"

#include "coordsys/proj_definition.h"
#include "coordsys/projection_tables.h"
#include "coordsys/texts.h"
#include "platform/base/atomic_file.h"
#include "platform/base/format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cmath>
#include <cstring>

namespace coordsys {

namespace {

constexpr const char* kWgs84 = "EPSG:4326";

struct Dictionary {
  const char* file;
  std::uint32_t magic;
  std::size_t recordSize;
};
constexpr Dictionary kSystems{"Coordsys", 0x800D0012u, CsDef::kSize};
constexpr Dictionary kDatums{"Datums", 0x800D0011u, DtDef::kSize};
constexpr Dictionary kEllipsoids{"Elipsoid", 0x800D0010u, ElDef::kSize};

QByteArray Magic(std::uint32_t magic) {
  QByteArray bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((magic >> (8 * i)) & 0xFF);
  return bytes;
}

QString PathOf(const QString& folder, const Dictionary& dictionary) {
  return QDir(folder).filePath(QString::fromLatin1(dictionary.file));
}

/// The records of a dictionary file, or nothing when it is missing, has another magic or ends inside a record.
template <typename Record>
std::optional<std::map<std::string, Record>> ReadDictionary(const QString& path, const Dictionary& dictionary) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 4 || bytes.left(4) != Magic(dictionary.magic) ||
      (static_cast<std::size_t>(bytes.size()) - 4) % dictionary.recordSize != 0)
    return std::nullopt;
  std::map<std::string, Record> records;
  for (qsizetype offset = 4; offset < bytes.size(); offset += static_cast<qsizetype>(Record::kSize)) {
    Record record;
    std::memcpy(record.bytes.data(), bytes.constData() + offset, Record::kSize);
    const std::string key = record.KeyName();
    if (key.empty()) return std::nullopt;
    records[key] = record;
  }
  return records;
}

template <typename Record>
QByteArray DictionaryBytes(const std::map<std::string, Record>& records, const Dictionary& dictionary) {
  QByteArray bytes = Magic(dictionary.magic);
  for (const auto& [key, record] : records)
    bytes.append(reinterpret_cast<const char*>(record.bytes.data()), static_cast<qsizetype>(Record::kSize));
  return bytes;
}

/// Key names are compared without regard to case; predefined ones are all capitals.
std::string Upper(std::string key) {
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

template <typename Map>
auto FindUser(Map& records, const std::string& key) {
  if (auto exact = records.find(key); exact != records.end()) return exact;
  const std::string upper = Upper(key);
  for (auto i = records.begin(); i != records.end(); ++i)
    if (Upper(i->first) == upper) return i;
  return records.end();
}

/// Stores the record in place of one of the same name in any letter case.
template <typename Map, typename Record>
void Store(Map& records, const std::string& key, const Record& record) {
  if (const auto existing = FindUser(records, key); existing != records.end()) records.erase(existing);
  records[key] = record;
}

bool InRange(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

double Parameter(const geodesy::Conversion& conversion, int code) {
  const auto found = conversion.parameters.find(code);
  return found == conversion.parameters.end() ? 0.0 : found->second;
}

/// The projection a record gives a predefined system. A "UTM zone" whose false easting carries the zone number
/// (32500000) or whose other parameters are not the zone's is a transverse Mercator, which holds them.
int RecordProjection(int projection, const geodesy::Conversion& conversion) {
  if (projection != kUtm) return projection;
  const double lon0 = Parameter(conversion, 8802), fn = Parameter(conversion, 8807);
  const double zone = std::round((lon0 + 183) / 6);
  const bool plain = Parameter(conversion, 8806) == 500000 && (fn == 0 || fn == 10000000) &&
                     Parameter(conversion, 8805) == 0.9996 && Parameter(conversion, 8801) == 0 && zone >= 1 &&
                     zone <= 60 && std::fabs(lon0 - (6 * zone - 183)) < 1e-9;
  return plain ? kUtm : kTransverseMercator;
}

/// Fills the projection fields of a predefined system's record from its EPSG parameters.
void SetProjectionFields(CsDef& cs, int projection, const geodesy::Conversion& conversion) {
  auto p = [&conversion](int code) {
    const auto found = conversion.parameters.find(code);
    return found == conversion.parameters.end() ? 0.0 : found->second;
  };
  // EPSG parameters: 8801 latitude of natural origin, 8802 its longitude, 8805 scale there, 8806/8807 false
  // easting and northing; 8821/8822 latitude and longitude of false origin, 8823/8824 first and second standard
  // parallel, 8826/8827 easting and northing at the false origin; 8811-8817 the oblique Mercator's centre.
  double fe = p(8806), fn = p(8807), k = p(8805), lat0 = p(8801), lon0 = p(8802);
  switch (projection) {
    case kTransverseMercator:
    case kSouthOrientedTransverseMercator:
    case kCassini:
    case kPolyconic:
      cs.SetParameter(1, lon0);
      break;
    case kUtm: {
      cs.SetParameter(1, std::round((lon0 + 183) / 6));
      cs.SetParameter(2, fn > 0 ? -1 : 1);
      break;
    }
    case kAlbers:
    case kLambertTwoParallels:
      cs.SetParameter(1, p(8823));
      cs.SetParameter(2, p(8824));
      lat0 = p(8821), lon0 = p(8822), fe = p(8826), fn = p(8827);
      break;
    case kMercator:
      cs.SetParameter(1, lon0);
      cs.SetParameter(2, p(8823));
      if (k == 0) k = 1;
      break;
    case kEquidistantCylindrical:
      cs.SetParameter(1, p(8823));
      break;
    case kObliqueMercatorAzimuth:
      cs.SetParameter(1, p(8812));
      cs.SetParameter(2, p(8811));
      cs.SetParameter(3, p(8813));
      k = p(8815), lat0 = p(8811), lon0 = p(8812), fe = p(8816), fn = p(8817);
      break;
    default:
      break;
  }
  cs.Set(CsDef::kOriginLongitude, lon0);
  cs.Set(CsDef::kOriginLatitude, lat0);
  cs.Set(CsDef::kFalseEasting, fe);
  cs.Set(CsDef::kFalseNorthing, fn);
  cs.Set(CsDef::kScaleReduction, k == 0 ? 1.0 : k);
}

}  // namespace

CCoordSysLibrary& CCoordSysLibrary::Instance() {
  static CCoordSysLibrary library;
  return library;
}

CCoordSysLibrary::CCoordSysLibrary() = default;
CCoordSysLibrary::~CCoordSysLibrary() = default;

const Catalogue& CCoordSysLibrary::Predefined() {
  std::lock_guard lock(m_lock);
  if (!m_catalogue) {
    m_catalogue = std::make_unique<Catalogue>(geodesy::ReadEpsgProjectedSystems(m_proj.DatabasePath()));
    m_register.reset();  // every later key is answered from the catalogue
  }
  return *m_catalogue;
}

const PredefinedSystem* CCoordSysLibrary::FindPredefined(const std::string& key) {
  std::lock_guard lock(m_lock);
  const std::string upper = Upper(key);
  if (m_catalogue) return m_catalogue->Find(upper);
  auto [entry, added] = m_lookedUp.try_emplace(upper);
  if (added) {
    if (!m_register) m_register = std::make_unique<geodesy::EpsgRegister>(m_proj.DatabasePath());
    entry->second = Catalogue::Lookup(upper, [this](int code, const std::string& name) {
      return code ? m_register->SystemsOfCode(code) : m_register->SystemsNamed(name);
    });
  }
  return entry->second ? &*entry->second : nullptr;
}

QString CCoordSysLibrary::DictionaryStamp(const QString& folder) {
  QString stamp;
  for (const Dictionary* dictionary : {&kSystems, &kDatums, &kEllipsoids}) {
    const QFileInfo info(PathOf(folder, *dictionary));
    stamp += QString::number(info.size()) + ':' + QString::number(info.lastModified().toMSecsSinceEpoch()) + ';';
  }
  return stamp;
}

int CCoordSysLibrary::SetDictionaryFolder(const QString& folder) {
  std::lock_guard lock(m_lock);
  // The same folder, unchanged since it was read, is already in memory.
  const QString stamp = DictionaryStamp(folder);
  if (m_dictionariesUsable && folder == m_folder && stamp == m_stamp) return 0;
  m_folder = folder;
  m_stamp = stamp;
  m_cache.clear();
  m_routes.clear();
  ++m_generation;
  m_systems.clear();
  m_datums.clear();
  m_ellipsoids.clear();
  auto systems = ReadDictionary<CsDef>(PathOf(folder, kSystems), kSystems);
  auto datums = ReadDictionary<DtDef>(PathOf(folder, kDatums), kDatums);
  auto ellipsoids = ReadDictionary<ElDef>(PathOf(folder, kEllipsoids), kEllipsoids);
  m_dictionariesUsable = systems && datums && ellipsoids;
  if (!m_dictionariesUsable) {
    SetError(CLoadStr(text::DictionariesUnusable));
    return -1;
  }
  m_systems = std::move(*systems);
  m_datums = std::move(*datums);
  m_ellipsoids = std::move(*ellipsoids);
  return 0;
}

void CCoordSysLibrary::CreateMissingDictionaries(const QString& folder) {
  std::lock_guard lock(m_lock);
  QDir().mkpath(folder);
  for (const Dictionary* dictionary : {&kSystems, &kDatums, &kEllipsoids}) {
    const QString path = PathOf(folder, *dictionary);
    if (!QFileInfo::exists(path)) (void)ReplaceFileAtomically(path, Magic(dictionary->magic));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  }
}

bool CCoordSysLibrary::CanLocate(const std::string& key) {
  std::lock_guard lock(m_lock);
  if (FindUser(m_systems, key) == m_systems.end() && IsPredefined(key)) return true;
  return Locate(key) != nullptr;
}

bool CCoordSysLibrary::IsPredefined(const std::string& key) { return FindPredefined(key) != nullptr; }
bool CCoordSysLibrary::IsPredefinedDatum(const std::string& key) { return Predefined().FindByDatum(Upper(key)); }
bool CCoordSysLibrary::IsPredefinedEllipsoid(const std::string& key) {
  return Predefined().FindByEllipsoid(Upper(key));
}

std::shared_ptr<const LocatedSystem> CCoordSysLibrary::BuildPredefined(const PredefinedSystem& system) {
  auto located = std::make_shared<LocatedSystem>();
  located->predefined = true;
  located->geographic = system.geographic;
  located->definition = system.definition;
  located->datumName = system.datumName;
  located->ellipsoidName = system.ellipsoidName;
  located->projectionCode = system.projectionCode;
  located->bounds = system.bounds;
  const auto conversion = m_proj.EpsgConversion(system.epsgCode);
  if (!conversion) return nullptr;
  const int projection =
      system.geographic ? system.projectionCode : RecordProjection(system.projectionCode, *conversion);
  located->projectionCode = projection;
  // The record has no field for the angle by which an oblique Mercator's grid is turned; it follows the azimuth.
  const auto rectified = conversion->parameters.find(8814);
  located->recordHoldsProjection = projection != kObliqueMercatorAzimuth || rectified == conversion->parameters.end() ||
                                   std::fabs(rectified->second - Parameter(*conversion, 8813)) < 1e-9;
  CsDef& cs = located->records.cs;
  cs.SetText(CsDef::kKeyName, CsDef::kKeySize, system.key);
  cs.SetText(CsDef::kDatumKeyName, CsDef::kKeySize, system.datumKey);
  cs.SetText(CsDef::kEllipsoidKeyName, CsDef::kKeySize, system.ellipsoidKey);
  if (const auto* entry = FindProjection(projection))
    cs.SetText(CsDef::kProjectionKeyName, CsDef::kKeySize, entry->keyName);
  cs.SetText(CsDef::kGroup, CsDef::kKeySize, system.group);
  cs.SetText(CsDef::kUnitName, CsDef::kUnitSize, system.unitName);
  cs.SetText(CsDef::kDescription, CsDef::kDescriptionSize, system.description);
  cs.SetText(CsDef::kSource, CsDef::kDescriptionSize, "EPSG " + std::to_string(system.epsgCode));
  cs.SetInt16(CsDef::kQuadrant, 1);
  cs.SetInt16(CsDef::kProtection, 1);
  cs.Set(CsDef::kMapScale, 1.0);
  cs.Set(CsDef::kMinLongitude, system.bounds.west);
  cs.Set(CsDef::kMinLatitude, system.bounds.south);
  cs.Set(CsDef::kMaxLongitude, system.bounds.east);
  cs.Set(CsDef::kMaxLatitude, system.bounds.north);
  if (!system.geographic) SetProjectionFields(cs, projection, *conversion);
  DtDef& dt = located->records.dt;
  dt.SetText(DtDef::kKeyName, 24, system.datumKey);
  dt.SetText(DtDef::kEllipsoidKeyName, 24, system.ellipsoidKey);
  dt.SetText(DtDef::kDescription, 64, system.datumName);
  dt.SetText(DtDef::kSource, 64, "EPSG");
  dt.SetInt16(DtDef::kProtection, 1);
  ElDef& el = located->records.el;
  el.SetText(ElDef::kKeyName, 24, system.ellipsoidKey);
  el.SetDouble(ElDef::kSemiMajor, conversion->semiMajor);
  const double f = conversion->inverseFlattening > 0 ? 1 / conversion->inverseFlattening : 0;
  el.SetDouble(ElDef::kSemiMinor, conversion->semiMajor * (1 - f));
  el.SetDouble(ElDef::kFlattening, f);
  el.SetText(ElDef::kDescription, 64, system.ellipsoidName);
  el.SetText(ElDef::kSource, 64, "EPSG");
  el.SetInt16(ElDef::kProtection, 1);
  return located;
}

std::shared_ptr<const LocatedSystem> CCoordSysLibrary::BuildUser(const CsDef& cs) {
  auto located = std::make_shared<LocatedSystem>();
  located->records.cs = cs;
  const std::string datumKey = cs.DatumKeyName();
  std::string ellipsoidKey = cs.EllipsoidKeyName();
  if (!datumKey.empty()) {
    const auto datum = DatumDefinition(datumKey);
    if (!datum) return nullptr;
    located->records.dt = *datum;
    ellipsoidKey = datum->EllipsoidKeyName();
  }
  const auto ellipsoid = EllipsoidDefinition(ellipsoidKey);
  if (!ellipsoid) return nullptr;
  located->records.el = *ellipsoid;
  located->datumName = located->records.dt.Description();
  located->ellipsoidName = ellipsoid->Description();
  located->datumMethod = located->records.dt.Method();
  const auto* projection = FindProjection(cs.ProjectionKeyName());
  located->projectionCode = projection ? projection->code : -1;
  located->bounds = {cs.At(CsDef::kMinLongitude), cs.At(CsDef::kMinLatitude), cs.At(CsDef::kMaxLongitude),
                     cs.At(CsDef::kMaxLatitude)};
  std::string error;
  const auto pipeline = PipelineFromWgs84(located->records, error);
  const auto step = ProjectionStep(located->records, error);
  const auto geographic = GeographicPipelineFromWgs84(located->records, error);
  if (!pipeline || !step || !geographic) return nullptr;
  located->pipeline = *pipeline;
  located->projectionStep = *step;
  located->geographicPipeline = *geographic;
  // A pipeline the projection library refuses makes the system unusable, as an unknown name is.
  if (!m_proj.IsValidPipeline(located->pipeline)) return nullptr;
  return located;
}

std::shared_ptr<const LocatedSystem> CCoordSysLibrary::Locate(const std::string& key) {
  std::lock_guard lock(m_lock);
  if (key.empty()) return nullptr;
  if (const auto cached = m_cache.find(key); cached != m_cache.end()) return cached->second;
  std::shared_ptr<const LocatedSystem> located;
  if (const auto user = FindUser(m_systems, key); user != m_systems.end())
    located = BuildUser(user->second);
  else if (const auto* system = FindPredefined(key))
    located = BuildPredefined(*system);
  if (located) m_cache[key] = located;
  return located;
}

std::optional<CsDef> CCoordSysLibrary::SystemDefinition(const std::string& key) {
  std::lock_guard lock(m_lock);
  if (const auto user = FindUser(m_systems, key); user != m_systems.end()) return user->second;
  if (FindPredefined(key)) {
    if (const auto located = Locate(key)) return located->records.cs;
  }
  return std::nullopt;
}

std::optional<DtDef> CCoordSysLibrary::DatumDefinition(const std::string& key) {
  std::lock_guard lock(m_lock);
  if (const auto user = FindUser(m_datums, key); user != m_datums.end()) return user->second;
  if (const auto* system = Predefined().FindByDatum(Upper(key))) {
    if (const auto located = Locate(system->key)) return located->records.dt;
  }
  return std::nullopt;
}

std::optional<ElDef> CCoordSysLibrary::EllipsoidDefinition(const std::string& key) {
  std::lock_guard lock(m_lock);
  if (const auto user = FindUser(m_ellipsoids, key); user != m_ellipsoids.end()) return user->second;
  if (const auto* system = Predefined().FindByEllipsoid(Upper(key))) {
    if (const auto located = Locate(system->key)) return located->records.el;
  }
  return std::nullopt;
}

bool CCoordSysLibrary::WriteDictionaries(std::string& error) {
  struct Pending {
    QString path;
    QByteArray contents;
    QByteArray previous;
  };
  std::vector<Pending> files;
  auto add = [&](const Dictionary& dictionary, QByteArray contents) {
    const QString path = PathOf(m_folder, dictionary);
    QFile old(path);
    QByteArray previous = old.open(QIODevice::ReadOnly) ? old.readAll() : Magic(dictionary.magic);
    if (previous != contents) files.push_back({path, std::move(contents), std::move(previous)});
  };
  add(kEllipsoids, DictionaryBytes(m_ellipsoids, kEllipsoids));
  add(kDatums, DictionaryBytes(m_datums, kDatums));
  add(kSystems, DictionaryBytes(m_systems, kSystems));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const WriteResult written = ReplaceFileAtomically(files[i].path, files[i].contents);
    if (written) {
      m_stamp = DictionaryStamp(m_folder);
      continue;
    }
    error = QSprintf(text::DictionaryNotWritten, files[i].path, written.error).toStdString();
    for (std::size_t j = 0; j < i; ++j) (void)ReplaceFileAtomically(files[j].path, files[j].previous);
    m_stamp = DictionaryStamp(m_folder);
    return false;
  }
  return true;
}

bool CCoordSysLibrary::SaveUserSystem(const DefinitionSet& set, std::string& error) {
  std::lock_guard lock(m_lock);
  const auto systems = m_systems;
  const auto datums = m_datums;
  const auto ellipsoids = m_ellipsoids;
  auto restore = [&] {
    m_systems = systems;
    m_datums = datums;
    m_ellipsoids = ellipsoids;
  };
  error.clear();
  // Each refused definition adds its reason, ellipsoid first, as the three would be stored.
  auto check = [&](bool acceptable, const std::string& key, bool predefined) {
    if (acceptable && !predefined) return true;
    if (!error.empty()) error += "\r\n";
    error += !acceptable ? ErrorText() : CLoadStr(text::PredefinedProtected).toStdString() + " " + key;
    return false;
  };
  const std::string elKey = set.el.KeyName(), dtKey = set.dt.KeyName(), csKey = set.cs.KeyName();
  bool ok = check(CheckKeyName(elKey), elKey, IsPredefinedEllipsoid(elKey));
  ok = check(CheckKeyName(dtKey), dtKey, IsPredefinedDatum(dtKey)) && ok;
  ok = check(CheckKeyName(csKey), csKey, IsPredefined(csKey)) && ok;
  if (!ok || !m_dictionariesUsable) {
    if (!m_dictionariesUsable && error.empty()) error = CLoadStr(text::DictionariesUnusable).toStdString();
    SetError(QString::fromStdString(error));
    return false;
  }
  Store(m_ellipsoids, elKey, set.el);
  Store(m_datums, dtKey, set.dt);
  Store(m_systems, csKey, set.cs);
  if (!WriteDictionaries(error)) {
    restore();
    SetError(QString::fromStdString(error));
    return false;
  }
  FlushCache();
  return true;
}

namespace {

template <typename Record>
int DeleteRecord(CCoordSysLibrary& library, std::map<std::string, Record>& records, const std::string& key,
                 const std::function<bool(std::string&)>& write, const std::function<void(const QString&)>& setError) {
  const auto found = FindUser(records, key);
  if (found == records.end()) return 0;
  const auto previous = records;
  records.erase(found);
  std::string error;
  if (!write(error)) {
    records = previous;
    setError(QString::fromStdString(error));
    return -1;
  }
  library.FlushCache();
  return 0;
}

}  // namespace

int CCoordSysLibrary::DeleteSystem(const std::string& key) {
  std::lock_guard lock(m_lock);
  return DeleteRecord(
      *this, m_systems, key, [this](std::string& e) { return WriteDictionaries(e); },
      [this](const QString& t) { SetError(t); });
}

int CCoordSysLibrary::DeleteDatum(const std::string& key) {
  std::lock_guard lock(m_lock);
  return DeleteRecord(
      *this, m_datums, key, [this](std::string& e) { return WriteDictionaries(e); },
      [this](const QString& t) { SetError(t); });
}

int CCoordSysLibrary::DeleteEllipsoid(const std::string& key) {
  std::lock_guard lock(m_lock);
  return DeleteRecord(
      *this, m_ellipsoids, key, [this](std::string& e) { return WriteDictionaries(e); },
      [this](const QString& t) { SetError(t); });
}

bool CCoordSysLibrary::CheckKeyName(const std::string& key) {
  std::lock_guard lock(m_lock);
  bool acceptable = !key.empty() && key.size() <= 23 && std::isalnum(static_cast<unsigned char>(key.front()));
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_-.:$", c)) acceptable = false;
  if (!acceptable) SetError(CLoadStr(text::BadKeyName));
  return acceptable;
}

std::vector<int> CCoordSysLibrary::CheckSystem(const CsDef& cs, const DtDef* datum, const ElDef* ellipsoid) {
  std::lock_guard lock(m_lock);
  std::vector<int> codes;
  auto problem = [&codes](bool failed, int code) {
    if (failed) codes.push_back(code);
  };
  const std::string savedError = m_error;
  problem(!CheckKeyName(cs.KeyName()), kCheckKeyName);
  const auto* projection = FindProjection(cs.ProjectionKeyName());
  problem(!projection || projection->code == kGeographic, kCheckProjection);
  const std::string unit = cs.UnitName();
  problem(unit != "METER", kCheckUnit);
  const int quadrant = cs.Int16(CsDef::kQuadrant);
  problem(quadrant == 0 || quadrant < -4 || quadrant > 4, kCheckQuadrant);
  const double lon0 = cs.At(CsDef::kOriginLongitude), lat0 = cs.At(CsDef::kOriginLatitude);
  const double k = cs.At(CsDef::kScaleReduction);
  const double p1 = cs.Parameter(1), p2 = cs.Parameter(2), p3 = cs.Parameter(3);
  const int code = projection ? projection->code : 0;
  problem(!InRange(lat0, -90, 90), kCheckOriginLatitude);
  problem(!InRange(lon0, -180, 180), kCheckOriginLongitude);
  switch (code) {
    case kTransverseMercator:
    case kSouthOrientedTransverseMercator:
    case kCassini:
    case kPolyconic:
    case kEquidistantConic:
    case kMercator:
      problem(!InRange(p1, -180, 180), kCheckOriginLongitude);
      break;
    case kObliqueMercatorAzimuth:
      problem(!InRange(p1, -180, 180), kCheckOriginLongitude);
      problem(!InRange(p2, -90, 90), kCheckOriginLatitude);
      problem(!InRange(p3, -360, 360), kCheckAzimuth);
      break;
    case kAzimuthalEquidistant:
    case kLambertAzimuthal:
      problem(!InRange(p1, -360, 360), kCheckAzimuth);
      break;
    case kObliqueMercatorTwoPoints:
      problem(!InRange(p1, -90, 90) || !InRange(p3, -90, 90), kCheckStandardParallel);
      problem(!InRange(p2, -180, 180), kCheckOriginLongitude);
      break;
    default:
      break;
  }
  switch (code) {
    case kAlbers:
    case kLambertTwoParallels:
      problem(!InRange(p1, -90, 90) || !InRange(p2, -90, 90), kCheckStandardParallel);
      problem(std::fabs(p1 + p2) < 1e-9, kCheckEqualParallels);
      break;
    case kEquidistantConic:
      problem(!InRange(p2, -90, 90) || std::fabs(p2) < 1e-9, kCheckStandardParallel);
      break;
    case kEquidistantCylindrical:
      problem(!InRange(p1, -89.999, 89.999), kCheckStandardParallel);
      break;
    case kMercator:
      problem(!InRange(p2, -89.999, 89.999), kCheckStandardParallel);
      break;
    default:
      break;
  }
  switch (code) {
    case kTransverseMercator:
    case kSouthOrientedTransverseMercator:
    case kObliqueStereographic:
    case kPolarStereographic:
    case kLambertOneParallel:
    case kObliqueMercatorTwoPoints:
    case kMercator:
    case kObliqueMercatorAzimuth:
      problem(!InRange(k, 0.3, 2.0), kCheckScaleReduction);
      break;
    case kUtm:
      problem(p1 < 1 || p1 > 60 || p1 != std::floor(p1), kCheckUtmZone);
      problem(p2 != 1.0 && p2 != -1.0, kCheckUtmHemisphere);
      break;
    default:
      break;
  }
  problem(!(cs.At(CsDef::kMinLongitude) < cs.At(CsDef::kMaxLongitude)), kCheckRangeLongitudes);
  problem(!(cs.At(CsDef::kMinLatitude) < cs.At(CsDef::kMaxLatitude)), kCheckRangeLatitudes);
  const double minX = cs.At(CsDef::kMinX), minY = cs.At(CsDef::kMinY), maxX = cs.At(CsDef::kMaxX),
               maxY = cs.At(CsDef::kMaxY);
  problem((minX != 0 || minY != 0 || maxX != 0 || maxY != 0) && !(minX < maxX && minY < maxY), kCheckRangeXy);
  DefinitionSet set{cs, {}, {}};
  const std::string datumKey = cs.DatumKeyName();
  std::string ellipsoidKey = cs.EllipsoidKeyName();
  if (!datumKey.empty()) {
    problem(!CheckKeyName(datumKey), kCheckDatumName);
    const auto found = datum && datum->KeyName() == datumKey ? std::optional<DtDef>(*datum) : DatumDefinition(datumKey);
    problem(!found, kCheckDatum);
    if (found) set.dt = *found;
  }
  problem(!CheckKeyName(ellipsoidKey), kCheckEllipsoidName);
  const auto found = ellipsoid && ellipsoid->KeyName() == ellipsoidKey ? std::optional<ElDef>(*ellipsoid)
                                                                       : EllipsoidDefinition(ellipsoidKey);
  problem(!found, kCheckEllipsoid);
  if (found) set.el = *found;
  // What passes must also convert.
  if (codes.empty()) {
    std::string error;
    const auto pipeline = PipelineFromWgs84(set, error);
    problem(!pipeline || !m_proj.IsValidPipeline(*pipeline), kCheckProjection);
  }
  m_error = savedError;
  return codes;
}

void CCoordSysLibrary::ReportCheck(int code) {
  std::lock_guard lock(m_lock);
  const Text* message = nullptr;
  switch (code) {
    case kCheckAzimuth:
      message = &text::BadAzimuth;
      break;
    case kCheckOriginLatitude:
      message = &text::BadOriginLatitude;
      break;
    case kCheckOriginLongitude:
      message = &text::BadOriginLongitude;
      break;
    case kCheckUnit:
      message = &text::BadUnitName;
      break;
    case kCheckStandardParallel:
      message = &text::BadStandardParallel;
      break;
    case kCheckEqualParallels:
      message = &text::EqualOppositeParallels;
      break;
    case kCheckScaleReduction:
      message = &text::BadScaleReduction;
      break;
    case kCheckKeyName:
      message = &text::BadKeyName;
      break;
    case kCheckDatumName:
      message = &text::BadDatumName;
      break;
    case kCheckEllipsoidName:
      message = &text::BadEllipsoidName;
      break;
    case kCheckRangeLongitudes:
      message = &text::BadRangeLongitudes;
      break;
    case kCheckRangeLatitudes:
      message = &text::BadRangeLatitudes;
      break;
    case kCheckRangeXy:
      message = &text::BadRangeXy;
      break;
    case kCheckUtmZone:
      message = &text::BadUtmZone;
      break;
    case kCheckUtmHemisphere:
      message = &text::BadUtmHemisphere;
      break;
    case kCheckQuadrant:
      message = &text::BadQuadrant;
      break;
    case kCheckDatum:
      message = &text::UnknownDatum;
      break;
    case kCheckEllipsoid:
      message = &text::UnknownEllipsoid;
      break;
    default:
      message = &text::BadProjection;
      break;
  }
  SetError(CLoadStr(*message));
}

std::string CCoordSysLibrary::ErrorText() {
  std::lock_guard lock(m_lock);
  return m_error;
}

std::shared_ptr<const Route> CCoordSysLibrary::PrepareRoute(const std::string& from, const std::string& to,
                                                            std::string& error) {
  std::lock_guard lock(m_lock);
  const auto key = std::make_pair(from, to);
  if (const auto found = m_routes.find(key); found != m_routes.end()) return found->second;
  const auto source = Locate(from);
  const auto target = Locate(to);
  if (!source || !target) {
    error = QSprintf(text::NotInDictionary, QString::fromStdString(source ? to : from)).toStdString();
    return nullptr;
  }
  auto route = std::make_shared<Route>();
  if (source->predefined && target->predefined) {
    route->first = m_proj.Prepare(source->definition, target->definition, error);
  } else {
    // A user-defined system converts through WGS84.
    if (source->predefined) {
      route->first = m_proj.Prepare(source->definition, kWgs84, error);
    } else {
      route->first = m_proj.PreparePipeline(source->pipeline, error);
      route->firstDirection = geodesy::Direction::Inverse;
    }
    if (target->predefined) {
      route->second = m_proj.Prepare(kWgs84, target->definition, error);
    } else {
      route->second = m_proj.PreparePipeline(target->pipeline, error);
    }
    if (!route->second) return nullptr;
  }
  if (!route->first) return nullptr;
  m_routes[key] = route;
  return route;
}

bool CCoordSysLibrary::RunRoute(const Route& route, geodesy::Xyz& point, bool threeD, std::string& error) {
  if (!route.second) return m_proj.Run(*route.first, route.firstDirection, point, threeD, error);
  // Pipelines carry the height through the datum shift; a conversion in two dimensions keeps it.
  geodesy::Xyz p = point;
  if (!m_proj.Run(*route.first, route.firstDirection, p, true, error) ||
      !m_proj.Run(*route.second, route.secondDirection, p, true, error))
    return false;
  if (!threeD) p.z = point.z;
  point = p;
  return true;
}

bool CCoordSysLibrary::Convert(const std::string& from, const std::string& to, geodesy::Xyz& point, bool threeD,
                               std::string& error) {
  std::lock_guard lock(m_lock);
  const auto route = PrepareRoute(from, to, error);
  return route && RunRoute(*route, point, threeD, error);
}

std::optional<geodesy::GridFactors> CCoordSysLibrary::Factors(const std::string& key, double longitude,
                                                              double latitude) {
  std::lock_guard lock(m_lock);
  const auto system = Locate(key);
  if (!system) return std::nullopt;
  if (system->geographic) return geodesy::GridFactors{1, 0};
  if (system->predefined) return m_proj.SystemFactors(system->definition, longitude, latitude);
  const auto ellipsoid = EllipsoidSize(system->records.el);
  geodesy::Xyz own{longitude, latitude, 0};
  std::string error;
  if (!ellipsoid || !m_proj.RunPipeline(system->geographicPipeline, geodesy::Direction::Forward, own, error))
    return std::nullopt;
  return m_proj.Factors(system->projectionStep, *ellipsoid, own.x, own.y);
}

bool CCoordSysLibrary::InUsefulRange(const LocatedSystem& system, double longitude, double latitude) {
  return system.bounds.Contains(longitude, latitude);
}

bool CCoordSysLibrary::GroupAt(int index, std::string& key, std::string& description) {
  std::lock_guard lock(m_lock);
  const auto& groups = Predefined().Groups();
  if (index < 0 || index >= static_cast<int>(groups.size())) return false;
  key = groups[static_cast<std::size_t>(index)].key;
  description = key == kUserGroup ? CLoadStr(text::UserSystemGroup).toStdString()
                                  : groups[static_cast<std::size_t>(index)].description;
  return true;
}

std::vector<GroupMember> CCoordSysLibrary::GroupMembers(const std::string& groupKey) {
  std::lock_guard lock(m_lock);
  std::vector<GroupMember> members;
  if (groupKey == kUserGroup) {
    for (const auto& [key, cs] : m_systems)
      if (cs.Group() == kUserGroup) members.push_back({key, cs.UnitName()});
    return members;
  }
  const Catalogue& catalogue = Predefined();
  for (const auto& group : catalogue.Groups()) {
    if (group.key != groupKey) continue;
    for (std::size_t index : group.systems)
      members.push_back({catalogue.Systems()[index].key, catalogue.Systems()[index].unitName});
  }
  return members;
}

void CCoordSysLibrary::FlushCache() {
  std::lock_guard lock(m_lock);
  m_cache.clear();
  m_routes.clear();
  ++m_generation;
  m_proj.FlushCache();
}

}  // namespace coordsys
