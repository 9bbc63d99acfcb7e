#include "coordsys/catalogue.h"

#include "coordsys/projection_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

namespace coordsys {

namespace {

struct GeographicSystem {
  const char* key;
  int code;
  const char* description;
  const char* datumName;
  const char* ellipsoidName;
};

constexpr GeographicSystem kGeographicSystems[] = {
    {"LL84", 4326, "WGS 84 latitude and longitude", "World Geodetic System 1984", "WGS 84"},
    {"LL83", 4269, "NAD83 latitude and longitude", "North American Datum 1983", "GRS 1980"},
    {"LL27", 4267, "NAD27 latitude and longitude", "North American Datum 1927", "Clarke 1866"},
    {"LLETRS89", 4258, "ETRS89 latitude and longitude", "European Terrestrial Reference System 1989", "GRS 1980"},
    {"LLGDA94", 4283, "GDA94 latitude and longitude", "Geocentric Datum of Australia 1994", "GRS 1980"},
};

std::string Capitals(const std::string& name) {
  std::string key;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key.substr(0, 23);
}

std::string GroupKey(const std::string& family) {
  std::string key = Capitals(family);
  if (key.empty()) key = "OTHER";
  if (key == kGeographicGroup || key == kUserGroup || key == kUtmGroup) key += "X";
  return key.substr(0, 23);
}

std::string Clip(const std::string& text, std::size_t size) { return text.substr(0, size); }

/// "UTM83-11", "UTM84-32N", or empty for a system that is not UTM on NAD83 or WGS 84.
std::string UtmKey(const geodesy::EpsgSystem& system) {
  const std::string& name = system.name;
  for (const auto& [prefix, key] :
       {std::pair{"NAD83 / UTM zone ", "UTM83-"}, std::pair{"WGS 84 / UTM zone ", "UTM84-"}}) {
    const std::size_t length = std::strlen(prefix);
    if (name.compare(0, length, prefix) != 0) continue;
    const std::string zone = name.substr(length);
    if (zone.size() < 2 || zone.size() > 3 || (zone.back() != 'N' && zone.back() != 'S')) return {};
    for (std::size_t i = 0; i + 1 < zone.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(zone[i]))) return {};
    if (std::string(key) == "UTM83-") return zone.back() == 'N' ? key + zone.substr(0, zone.size() - 1) : std::string();
    return key + zone;
  }
  return {};
}

/// Key order with numbers by value: "UTM83-9" before "UTM83-10".
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      const std::string x = a.substr(i, i2 - i), y = b.substr(j, j2 - j);
      const std::string xs = x.substr(std::min(x.find_first_not_of('0'), x.size()));
      const std::string ys = y.substr(std::min(y.find_first_not_of('0'), y.size()));
      if (xs.size() != ys.size()) return xs.size() < ys.size();
      if (xs != ys) return xs < ys;
      i = i2;
      j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

}  // namespace

int Catalogue::ProjectionCodeOf(int epsgMethod, const std::string& name) {
  switch (epsgMethod) {
    case 9807:
      return name.find(" / UTM zone ") != std::string::npos ? kUtm : kTransverseMercator;
    case 9808:
      return kSouthOrientedTransverseMercator;
    case 9801:
      return kLambertOneParallel;
    case 9802:
      return kLambertTwoParallels;
    case 9822:
      return kAlbers;
    case 9806:
      return kCassini;
    case 9809:
      return kObliqueStereographic;
    case 9810:
      return kPolarStereographic;
    case 9820:
      return kLambertAzimuthal;
    case 9815:
      return kObliqueMercatorAzimuth;
    case 9804:
    case 9805:
      return kMercator;
    case 9818:
      return kPolyconic;
    case 1028:
      return kEquidistantCylindrical;
    case 9832:
      return kAzimuthalEquidistant;
    default:
      return 0;
  }
}

namespace {

PredefinedSystem GeographicEntry(const GeographicSystem& system) {
  PredefinedSystem entry;
  entry.key = system.key;
  entry.group = kGeographicGroup;
  entry.definition = "EPSG:" + std::to_string(system.code);
  entry.epsgCode = system.code;
  entry.geographic = true;
  entry.unitName = "DEGREE";
  entry.projectionCode = kGeographic;
  entry.description = system.description;
  entry.datumKey = "EPSG" + std::to_string(system.code);
  entry.datumName = system.datumName;
  entry.ellipsoidName = system.ellipsoidName;
  entry.ellipsoidKey = Capitals(system.ellipsoidName);
  return entry;
}

/// The entry of a projected system, its group key set; nothing when no record can hold its projection.
std::optional<PredefinedSystem> ProjectedEntry(const geodesy::EpsgSystem& system) {
  const int projection = Catalogue::ProjectionCodeOf(system.methodCode, system.name);
  if (!projection) return std::nullopt;
  PredefinedSystem entry;
  const std::string utmKey = UtmKey(system);
  entry.key = utmKey.empty() ? "EPSG" + std::to_string(system.code) : utmKey;
  entry.group = utmKey.empty() ? GroupKey(system.geodeticName) : kUtmGroup;
  entry.definition = "EPSG:" + std::to_string(system.code);
  entry.epsgCode = system.code;
  entry.unitName = geodesy::EpsgUnitName(system.unitCode);
  entry.projectionCode = projection;
  entry.description = Clip(system.name, 63);
  entry.datumKey = "EPSG" + std::to_string(system.geodeticCode);
  entry.datumName = Clip(system.datumName, 63);
  entry.ellipsoidName = Clip(system.ellipsoidName, 63);
  entry.ellipsoidKey = Capitals(system.ellipsoidName);
  entry.bounds = system.bounds;
  return entry;
}

/// The EPSG code of a key "EPSG" and the code as the catalogue writes it ("EPSG27700"); 0 for any other key.
int CodeOfKey(const std::string& key) {
  constexpr std::size_t kPrefix = 4;
  if (key.compare(0, kPrefix, "EPSG") != 0 || key.size() == kPrefix || key.size() > kPrefix + 9) return 0;
  int code = 0;
  for (std::size_t i = kPrefix; i < key.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(key[i]))) return 0;
    code = code * 10 + (key[i] - '0');
  }
  return key == "EPSG" + std::to_string(code) ? code : 0;
}

/// The one register name that can give a UTM key: "UTM83-11" from "NAD83 / UTM zone 11N", "UTM84-32N" from
/// "WGS 84 / UTM zone 32N"; empty for a key of another form.
std::string NameOfUtmKey(const std::string& key) {
  for (const auto& [prefix, name] :
       {std::pair{"UTM83-", "NAD83 / UTM zone "}, std::pair{"UTM84-", "WGS 84 / UTM zone "}}) {
    const std::size_t length = std::strlen(prefix);
    if (key.size() <= length || key.compare(0, length, prefix) != 0) continue;
    const std::string zone = key.substr(length);
    return std::string(name) + zone + (std::string(prefix) == "UTM83-" ? "N" : "");
  }
  return {};
}

}  // namespace

Catalogue::Catalogue(const std::vector<geodesy::EpsgSystem>& epsg) {
  SystemGroup geographic{kGeographicGroup, "Geographic (latitude and longitude)", {}};
  for (const auto& system : kGeographicSystems) {
    geographic.systems.push_back(m_systems.size());
    m_systems.push_back(GeographicEntry(system));
  }
  SystemGroup utm{kUtmGroup, "Universal Transverse Mercator on NAD83 and WGS 84", {}};
  std::map<std::string, SystemGroup> families;
  for (const auto& system : epsg) {
    auto entry = ProjectedEntry(system);
    if (!entry) continue;
    SystemGroup* group = &utm;
    if (entry->group != kUtmGroup) {
      group = &families[entry->group];
      if (group->key.empty()) {
        group->key = entry->group;
        group->description = Clip(system.geodeticName + " (" + system.datumName + ")", 63);
      }
    }
    group->systems.push_back(m_systems.size());
    m_systems.push_back(std::move(*entry));
  }
  m_groups.push_back(std::move(geographic));
  m_groups.push_back(std::move(utm));
  for (auto& [key, group] : families) m_groups.push_back(std::move(group));
  m_groups.push_back(SystemGroup{kUserGroup, "User-defined systems", {}});
  for (auto& group : m_groups)
    std::sort(group.systems.begin(), group.systems.end(),
              [this](std::size_t a, std::size_t b) { return NaturalLess(m_systems[a].key, m_systems[b].key); });
  for (std::size_t i = 0; i < m_systems.size(); ++i) {
    m_byKey.emplace(m_systems[i].key, i);
    m_byDatum.emplace(m_systems[i].datumKey, i);
    m_byEllipsoid.emplace(m_systems[i].ellipsoidKey, i);
  }
}

std::optional<PredefinedSystem> Catalogue::Lookup(const std::string& key, const RegisterReader& read) {
  for (const auto& system : kGeographicSystems)
    if (key == system.key) return GeographicEntry(system);
  // Only the rows of one code or one name can carry the key; of those the first in code order holds it.
  const int code = CodeOfKey(key);
  const std::string name = code ? std::string() : NameOfUtmKey(key);
  if (!code && name.empty()) return std::nullopt;
  for (const auto& system : read(code, name)) {
    auto entry = ProjectedEntry(system);
    if (entry && entry->key == key) return entry;
  }
  return std::nullopt;
}

const PredefinedSystem* Catalogue::FindByDatum(const std::string& datumKey) const {
  const auto found = m_byDatum.find(datumKey);
  return found == m_byDatum.end() ? nullptr : &m_systems[found->second];
}

const PredefinedSystem* Catalogue::FindByEllipsoid(const std::string& ellipsoidKey) const {
  const auto found = m_byEllipsoid.find(ellipsoidKey);
  return found == m_byEllipsoid.end() ? nullptr : &m_systems[found->second];
}

const PredefinedSystem* Catalogue::Find(const std::string& key) const {
  const auto found = m_byKey.find(key);
  return found == m_byKey.end() ? nullptr : &m_systems[found->second];
}

}  // namespace coordsys
