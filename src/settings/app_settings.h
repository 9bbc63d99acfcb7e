#pragma once

/// The application settings that kelvorn.ini holds, section by section, with their defaults. Some values
/// belong to other objects (the unit model, the stakeout manager, the measurement controller, the GNSS
/// manager, the total-station driver, the raw file); the application copies them in from their owners before
/// the file is read and back out after, so that a key the file lacks keeps the owner's current value.
/// Distances are in metres, angles in decimal degrees.

#include <QString>
#include <QStringList>

/// Options of the DXF export of points (section "DXF").
struct DxfExportOptions {
  bool points = true;
  bool lines = true;
  bool contours = true;
  bool id = false;
  bool description = false;
  bool note = false;
  bool elevation = false;
  QString idLayer = QStringLiteral("PNT_ID");
  QString descriptionLayer = QStringLiteral("PNT_DESC");
  QString noteLayer = QStringLiteral("PNT_NOTE");
  QString elevationLayer = QStringLiteral("PNT_ELEV");
  double textHeight = 0.2;
};

/// A default occupied or backsight point: its name, description and its three coordinates in the order of
/// the point record's fields. An unset coordinate is kUndefined.
struct DefaultPoint {
  QString id;
  QString description;
  double x = -99999999.0;
  double y = -99999999.0;
  double z = -99999999.0;
};

struct AppSettings {
  // VERSION
  QString storedVersion;

  // SETTINGS
  QString dataPath;  ///< Folder of the projects, ending with a separator; empty for the default.
  QString recentProject;
  QString language;  ///< Path of the language file; empty for English.
  bool checkLanguageVersion = true;
  bool traceLog = false;
  bool bluetoothOff = true;
  bool prefixCode = false;
  int stationFormat = 0;  ///< 0, 1 or 2 (unit model).
  double stationInterval = 10.0;
  double offsetInterval = 1.0;
  bool forceTangential = true;
  bool dynamicHorizontal = true;
  int defaultMeasureMode = 2;  ///< 1 or 2 (measurement controller).
  bool quickMeasureMode = false;
  bool traverseReciprocate = false;
  /// The GNSS manager's settings, with its defaults.
  double gpsRealTimeMaxAge = 5.0;  ///< Seconds.
  bool gpsAutoStats = false;
  bool gpsAutoStore = false;
  bool gpsOnPozTagging = false;
  bool gpsPromptRawLogging = true;
  bool gpsSkipModemSetting = true;
  bool epRecord = true;     ///< Raw file: GNSS epoch records with north and east precisions.
  int coordinateOrder = 1;  ///< 1 (N, E), 2 (E, N), 3 (X, Y).
  bool alphaNumericIds = true;
  int pointIdRangeMin = 1;
  int pointIdRangeMax = 999999;
  bool promptNewDescription = true;
  bool timeStamp = false;  ///< Raw file.
  /// Raw file: the key of its encrypted form.
  QString rawCipherKey = QStringLiteral("Marigold");
  int startTips = 1;  ///< -1 off; k >= 1 shows tip k next.
  bool viewDebug = false;
  bool logAutoLocator = false;
  bool showUnitSettings = true;  ///< Unit model: the units page comes up for a new project.
  bool showUseLastSetup = true;  ///< Measurement controller.
  bool showGpsRefSetup = true;   ///< GNSS manager.
  int trayIconWnd = 0;

  // DXF
  DxfExportOptions dxfExport;

  // DISPLAY
  int displayTheme = 0;
  int mapColour = 2;                 ///< 1 black background with white drawing; any other value white with black.
  int viewRes = 10;                  ///< At most 96.
  double coordinatesOriented = 0.0;  ///< Degrees.
  int hudFontSize = 7;
  int observationFontSize = 11;
  bool largeFont = false;
  bool menuShortcuts = false;
  bool instControls = true;
  int sipType = 1;  ///< 1 the program's keypad; 2 or 3 the system's input panel.
  bool mapToolbar = false;
  int extendedEditEnable = 2;
  bool surfaceColours = true;
  bool surfacePreserveTin = true;
  bool labelId = true;
  bool labelDescription = false;
  bool labelElevation = false;
  bool labelLod = true;
  int resolutionTestH = 640;
  int resolutionTestV = 480;

  // DEFAULTS
  QString defaultAutomap;     ///< File name of the automap library, without folder.
  int defaultLengthUnit = 1;  ///< Unit codes of the unit model.
  int defaultLengthPrec = 3;
  int defaultAngleUnit = 8;
  int defaultAnglePrec = 0;
  int defaultDirection = 0;  ///< 0 north azimuth, 1 south azimuth, 2 quadrant bearing.
  bool defaultCorr = true;   ///< Total station: atmospheric correction switch.
  double defaultScale = 1.0;
  DefaultPoint occupied{QStringLiteral("1"), {}, 100.0, 100.0, 100.0};
  DefaultPoint backsight;
  QString datumHorz = QStringLiteral("UTM83-11");
  QString datumVert = QStringLiteral("Ellipsoidal");
  QString geoCalcHorz1, geoCalcHorz2, geoCalcVert1, geoCalcVert2;
  double heightPrism = 1.5;  ///< Total station target heights, metres.
  double heightRl = 0.0;
  double heightTemp = 0.0;
  int currentForesightIndex = 0;
  int currentBacksightIndex = 0;

  // SHORTCUTS: the key map keeps them (settings/key_map.h).

  // STAKING
  int refModeTs = 1;
  int refModeGs = 0;
  QString addToId;
  double tolerance = 0.0254;  ///< Metres.
  bool autoDisto = true;
  double cutSlope = 1.0;
  double fillSlope = 1.0;
  QString refPnt, refLine1, refLine2;
  bool turn3D = true;
  bool roboticMode = true;
  int lineMode = 0;
  bool fadeStakedOut = true;
  bool showPointResultsDlg = true;
  bool showPointLayoutDlg = true;
  bool storeStakePoint = false;
  bool showStakedStoredPoints = false;
  bool useStakeList = true;
  bool sortStakeListById = true;
  bool sortStakeListByPath = false;
  bool findNextNearest = true;

  // COORDSYSLIST
  QStringList coordSysList;
};

/// The coordinate system that stands in when none is known.
inline constexpr const char* kFallbackCoordSys = "UTM83-11";
