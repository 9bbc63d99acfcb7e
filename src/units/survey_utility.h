#pragma once

/// The program's one unit-settings and formatting object. The application creates one at start-up and keeps
/// it for the run; every part of the program asks it to turn a stored number into text in the units and
/// precision that the user chose, to read typed values back, and to convert between units.
///
/// Conventions every caller relies on: distances and coordinates are held in the current distance unit of
/// the project; angles and directions in decimal degrees (directions as north azimuths); kUndefined marks an
/// unset number and every formatter turns it, and any infinite or NaN value, into an empty text.
///
/// Unit codes are those of units/unit_codes.h; a unit of 0 means the current unit of that kind unless an
/// operation says otherwise. A getter or setter of a current/default pair addresses the default when
/// `isDefault` is true.

#include "platform/survey/pnt.h"
#include "platform/survey/survey_settings.h"
#include "units/unit_codes.h"

#include <QDateTime>
#include <QString>

#include <optional>

class IPointLookup;
class IUtilityPrompt;

/// How `CSurveyUtility::FormatDistance` writes a value.
struct DistanceFormat {
  int mode = 0;        ///< 1: a station; anything else: a distance.
  int fromUnit = 0;    ///< The unit the value is in; 0 the current distance unit.
  int toUnit = 0;      ///< The unit to show it in; 0 the current distance unit.
  int precision = -1;  ///< Decimals; negative for the current distance precision; 16 for sixteenths.
};

/// A value split into feet, inches and the nearest sixteenth of an inch (reduced: 8/16 is 1/2).
struct FeetInches {
  int sign = 1;  ///< 1, or -1 for a value below 0.
  int feet = 0;
  int inches = 0;  ///< 0 to 11.
  int numerator = 0;
  int denominator = 16;
};

/// An angle split into degrees, minutes and (optionally) seconds, with the sign apart.
struct DegreesSplit {
  double sign = 1;  ///< 1, or -1 for a value below 0.
  double degrees = 0;
  double minutes = 0;  ///< Carries the fraction when seconds were not asked for.
  double seconds = 0;
};

class CSurveyUtility {
 public:
  /// With the defaults of a new installation. `surveyState` receives the coordinate unit and the
  /// direction formats whenever the current distance unit or direction type is set; it may be null.
  explicit CSurveyUtility(TscStat* surveyState = nullptr);
  virtual ~CSurveyUtility();
  CSurveyUtility(const CSurveyUtility&) = delete;
  CSurveyUtility& operator=(const CSurveyUtility&) = delete;

  /// Where typed recalls and the point lookups find points: the open project's store, or null.
  void SetPointLookup(const IPointLookup* points) { m_points = points; }
  [[nodiscard]] const IPointLookup* GetPointLookup() const { return m_points; }
  /// Where the recall error box and the not-found message are shown; null shows nothing.
  void SetPrompt(IUtilityPrompt* prompt) { m_prompt = prompt; }

  // ---- Unit model -------------------------------------------------------------------------------------

  /// Every unit, direction type, station format, precision, coordinate order, `DeviceKind` and
  /// `ShowUnitSettings` back to the defaults; the current coordinate and the kept paths stay.
  void SetDefaults();

  /// The current unit also sets the coordinate unit of the survey computations and the area and volume
  /// units that belong to it; the default unit is only stored.
  void SetDistanceUnit(int unit, bool isDefault);
  [[nodiscard]] int GetDistanceUnit(bool isDefault) const;
  void SetAngleUnit(int unit, bool isDefault);
  [[nodiscard]] int GetAngleUnit(bool isDefault) const;
  /// The current type also sets the direction display and input formats of the survey computations.
  void SetDirectionType(int type, bool isDefault);
  [[nodiscard]] int GetDirectionType(bool isDefault) const;
  /// A negative precision becomes the default precision of the current unit.
  void SetDistancePrecision(int precision, bool isDefault);
  [[nodiscard]] int GetDistancePrecision(bool isDefault) const;
  void SetAnglePrecision(int precision, bool isDefault);
  [[nodiscard]] int GetAnglePrecision(bool isDefault) const;
  /// The area unit that belongs to the current distance unit, else the stored area unit.
  [[nodiscard]] int GetAreaUnit() const;

  /// 1 for metres, 2 for the international feet, 4 for the US survey feet, 0 for any other unit.
  [[nodiscard]] static int GetDecimalDistanceUnit(int unit);
  /// 8 for the degree units 6 to 8, 11 for radians, 12 for gon, 0 for any other unit.
  [[nodiscard]] static int GetAngleUnitFamily(int unit);
  /// Decimals used when a caller asks for the default of a unit (0: the current unit).
  [[nodiscard]] int GetDefaultDistancePrecision(int unit) const;
  [[nodiscard]] int GetDefaultAnglePrecision(int unit) const;
  /// A precision above 6 becomes 3 for the decimal units; the feet-inch units and inches always use 16.
  [[nodiscard]] static int ClampDistancePrecision(int precision, int unit);

  // ---- Conversions ------------------------------------------------------------------------------------

  [[nodiscard]] double ConvertDistance(double value, int from, int to) const;
  [[nodiscard]] double ConvertArea(double value, int from, int to) const;
  [[nodiscard]] double ConvertVolume(double value, int from, int to) const;
  /// Codes of `units::Temperature`.
  [[nodiscard]] static double ConvertTemperature(double value, int from, int to);
  /// Codes of `units::Pressure`.
  [[nodiscard]] static double ConvertPressure(double value, int from, int to);

  // ---- Distance, area, volume and coordinate text -----------------------------------------------------

  [[nodiscard]] QString FormatDistance(double value, DistanceFormat spec = {}) const;
  [[nodiscard]] static FeetInches SplitFeetInches(double feet);
  /// Always three decimals; 0 units mean the stored area unit.
  [[nodiscard]] QString FormatArea(double value, int fromUnit, int toUnit) const;
  /// Always one decimal; 0 units mean the stored volume unit.
  [[nodiscard]] QString FormatVolume(double value, int fromUnit, int toUnit) const;

  /// The coordinate that `FormatCoordinate` shows.
  void SetCoordinateValues(double northing, double easting, double elevation);
  void SetCoordinate(const Pnt& point);
  /// From a stored point element (anything with getNorthing, getEasting and getElevation).
  template <class PointElement>
  void SetCoordinateFromPoint(const PointElement& point) {
    SetCoordinateValues(point.getNorthing(), point.getEasting(), point.getElevation());
  }
  /// The first (axis 0), second (1) or third (2) displayed coordinate of the current coordinate.
  [[nodiscard]] QString FormatCoordinate(int axis, int fromUnit, int toUnit, int precision) const;
  /// Kind 0 the short label, 1 the long label, 2 the geographic label; a colon and padding to `width`
  /// characters when asked (-1: no padding).
  [[nodiscard]] QString GetCoordinateLabel(int axis, int kind, bool addColon, int width) const;
  /// Writes a value typed in a displayed axis into the point record, or else into the matching variable.
  void AssignFirstAxis(double value, Pnt* point, double* northing, double* easting) const;
  void AssignSecondAxis(double value, Pnt* point, double* northing, double* easting) const;
  void AssignElevation(double value, Pnt* point, double* northing, double* easting, double* elevation) const;

  /// A plain number typed or read whole, with a decimal point whatever the locale: nothing for "12.5m", "2,5",
  /// "1.2.3", "nan" or "inf".
  [[nodiscard]] static std::optional<double> ParseNumber(const QString& text);
  /// The same with the unit that the field shows after its number, if it is there ("30s", "30 s" or "30").
  [[nodiscard]] static std::optional<double> ParseNumber(const QString& text, QStringView unit);
  /// Halves go towards positive infinity.
  [[nodiscard]] static double RoundToDecimals(double value, int decimals);
  [[nodiscard]] static bool IsFiniteValue(double value);

  // ---- Angles and directions --------------------------------------------------------------------------

  /// 0 means the current angle unit for both.
  [[nodiscard]] double ConvertAngle(double value, int from, int to) const;
  /// Into [0, full circle) of the unit (units 6 to 12); infinite and NaN values are returned unchanged.
  [[nodiscard]] static double NormalizeAngle(double value, int unit);
  /// Into (-half circle, half circle].
  [[nodiscard]] static double NormalizeAngleSigned(double value, int unit);
  /// The direction as shown for the current direction type: plus 180 degrees for south azimuths; kUndefined
  /// stays kUndefined.
  [[nodiscard]] double ToDisplayDirection(double azimuth) const;
  /// The north azimuth of a direction given as shown for the current direction type, in [0, 360); the
  /// inverse of `ToDisplayDirection`. kUndefined stays kUndefined.
  [[nodiscard]] double FromDisplayDirection(double shown) const;
  /// Rounds the last part to `precision` decimals and carries into minutes and degrees (a carry to 360
  /// wraps to 0); a negative precision does not round.
  [[nodiscard]] static DegreesSplit SplitDegrees(double degrees, int precision, bool withSeconds);
  /// Mode 1 formats a direction, any other mode an angle. A from unit of 0 means decimal degrees, a to
  /// unit of 0 the current angle unit; a negative precision the current angle precision (5 for latitude
  /// and longitude).
  [[nodiscard]] QString FormatAngle(double value, int mode, int fromUnit, int toUnit, int precision) const;
  /// The text of a direction held as a north azimuth in decimal degrees, in the form the project shows
  /// directions (north or south azimuth or quadrant bearing, in the current angle unit), which
  /// `ParseDirection` reads back; a negative precision is the current angle precision. Every direction the
  /// program shows is written here.
  [[nodiscard]] QString FormatDirection(double azimuth, int precision = -1) const;

  // ---- Typed values -----------------------------------------------------------------------------------

  /// Reads a typed distance, or a station when arithmetic is off. Input and output units of 0 mean the
  /// current distance unit. On failure, and for empty text, there is no value: the recall error box shows
  /// when `showError` is set and the text is not empty, and the error text goes into `error` when given (it
  /// is untouched on success). A caller never takes a failure for 0 or for the value it had before.
  [[nodiscard]] std::optional<double> ParseDistance(const QString& text, int inputUnit, int outputUnit, bool showError,
                                                    QString* error, bool allowRecall, bool allowArithmetic) const;
  /// Reads a typed angle, or a direction when `isAngle` is false. An input unit of 0 means the current angle
  /// unit, an output unit of 0 decimal degrees. Failure as `ParseDistance`.
  [[nodiscard]] std::optional<double> ParseAngle(const QString& text, int inputUnit, int outputUnit, bool showError,
                                                 QString* error, bool allowRecall, bool allowArithmetic,
                                                 bool isAngle) const;
  /// Reads a direction typed as the project shows directions, into its north azimuth in decimal degrees, in
  /// [0, 360): a plain number is a north or south azimuth in the current angle unit, as the project shows
  /// them; a bearing ("s45w", or quadrant digit and angle where bearings are shown) names its direction
  /// outright; "1..2" recalls the direction from point 1 to point 2. Every typed direction is read here.
  /// Nothing for an empty text, or for a text that can't be read, which fails as `ParseDistance`.
  [[nodiscard]] std::optional<double> ParseDirection(const QString& text, bool showError, QString* error = nullptr,
                                                     bool allowRecall = true) const;

  // ---- Points, files, texts and plane geometry --------------------------------------------------------

  /// Whether the project holds a point of that name; with `show`, a message when it does not.
  bool PointExists(const QString& name, bool show) const;
  /// Leaves `point` holding the named point: kept as it is when it already carries that name, else looked
  /// up. False, and `point` unchanged, when not found.
  bool ResolvePoint(const QString& name, std::optional<Pnt>* point, bool show) const;
  /// Fills the record from the named point; kept as it is when it already carries that (non-empty) name.
  bool LoadPointByName(const QString& name, Pnt* point, bool show) const;

  /// Whether the path names an existing folder; keeps the path as the file system spells it.
  bool FolderExists(const QString& path);
  /// Whether the path names an existing file; keeps the path as the file system spells it.
  bool FileExists(const QString& path);
  [[nodiscard]] const QString& GetFoundFolderPath() const { return FoundFolderPath; }
  [[nodiscard]] const QString& GetFoundFilePath() const { return FoundFilePath; }

  /// Copies the text into a zero-terminated narrow buffer of `limit` bytes (0: the whole text must fit).
  /// Characters above 255 are written as "?".
  static void CopyToAnsi(const QString& text, char* buffer, int limit);
  /// Widens a narrow text, each byte its own character; a length of 0 reads up to the 0 byte.
  static void AnsiToStringInto(const char* narrow, QString& text, int length);
  [[nodiscard]] static QString AnsiToString(const char* narrow, int length);
  /// Year-month-day; empty for an invalid value or one not later than 1980-01-06 00:00:00.
  [[nodiscard]] static QString FormatDate(const QDateTime& value);

  /// The centre of the circle through three points; false when they are on one line.
  static bool CircleCenter(double x1, double y1, double x2, double y2, double x3, double y3, double* x, double* y);
  /// The intersection of the line through points 1 and 2 with the line through points 3 and 4; false when
  /// they are parallel.
  static bool LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                               double* x, double* y);
  /// Where the line through points 1 and 2 (which must differ) meets the circle; false when it misses. A
  /// tangent gives two equal points.
  static bool LineCircleIntersection(double x1, double y1, double x2, double y2, double centreX, double centreY,
                                     double radius, double* xa, double* ya, double* xb, double* yb);

  // ---- Settings held for the rest of the program -------------------------------------------------------

  int AreaUnit = units::kSquareMetre;   ///< Follows the current distance unit; the settings may choose another.
  int VolumeUnit = units::kCubicMetre;  ///< Follows the current distance unit.
  int StationFormat = units::kStationPlain;
  int CoordinateOrder = units::kNorthEast;
  int DeviceKind = 0;        ///< Handheld kind, read by the instrument and receiver parts.
  int ShowUnitSettings = 1;  ///< Whether the units page opens after a project is created.

  /// What was last passed to the survey computations: the coordinate unit (2 metres, 0 international feet,
  /// 1 US survey feet), the direction display format (0 means quadrant bearings) and the input format.
  [[nodiscard]] int GetKeptCoordinateUnit() const { return m_keptCoordinateUnit; }
  [[nodiscard]] int GetKeptDisplayFormat() const { return m_keptDisplayFormat; }
  [[nodiscard]] int GetKeptDirectionInputFormat() const { return m_keptInputFormat; }

 private:
  void ShowNotFound(const QString& name, bool show) const;

  TscStat* m_surveyState;
  const IPointLookup* m_points = nullptr;
  IUtilityPrompt* m_prompt = nullptr;

  // The settings that only their setters change, since setting some of them passes them on.
  int DistanceUnit = units::kFeetInchUs;
  int DefaultDistanceUnit = units::kFeetInchUs;
  int AngleUnit = units::kDegreesMinutesSeconds;
  int DefaultAngleUnit = units::kDegreesMinutesSeconds;
  int DirectionType = units::kNorthAzimuth;
  int DefaultDirectionType = units::kNorthAzimuth;
  int DistancePrecision = 3;
  int DefaultDistancePrecision = 3;
  int AnglePrecision = 0;
  int DefaultAnglePrecision = 0;
  double CurrentNorthing = kUndefined;
  double CurrentEasting = kUndefined;
  double CurrentElevation = kUndefined;
  QString FoundFolderPath;
  QString FoundFilePath;
  int m_keptCoordinateUnit = 2;
  int m_keptDisplayFormat = 1;
  int m_keptInputFormat = 2;
};
