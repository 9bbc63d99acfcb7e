#pragma once

/// The point measurement of a GNSS rover: while the dialog is open every new receiver position is averaged
/// into one occupation under the selected tolerance mode of the working profile; the dialog shows the live
/// solution, PDOP and satellites against that mode, the real-time and post-processing progress, and enables
/// its OK button once the occupation is complete. OK stores the averaged point as the bar's measurement mode
/// asks (store dialog, stakeout, check shot, offset point, transformation pair), writes the statistics and
/// point records to the raw file and closes the occupation in the receiver's raw log.
///
/// The GNSS manager runs one dialog per measurement; positions reach it as queued notices.

#include "data/raw_file.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/gnss_data.h"
#include "platform/survey/pnt.h"
#include "ui/dialog.h"

#include <QDateTime>
#include <QString>

class CBtn;
class CStaticEx;
class CSurveyUtility;
class QGroupBox;

/// The bar's measurement modes that the dialog stores by.
enum GnssPointMode : int {
  kGnssModeStake = 17,
  kGnssModeCheck = 23,
  kGnssModeMeasure = 29,
  kGnssModeOffset = 31,
  kGnssModePair = 32,
};

/// Occupation events in the receiver's raw log.
enum GnssOccupationEvent : int { kEventBegin = 0, kEventEnd = 1, kEventAbort = 2 };

/// How the stakeout bar judges a staked point.
enum StakeJudgement : int { kStakeStore = 0, kStakeRecordOnly = 1, kStakeRefused = 2 };

/// The manager's GNSS settings that the measurement reads.
struct GnssMeasureSettings {
  bool autoStats = false;     ///< "GPSAutoStats": accept as soon as the occupation is complete
  bool autoStore = false;     ///< "GPSAutoStore": mode 29 stores without the store dialog
  double maxAge = 5.0;        ///< "GPSRealTimeMaxAge", s
  bool onPozTagging = false;  ///< "GPSOnPOZTagging": the receiver marks occupations itself
};

/// The point-name rules of the automatic store.
struct GnssNameRules {
  bool alphaNumeric = false;  ///< "AlphaNumericIds"
  double minimum = 1;         ///< "PointIDRangeMin"
  double maximum = 999999;    ///< "PointIDRangeMax"
};

/// What the measurement needs of the GNSS manager, its driver and the rest of the program.
class IGnssMeasureHost {
 public:
  virtual ~IGnssMeasureHost() = default;

  // The manager and the receiver.
  /// A copy of the latest snapshot; false when none is there.
  virtual bool GetLatestData(G2Data& data) = 0;
  [[nodiscard]] virtual structProfileG2 WorkingProfile() const = 0;
  [[nodiscard]] virtual GnssMeasureSettings Settings() const = 0;
  /// The receiver model asks for the point's name when an occupation begins.
  [[nodiscard]] virtual bool ReceiverNeedsPointName() const = 0;
  [[nodiscard]] virtual bool IsRawLoggingActive() = 0;
  virtual void WriteEvent(int code, const QString& name, const QString& description) = 0;
  /// Static dynamics while the antenna stands on the point, kinematic otherwise.
  virtual void SetStatic(bool on) = 0;
  /// The manager posts a notice after each new position while this is on.
  virtual void SetPositionNotices(bool on) = 0;
  /// Takes the position notice (the next position may post another) and the epoch behind it: true with an
  /// epoch the occupation has not had, false when none could be read or a second notice came for the epoch
  /// already taken.
  virtual bool TakeMeasureEpoch(G2Data& data) = 0;
  [[nodiscard]] virtual QString SolutionText(int code) const = 0;
  virtual void ResetOccupation(const structToleranceG2& tolerance) = 0;
  /// 1 when the occupation is complete, else 4; `statistics` receives the occupation's statistics.
  virtual int ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics, int startRequested) = 0;
  /// The antenna height reduced by mode 0 (to the mark) or 1 (as measured), metres.
  [[nodiscard]] virtual double ReduceAntennaHeight(int mode) const = 0;
  /// The GNSS configuration sheet on the working profile.
  virtual void RunConfigurationSheet() = 0;
  virtual void RunRawLoggingDialog() = 0;

  // The program.
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
  /// Display-unit grid coordinates through the current local transformation.
  virtual void TransformPoint(double& easting, double& northing, double& elevation) = 0;
  virtual void SuspendMapRedraws(bool suspend) = 0;
  virtual void PlaySound(int sound) = 0;
  /// The store dialog on `point` with option flags; 1 when accepted (the dialog stored it unless the name-only
  /// flag was given, with the raw records that `writeRecords` writes, or not at all when they are refused).
  virtual int RunStorePoint(Pnt& point, int flags, const G2DataStatistics* statistics,
                            const std::function<bool(const Pnt& stored)>& writeRecords) = 0;
  /// Sets the geodetic position and its deviations (metres) of the stored point of that name, if any.
  virtual void SetGeodetic(const QString& name, const G2DataPosGeod& geodetic) = 0;
  /// The raw records of a stored GNSS point: antenna heights in the display unit, the time of day as hhmmss,
  /// the occupation, the offset observation (degrees, display unit) and the stake switch. False when the raw
  /// file refused them (and told why).
  virtual bool WriteGnssStatistics(const Pnt& point, double trueHeight, double measuredHeight, int timeOfDay,
                                   const G2DataStatistics& statistics, const RawGnssOffset& offset, bool stake) = 0;

  // Check shot, transformation pairs, stakeout.
  /// The picked check point; false when none was picked.
  virtual bool GetCheckPoint(Pnt& point) = 0;
  /// The check-shot dialog; true when the measured point is to be stored.
  virtual bool RunCheckShot(const Pnt& checkPoint, const Pnt& measured) = 0;
  virtual void EndCheckShot() = 0;
  /// The point-pair dialog, shown modelessly with a new pair whose measured side is this.
  virtual void ShowPairs(double northing, double easting, double elevation) = 0;
  /// The stakeout bar judges the point against the design point (`StakeJudgement`), and for 0 names it.
  virtual int ShowStakeResults(Pnt& point) = 0;
  /// The stake record of the stored point, and its offset records; false when the raw file refused them.
  virtual bool FillStakeRecord(const Pnt& point) = 0;
  virtual void AfterStore(const Pnt& point) = 0;

  // The automatic store.
  [[nodiscard]] virtual QString TopoDescription() const = 0;
  [[nodiscard]] virtual bool TopoFeatureIsLine() const = 0;
  /// Notes the active linework figure, if any, as the survey state's active figure.
  virtual void NoteActiveFigure() = 0;
  [[nodiscard]] virtual QString NextPointName() const = 0;
  /// Derives the next point name from `stored` (the measurement controller's rule).
  virtual void AdvanceNextPointName(const QString& stored) = 0;
  [[nodiscard]] virtual GnssNameRules NameRules() const = 0;
  [[nodiscard]] virtual bool PointExists(const QString& name) const = 0;
  /// Stores a measured point of this code kind with the current linework mode and the raw records that
  /// `writeRecords` writes, never over another point; false when it was not stored (or its records refused).
  virtual bool StoreMeasuredPoint(const Pnt& point, int codeKind,
                                  const std::function<bool(const Pnt& stored)>& writeRecords) = 0;
  /// With a linework command on: adds the point to the active figure, and after a three-point arc goes back to
  /// straight lines.
  virtual void AddToLinework(const Pnt& point) = 0;
};

/// The offset from the occupied position to the stored point, and the observation the raw file gets.
struct GnssOffsetResult {
  Pnt point;           ///< the offset point, display unit
  RawGnssOffset shot;  ///< azimuth and zenith in degrees, slope distance in the display unit
};
/// Azimuth in degrees, `horizontal` and `vertical` in the display unit. A negative horizontal distance
/// points the other way: the observation then looks along azimuth + 180 over the absolute distance.
[[nodiscard]] GnssOffsetResult ApplyGnssOffset(const Pnt& occupied, double azimuth, double horizontal, double vertical);

/// The elapsed post-processing time as shown: seconds below one minute, else minutes.
[[nodiscard]] QString FormatElapsedTime(unsigned milliseconds);
/// The time of day of a fix as (hour × 100 + minute) × 100 + second; a part that can't be read is -1.
[[nodiscard]] int TimeOfDayNumber(const QDateTime& time);

class CGPSMeasureDlg : public CKWDialog {
  Q_OBJECT

 public:
  enum Control : int {
    kSolution = 3018,
    kPdop = 3019,
    kSatellites = 3026,
    kRealTimeStatus = 3028,
    kHorizontalPrecision = 3030,
    kVerticalPrecision = 3032,
    kPostProcessStatus = 3036,
    kPostProcessTime = 3037,
    kStartButton = 1157,
  };

  explicit CGPSMeasureDlg(IGnssMeasureHost& host, QWidget* parent = nullptr);
  ~CGPSMeasureDlg() override;

  /// Runs the measurement in `mode`: 1 OK, 2 Cancel.
  int DoModalMode(int mode);

  /// A new position (the manager's "G2_Message").
  void OnPositionNotice();
  void OnStartPostProcessing();

  /// The parts, for tests and the gallery.
  [[nodiscard]] CStaticEx* Value(int id) const;
  [[nodiscard]] CBtn* StartButton() const { return m_btnStart; }
  [[nodiscard]] QGroupBox* RealTimeGroup() const { return m_realTimeGroup; }
  [[nodiscard]] QGroupBox* PostProcessGroup() const { return m_postProcessGroup; }
  [[nodiscard]] bool IsComplete() const { return m_bComplete; }
  [[nodiscard]] const Pnt& WorkPoint() const { return m_point; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void BuildControls();
  [[nodiscard]] const structToleranceG2& Tolerance() const;
  void ShowReminders();
  void ShowLive();
  void ShowRealTime();
  void ShowPostProcess();
  /// False when the user refused the name asked for at the start: the dialog has then ended.
  bool WriteBeginEvent();
  /// Notices off, the receiver kinematic, map redraws resumed: what every way out of the dialog does.
  void LeaveOccupation();
  void SetNotices(bool on);
  [[nodiscard]] int StoreFlags() const;
  int StoreByMode();
  int StoreAutomatically();
  int StoreOffsetPoint();
  int StoreCheckShot();
  int StorePair();
  int StoreStakedPoint();
  /// The store dialog with the point's records: its GNSS records, after its stake records with `stake`.
  int RunStoreDialog(int flags, bool stake = false);
  /// The GNSS records of the stored point; false when the raw file refused them.
  bool WriteStoreRecords(const Pnt& stored, bool stake);
  void Tell(const QString& message, const QString& title);

  IGnssMeasureHost& m_host;
  int m_mode = 0;
  bool m_bStartRequested = false;
  bool m_bPostProcessBegun = false;
  bool m_bComplete = false;
  bool m_bBeginWritten = false;
  bool m_bNamedAtStart = false;
  bool m_bLeft = false;
  bool m_noticesOn = false;
  structProfileG2 m_profile;
  GnssMeasureSettings m_settings;
  G2Data m_latest;
  G2DataStatistics m_statistics;
  Pnt m_point;
  QDateTime m_startTime, m_endTime;
  RawGnssOffset m_offset{0, 90.0, 0, 0, 0};

  CStaticEx* m_solution = nullptr;
  CStaticEx* m_pdop = nullptr;
  CStaticEx* m_satellites = nullptr;
  CStaticEx* m_realTimeStatus = nullptr;
  CStaticEx* m_horizontal = nullptr;
  CStaticEx* m_vertical = nullptr;
  CStaticEx* m_postProcessStatus = nullptr;
  CStaticEx* m_postProcessTime = nullptr;
  QGroupBox* m_realTimeGroup = nullptr;
  QGroupBox* m_postProcessGroup = nullptr;
  CBtn* m_btnStart = nullptr;
};
