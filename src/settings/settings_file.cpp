#include "settings/settings_file.h"

#include "settings/texts.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

/// The reading rules of the file: "when set" leaves the current value unless the key holds one; "always"
/// stores what is read, the missing-value reading included.
class Reader {
 public:
  Reader(const IniFile& file, const char* section) : m_file(file), m_section(QString::fromLatin1(section)) {}

  void Text(const char* key, QString& value) const {
    const QString read = m_file.GetItemValue(m_section, QString::fromLatin1(key));
    if (!read.isEmpty()) value = read;
  }
  void TextAlways(const char* key, QString& value) const {
    value = m_file.GetItemValue(m_section, QString::fromLatin1(key));
  }
  void Int(const char* key, int& value) const {
    const int read = m_file.GetItemIntValue(m_section, QString::fromLatin1(key));
    if (read != 0) value = read;
  }
  void IntAlways(const char* key, int& value) const {
    value = m_file.GetItemIntValue(m_section, QString::fromLatin1(key));
  }
  /// Applied when the key holds any text, then read as an integer (0 included).
  void IntWhenPresent(const char* key, int& value) const {
    if (!m_file.GetItemValue(m_section, QString::fromLatin1(key)).isEmpty())
      value = m_file.GetItemIntValue(m_section, QString::fromLatin1(key));
  }
  void Bool(const char* key, bool& value) const {
    const int read = m_file.GetItemBoolValue(m_section, QString::fromLatin1(key));
    if (read != -1) value = read == 1;
  }
  /// A missing or unreadable flag reads as `missing`.
  void BoolOr(const char* key, bool& value, bool missing) const {
    const int read = m_file.GetItemBoolValue(m_section, QString::fromLatin1(key));
    value = read == -1 ? missing : read == 1;
  }
  void Double(const char* key, double& value) const {
    const double read = m_file.GetItemDblValue(m_section, QString::fromLatin1(key));
    if (read != kUndefined) value = read;
  }
  [[nodiscard]] int RawBool(const char* key) const {
    return m_file.GetItemBoolValue(m_section, QString::fromLatin1(key));
  }
  [[nodiscard]] QString RawText(const QString& key) const { return m_file.GetItemValue(m_section, key); }
  [[nodiscard]] QStringList Keys() const { return m_file.Keys(m_section); }

 private:
  const IniFile& m_file;
  QString m_section;
};

QString WithTrailingSeparator(QString folder) {
  if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
  return folder;
}

QString AfterLastSeparator(const QString& path) {
  const auto cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return path.mid(cut + 1);
}

void ReadSettings(const Reader& r, AppSettings& s) {
  QString dataPath;
  r.Text("DataPath", dataPath);
  if (dataPath.isEmpty()) r.Text("DataDir", dataPath);
  if (!dataPath.isEmpty()) s.dataPath = WithTrailingSeparator(dataPath);
  r.Text("RecentProject", s.recentProject);
  r.Text("Language", s.language);
  r.Bool("CheckLanguageVersion", s.checkLanguageVersion);
  r.Bool("TraceLog", s.traceLog);
  r.Bool("BluetoothOff", s.bluetoothOff);
  r.Bool("PrefixCode", s.prefixCode);
  r.IntWhenPresent("StationFormat", s.stationFormat);
  r.Double("StationInterval", s.stationInterval);
  r.Double("OffsetInterval", s.offsetInterval);
  r.Bool("ForceTangential", s.forceTangential);
  r.Bool("DynamicHorizontal", s.dynamicHorizontal);
  int measureMode = 0;
  r.IntAlways("DefaultMeasureMode", measureMode);
  if (measureMode == 1 || measureMode == 2) s.defaultMeasureMode = measureMode;
  r.Bool("QuickMeasureMode", s.quickMeasureMode);
  r.Bool("TraverseReciprocate", s.traverseReciprocate);
  r.Double("GPSRealTimeMaxAge", s.gpsRealTimeMaxAge);
  r.Bool("GPSAutoStats", s.gpsAutoStats);
  r.Bool("GPSAutoStore", s.gpsAutoStore);
  r.Bool("GPSOnPOZTagging", s.gpsOnPozTagging);
  r.Bool("GPSPromptRawLogging", s.gpsPromptRawLogging);
  r.Bool("GPSSkipModemSetting", s.gpsSkipModemSetting);
  r.Bool("EP+Record", s.epRecord);
  r.Int("CoordinateOrder", s.coordinateOrder);
  r.Bool("AlphaNumericIds", s.alphaNumericIds);
  int idMin = 0;
  r.IntAlways("PointIDRangeMin", idMin);
  if (idMin != 0) s.pointIdRangeMin = std::max(idMin, 1);
  int idMax = 0;
  r.IntAlways("PointIDRangeMax", idMax);
  if (idMax != 0) s.pointIdRangeMax = std::max(idMax, 2);
  r.Bool("PromptNewDesc", s.promptNewDescription);
  r.Bool("TimeStamp", s.timeStamp);
  r.Text("RawCipherKey", s.rawCipherKey);
  r.Int("StartTips", s.startTips);
  r.Bool("ViewDebug", s.viewDebug);
  r.Bool("LogAutoLocator", s.logAutoLocator);
  r.Bool("ShowUnitSettings", s.showUnitSettings);
  r.Bool("ShowUseLastSetup", s.showUseLastSetup);
  r.Bool("ShowGPSRefSetup", s.showGpsRefSetup);
  r.Int("TrayIconWnd", s.trayIconWnd);
}

void ReadDxf(const Reader& r, DxfExportOptions& d) {
  r.Bool("DXFExportPoints", d.points);
  r.Bool("DXFExportLines", d.lines);
  r.Bool("DXFExportContours", d.contours);
  r.Bool("DXFExportID", d.id);
  r.Bool("DXFExportDesc", d.description);
  r.Bool("DXFExportNote", d.note);
  r.Bool("DXFExportElev", d.elevation);
  r.Text("DXFExportIDLayer", d.idLayer);
  r.Text("DXFExportDescLayer", d.descriptionLayer);
  r.Text("DXFExportNoteLayer", d.noteLayer);
  r.Text("DXFExportElevLayer", d.elevationLayer);
  r.Double("DXFExportTextHgt", d.textHeight);
}

void ReadDisplay(const Reader& r, AppSettings& s) {
  r.IntAlways("DisplayTheme", s.displayTheme);
  // The older key chose the background by a flag; the newer one, when present, wins.
  const int white = r.RawBool("WhiteBackground");
  if (white == 1) s.mapColour = 2;
  if (white == 0) s.mapColour = 1;
  r.Int("MapColour", s.mapColour);
  r.Int("ViewRes", s.viewRes);
  s.viewRes = std::min(s.viewRes, 96);
  r.Double("CoordinatesOriented", s.coordinatesOriented);
  r.Int("HUDFontSize", s.hudFontSize);
  r.Int("ObservationFontSize", s.observationFontSize);
  r.Bool("LargeFont", s.largeFont);
  r.Bool("MenuShortcuts", s.menuShortcuts);
  r.Bool("InstControls", s.instControls);
  r.Int("SIPType", s.sipType);
  r.Bool("MapToolbar", s.mapToolbar);
  r.Int("ExtendedEditEnable", s.extendedEditEnable);
  r.Bool("SurfaceColours", s.surfaceColours);
  r.Bool("SurfacePreserveTIN", s.surfacePreserveTin);
  r.Bool("LabelID", s.labelId);
  r.Bool("LabelDesc", s.labelDescription);
  r.Bool("LabelElev", s.labelElevation);
  r.Bool("LabelLOD", s.labelLod);
  r.Int("ResolutionTestH", s.resolutionTestH);
  r.Int("ResolutionTestV", s.resolutionTestV);
}

void ReadDefaults(const Reader& r, AppSettings& s) {
  QString automap;
  r.Text("DefaultAutomap", automap);
  if (!automap.isEmpty()) s.defaultAutomap = AfterLastSeparator(automap);
  // A unit code that no project is kept in leaves the default unit as it stands.
  int unit = s.defaultLengthUnit;
  r.IntWhenPresent("DefaultLengthUnit", unit);
  if (units::IsProjectDistanceUnit(unit)) s.defaultLengthUnit = unit;
  r.IntWhenPresent("DefaultLengthPrec", s.defaultLengthPrec);
  unit = s.defaultAngleUnit;
  r.IntWhenPresent("DefaultAngleUnit", unit);
  if (units::IsProjectAngleUnit(unit)) s.defaultAngleUnit = unit;
  r.IntWhenPresent("DefaultAnglePrec", s.defaultAnglePrec);
  r.IntWhenPresent("DefaultDirection", s.defaultDirection);
  r.Bool("DefaultCorr", s.defaultCorr);
  r.Double("DefaultScale", s.defaultScale);
  QString id;
  r.Text("OcID", id);
  if (!id.isEmpty()) {
    s.occupied.id = id;
    r.TextAlways("OcDesc", s.occupied.description);
  }
  r.Double("OcX", s.occupied.x);
  r.Double("OcY", s.occupied.y);
  r.Double("OcZ", s.occupied.z);
  id.clear();
  r.Text("BsID", id);
  if (!id.isEmpty()) {
    s.backsight.id = id;
    r.TextAlways("BsDesc", s.backsight.description);
  }
  r.Text("DatumHorz", s.datumHorz);
  r.Text("DatumVert", s.datumVert);
  r.TextAlways("GeoCalcHorz1", s.geoCalcHorz1);
  r.TextAlways("GeoCalcHorz2", s.geoCalcHorz2);
  r.TextAlways("GeoCalcVert1", s.geoCalcVert1);
  r.TextAlways("GeoCalcVert2", s.geoCalcVert2);
  r.Double("HeightPrism", s.heightPrism);
  r.Double("HeightRL", s.heightRl);
  r.Double("HeightTemp", s.heightTemp);
  r.Int("CurrentForesightIndex", s.currentForesightIndex);
  r.Int("CurrentBacksightIndex", s.currentBacksightIndex);
}

void ReadShortcuts(const Reader& r, KeyMap& keys) {
  r.Bool("ShortcutsDisable", keys.disabled);
  int userButton = static_cast<int>(keys.userButton);
  r.Int("UserButton", userButton);
  keys.userButton = static_cast<KeyMapAction>(userButton);
  const KeyTable& table = keys.Table();
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    const int code = ReadStoredKeyCode(r.RawText(QString::fromLatin1(table[static_cast<std::size_t>(i)].iniName)));
    if (code >= 0) keys.SetKey(i, code);
  }
}

void ReadStaking(const Reader& r, AppSettings& s) {
  r.IntAlways("RefModeTS", s.refModeTs);
  r.IntAlways("RefModeGS", s.refModeGs);
  r.TextAlways("AddToId", s.addToId);
  r.Double("Tolerance", s.tolerance);
  r.BoolOr("AutoDisto", s.autoDisto, false);
  r.Double("CutSlope", s.cutSlope);
  if (s.cutSlope == 0) s.cutSlope = 1.0;
  r.Double("FillSlope", s.fillSlope);
  if (s.fillSlope == 0) s.fillSlope = 1.0;
  r.TextAlways("RefPnt", s.refPnt);
  r.TextAlways("RefLine1", s.refLine1);
  r.TextAlways("RefLine2", s.refLine2);
  r.BoolOr("Turn3D", s.turn3D, true);
  r.BoolOr("RoboticMode", s.roboticMode, true);
  r.IntAlways("LineMode", s.lineMode);
  r.Bool("FadeStakedOut", s.fadeStakedOut);
  r.Bool("ShowPointResultsDlg", s.showPointResultsDlg);
  r.Bool("ShowPointLayoutDlg", s.showPointLayoutDlg);
  r.Bool("StoreStakePoint", s.storeStakePoint);
  r.Bool("ShowStakedStoredPoints", s.showStakedStoredPoints);
  r.Bool("UseStakeList", s.useStakeList);
  // The two sort orders exclude each other: a set one clears the other, so the later key wins when both are
  // set; both off is the user's own order.
  r.Bool("SortStakeListById", s.sortStakeListById);
  if (s.sortStakeListById) s.sortStakeListByPath = false;
  r.Bool("SortStakeListByPath", s.sortStakeListByPath);
  if (s.sortStakeListByPath) s.sortStakeListById = false;
  r.Bool("FindNextNearest", s.findNextNearest);
}

void ReadCoordSysList(const Reader& r, AppSettings& s) {
  if (s.coordSysList.isEmpty()) s.coordSysList = {QString::fromLatin1(kFallbackCoordSys)};
  int count = 0;
  r.IntAlways("CSListCount", count);
  if (count <= 0) return;
  // A damaged count (two thousand million, say) must not walk keys that aren't there: no name lies past the
  // highest numbered key the section holds.
  int end = 0;
  static const QString prefix = QStringLiteral("CSList");
  for (const QString& key : r.Keys()) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
    bool isIndex = false;
    const int index = key.mid(prefix.size()).toInt(&isIndex);
    if (isIndex && index >= 0 && index < count) end = std::max(end, index + 1);
  }
  s.coordSysList.clear();
  for (int i = 0; i < end; ++i) {
    const QString name = r.RawText(QString::fromStdString(Sprintf("CSList%02d", i)));
    if (!name.isEmpty()) s.coordSysList.append(name);
  }
}

}  // namespace

SettingsFile::SettingsFile(QString path, IUserPrompt& prompt) : m_path(std::move(path)), m_prompt(prompt) {}

void SettingsFile::Read(const IniFile& file, AppSettings& s, KeyMap& keys) {
  s.storedVersion = file.GetItemValue(QStringLiteral("VERSION"), QStringLiteral("VersionNumber"));
  ReadSettings(Reader(file, "SETTINGS"), s);
  ReadDxf(Reader(file, "DXF"), s.dxfExport);
  ReadDisplay(Reader(file, "DISPLAY"), s);
  ReadDefaults(Reader(file, "DEFAULTS"), s);
  ReadShortcuts(Reader(file, "SHORTCUTS"), keys);
  ReadStaking(Reader(file, "STAKING"), s);
  ReadCoordSysList(Reader(file, "COORDSYSLIST"), s);
}

void SettingsFile::Write(IniFile& file, const AppSettings& s, const KeyMap& keys, const QString& version,
                         bool writeVersion) {
  if (writeVersion) IniSectionWriter(file, "VERSION").Text("VersionNumber", version);

  IniSectionWriter w(file, "SETTINGS");
  w.Text("DataPath", s.dataPath);
  w.Text("RecentProject", s.recentProject);
  w.Text("Language", s.language);
  w.Bool("CheckLanguageVersion", s.checkLanguageVersion);
  w.Bool("TraceLog", s.traceLog);
  w.Bool("BluetoothOff", s.bluetoothOff);
  w.Bool("PrefixCode", s.prefixCode);
  w.Int("StationFormat", s.stationFormat);
  w.Double("StationInterval", s.stationInterval);
  w.Double("OffsetInterval", s.offsetInterval);
  w.Bool("ForceTangential", s.forceTangential);
  w.Bool("DynamicHorizontal", s.dynamicHorizontal);
  w.Int("DefaultMeasureMode", s.defaultMeasureMode);
  w.Bool("QuickMeasureMode", s.quickMeasureMode);
  w.Bool("TraverseReciprocate", s.traverseReciprocate);
  w.Double("GPSRealTimeMaxAge", s.gpsRealTimeMaxAge);
  w.Bool("GPSAutoStats", s.gpsAutoStats);
  w.Bool("GPSAutoStore", s.gpsAutoStore);
  w.Bool("GPSOnPOZTagging", s.gpsOnPozTagging);
  w.Bool("GPSPromptRawLogging", s.gpsPromptRawLogging);
  w.Bool("GPSSkipModemSetting", s.gpsSkipModemSetting);
  w.Bool("EP+Record", s.epRecord);
  w.Int("CoordinateOrder", s.coordinateOrder);
  w.Bool("AlphaNumericIds", s.alphaNumericIds);
  w.Int("PointIDRangeMin", s.pointIdRangeMin);
  w.Int("PointIDRangeMax", s.pointIdRangeMax);
  w.Bool("PromptNewDesc", s.promptNewDescription);
  w.Bool("TimeStamp", s.timeStamp);
  w.Text("RawCipherKey", s.rawCipherKey);
  w.Int("StartTips", s.startTips);
  w.Bool("ViewDebug", s.viewDebug);
  w.Bool("LogAutoLocator", s.logAutoLocator);
  w.Double("T2Test(seconds)", -1.0);
  w.Bool("ShowUnitSettings", s.showUnitSettings);
  w.Bool("ShowUseLastSetup", s.showUseLastSetup);
  w.Bool("ShowGPSRefSetup", s.showGpsRefSetup);
  w.Int("TrayIconWnd", s.trayIconWnd);

  IniSectionWriter dxf(file, "DXF");
  const DxfExportOptions& d = s.dxfExport;
  dxf.Bool("DXFExportPoints", d.points);
  dxf.Bool("DXFExportLines", d.lines);
  dxf.Bool("DXFExportContours", d.contours);
  dxf.Bool("DXFExportID", d.id);
  dxf.Bool("DXFExportDesc", d.description);
  dxf.Bool("DXFExportNote", d.note);
  dxf.Bool("DXFExportElev", d.elevation);
  dxf.Text("DXFExportIDLayer", d.idLayer);
  dxf.Text("DXFExportDescLayer", d.descriptionLayer);
  dxf.Text("DXFExportNoteLayer", d.noteLayer);
  dxf.Text("DXFExportElevLayer", d.elevationLayer);
  dxf.Double("DXFExportTextHgt", d.textHeight);

  IniSectionWriter display(file, "DISPLAY");
  display.Int("DisplayTheme", s.displayTheme);
  display.Int("MapColour", s.mapColour);
  display.Int("ViewRes", s.viewRes);
  display.Double("CoordinatesOriented", s.coordinatesOriented);
  display.Int("HUDFontSize", s.hudFontSize);
  display.Int("ObservationFontSize", s.observationFontSize);
  display.Bool("LargeFont", s.largeFont);
  display.Bool("MenuShortcuts", s.menuShortcuts);
  display.Bool("InstControls", s.instControls);
  display.Int("SIPType", s.sipType);
  display.Bool("MapToolbar", s.mapToolbar);
  display.Int("ExtendedEditEnable", s.extendedEditEnable);
  display.Bool("SurfaceColours", s.surfaceColours);
  display.Bool("SurfacePreserveTIN", s.surfacePreserveTin);
  display.Bool("LabelID", s.labelId);
  display.Bool("LabelDesc", s.labelDescription);
  display.Bool("LabelElev", s.labelElevation);
  display.Bool("LabelLOD", s.labelLod);
  display.Int("ResolutionTestH", s.resolutionTestH);
  display.Int("ResolutionTestV", s.resolutionTestV);

  IniSectionWriter defaults(file, "DEFAULTS");
  defaults.Text("DefaultAutomap", s.defaultAutomap);
  defaults.Int("DefaultLengthUnit", s.defaultLengthUnit);
  defaults.Int("DefaultLengthPrec", s.defaultLengthPrec);
  defaults.Int("DefaultAngleUnit", s.defaultAngleUnit);
  defaults.Int("DefaultAnglePrec", s.defaultAnglePrec);
  defaults.Int("DefaultDirection", s.defaultDirection);
  defaults.Bool("DefaultCorr", s.defaultCorr);
  defaults.Double("DefaultScale", s.defaultScale);
  defaults.Text("OcID", s.occupied.id);
  defaults.Text("OcDesc", s.occupied.description);
  defaults.Double("OcX", s.occupied.x);
  defaults.Double("OcY", s.occupied.y);
  defaults.Double("OcZ", s.occupied.z);
  defaults.Text("BsID", s.backsight.id);
  defaults.Text("BsDesc", s.backsight.description);
  defaults.Text("DatumHorz", s.datumHorz);
  defaults.Text("DatumVert", s.datumVert);
  defaults.Text("GeoCalcHorz1", s.geoCalcHorz1);
  defaults.Text("GeoCalcHorz2", s.geoCalcHorz2);
  defaults.Text("GeoCalcVert1", s.geoCalcVert1);
  defaults.Text("GeoCalcVert2", s.geoCalcVert2);
  defaults.Bool("UseNewBrowse", false);
  defaults.Double("HeightPrism", s.heightPrism);
  defaults.Double("HeightRL", s.heightRl);
  defaults.Double("HeightTemp", s.heightTemp);
  defaults.Int("CurrentForesightIndex", s.currentForesightIndex);
  defaults.Int("CurrentBacksightIndex", s.currentBacksightIndex);

  IniSectionWriter shortcuts(file, "SHORTCUTS");
  shortcuts.Bool("ShortcutsDisable", keys.disabled);
  shortcuts.Int("UserButton", static_cast<int>(keys.userButton));
  for (const KeyMapEntry& entry : keys.Table())
    shortcuts.Text(QString::fromLatin1(entry.iniName), StoredKeyCode(entry.vkey));

  IniSectionWriter staking(file, "STAKING");
  staking.Int("RefModeTS", s.refModeTs);
  staking.Int("RefModeGS", s.refModeGs);
  staking.Text("AddToId", s.addToId);
  staking.Double("Tolerance", s.tolerance);
  staking.Bool("AutoDisto", s.autoDisto);
  staking.Double("CutSlope", s.cutSlope);
  staking.Double("FillSlope", s.fillSlope);
  staking.Text("RefPnt", s.refPnt);
  staking.Text("RefLine1", s.refLine1);
  staking.Text("RefLine2", s.refLine2);
  staking.Bool("Turn3D", s.turn3D);
  staking.Bool("RoboticMode", s.roboticMode);
  staking.Int("LineMode", s.lineMode);
  staking.Bool("FadeStakedOut", s.fadeStakedOut);
  staking.Bool("ShowPointResultsDlg", s.showPointResultsDlg);
  staking.Bool("ShowPointLayoutDlg", s.showPointLayoutDlg);
  staking.Bool("StoreStakePoint", s.storeStakePoint);
  staking.Bool("ShowStakedStoredPoints", s.showStakedStoredPoints);
  staking.Bool("UseStakeList", s.useStakeList);
  staking.Bool("SortStakeListById", s.sortStakeListById);
  staking.Bool("SortStakeListByPath", s.sortStakeListByPath);
  staking.Bool("FindNextNearest", s.findNextNearest);

  // The list is rewritten whole, so that a shorter list leaves no stale names behind.
  file.RemoveGroup(QStringLiteral("COORDSYSLIST"));
  const QStringList list =
      s.coordSysList.isEmpty() ? QStringList{QString::fromLatin1(kFallbackCoordSys)} : s.coordSysList;
  IniSectionWriter cs(file, "COORDSYSLIST");
  cs.Int("CSListCount", static_cast<int>(list.size()));
  for (int i = 0; i < list.size(); ++i) cs.Text(QString::fromStdString(Sprintf("CSList%02d", i)), list[i]);
}

SettingsFile::LoadResult SettingsFile::Load(AppSettings& settings, KeyMap& keys) {
  IniFile file;
  switch (file.Load(m_path)) {
    case IniFile::LoadResult::Missing:
      return Save(settings, keys, settings.storedVersion) ? LoadResult::Created : LoadResult::NotCreated;
    case IniFile::LoadResult::Unreadable: {
      m_refuseSaves = true;
      QFile probe(m_path);
      probe.open(QIODevice::ReadOnly);
      m_prompt.Tell(PromptKind::Error, QSprintf(text::SettingsNotRead, m_path, probe.errorString()),
                    CLoadStr(text::SettingsTitle));
      return LoadResult::Unreadable;
    }
    case IniFile::LoadResult::Loaded:
      break;
  }
  m_file = file;
  m_fileOnDisk = true;
  Read(m_file, settings, keys);
  for (ISettingsSections* sections : m_sections) sections->LoadSections(m_file);
  return LoadResult::Loaded;
}

bool SettingsFile::Save(const AppSettings& settings, const KeyMap& keys, const QString& version, bool writeVersion) {
  if (m_refuseSaves) return false;
  IniFile file = m_file;
  Write(file, settings, keys, version, writeVersion);
  for (const ISettingsSections* sections : m_sections) sections->SaveSections(file);
  // Settings that the file already holds as they stand are not written again.
  if (m_fileOnDisk && file.Text() == m_file.Text() && QFileInfo(m_path).isFile()) return true;
  const WriteResult written = file.Save(m_path, FileAccess::OwnerOnly);
  if (!written) {
    m_prompt.Tell(PromptKind::Error, QSprintf(text::SettingsNotWritten, m_path, written.error),
                  CLoadStr(text::SettingsTitle));
    return false;
  }
  m_file = std::move(file);
  m_fileOnDisk = true;
  return true;
}

LanguageLines ReadLanguageLines(const QString& path) {
  LanguageLines lines;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  bool languageSeen = false;
  bool checkSeen = false;
  while (!file.atEnd() && !(languageSeen && checkSeen)) {
    QString line = QString::fromUtf8(file.readLine(2000));
    if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!languageSeen && line.startsWith(QLatin1String("Language="))) {
      lines.language = line.mid(9);
      languageSeen = true;
    } else if (!checkSeen && line.startsWith(QLatin1String("CheckLanguageVersion="))) {
      if (line.contains(QLatin1String("NO")) || line.contains(QLatin1Char('0'))) lines.checkVersion = false;
      checkSeen = true;
    }
  }
  return lines;
}
