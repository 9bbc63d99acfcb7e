#pragma once
/// `G2`, the one GNSS connection manager of the program. It owns the GNSS profile store and the position
/// conversion service, makes the receiver driver of the working profile's model, connects and disconnects
/// it, hands copies of the latest receiver data to the rest of the program, turns the positions the driver
/// publishes into map, tracking and recording events, and gives the texts and actions behind the GNSS
/// buttons of the instrument control bar.
///
/// Everything runs on the screen's thread except `OnNewPosition`, which the driver's receive thread calls:
/// it only reads flags, converts one position and emits signals, each of which keeps at most one notice
/// pending until the screen has handled it. It reads nothing of the profiles, which the screens change.
#include "coordsys/gps_position.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/occupation.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/drivers/driver_factory.h"
#include "platform/survey/pnt.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct AppSettings;
class IUserPrompt;

/// What the manager needs of the application and its screens. Calls marked "any thread" may come from the
/// driver's threads; the application passes them on to the screen's thread.
class IGnssHost : public IReceiverTaskHost {
 public:
  /// A note record in the job's raw data file.
  virtual void WriteRawNote(const QString& text) = 0;
  virtual IUserPrompt& Prompt() = 0;
  /// The project's coordinate system for the conversion service.
  virtual ICoordSysSetup* CoordSysSetup() = 0;
  /// An information with a check box under it; true when the box was ticked.
  virtual bool ShowInfoWithCheck(const QString& text, const QString& checkText, const QString& title) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  [[nodiscard]] virtual int InstrumentKind() const = 0;

  // The observation bar and the instrument control bar.
  virtual void SetObservationMode(int mode) = 0;
  virtual void ShowObservationToolbar(bool on) = 0;
  /// The reading of a GNSS epoch on the observation bar.
  virtual void ShowGnssReading(const G2Data& data) = 0;
  virtual void ResetControlBar() = 0;
  /// Any thread: the bar's update handlers query the manager again (one refresh pending at most).
  virtual void RefreshControlBar() = 0;
  /// Any thread: a notice on the bar, whose follow-ups may open the coordinate-system selection or the GNSS
  /// configuration.
  virtual void PostBarNotice(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig) = 0;
  [[nodiscard]] virtual bool IsSatelliteButtonChecked() const = 0;
  virtual void SetPanButtonChecked(bool checked) = 0;
  /// Presses of the bar's measure button, counted before the manager is called.
  [[nodiscard]] virtual int MeasurePressCount() const = 0;
  /// The total station's measurement mode was not confirmed by the instrument.
  [[nodiscard]] virtual bool MeasureModeUnconfirmed() const = 0;
  /// Starts sending the target settings of the bar's measurement mode to the instrument, as a total
  /// station's connection does.
  virtual void ApplyModeTarget() = 0;
  /// Lets the user pick a Bluetooth device into `port`; false when none was picked.
  virtual bool PickBluetoothDevice(structPortSettings& port) = 0;

  // GNSS screens, each run modally.
  virtual void RunRawLoggingDialog() = 0;
  virtual IGnssConfigScreens* ConfigScreens() = 0;
  virtual void RunMeasureDialog(int mode) = 0;
  [[nodiscard]] virtual bool HasCheckPoint() const = 0;
  virtual void StartCheckPointPick() = 0;
  virtual void RunReferenceFromKnownPoint() = 0;
  /// `mode` 0 or 1, from measure modes 34 and 35.
  virtual void RunReferenceFromOwnPosition(int mode) = 0;

  // Screens of the GNSS task menu.
  virtual void RunInstrumentSelection() = 0;
  virtual void RunReceiverInfo() = 0;
  /// The link information for a link kind (a correction mode, or 0x200, 0x20, 0x800 for the services).
  virtual void RunLinkInfo(int kind) = 0;
  virtual void RunPositionInfo() = 0;
  virtual void RunGlonassBias() = 0;
  virtual void RunMountpointDialog() = 0;
  virtual void RunLBandDialog() = 0;
  /// The seed dialog; `withDeviations` 1 offers the deviations. True with the chosen position in `seed`.
  virtual bool RunSeedDialog(int withDeviations, G2DataPosGeod& seed) = 0;
  /// The receiver's command console, kept for the run so that its history stays.
  virtual void RunCommandConsole() = 0;
  /// Runs the handheld's own GNSS utility program with the system task bar shown, and waits for its end;
  /// false when it could not be started.
  virtual bool RunHandheldGnssUtility() = 0;
  [[nodiscard]] virtual int HandheldKind() const = 0;

  // Automatic recording of points.
  /// The measurement controller's next point name.
  [[nodiscard]] virtual QString NextPointName() const = 0;
  /// The topo toolbar's current description (empty when none) and whether its feature code draws lines.
  [[nodiscard]] virtual QString TopoDescription() const = 0;
  [[nodiscard]] virtual bool TopoFeatureIsLine() const = 0;
  /// Stores a measured point of `type` in the project's point store with the current linework mode and
  /// the raw records that `writeRecords` writes, and advances the next point name; false when it was not
  /// stored (the user has been told), as when its records were refused.
  virtual bool StoreMeasuredPoint(const Pnt& point, int type,
                                  const std::function<bool(const Pnt& stored)>& writeRecords) = 0;
  /// The point's raw records and GNSS statistics notes: antenna heights in the project's unit, the fix time
  /// as hhmmss, the occupation, and an observation of azimuth 0, zenith 90 and distance 0. False when the raw
  /// file refused them (and told why).
  virtual bool WriteGnssStatistics(const Pnt& point, double reducedAntennaHeight, double antennaHeight, int fixTime,
                                   const G2DataStatistics& statistics) = 0;
  /// When a linework mode is on: adds the point to the current figure, which becomes the active one; after a
  /// three-point-arc point the mode goes back to straight lines.
  virtual void AddToLinework(const Pnt& point) = 0;
  /// Metres in the project's distance unit.
  [[nodiscard]] virtual double ToProjectDistance(double metres) const = 0;
  virtual void PlaySound(int sound) = 0;

  // The map.
  /// Grid metres to the project's distance unit, through the current local transformation.
  virtual void ToProjectCoordinates(double& north, double& east, double& elevation) = 0;
  virtual void SetCurrentPosition(double north, double east, double elevation, double speed, double course) = 0;
  virtual void CenterOnPoint(double north, double east, double elevation) = 0;
  /// Refreshes the map's text and geometry after a pan.
  virtual void RefreshMap() = 0;
  virtual void RedrawMap() = 0;
};

/// Measure modes of the instrument control bar that the manager acts on.
enum GnssMeasureMode : int {
  kGnssMeasureStake = 17,
  kGnssMeasureCheck = 23,
  kGnssMeasurePoint = 29,
  kGnssMeasureAutoRecord = 30,
  kGnssMeasureOffset = 31,
  kGnssMeasurePair = 32,
  kGnssMeasureReferenceKnown = 33,
  kGnssMeasureReferenceHere = 34,
  kGnssMeasureReferenceAveraged = 35,
};

class G2 : public QObject, private IReceiverHost {
  Q_OBJECT

 public:
  /// `host` null: no screens, for tools and tests of the arithmetic. `position` is the program's conversion
  /// service, which the manager then shares so that positions and calibration are one; null: its own.
  explicit G2(IGnssHost* host = nullptr, CGPSPosition* position = nullptr);
  /// Ends a connection that is still open, then deletes the kept dialogs and the services.
  ~G2() override;

  void InitDefaults();
  /// The seven GNSS settings of the application ("GPSRealTimeMaxAge", "GPSAutoStats", "GPSAutoStore",
  /// "GPSSkipModemSetting", "GPSOnPOZTagging", "GPSPromptRawLogging", "ShowGPSRefSetup").
  void LoadSettings(const AppSettings& settings);
  void StoreSettings(AppSettings& settings) const;

  /// Opens a connection to the working profile's receiver; 1 on success.
  int Connect();
  /// Ends the connection; `how` goes to the driver's `Shutdown`. Always 1.
  int Disconnect(int how);
  /// Makes and opens the driver; 1 on success, else 0 with no driver left.
  int CreateDriver();
  /// Makes the driver of a model instead of the program's own drivers, for a family whose driver is built
  /// elsewhere (a test's scripted receiver); an empty function, or a null driver, leaves the choice to the
  /// model's driver class.
  using DriverFactory = std::function<std::unique_ptr<G2Base>(CGPSConfig* config, IReceiverHost* host)>;
  void SetDriverFactory(DriverFactory factory) { m_driverFactory = std::move(factory); }
  /// What the receiver's port learns of the program (its trace switch among it), asked at every opening.
  void SetPortEnvironment(std::function<PortEnvironment()> environment) { m_portEnvironment = std::move(environment); }
  void DeleteDriver();

  int GetLatestData(G2Data& data);
  [[nodiscard]] int IsReceiverActive() const;
  [[nodiscard]] QString GetSolutionText(int type, int shortForm) const;
  [[nodiscard]] int GetSolutionCode(int type) const;
  QString GetBarSolutionText();
  int IsMeasureAllowed();
  QString GetSatelliteCountText();
  QString GetDopText();
  void NextDopIndex() { m_nDopIndex = (m_nDopIndex + 1) % 4; }
  void SetMeasuring(int on);
  /// Mode 1: 0 (after telling the user) unless the receiver has a position.
  int RequireFix(int mode);
  void OnMeasureButton(int mode);
  void OnPanButton();
  /// The GNSS task button: the task menu for a receiver that sends, else the instrument selection.
  void RunTaskMenu();
  /// The entries of the task menu for the connected receiver, in their order.
  GnssMenu BuildTaskMenu();

  [[nodiscard]] static int GpsWeekOfDate(const QDateTime& time);
  [[nodiscard]] static int GpsSecondsOfWeek(const QDateTime& time);

  // --- Position update, receive thread -----------------------------------------------------------------
  void OnNewPosition(const G2Data& data) override;
  /// 1 when the station is acceptable or not checked, 0 for a new mismatch.
  int CheckReferenceStation(int report, const G2Data& data);
  /// The latest position's reference station against the profile's, told on the bar when it is a new
  /// mismatch; the manager's own queued answer to `ReferenceCheckNotice`.
  void OnReferenceCheckNotice();

  // --- Handlers of the posted notices, screen's thread ---------------------------------------------------
  /// "G2_SetTrack": the latest data on the observation bar and the map's position arrow.
  void OnSetTrackNotice();
  /// "G2_Pan".
  void OnPanNotice();
  /// "G2_AutoRecord".
  void OnAutoRecordNotice();
  /// Records the latest epoch as a point when automatic recording asks for it.
  void AutoRecordPoint();
  /// The measure dialogs take their "G2_Message" notice: the next position may post another.
  void TakeMeasureNotice() { m_measureNoticePending = false; }
  /// The measure dialog's notice and the epoch behind it: 1 with the latest data, 0 when none could be read
  /// or it is the epoch that the dialog had last. A notice can come once more for an epoch that the reading
  /// after the previous notice already had; this way each epoch reaches the occupation once.
  int TakeMeasureEpoch(G2Data& data);
  void TakeRefAutoNotice() { m_refAutoNoticePending = false; }
  void UpdateTrack(G2Data data);
  void PanToPosition();

  CGPSConfig& Config() { return m_Config; }
  CGPSPosition& Position() { return m_Position; }
  GnssOccupation& Occupation() { return m_Occupation; }
  [[nodiscard]] G2Base* Driver() const { return m_pDriver.get(); }
  [[nodiscard]] bool IsConnected() const { return m_bConnected.load(); }

  std::atomic<int> m_bNotifyMeasureDlg{0};  ///< set and cleared by the measure dialog
  std::atomic<int> m_bNotifyRefAutoDlg{0};  ///< set and cleared by the reference-from-own-position dialog
  std::atomic<int> m_bAutoPan{0};
  std::atomic<int> m_bMeasuring{0};
  std::atomic<int> m_bAutoRecord{0};
  std::atomic<int> m_bFirstAutoPoint{0};
  int m_bAutoStats = 0;
  int m_bAutoStore = 0;
  double m_dRealTimeMaxAge = 5.0;  ///< s
  int m_bSkipModemSetting = 1;
  int m_bOnPozTagging = 0;
  int m_bPromptRawLogging = 1;
  int m_bStaticInit = 1;
  int m_bShowRefSetup = 1;

 signals:
  /// "G2_Message" for the measure dialog and for the reference-from-own-position dialog.
  void MeasureDialogNotice();
  void RefAutoDialogNotice();
  /// "G2_AutoRecord", "G2_Pan" and "G2_SetTrack" for the main window.
  void AutoRecordNotice();
  void PanNotice();
  void SetTrackNotice();
  /// A position came with a reference station while the link runs.
  void ReferenceCheckNotice();
  /// A driver's message for the user, from the receive thread; shown on the screens' thread.
  void UserToldNotice(const QString& title, const QString& text);

 private:
  // IReceiverHost, for the driver.
  bool RunWaitDlg(const QString& title, const QString& message, const std::function<void(int)>& start,
                  bool cancellable) override;
  void SetWaitMessage(int run, const QString& text) override;
  void SetWaitError(int run, const QString& text) override;
  void SetWaitResult(int run, const QString& text) override;
  void FailWaitDlg(int run, const QString& error) override;
  void SaveSettings() override;
  void WriteRawNote(const QString& text) override;
  void RefreshControlBar() override;
  void PostNotice(const QString& title, const QString& text) override;
  void TellUser(const QString& title, const QString& text) override;
  [[nodiscard]] int InstrumentKind() const override;
  [[nodiscard]] bool SkipModemSetting() const override { return m_bSkipModemSetting != 0; }

  /// The connection is open and has its driver. A screen that a connect or a task opens may outlive the
  /// connection (the program closing, or a disconnect, removes the driver while it runs): what follows the
  /// screen asks this first.
  [[nodiscard]] bool StillConnected() const;
  /// Grid north, east and elevation in the project's unit; false when the conversion was busy or failed.
  bool ProjectPosition(const G2Data& data, double& north, double& east, double& elevation);
  [[nodiscard]] const structToleranceG2& SelectedTolerance() const;
  OccupationContext OccupationInputs();
  void RunTaskItem(int item, int seedDeviations);
  void RunOutputRateMenu();

  IGnssHost* m_host;
  CGPSConfig m_Config;
  std::unique_ptr<CGPSPosition> m_ownPosition;  ///< only when the program gave none
  CGPSPosition& m_Position;
  GnssOccupation m_Occupation;
  Pnt m_LastTrackPnt;
  std::unique_ptr<G2Base> m_pDriver;
  DriverFactory m_driverFactory;
  std::function<PortEnvironment()> m_portEnvironment;
  std::atomic<bool> m_bConnected{false};
  /// Counts the disconnects: a connect whose screens (the projection prompts, the Bluetooth pick) let the
  /// connection be ended meanwhile, by the program closing or a disconnect, ends where it finds it so.
  std::uint64_t m_disconnects = 0;
  std::atomic<bool> m_measureDialogOpen{false};  ///< the measure dialog runs
  std::atomic<bool> m_refAutoDialogKept{false};  ///< the reference-from-own-position dialog exists
  // The wait of a configuration task when there are no screens.
  Event m_taskEnded{Event::Reset::Manual};
  std::mutex m_taskErrorLock;
  QString m_taskError;
  int m_nDopIndex = 0;
  std::uint32_t m_dwLastPanTick = 0;
  std::atomic<bool> m_bProjectionChecked{false};
  std::uint32_t m_dwLastTrackTick = 0;
  std::atomic<int> m_nLastStationId{-1};
  std::atomic<int> m_nLastExpectedId{-1};
  int m_nLinkQueryCounter = 0;
  int m_seedDeviations = 0;  ///< the seed dialog's argument for the menu being shown
  std::atomic<bool> m_measureNoticePending{false}, m_refAutoNoticePending{false};
  std::atomic<bool> m_autoRecordPending{false}, m_panPending{false}, m_trackPending{false};
  std::atomic<bool> m_referenceCheckPending{false};
  // The epochs that the measure dialog and automatic recording had last (the driver's count of positions).
  std::uint64_t m_measureEpoch = 0, m_autoRecordEpoch = 0;
};
