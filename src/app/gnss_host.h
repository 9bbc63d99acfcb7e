#pragma once

/// The application's side of the GNSS manager: the wait window of the configuration tasks, the settings,
/// the raw file, the project's coordinate system and local transformation, the point store, the measurement controller
/// and the map answer here. The instrument control bar, the observation bar and the GNSS screens are built by their own
/// tools, which fill `GnssScreenHooks` in the command registry; while a hook is empty its call does nothing
/// and a question through it answers no.

#include "app/wait_bridge.h"

#include "data/raw_file.h"

#include "gnss/drivers/gnss_manager.h"

#include <QObject>

#include <atomic>

class CQuenterlodeApp;

class CGnssHost : public QObject, public IGnssHost {
  Q_OBJECT
 public:
  /// Made on the screens' thread, whose queue the driver's notices reach.
  explicit CGnssHost(CQuenterlodeApp& app);

  bool RunWaitDlg(const QString& title, const QString& message, const std::function<void(int run)>& start,
                  bool cancellable) override;
  void SetWaitMessage(int run, const QString& text) override { m_wait.SetWaitMessage(run, text); }
  void SetWaitError(int run, const QString& text) override { m_wait.SetWaitError(run, text); }
  void SetWaitResult(int run, const QString& text) override { m_wait.SetWaitResult(run, text); }
  void FailWaitDlg(int run, const QString& error) override { m_wait.FailWaitDlg(run, error); }
  void SaveSettings() override;
  void WriteRawNote(const QString& text) override;
  IUserPrompt& Prompt() override;
  ICoordSysSetup* CoordSysSetup() override;
  bool ShowInfoWithCheck(const QString& text, const QString& checkText, const QString& title) override;
  void SetWaitCursor(bool on) override;
  [[nodiscard]] int InstrumentKind() const override;

  void SetObservationMode(int mode) override;
  void ShowObservationToolbar(bool on) override;
  void ShowGnssReading(const G2Data& data) override;
  void ResetControlBar() override;
  void RefreshControlBar() override;
  void PostBarNotice(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig) override;
  [[nodiscard]] bool IsSatelliteButtonChecked() const override;
  void SetPanButtonChecked(bool checked) override;
  [[nodiscard]] int MeasurePressCount() const override;
  [[nodiscard]] bool MeasureModeUnconfirmed() const override;
  void ApplyModeTarget() override;
  bool PickBluetoothDevice(structPortSettings& port) override;

  void RunRawLoggingDialog() override;
  IGnssConfigScreens* ConfigScreens() override;
  void RunMeasureDialog(int mode) override;
  [[nodiscard]] bool HasCheckPoint() const override;
  void StartCheckPointPick() override;
  void RunReferenceFromKnownPoint() override;
  void RunReferenceFromOwnPosition(int mode) override;
  void RunInstrumentSelection() override;
  void RunReceiverInfo() override;
  void RunLinkInfo(int kind) override;
  void RunPositionInfo() override;
  void RunGlonassBias() override;
  void RunMountpointDialog() override;
  void RunLBandDialog() override;
  bool RunSeedDialog(int withDeviations, G2DataPosGeod& seed) override;
  void RunCommandConsole() override;
  bool RunHandheldGnssUtility() override;
  /// The unit model keeps the handheld kind; no handheld of this platform has a receiver built in.
  [[nodiscard]] int HandheldKind() const override;

  [[nodiscard]] QString NextPointName() const override;
  [[nodiscard]] QString TopoDescription() const override;
  [[nodiscard]] bool TopoFeatureIsLine() const override;
  bool StoreMeasuredPoint(const Pnt& point, int type,
                          const std::function<bool(const Pnt& stored)>& writeRecords) override;
  bool WriteGnssStatistics(const Pnt& point, double reducedAntennaHeight, double antennaHeight, int fixTime,
                           const G2DataStatistics& statistics) override;
  void AddToLinework(const Pnt& point) override;
  /// A base's records: the antenna note, AH, BP and, with a point, its GS. Heights in the project's unit, the
  /// position in degrees and ellipsoidal metres.
  bool WriteReferenceRecords(const Pnt* point, double trueHeight, double measuredHeight, double latitude,
                             double longitude, double height);
  /// The record group of a stored GNSS point in the raw file: the profile's tolerance notes when they
  /// changed, the statistics notes, the antenna, the epoch, baseline, offset and point records. Heights in
  /// the project's unit, the time of day as hhmmss. False when the file could not be written.
  bool WritePointRecords(const Pnt& point, double trueHeight, double measuredHeight, int timeOfDay,
                         const G2DataStatistics& statistics, const RawGnssOffset& offset, bool stake);
  [[nodiscard]] double ToProjectDistance(double metres) const override;
  void PlaySound(int sound) override;

  void ToProjectCoordinates(double& north, double& east, double& elevation) override;
  void SetCurrentPosition(double north, double east, double elevation, double speed, double course) override;
  void CenterOnPoint(double north, double east, double elevation) override;
  void RefreshMap() override;
  void RedrawMap() override;

 signals:
  /// What `RefreshControlBar` and `PostBarNotice` send from the driver's threads; queued to the screens.
  void RefreshPosted();
  void BarNoticePosted(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig);

 private:
  void TakeRefresh();
  void ShowBarNotice(const QString& title, const QString& text, bool offerCoordSys, bool offerGnssConfig);

  CQuenterlodeApp& m_app;
  WaitBridge m_wait;
  std::atomic<bool> m_refreshPending{false};
};
