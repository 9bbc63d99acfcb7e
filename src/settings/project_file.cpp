#include "settings/project_file.h"

#include "settings/texts.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "platform/base/paths.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFiles = QStringLiteral("FILES");
const QString kJob = QStringLiteral("JOB");
const QString kSettings = QStringLiteral("SETTINGS");
const QString kLayers = QStringLiteral("LAYERS");

bool EndsWithSeparator(const QString& path) {
  return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

std::optional<int> IntWhenPresent(const IniFile& file, const QString& key) {
  if (file.GetItemValue(kSettings, key).isEmpty()) return std::nullopt;
  return file.GetItemIntValue(kSettings, key);
}

void ApplyWhenDefined(const IniFile& file, const char* key, double& value) {
  const double read = file.GetItemDblValue(kSettings, QString::fromLatin1(key));
  if (IsDefined(read)) value = read;
}

QString SlotKey(const char* pattern, int slot) { return QString::fromStdString(Sprintf(pattern, slot)); }

/// A stored layer file: a relative path, with or without folders, lies below the project folder. "Database",
/// the layer manager's entry for the project's own data, names no file and stays as it is; so does a path
/// from the root or with a drive.
QString LayerPath(const QString& stored, const QString& folder) {
  if (stored == QLatin1String("Database")) return stored;
  const QString path = NormalizeSeparators(stored);
  if (path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path[1] == QLatin1Char(':'))) return stored;
  return folder + path;
}

}  // namespace

ProjectPaths ProjectPaths::FromFolder(const QString& path) {
  ProjectPaths paths;
  if (path.isEmpty()) return paths;
  QString bare = path;
  if (EndsWithSeparator(bare)) bare.chop(1);
  paths.folder = bare + QLatin1Char('/');
  const auto cut = std::max(bare.lastIndexOf(QLatin1Char('/')), bare.lastIndexOf(QLatin1Char('\\')));
  paths.root = bare.left(cut + 1);
  paths.name = bare.mid(cut + 1);
  return paths;
}

const std::array<const char*, kJobFieldCount>& JobFieldKeys() {
  static const std::array<const char*, kJobFieldCount> keys = {
      "CrewMembers", "InstrumentName", "InstrumentSN", "Temperature", "Pressure", "PPM", "Note1", "Note2"};
  return keys;
}

bool ProjectFile::Open(IniFile& file) const {
  m_error = ProjectReadError::None;
  if (!QFileInfo(m_paths.folder).isDir())
    m_error = ProjectReadError::FolderMissing;
  else if (file.Load(m_paths.File(QStringLiteral(".ini"))) != IniFile::LoadResult::Loaded || !file.HasGroup(kFiles))
    m_error = ProjectReadError::FileUnreadable;
  if (m_error == ProjectReadError::None) return true;
  const Text& reason =
      m_error == ProjectReadError::FolderMissing ? text::ProjectFolderMissing : text::ProjectFileUnreadable;
  m_prompt.Tell(PromptKind::Error, CLoadStr(text::ProjectNotOpened) + QLatin1Char(' ') + CLoadStr(reason),
                CLoadStr(text::ProjectFileTitle));
  return false;
}

bool ProjectFile::CanOpen() const {
  IniFile file;
  return Open(file);
}

std::optional<ProjectFileValues> ProjectFile::ReadValues(const QString& dataFolder) const {
  IniFile file;
  if (!Open(file)) return std::nullopt;
  ProjectFileValues values;

  // A name written on another machine may differ in letter case from the file here; the file that is there is
  // taken, so that the job's records and codes are not split off into a new file of the stored spelling.
  const auto inFolder = [](const QString& folder, const QString& name) {
    const QString found = FindStoredPath(name, folder);
    return found.isEmpty() ? folder + name : found;
  };
  const QString fcf = StoredFileName(file.GetItemValue(kFiles, QStringLiteral("FCF")));
  if (!fcf.isEmpty()) values.fcfFile = inFolder(dataFolder, fcf);
  values.featureList = file.GetItemValue(kFiles, QStringLiteral("FEATURELIST"));
  // The raw file lies in the project folder and is a raw file: a name of the point table, the project file
  // or any other of the project's files would have the job's records written into it.
  const QString raw = StoredFileName(file.GetItemValue(kFiles, QStringLiteral("RAW")));
  if (FileExtension(raw).compare(QLatin1String("raw"), Qt::CaseInsensitive) == 0) {
    values.rawFile = inFolder(m_paths.folder, raw);
    values.rawEncrypt = file.GetItemIntValue(kFiles, QStringLiteral("RAWEncrypt"));
    if (values.rawEncrypt == 0) values.rawEncrypt = 3;
  } else {
    values.rawFile = m_paths.File(QStringLiteral(".raw"));
    values.rawEncrypt = 1;
  }

  const QString units = file.GetItemValue(kFiles, QStringLiteral("Units"));
  if (units == QLatin1String("METERS")) values.lengthUnit = 1;
  if (units == QLatin1String("FEET")) values.lengthUnit = 2;
  if (units == QLatin1String("USFEET")) values.lengthUnit = 4;

  for (int i = 0; i < kJobFieldCount; ++i)
    values.job[static_cast<std::size_t>(i)] =
        file.GetItemValue(kJob, QString::fromLatin1(JobFieldKeys()[static_cast<std::size_t>(i)])).left(kJobFieldLength);

  // A unit code that no project is kept in (a damaged or hand-edited file) leaves the unit as it stands.
  if (auto unit = IntWhenPresent(file, QStringLiteral("LengthUnit")); unit && units::IsProjectDistanceUnit(*unit))
    values.lengthUnit = unit;
  values.lengthPrecision = IntWhenPresent(file, QStringLiteral("LengthPrec"));
  if (auto unit = IntWhenPresent(file, QStringLiteral("AngleUnit")); unit && units::IsProjectAngleUnit(*unit))
    values.angleUnit = unit;
  values.anglePrecision = IntWhenPresent(file, QStringLiteral("AnglePrec"));

  ProjectGrid& g = values.grid;
  ApplyWhenDefined(file, "GridHorzOriginX", g.originX);
  ApplyWhenDefined(file, "GridHorzOriginY", g.originY);
  ApplyWhenDefined(file, "GridHorzOriginZ", g.originZ);
  ApplyWhenDefined(file, "GridHorzLengthX", g.lengthX);
  ApplyWhenDefined(file, "GridHorzLengthY", g.lengthY);
  ApplyWhenDefined(file, "GridHorzIntervalX", g.intervalX);
  ApplyWhenDefined(file, "GridHorzIntervalY", g.intervalY);
  return values;
}

std::optional<std::vector<ProjectLayer>> ProjectFile::ReadLayers() const {
  IniFile file;
  if (!Open(file)) return std::nullopt;
  std::vector<ProjectLayer> layers;
  QString landXml = file.GetItemValue(kFiles, QStringLiteral("LXML"));
  if (landXml.isEmpty()) landXml = file.GetItemValue(kFiles, QStringLiteral("LandXML"));
  if (!landXml.isEmpty()) layers.push_back({LayerPath(landXml, m_paths.folder), {}, false});
  const QString dxf = file.GetItemValue(kFiles, QStringLiteral("DXF"));
  if (!dxf.isEmpty()) layers.push_back({LayerPath(dxf, m_paths.folder), {}, false});
  for (int slot = 0; slot < kLayerSlots; ++slot) {
    const QString stored = file.GetItemValue(kLayers, SlotKey("File%02d", slot));
    if (stored.isEmpty()) continue;
    const bool surface = FileExtension(stored).compare(QLatin1String("twb"), Qt::CaseInsensitive) == 0;
    layers.push_back({LayerPath(stored, m_paths.folder),
                      surface ? QString() : file.GetItemValue(kLayers, SlotKey("Conf%02d", slot)), surface});
  }
  return layers;
}

bool ProjectFile::Write(const ProjectFileContents& c) const {
  if (!m_paths.IsOpen()) return true;
  const QString path = m_paths.File(QStringLiteral(".ini"));
  IniFile file;
  WriteResult written;
  if (file.Load(path) == IniFile::LoadResult::Unreadable) {
    written.error = QStringLiteral("unreadable");
  } else {
    for (const char* key : {"LXML", "LandXML", "DXF", "Units"}) file.RemoveItem(kFiles, QString::fromLatin1(key));
    file.SetItemValue(kFiles, QStringLiteral("ProjectType"), QStringLiteral("QV2004"));
    file.SetItemValue(kFiles, QStringLiteral("FCF"), c.fcfFile);
    file.SetItemValue(kFiles, QStringLiteral("FEATURELIST"), c.featureList);
    file.SetItemValue(kFiles, QStringLiteral("RAW"), StoredFileName(c.rawFile));
    file.SetItemIntValue(kFiles, QStringLiteral("RAWEncrypt"), c.rawEncrypt);
    if (c.job)
      for (int i = 0; i < kJobFieldCount; ++i)
        file.SetItemValue(kJob, QString::fromLatin1(JobFieldKeys()[static_cast<std::size_t>(i)]),
                          (*c.job)[static_cast<std::size_t>(i)].left(kJobFieldLength));
    file.SetItemIntValue(kSettings, QStringLiteral("LengthUnit"), c.lengthUnit);
    file.SetItemIntValue(kSettings, QStringLiteral("LengthPrec"), c.lengthPrecision);
    file.SetItemIntValue(kSettings, QStringLiteral("AngleUnit"), c.angleUnit);
    file.SetItemIntValue(kSettings, QStringLiteral("AnglePrec"), c.anglePrecision);
    if (c.grid && IsDefined(c.grid->originX)) {
      const ProjectGrid& g = *c.grid;
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzOriginX"), g.originX);
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzOriginY"), g.originY);
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzOriginZ"), g.originZ);
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzLengthX"), g.lengthX);
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzLengthY"), g.lengthY);
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzIntervalX"), g.intervalX);
      file.SetItemDblValue(kSettings, QStringLiteral("GridHorzIntervalY"), g.intervalY);
    }
    file.RemoveGroup(kLayers);
    int slot = 0;
    for (const ProjectLayer& layer : c.layers) {
      if (slot == kLayerSlots) break;
      QString stored = layer.file;
      if (stored.startsWith(m_paths.folder)) stored = stored.mid(m_paths.folder.size());
      file.SetItemValue(kLayers, SlotKey("File%02d", slot), stored);
      file.SetItemValue(kLayers, SlotKey("Conf%02d", slot), layer.configuration);
      ++slot;
    }
    written = file.Save(path);
  }
  if (written) return true;
  m_prompt.Tell(PromptKind::Error, CLoadStr(text::ProjectFileNotWritten), CLoadStr(text::ProjectFileTitle));
  return false;
}
