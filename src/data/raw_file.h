#pragma once

/// The project's raw data file: an append-only log of everything observed, set up, computed and stored,
/// one record per line ("SP,PN12,N 5000.0000,E 1000.0000,EL100.0000,--fence post"), and the legal record of
/// the day's work. One `CTDSRaw` lives for the whole run and is pointed at the project's file when a
/// project opens.
///
/// Each record reaches the disk before its writer returns: the file is opened, the record appended and
/// forced to the disk, and the file closed again, unless a longer operation holds it open. Every failed
/// write is told to the user and leaves no part of its record in the file. A file whose last line was cut
/// by a power loss takes the next record on a new line.
///
/// Plain form: UTF-8 lines ending in "\n" (CR LF is read too). Encrypted form, one block per record: a
/// 16-bit little-endian length N, then N bytes of UTF-8 text padded to a multiple of 8 and enciphered
/// with Blowfish in electronic-codebook mode. The key is the application setting "RawCipherKey".

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "platform/survey/survey_state.h"

#include "platform/base/format.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CSurveyUtility;
namespace lx {
class CgPointQV;
}
class IUserPrompt;
struct RawProcessingServices;
struct RawGeodetic;

/// Unit codes of the program's unit formatter that the raw records use.
enum class RawAngleUnit : int {
  DecimalDegrees = 6,
  DegreesMinutes = 7,
  DegreesMinutesSeconds = 8,
  Radians = 11,
  Gon = 12,
};
enum class RawDistanceUnit : int {
  Metres = 1,
  Feet = 2,
  FeetInches = 3,
  UsFeet = 4,
  UsFeetInches = 5,
  Millimetres = 23,
  Centimetres = 24,
  UsInches = 25,
};

/// The key of the encrypted form unless the application setting says otherwise.
inline constexpr char kDefaultRawCipherKey[] = "Marigold";
/// Longest record of the encrypted form, in bytes after padding.
inline constexpr int kRawBlockLimit = 1024;

/// What one read of the file gave.
enum class RawRead { Record, End, Error };

/// The antenna of the working GNSS profile, for the antenna note before an AH record. Offsets in metres.
struct RawAntennaInfo {
  QString name;
  double arpVertical = 0;
  double arpHorizontal = 0;
  QString ngsId;
  double l1Offset = 0;
  double l2Offset = 0;
};

/// The prism state of the total station when the prism note is written.
struct RawPrismState {
  double constant = 0;     ///< Metres.
  bool applyFlag = false;  ///< The program applies the constant.
  bool modelFlag = false;  ///< The instrument applies the constant itself.
};

/// One GNSS epoch for the EP record. Position in decimal degrees; height and precisions in metres.
struct RawEpoch {
  double timeOfDay = 0;  ///< Packed hhmmss.sss.
  double latitude = 0;
  double longitude = 0;
  double height = 0;
  double northPrecision = 0;
  double eastPrecision = 0;
  double verticalPrecision = 0;
  double hdop = 0;
  double vdop = 0;
  int solutionCode = 0;
};

/// The GNSS service's statistics of one stored point. Position in decimal degrees; heights, deviations and
/// vectors in metres.
struct RawGnssStatistics {
  int epochs = 0;
  int solutionType = 0;       ///< The service's solution bit value.
  QString solutionText;       ///< The service's text for it.
  int solutionCode = 0;       ///< The service's code for it, as the epoch record carries it.
  int receiverSolution = -1;  ///< The receiver's own solution number; -1 none.
  double latitude = 0;
  double longitude = 0;
  double height = 0;
  double sigmaNorth = 0;
  double sigmaEast = 0;
  double sigmaVertical = 0;
  double dx = 0;
  double dy = 0;
  double dz = 0;
  double covariance[6] = {};  ///< XX, XY, XZ, YY, YZ, ZZ.
  double maxPdop = 0;
  double hdop = 0;
  double vdop = 0;
  int minSatellites = 0;
  QString referenceId;
  double referenceLatitude = 0;
  double referenceLongitude = 0;
  double referenceHeight = 0;
  QString referenceFormat;
  bool realTimeActive = false;
  bool postProcessingActive = false;
  QString ppFile;
  int ppOccupationMs = 0;
  int ppMinSatellites = 0;
  int ppStartWeek = 0;
  double ppStartSeconds = 0;
  int ppStopWeek = 0;
  double ppStopSeconds = 0;
};

/// An offset measured from a GNSS point: angles in degrees, distances in the project's unit.
struct RawGnssOffset {
  double azimuth = 0;
  double zenith = 0;
  double slopeDistance = 0;
  double instrumentHeight = 0;
  double targetHeight = 0;
};

class CTDSRaw {
 public:
  /// `prompt` hears of failed writes; it may be null (then failures are only returned).
  explicit CTDSRaw(IUserPrompt* prompt = nullptr);
  ~CTDSRaw();
  CTDSRaw(const CTDSRaw&) = delete;
  CTDSRaw& operator=(const CTDSRaw&) = delete;

  // ---- The file ----

  /// Forgets the path and the handle (the caller closed the file) and resets every last-written value.
  void ResetState();
  /// As `ResetState`, and plain form, time stamps off, the cipher dropped: the default project settings.
  void Reset();
  /// Opens the file for appending (`append` 1) or truncated. 1 at once when already open; 0 without a path
  /// or when the open fails.
  int OpenRaw(int append);
  /// Opens the file for reading only, as it stands (no repair of a cut end); 1 on success.
  int OpenRawForReading();
  void CloseRaw();
  [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
  /// Closes the file, resets, takes the path and opens it for appending. 1 on success, closed again; 0, after
  /// telling the user, when it can't be opened: the path is kept, and every record written later is refused
  /// and told.
  int OpenProjectRaw(const QString& path);
  [[nodiscard]] const QString& GetPath() const { return m_path; }
  void SetPath(const QString& path) { m_path = path; }

  /// 1: force the file to the disk after every record. Bulk writers switch it off and back on, which
  /// forces what they wrote to the disk at once (a failure is told to the user).
  void SetFlush(int on);
  [[nodiscard]] int GetFlush() const { return m_flush; }
  /// For a long run of records into the open file, such as an import: from `HoldRecords(true)` the records
  /// gather in memory and reach the file in blocks, the last of them when holding ends, the flush option is
  /// switched on, the file is read or it is closed. A record held counts as written; a block the system
  /// refuses is told to the user as a failed record would be.
  void HoldRecords(bool on);
  /// Writes the records held so far; false, after telling the user, when the system refuses them.
  [[nodiscard]] bool WriteHeldRecords() { return IsOpen() ? WriteHeld() : false; }
  /// The open file's length in bytes, for `CutBack`; -1 when no file is open.
  [[nodiscard]] qint64 FileLength() const;
  /// Cuts the open file back to `length` bytes and forgets the records held: the records of a block that
  /// did not reach the point table go.
  [[nodiscard]] bool CutBack(qint64 length);
  /// From a write that the system refused until the next one it takes.
  [[nodiscard]] bool WriteFailed() const { return m_failureReported; }
  /// Encrypted form on (1) or off. Nothing in the program sets it; it is there for the file format.
  void SetEncrypted(int on);
  [[nodiscard]] int IsEncrypted() const { return m_encrypted; }
  /// The key of the encrypted form, from the application setting.
  void SetCipherKey(const QByteArray& key);

  void SetTimeStamp(int on) { m_timeStamp = on; }
  [[nodiscard]] int GetTimeStamp() const { return m_timeStamp; }
  void SetEpochForm(int withNorthAndEast) { m_epochForm = withNorthAndEast; }
  [[nodiscard]] int GetEpochForm() const { return m_epochForm; }

  /// The current angle and distance units of the project, in which angle fields and distances are written
  /// and read.
  void SetUnits(RawAngleUnit angle, RawDistanceUnit distance);
  [[nodiscard]] RawAngleUnit GetAngleUnit() const { return m_angleUnit; }
  [[nodiscard]] RawDistanceUnit GetDistanceUnit() const { return m_distanceUnit; }
  /// The project's name, for the JB records of time stamps.
  void SetProjectName(const QString& name) { m_projectName = name; }
  [[nodiscard]] const QString& GetProjectName() const { return m_projectName; }
  /// The clock of the JB record; tests set a fixed one.
  void SetDateTimeSource(std::function<QDateTime()> now) { m_now = std::move(now); }

  /// Appends one record. 1 when it was written (and, with the flush option, forced to the disk); 0 when
  /// not, after telling the user unless there is no path. A record not written leaves nothing of itself.
  [[nodiscard]] int WriteLine(const QString& record);
  template <typename... Args>
  [[nodiscard]] int WriteLine(const char* pattern, const Args&... args) {
    return WriteUtf8Line(Sprintf(pattern, format_detail::Plain(args)...));
  }
  /// The same for a record already in UTF-8.
  [[nodiscard]] int WriteUtf8Line(const std::string& record);

  /// Reads the next record of the open file from the read position: its text without the line end, and
  /// where it starts (bytes from the start of the file). `Error` for a cut or damaged encrypted block.
  RawRead ReadLine(QString& record, qint64* position = nullptr);
  /// Where the next `ReadLine` starts; 0 after every open.
  void SeekRead(qint64 position) { m_readPos = position; }

  /// Saves the raw file editor's records: a numbered backup copy first ("Site_bak3.raw" beside
  /// "Site.raw"), then the new contents in the file's current form, replacing the file in one step. 1 on
  /// success; 0, with the user told and the file unchanged, when either step fails.
  [[nodiscard]] int RewriteWithBackup(const QStringList& records);
  /// The backup name that `RewriteWithBackup` would use now.
  [[nodiscard]] QString NextBackupPath() const;

  // ---- Fields of a record ----

  /// Token `index` of the record (0 is the record type). With `tagged`, the value is the token after its
  /// two-character tag and the result says whether the tag was `tag` (any tag when null). A run of commas
  /// is one separator. A note line gives "--" at 0 and the rest of the line at any other index.
  static int GetField(const QString& line, int index, const char* tag, QString& value, bool tagged = true);
  static int GetFieldDouble(const QString& line, int index, const char* tag, double& value, bool tagged = true);
  static int GetFieldInt(const QString& line, int index, const char* tag, int& value, bool tagged = true);

  /// The angle field text of `degrees` in the current unit: packed DDD.MMSSs in a degree unit (seconds
  /// with `precision` decimals, 1 for -1, the decimal point dropped), radians with 6 decimals, gon with 5.
  [[nodiscard]] QString FormatAngle(double degrees, int precision = -1) const;
  /// The inverse: the number of an angle field, in decimal degrees.
  [[nodiscard]] double ParseRawAngle(double value) const;
  /// A value the program keeps in metres, in the project's current distance unit.
  [[nodiscard]] double MetresToCurrent(double metres) const;

  /// Empties a description that is the placeholder text.
  static void ClearPlaceholderDescription(Pnt& point);

  // ---- Records (each writes through WriteLine; 1 when every record of it was written, and a group of
  // records ends at the first one refused, so that one failure is told once) ----

  [[nodiscard]] int WriteJobRecord(const QString& projectName, bool withProgramNote, const QString& programTitle = {},
                                   const QString& version = {}, const QString& buildDate = {});
  [[nodiscard]] int WriteModeRecord(int directionType, int distanceUnit, int angleUnit, double scaleFactor,
                                    int curvature);
  /// A comment record. Its failure is told like any other, and no caller has anything to undo for it, so
  /// its result may go unread.
  int WriteNote(const QString& note);
  int WriteNote(const char* note) { return WriteNote(QString::fromUtf8(note)); }
  [[nodiscard]] int WriteOccupyBacksight(const Pnt& occupied, const Pnt* backsight, double backsightAzimuth,
                                         double circle, double zenith, double slopeDistance,
                                         bool backsightOnly = false);
  /// LS, when a height changed by more than 0.0001 or `force`; 1 also when nothing needed writing.
  [[nodiscard]] int WriteHeights(double instrumentHeight, double targetHeight, bool force = false);
  [[nodiscard]] int WriteSetupRecords(const Pnt& occupied, const Pnt* backsight, double backsightAzimuth,
                                      const Shot& backsightShot, double instrumentHeightMetres);
  [[nodiscard]] int WriteStorePoint(Pnt point);
  /// SP for a point element, read through its point record.
  [[nodiscard]] int WriteStorePointFromElement(const lx::CgPointQV& point);
  [[nodiscard]] int WriteAdjustedPoint(Pnt point);
  [[nodiscard]] int WriteDeletePoint(const QString& name);
  [[nodiscard]] int WriteSideShot(const Pnt& occupied, Pnt stored, const Shot& shot, double instrumentHeightMetres);
  [[nodiscard]] int WriteTraverseShot(const Pnt& occupied, Pnt stored, const Shot& shot, double instrumentHeightMetres,
                                      bool withHeights);
  [[nodiscard]] int WriteStakeShot(const Pnt& occupied, const Pnt* staked, const Shot& shot,
                                   double instrumentHeightMetres);
  [[nodiscard]] int WriteAzimuthObservation(const Pnt& from, Pnt point, double azimuth, double zenith, double distance);
  [[nodiscard]] int WriteResectionShot(const QString& name, double circle, double zenith, double slopeDistance);
  [[nodiscard]] int WriteRoundBacksight(const QString& occupied, const Pnt* backsight, const Shot& shot);
  [[nodiscard]] int WriteRoundForesight(const QString& occupied, const Pnt* foresight, const Shot& shot);
  [[nodiscard]] int WriteRemoteElevation(const QString& occupied, double elevation, double zenith,
                                         double slopeDistance);
  /// The extra records of the measurement mode or stake held in the survey-state record.
  [[nodiscard]] int WriteOffsetRecords(const TscStat& state);
  [[nodiscard]] int WriteCutFill(const StakeRecord& stake, bool withStation);
  [[nodiscard]] int WriteDesignPoint(Pnt design);
  [[nodiscard]] int WriteStakeDelta(const StakeRecord& stake);
  [[nodiscard]] int WriteOffsetElevation(const StakeRecord& stake);
  [[nodiscard]] int WriteSlopeStake(const StakeRecord& stake);
  [[nodiscard]] int WriteSlopeStakeOffset(const StakeRecord& stake);
  /// Antenna note and AH. The rover's record is skipped when its height and antenna are unchanged; a
  /// base's is always written. `antenna` is null when the antenna is not in the table.
  [[nodiscard]] int WriteAntennaRecords(double trueHeight, double measuredHeight, bool rover,
                                        const RawAntennaInfo* antenna);
  [[nodiscard]] int WriteGnssPoint(Pnt point);
  [[nodiscard]] int WriteGnssCheck(Pnt point);
  [[nodiscard]] int WriteGnssOffsetShot(const QString& name, double azimuth, double zenith, double slopeDistance,
                                        double instrumentHeight, double targetHeight);
  [[nodiscard]] int WriteEpoch(const RawEpoch& epoch);
  [[nodiscard]] int WriteBaseline(const QString& name, const QString& description, double dx, double dy, double dz,
                                  int solutionCode, double horizontalPrecision, double verticalPrecision);
  [[nodiscard]] int WriteCovariance(int satellites, const double terms[6]);
  [[nodiscard]] int WriteGnssBase(const Pnt* base, double trueHeight, double measuredHeight, double latitude,
                                  double longitude, double height, const RawAntennaInfo* antenna);
  [[nodiscard]] int WriteLocalizationParams(const LocalizationParams& params);
  [[nodiscard]] int WriteVerticalAdjustment(const LocalizationParams& params, const QString& geoidName);
  [[nodiscard]] int WriteControlPair(const ControlPair& pair);
  /// RP: the pair's name and its measured (source) northing, easting and elevation.
  [[nodiscard]] int WriteLocalPoint(const ControlPair& pair);
  [[nodiscard]] int WriteCoordSysRecord(const QString& group, const QString& name);
  /// The note is written only when the constant or the apply flag changed since the last one.
  int WritePrismNote(const RawPrismState& prism);

  // ---- GNSS point groups and their statistics ----

  /// The record group of a stored GNSS point: the profile's tolerance notes, the statistics notes, the
  /// rover antenna, the epoch, the baseline and its covariance, an offset, then GS (GK for a check).
  /// `occupationTagging` makes the post-processing time window even without post-processing statistics.
  [[nodiscard]] int WriteGnssStatistics(Pnt point, double trueHeight, double measuredHeight, double timeOfDay,
                                        const RawGnssStatistics& statistics, const RawGnssOffset& offset, bool check,
                                        const QStringList& toleranceNotes, const RawAntennaInfo* antenna,
                                        bool occupationTagging);
  /// The point whose statistics a reading of the file collects; clears what was found.
  void SetStatisticsPoint(const QString& name);
  /// Takes one record of the file into the statistics of the point sought.
  void CollectStatistics(const QString& record);
  /// The statistics found for the point sought; false when none were.
  bool GetGnssStatistics(QString& solution, int& minSatellites, double& maxPdop) const;
  /// The statistics of every stored GNSS point, read in one pass over the whole file: for each name those of
  /// its last GS group, as `GetGnssStatistics` gives them after a reading sought for that name. 0 when the file
  /// can't be read.
  struct PointStatistics {
    QString solution;
    int minSatellites = 0;
    double maxPdop = 0;
  };
  int CollectAllGnssStatistics(QHash<QString, PointStatistics>& found);

  // ---- Data-collector export ----

  /// Converts the whole raw file into the data collector's fixed-width records, written to `outputPath`
  /// in one step. 1 on success; 0, with the user told, when the output can't be written or the raw file
  /// read. Changes no setting and no setup.
  int ExportDataCollector(const QString& outputPath);

  /// Distance and angle texts of notes come from the program's formatter when it is given.
  void SetFormatter(const CSurveyUtility* formatter) { m_formatter = formatter; }

  // ---- Reading the whole file again (raw_processing.h) ----

  /// The collaborators of processing; kept until set again.
  void SetProcessingServices(const RawProcessingServices& services);
  /// Reads the whole file in one of the modes of `RawProcessMode` (any other is a restore). 1, or 0 when the
  /// raw file or the output file of the cut sheet or the export can't be opened.
  int ProcessRawFile(int mode, const QString& outputPath = {}, int outputOption = 0);
  /// The system's reason when the last run's cut sheet was not written; empty when it was, or when the run
  /// failed because the raw file could not be opened.
  [[nodiscard]] QString OutputError() const;
  /// Reads the next record and hands it to the consumer of the mode. 1 when it was consumed; 0 at the end of
  /// the file or when it failed to parse.
  int ReadRecord(TscStat* state);
  /// Applies one record to the working state and the points. With no `state` it only checks the record's
  /// fields and changes nothing. 1 when every field the record type needs was found and read.
  int ReprocessRecord(const QString& line, TscStat* state);
  /// While a cut sheet is made: with no `state` its header, else the line of the state's stake record when
  /// the report type selects its kind. Nothing without a cut sheet in progress.
  void WriteCutSheet(TscStat* state);
  /// The stored points a record names, for the raw file editor; `setupLine` is the BK record of the
  /// record's setup, or empty. 1 when every point it needs was found.
  int ResolveRecordPoints(const QString& line, const QString& setupLine, Pnt& backsight, double& backsightAzimuth,
                          Pnt& occupied, Pnt& point, Pnt& traverseForesight) const;
  /// Stores a point rebuilt from a record, in the store modes only; 1 when it was stored.
  int StoreReprocessedPoint(Pnt point, bool observed, bool adjusted, int role);
  /// Gives the stored point of that name the geodetic values.
  void SetReprocessedGeodetic(const Pnt& point, const RawGeodetic& geodetic);
  /// The points that the file stores (and does not delete after) which the point store lacks, as an import or
  /// a store cut short leaves them; 0 when the file can't be read or there is no point store.
  [[nodiscard]] int CountPointsNotStored();
  /// Makes the name the next point name, raised to the range minimum for numeric names.
  void ApplyLastPointName(const QString& name);
  /// The last point name that processing met.
  [[nodiscard]] QString ProcessedLastPointName() const;
  /// The geodetic values of the last EP or BP record read.
  [[nodiscard]] const RawGeodetic& ProcessedGeodetic() const;
  /// The last instrument and target heights of LS records (those the next LS compares against).
  [[nodiscard]] double LastInstrumentHeight() const { return m_lastInstrumentHeight; }
  [[nodiscard]] double LastTargetHeight() const { return m_lastTargetHeight; }

  [[nodiscard]] const Pnt& LastOccupied() const { return m_lastOccupied; }
  [[nodiscard]] const Pnt& LastBacksight() const { return m_lastBacksight; }

 private:
  bool OpenFile(bool append);
  /// Writes all of `bytes` or, when the system refuses some, none of them.
  [[nodiscard]] bool WriteBytes(const QByteArray& bytes);
  /// Cuts the last `bytes` bytes off the open file.
  void TakeBack(qint64 bytes);
  bool ForceToDisk();
  /// Starts the disk's writing of what was written without the flush option, once enough has gathered.
  void StartWriteBack(qsizetype written);
  /// Writes the records held; false, after telling the user, when the system refuses them.
  [[nodiscard]] bool WriteHeld();
  /// Writes one record given as text, or as the bytes of the plain form.
  [[nodiscard]] int WriteRecord(const QString* text, const std::string* plain);
  void ReportFailure(const QString& reason);
  [[nodiscard]] QByteArray EncodeRecord(const QString& record, QString* error) const;
  void RepairCutEnd();
  [[nodiscard]] int WriteTimeStamp();
  [[nodiscard]] int WritePointRecord(const char* type, Pnt point);

  IUserPrompt* m_prompt;
  int m_fd = -1;
  QString m_path;
  int m_encrypted = 0;
  QByteArray m_cipherKey = kDefaultRawCipherKey;
  struct Cipher;
  std::unique_ptr<Cipher> m_cipher;
  int m_flush = 1;
  int m_timeStamp = 0;
  int m_epochForm = 1;
  bool m_failureReported = false;
  qint64 m_notWrittenBack = 0;  ///< bytes written since the disk was last asked to write them
  bool m_hold = false;
  QByteArray m_held;  ///< records written while holding, not yet in the file
  qint64 m_readPos = 0;
  QByteArray m_readBuffer;
  qint64 m_readBufferStart = 0;

  RawAngleUnit m_angleUnit = RawAngleUnit::DegreesMinutesSeconds;
  RawDistanceUnit m_distanceUnit = RawDistanceUnit::Metres;
  std::function<QDateTime()> m_now;

  double m_lastInstrumentHeight = kUndefined;
  double m_lastTargetHeight = kUndefined;
  double m_lastAntennaHeight = kUndefined;
  QString m_lastAntennaName;
  double m_lastPrismConstant = kUndefined;
  int m_lastPrismKind = 1;
  Pnt m_lastOccupied;
  Pnt m_lastBacksight;
  QString m_lastPointName;
  QString m_projectName;
  const CSurveyUtility* m_formatter = nullptr;

  [[nodiscard]] QString DistanceText(double value) const;

  struct Statistics {
    QString pointName;
    bool found = false;
    QString solution;
    int minSatellites = 0;
    double maxPdop = 0;
    QString candidateSolution;
    int candidateSatellites = 0;
    double candidatePdop = 0;
  } m_statistics;

  struct Processing;
  std::unique_ptr<Processing> m_processing;
  int ProcessPass(TscStat* state, int pass);
  int ReprocessStakeRecord(const QString& line, const QString& type, TscStat& state);
  bool NameStoredLater(const QString& name) const;

  struct ExportState;
  /// Converts one raw record into the export's lines (after its header); 1 for every record, as a record
  /// that does not convert is skipped.
  int ExportQtr52Record(const QString& record, ExportState& state, QByteArray& out) const;
  void WriteHeader(ExportState& state, QByteArray& out) const;
};
