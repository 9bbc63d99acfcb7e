#include "coordsys/gps_position.h"

#include "coordsys/catalogue.h"
#include "coordsys/coordsys_library.h"
#include "coordsys/texts.h"
#include "platform/base/format.h"
#include "platform/base/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <mutex>

namespace {

constexpr const char* kWgs84Key = "LL84";
constexpr auto kLockWait = std::chrono::milliseconds(200);

coordsys::CCoordSysLibrary& Library() { return coordsys::CCoordSysLibrary::Instance(); }

/// Holds the conversion lock for one conversion, when it could be had within the wait.
class ConversionLock {
 public:
  explicit ConversionLock(TimedRecursiveMutex& mutex) : m_mutex(mutex), m_held(mutex.try_lock_for(kLockWait)) {}
  ~ConversionLock() {
    if (m_held) m_mutex.unlock();
  }
  explicit operator bool() const { return m_held; }

 private:
  TimedRecursiveMutex& m_mutex;
  bool m_held;
};

template <typename T>
void Put(T* out, T value) {
  if (out) *out = value;
}

/// Converts between WGS84 Earth-centred coordinates (EPSG:4978: x, y, z in metres) and WGS84 longitude,
/// latitude and ellipsoidal height (EPSG:4979: degrees, degrees, metres), holding the conversion lock; the
/// result's three axes go to `x`, `y` and `z` in that order of each system (longitude first). False when the
/// lock could not be had or the conversion failed.
bool ConvertGeocentric(TimedRecursiveMutex& mutex, const char* from, const char* to, geodesy::Xyz point, double* x,
                       double* y, double* z) {
  ConversionLock lock(mutex);
  if (!lock) return false;
  std::string error;
  if (!Library().Proj().Convert(from, to, point, true, error)) return false;
  Put(x, point.x);
  Put(y, point.y);
  Put(z, point.z);
  return true;
}

bool StartsWithUserGroup(const std::string& group) { return group.rfind(coordsys::kUserGroup, 0) == 0; }

/// WGS84 longitude and latitude of a grid point of `system`, holding the conversion lock; nothing when the lock
/// could not be had or the point not converted.
std::optional<geodesy::Xyz> Wgs84Of(TimedRecursiveMutex& mutex, const QString& system, double north, double east) {
  ConversionLock lock(mutex);
  if (!lock) return std::nullopt;
  geodesy::Xyz point{east, north, 0};
  std::string error;
  if (!Library().Convert(system.toStdString(), kWgs84Key, point, false, error)) return std::nullopt;
  return point;
}

}  // namespace

CGPSPosition::CGPSPosition() = default;

CGPSPosition::~CGPSPosition() {
  std::lock_guard lock(m_hConvertMutex);
  m_hGeoid.reset();
  m_hGeoidA.reset();
  m_hGeoidB.reset();
}

void CGPSPosition::SetCollaborators(IUserPrompt* prompt, ICoordSysSetup* setup) {
  m_prompt = prompt;
  m_setup = setup;
}

QString CGPSPosition::DictionaryFolder() { return ProgramFile(QStringLiteral("mapping")); }

bool CGPSPosition::OpenDictionaries(const QString& title) {
  if (Library().SetDictionaryFolder(DictionaryFolder()) == 0) return true;
  if (m_prompt) m_prompt->Tell(PromptKind::Warning, CLoadStr(text::DictionariesUnusable), title);
  return false;
}

bool CGPSPosition::IsNoGeoidChoice(const QString& model) {
  return model == CLoadStr(text::NoGeoidModel) || model == CLoadStr(text::NoGeoidEllipsoidHeights);
}

bool CGPSPosition::PrepareCurrent(std::string& error) {
  auto& library = Library();
  if (m_toGrid && m_toGeodetic && m_current && m_generation == library.Generation()) return true;
  const std::string system = m_strCoordSys.toStdString();
  m_generation = library.Generation();
  m_current = library.Locate(system);
  m_toGrid = library.PrepareRoute(kWgs84Key, system, error);
  m_toGeodetic = m_toGrid ? library.PrepareRoute(system, kWgs84Key, error) : nullptr;
  if (m_current && m_toGrid && m_toGeodetic) return true;
  m_generation = -1;
  return false;
}

CGPSPosition::GeoidLoad CGPSPosition::LoadGeoid(const QString& name, std::unique_ptr<geodesy::GeoidGrid>& grid) {
  grid.reset();
  if (name.isEmpty() || IsNoGeoidChoice(name)) return GeoidLoad::NoGeoid;
  // The name may come from a job's raw file: one that leads outside the folder names no file of ours.
  const QString folder = QDir::cleanPath(DictionaryFolder());
  const QString path = QDir::cleanPath(folder + QLatin1Char('/') + QString(name).replace('\\', '/'));
  if (!path.startsWith(folder + QLatin1Char('/'))) return GeoidLoad::Missing;
  QFileInfo info(path);
  if (!info.exists()) {
    // The lists match a stored model to its file without regard to case, and so does the set-up: a job
    // written where names ignore case still finds its geoid here.
    const QFileInfo wanted(path);
    const QStringList same = QDir(wanted.absolutePath()).entryList(QDir::Files);
    for (const QString& file : same)
      if (file.compare(wanted.fileName(), Qt::CaseInsensitive) == 0) {
        info = QFileInfo(wanted.absoluteDir(), file);
        break;
      }
  }
  if (!info.exists() || info.isDir()) return GeoidLoad::Missing;
  std::string error;
  grid = geodesy::GeoidGrid::Open(QFile::encodeName(info.filePath()).toStdString(), error);
  return grid ? GeoidLoad::Loaded : GeoidLoad::Unusable;
}

bool CGPSPosition::SetProjection(const QString& coordSys, const QString& verticalModel, QString& error) {
  if (coordSys.isEmpty()) return false;
  std::lock_guard lock(m_hConvertMutex);
  if (!Library().Locate(coordSys.toStdString())) {
    error = CLoadStr(text::UnknownCoordSys) + coordSys;
    return false;
  }
  m_strCoordSys = coordSys;
  m_generation = -1;
  if (verticalModel.isEmpty()) return false;
  switch (LoadGeoid(verticalModel, m_hGeoid)) {
    case GeoidLoad::Missing:
      error = CLoadStr(text::GeoidFileMissingStart) + verticalModel + CLoadStr(text::GeoidFileMissing);
      return false;
    case GeoidLoad::Unusable:
      error = verticalModel + CLoadStr(text::GeoidNotUsable);
      return false;
    case GeoidLoad::Loaded:
    case GeoidLoad::NoGeoid:
      break;
  }
  m_strVerticalModel = verticalModel;
  m_heights = verticalModel == CLoadStr(text::NoGeoidEllipsoidHeights) ? Heights::EllipsoidHeights
              : verticalModel == CLoadStr(text::NoGeoidModel)          ? Heights::NoGeoid
                                                                       : Heights::Geoid;
  return true;
}

int CGPSPosition::SetupProjection(bool showUi, bool messageOnly, const std::function<bool()>& ended) {
  const QString coordSys = m_setup ? m_setup->GetCoordSys() : QString();
  const QString model = m_setup ? m_setup->GetGeoidModelName() : QString();
  QString reason;
  if (coordSys.isEmpty() || model.isEmpty())
    reason = CLoadStr(text::NoCoordSysConfigured);
  else if (SetProjection(coordSys, model, reason))
    return 1;
  if (!showUi || reason.isEmpty()) return 0;
  // The dialog sets the chosen system up itself; anything short of that leaves the reason standing.
  if (!messageOnly && m_setup && m_setup->RunSelectionDialog(reason)) return 1;
  if (ended && ended()) return 0;
  if (m_prompt)
    m_prompt->Tell(PromptKind::Warning, reason + CLoadStr(text::ChooseCoordSysAgain), CLoadStr(text::Localization));
  return 0;
}

void CGPSPosition::LoadGeoidPair(const QString& nameA, const QString& nameB) {
  std::lock_guard lock(m_hConvertMutex);
  m_geoidAFailed = LoadGeoid(nameA, m_hGeoidA) != GeoidLoad::Loaded && !nameA.isEmpty() && !IsNoGeoidChoice(nameA);
  m_geoidBFailed = LoadGeoid(nameB, m_hGeoidB) != GeoidLoad::Loaded && !nameB.isEmpty() && !IsNoGeoidChoice(nameB);
}

void CGPSPosition::ReleaseGeoidPair() {
  std::lock_guard lock(m_hConvertMutex);
  m_hGeoidA.reset();
  m_hGeoidB.reset();
  m_geoidAFailed = m_geoidBFailed = false;
}

QString CGPSPosition::GetLastMessage() const {
  std::lock_guard lock(m_hConvertMutex);
  return m_strLastMessage;
}

void CGPSPosition::SetConversionFailure(const std::string& reason) {
  m_strLastMessage = QSprintf(text::ConversionFailed, QString::fromStdString(reason));
}

int CGPSPosition::GeodeticToGrid(double latitude, double longitude, double height, double* north, double* east,
                                 double* elevation) {
  ConversionLock lock(m_hConvertMutex);
  if (!lock) return kFailed;
  return GeodeticToGridUnlocked(latitude, longitude, height, north, east, elevation);
}

int CGPSPosition::GeodeticToGridUnlocked(double latitude, double longitude, double height, double* north, double* east,
                                         double* elevation) {
  double separation = 0;
  if (HasGeoidModel()) {
    const auto n = m_hGeoid ? m_hGeoid->Separation(longitude, latitude) : std::nullopt;
    if (!n) {
      m_strLastMessage = CLoadStr(text::GeoidSeparationFailed);
      return kFailed;
    }
    separation = *n;
  }
  geodesy::Xyz point{longitude, latitude, height};
  std::string error;
  if (!PrepareCurrent(error) || !Library().RunRoute(*m_toGrid, point, false, error)) {
    SetConversionFailure(error);
    return kFailed;
  }
  Put(north, point.y);
  Put(east, point.x);
  if (m_heights != Heights::EllipsoidHeights)
    Put(elevation, height - separation);
  else
    Put(elevation, point.z);
  m_bSotm = m_current->records.cs.ProjectionKeyName() == "SOTM";
  if (!StartsWithUserGroup(m_current->records.cs.Group()) && !m_current->bounds.Contains(longitude, latitude))
    return kOutsideUsefulRange;
  return kDone;
}

int CGPSPosition::GridToGeodetic(double north, double east, double elevation, double* latitude, double* longitude,
                                 double* height) {
  ConversionLock lock(m_hConvertMutex);
  if (!lock) return kFailed;
  return GridToGeodeticUnlocked(north, east, elevation, latitude, longitude, height);
}

int CGPSPosition::GridToGeodeticUnlocked(double north, double east, double elevation, double* latitude,
                                         double* longitude, double* height) {
  geodesy::Xyz point{east, north, elevation};
  std::string error;
  if (!PrepareCurrent(error) || !Library().RunRoute(*m_toGeodetic, point, false, error)) {
    SetConversionFailure(error);
    return kFailed;
  }
  double separation = 0;
  if (HasGeoidModel()) {
    // A geoid model without its grid would give heights wrong by the whole separation.
    const auto n = m_hGeoid ? m_hGeoid->Separation(point.x, point.y) : std::nullopt;
    if (!n) {
      m_strLastMessage = CLoadStr(text::GeoidNotLoaded);
      return kFailed;
    }
    separation = *n;
  }
  Put(latitude, point.y);
  Put(longitude, point.x);
  Put(height, elevation + separation);
  if (!StartsWithUserGroup(m_current->records.cs.Group()) && !m_current->bounds.Contains(point.x, point.y))
    return kOutsideUsefulRange;
  return kDone;
}

int CGPSPosition::CartesianToGeodetic(double x, double y, double z, double* latitude, double* longitude,
                                      double* height) {
  const bool done =
      ConvertGeocentric(m_hConvertMutex, "EPSG:4978", "EPSG:4979", {x, y, z}, longitude, latitude, height);
  return done ? kDone : kFailed;
}

int CGPSPosition::GeodeticToCartesian(double latitude, double longitude, double height, double* x, double* y,
                                      double* z) {
  const bool done =
      ConvertGeocentric(m_hConvertMutex, "EPSG:4979", "EPSG:4978", {longitude, latitude, height}, x, y, z);
  return done ? kDone : kFailed;
}

int CGPSPosition::Convert(const QString& systemA, double* northA, double* eastA, double* heightA,
                          const QString& systemB, double* northB, double* eastB, double* heightB, int direction) {
  ConversionLock lock(m_hConvertMutex);
  if (!lock) return kFailed;
  return ConvertUnlocked(systemA.toStdString(), northA, eastA, heightA, systemB.toStdString(), northB, eastB, heightB,
                         direction);
}

int CGPSPosition::ConvertUnlocked(const std::string& systemA, double* northA, double* eastA, double* heightA,
                                  const std::string& systemB, double* northB, double* eastB, double* heightB,
                                  int direction) {
  const bool aToB = direction == 1;
  auto value = [](const double* in) { return in ? *in : 0.0; };
  const std::string& source = aToB ? systemA : systemB;
  const std::string& target = aToB ? systemB : systemA;
  geodesy::Xyz point = aToB ? geodesy::Xyz{value(eastA), value(northA), value(heightA)}
                            : geodesy::Xyz{value(eastB), value(northB), value(heightB)};
  std::string error;
  if (!Library().Convert(source, target, point, true, error)) {
    SetConversionFailure(error);
    return kFailed;
  }
  Put(aToB ? northB : northA, point.y);
  Put(aToB ? eastB : eastA, point.x);
  // A calculator geoid that did not load must not pass for a separation of 0.
  if (m_geoidAFailed || m_geoidBFailed) {
    m_strLastMessage = CLoadStr(text::GeoidSeparationFailed);
    return kFailed;
  }
  int result = kDone;
  double separationA = 0, separationB = 0;
  auto separationAt = [&](const std::string& system, double north, double east,
                          const geodesy::GeoidGrid& grid) -> std::optional<std::optional<double>> {
    geodesy::Xyz geographic{east, north, 0};
    std::string ignored;
    if (!Library().Convert(system, kWgs84Key, geographic, false, ignored)) return std::nullopt;
    return grid.Separation(geographic.x, geographic.y);
  };
  if (m_hGeoidA) {
    const auto n = separationAt(systemA, value(northA), value(eastA), *m_hGeoidA);
    if (!n || !*n) {
      m_strLastMessage = CLoadStr(text::GeoidSeparationFailed);
      result = kFailed;
    } else {
      separationA = **n;
    }
  }
  if (m_hGeoidB) {
    const auto n = separationAt(systemB, value(northB), value(eastB), *m_hGeoidB);
    if (!n) {
      m_strLastMessage = CLoadStr(text::GeoidSeparationFailed);
      return kFailed;
    }
    if (!*n) {
      m_strLastMessage = CLoadStr(text::GeoidSeparationFailed);
      result = kFailed;
    } else {
      separationB = **n;
    }
  }
  if (result != kDone) return result;
  if (aToB)
    Put(heightB, value(heightA) + separationA - separationB);
  else
    Put(heightA, value(heightB) + separationB - separationA);
  // The target's own coordinates against the target's useful range.
  const auto located = Library().Locate(target);
  if (located && !StartsWithUserGroup(located->records.cs.Group())) {
    geodesy::Xyz geographic{point.x, point.y, 0};
    std::string ignored;
    if (Library().Convert(target, kWgs84Key, geographic, false, ignored) &&
        !Library().InUsefulRange(*located, geographic.x, geographic.y))
      return kOutsideUsefulRange;
  }
  return kDone;
}

namespace {

/// The grid factors of `system` at a grid position, through its geographic position on WGS 84.
std::optional<geodesy::GridFactors> GridFactorsAt(CGPSPosition& position, const QString& system, double north,
                                                  double east) {
  const auto wgs84 = Wgs84Of(position.ConvertMutex(), system, north, east);
  return wgs84 ? position.GetGridFactors(system, wgs84->y, wgs84->x) : std::nullopt;
}

}  // namespace

int CGPSPosition::GetConvergence(const QString& system, double north, double east, double* convergence) {
  const auto factors = GridFactorsAt(*this, system, north, east);
  if (!factors) return kFailed;
  Put(convergence, factors->convergence);
  return kDone;
}

int CGPSPosition::GetScaleFactor(const QString& system, double north, double east, double* scale) {
  const auto factors = GridFactorsAt(*this, system, north, east);
  if (!factors) return kFailed;
  Put(scale, factors->scale);
  return kDone;
}

std::optional<geodesy::GridFactors> CGPSPosition::GetGridFactors(const QString& system, double latitude,
                                                                 double longitude) {
  ConversionLock lock(m_hConvertMutex);
  if (!lock) return std::nullopt;
  return Library().Factors(system.toStdString(), longitude, latitude);
}

std::optional<double> CGPSPosition::GetInverseScaleFactor(double latitude, double longitude) {
  const auto factors = GetGridFactors(m_strCoordSys, latitude, longitude);
  if (!factors || !(factors->scale > 0)) return std::nullopt;
  return 1.0 / factors->scale;
}

double CGPSPosition::GetInverseElevationFactor(double latitude, [[maybe_unused]] double longitude, double height) {
  // The Gaussian mean radius sqrt(M N), which is what a distance on the ground reduces by in every direction.
  constexpr double kA = 6378137.0, kF = 1 / 298.257223563, kE2 = kF * (2 - kF);
  const double sinPhi = std::sin(latitude * M_PI / 180);
  const double w = 1 - kE2 * sinPhi * sinPhi;
  const double radius = kA * std::sqrt(1 - kE2) / w;
  return (radius + height) / radius;
}

void CGPSPosition::FillGroupCombo(IChoiceList& combo, const QString& select, bool excludeGeographic) {
  combo.ResetContent();
  int chosen = -1, first = -1;
  std::string key, description;
  for (int index = 0; Library().GroupAt(index, key, description); ++index) {
    if (excludeGeographic && key == coordsys::kGeographicGroup) continue;
    const QString text = QString::fromStdString(description);
    const int position = combo.AddString(text);
    combo.SetItemData(position, index);
    if (first < 0) first = position;
    if (!select.isEmpty() && text.compare(select, Qt::CaseInsensitive) == 0) chosen = position;
  }
  combo.SetCurSel(chosen >= 0 ? chosen : first);
}

bool CGPSPosition::GetGroupDescription(int group, QString& description) {
  std::string key, text;
  if (!Library().GroupAt(group, key, text)) return false;
  description = QString::fromStdString(text);
  return true;
}

bool CGPSPosition::GetGroupOfCoordSys(const QString& system, QString& group, bool wantKey) {
  if (system.isEmpty()) return false;
  group.clear();
  const auto definition = Library().SystemDefinition(system.toStdString());
  if (!definition) return false;
  std::string key, description;
  for (int index = 0; Library().GroupAt(index, key, description); ++index) {
    if (key != definition->Group()) continue;
    group = QString::fromStdString(wantKey ? key : description);
    return true;
  }
  return false;
}

bool CGPSPosition::IsGeographic(const QString& system) {
  const auto definition = Library().SystemDefinition(system.toStdString());
  return definition && definition->Group() == coordsys::kGeographicGroup;
}

bool CGPSPosition::GetCoordSysInGroup(int group, int index, QString& key, bool* sotm) {
  std::string groupKey, description;
  if (!Library().GroupAt(group, groupKey, description) || index < 0) return false;
  const auto members = Library().GroupMembers(groupKey);
  if (index >= static_cast<int>(members.size())) return false;
  key = QString::fromStdString(members[static_cast<std::size_t>(index)].key);
  if (sotm) {
    if (const auto located = Library().Locate(members[static_cast<std::size_t>(index)].key))
      *sotm = located->records.cs.ProjectionKeyName() == "SOTM";
  }
  return true;
}

void CGPSPosition::FillCoordSysCombo(IChoiceList& combo, int group, const QString& select,
                                     const QStringList* excluded) {
  std::string groupKey, description;
  const bool found = Library().GroupAt(group, groupKey, description);
  combo.ResetContent();
  int chosen = -1, first = -1;
  const auto members = found ? Library().GroupMembers(groupKey) : std::vector<coordsys::GroupMember>{};
  for (std::size_t index = 0; index < members.size(); ++index) {
    const QString unit = QString::fromStdString(members[index].unitName);
    if (unit.compare(QLatin1String("METER"), Qt::CaseInsensitive) != 0 &&
        unit.compare(QLatin1String("DEGREE"), Qt::CaseInsensitive) != 0)
      continue;
    const QString key = QString::fromStdString(members[index].key);
    if (excluded && excluded->contains(key, Qt::CaseInsensitive)) continue;
    if (!Library().CanLocate(members[index].key)) continue;
    const int position = combo.AddString(key);
    combo.SetItemData(position, static_cast<int>(index));
    if (first < 0) first = position;
    if (!select.isEmpty() && key.compare(select, Qt::CaseInsensitive) == 0) chosen = position;
  }
  combo.SetCurSel(chosen >= 0 ? chosen : first);
}

QStringList CGPSPosition::GeoidFiles() {
  QStringList files;
  const QDir folder(DictionaryFolder());
  for (const char* pattern : {"*.byn", "*.bin", "*.geo", "osgm*.bos"})
    files += folder.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Unsorted);
  return files;
}

void CGPSPosition::FillGeoidCombo(IChoiceList& combo, const QString& select, bool withoutFirstChoice) {
  combo.ResetContent();
  if (!withoutFirstChoice) combo.AddString(CLoadStr(text::NoGeoidEllipsoidHeights));
  const QString none = CLoadStr(text::NoGeoidModel);
  const int nonePosition = combo.AddString(none);
  int chosen = select == none ? nonePosition : -1;
  for (const QString& file : GeoidFiles()) {
    const int position = combo.AddString(file);
    if (file.compare(select, Qt::CaseInsensitive) == 0) chosen = position;
  }
  combo.SetCurSel(chosen);
}
