#pragma once
/// The total-station driver. One driver speaks to every model through the driver's copy of the model's
/// record (model_table.h); what differs between models is a row of that table. This file holds the model
/// selection, the capability tests that read the copy, and the list of instrument profiles.
#include "instruments/auto_locator.h"
#include "instruments/device_port.h"
#include "instruments/expansion_module.h"
#include "instruments/model_table.h"
#include "instruments/profile.h"
#include "instruments/reading.h"
#include "platform/base/sync.h"
#include "platform/base/worker_thread.h"
#include "platform/survey/shot.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <optional>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class COrientate;
class CSurveyUtility;
class CTargetCollection;
class IEdmModes;
class CTDSRaw;
struct TscStat;
struct GsiWord;
class IniFile;
class IProgress;
class IUserPrompt;

/// The driver's two shared progress windows, which the screens provide: one with a Cancel button, one
/// without. `Show` clears the window, sets its range, title and text and shows it.
class IProgressWindows {
 public:
  virtual ~IProgressWindows() = default;
  virtual IProgress* Show(bool withCancel, int range, const QString& title, const QString& text) = 0;
  /// Moves the window one step on.
  virtual void Step(IProgress* window) = 0;
  virtual void HideAll() = 0;
  /// Shows a hidden window again as it was.
  virtual void Reshow(IProgress* window) { (void)window; }
  /// Shows (true) or hides the window's Cancel button; returns whether it was shown before.
  virtual bool ShowCancelButton(IProgress* window, bool shown) {
    (void)window;
    return shown;
  }
  /// The caption of the window's cancel button.
  virtual void SetCancelCaption(IProgress* window, const QString& caption) {
    (void)window;
    (void)caption;
  }
};

/// The power switch of a radio built into the handheld.
class IHandheldPower {
 public:
  virtual ~IHandheldPower() = default;
  /// Powers the radio that serves instrument port `port`; false when this handheld has none there.
  virtual bool PowerRadio(int port) = 0;
};

/// The target list, which takes its current foresight and backsight from a chosen profile.
class ITargetIndexes {
 public:
  virtual ~ITargetIndexes() = default;
  virtual void LoadCurrentIndexes(int foresight, int backsight) = 0;
};

/// One entry of an icon menu; `icon` 0 for none.
struct MenuItem {
  QString label;
  int id = 0;
  int icon = 0;
  bool operator==(const MenuItem&) const = default;
};

/// The instrument dialogs that the instrument menu opens.
enum class InstrumentDialog {
  InstrumentChoice,    ///< the instrument and profile selection
  SetAngle,            ///< set the horizontal angle
  Joystick,            ///< the turning pad
  Level,               ///< the electronic level
  EdmSettings,         ///< the EDM configuration page
  SearchSettings,      ///< the prism search configuration page
  InstrumentSettings,  ///< the instrument's distance settings
};

/// What the driver needs of the screens while it connects, polls and disconnects. Calls marked "any
/// thread" come from the driver's worker threads: the screens post them on to their own thread.
/// The profile list of the instrument choice, as the driver fills it.
class IProfileList {
 public:
  virtual ~IProfileList() = default;
  virtual void Clear() = 0;
  virtual void AddItem(const QString& name, int index) = 0;
  virtual void SelectByData(int index) = 0;
};

class IInstrumentScreens {
 public:
  virtual ~IInstrumentScreens() = default;
  /// The target library learns the target family of the model being connected.
  virtual void SetTargetFamily(int family) = 0;
  /// Display mode of the observation bar (1: the instrument's readout).
  virtual void SetObservationMode(int mode) = 0;
  /// Hides (false) the observation bar's instrument readout.
  virtual void ShowObservationReadout(bool on) = 0;
  /// The instrument control bar sets itself up for the connected instrument.
  virtual void ResetControlBar() = 0;
  /// Shows the level dialog modally; returns when the user closes it.
  virtual void ShowLevelDialog() = 0;
  /// Any thread: a new tilt reading is there for the level dialog, when it is open.
  virtual void TiltUpdated() = 0;
  /// The control bar's measurement mode sets the driver's target side and height kind again. With `apply`
  /// (from the driver's one-shot worker at the end of a connect) the EDM mode goes to the instrument from that
  /// worker, and the bar's part is posted to the screen thread; without it (after the target manager) the EDM
  /// mode of the mode's target is only recorded in the driver.
  virtual void ApplyModeTarget(bool apply) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  /// A message with a button to its help page.
  virtual void TellWithHelp(const QString& message, const QString& title, const QString& helpPage) = 0;
  /// Whether the measurement controller's current setup is complete with its backsight.
  [[nodiscard]] virtual bool IsSetupComplete() const = 0;
  /// The manual observation dialog for measure kind `kind`, pre-filled with `offered` when given. False
  /// when the user cancelled; `shot` then still holds what the dialog held.
  virtual bool EnterManualShot(int kind, const Shot* offered, Shot& shot) = 0;
  /// In the stakeout measurement mode, the shot from the instrument to the current stake target and the
  /// stake tolerance in the display unit; false in any other mode or without a complete shot.
  virtual bool GetStakeTargetShot(Shot& shot, double& tolerance) = 0;
  /// Tracking stopped: the map's current-position arrow goes.
  virtual void ClearPositionArrow() = 0;
  /// The search settings page, modally; the settings are saved when it closes with OK.
  virtual void OfferSearchSettings() {}
  /// An icon menu, modally: the chosen item's id, or `kMenuClosed`. `alternativeRightCaption`: the right
  /// header button shows the dialog's alternative caption.
  virtual int ShowIconMenu(const QString& title, const QString& helpPage, const std::vector<MenuItem>& items,
                           bool alternativeRightCaption = false) {
    (void)title;
    (void)helpPage;
    (void)items;
    (void)alternativeRightCaption;
    return kMenuClosed;
  }
  static constexpr int kMenuClosed = -1;
  /// A configuration page, modally: 0 make, model and communication; 1 EDM; 3 prism search; 4 the target
  /// manager. The page's result (1 OK).
  virtual int ShowConfigurationPage(int page) {
    (void)page;
    return 0;
  }
  /// A choice menu of (text, id) entries with `current` marked, modally: the chosen id, or -1.
  virtual int ShowChoiceMenu(const QString& title, const std::vector<std::pair<QString, int>>& items, int current) {
    (void)title;
    (void)items;
    (void)current;
    return -1;
  }
  /// Saves the application's settings, the instrument profiles among them.
  virtual void SaveSettings() {}
  /// One of the instrument dialogs, modally.
  virtual void ShowInstrumentDialog(InstrumentDialog dialog) { (void)dialog; }
  /// A text in a text window, modally.
  virtual void ShowText(const QString& title, const QString& text) {
    (void)title;
    (void)text;
  }
  /// Map redraws wait (on) until the matching off, which redraws once.
  virtual void SuspendRedraw(bool on) { (void)on; }
  /// The map draws the current setup again.
  virtual void DrawSetup() {}
};

/// The measurement controller's current setup, which shots are reduced with when the caller names none.
class ISetupSource {
 public:
  virtual ~ISetupSource() = default;
  /// Null when there is no controller.
  virtual COrientate* CurrentSetup() = 0;
};

/// Instrument kinds of the application.
enum InstrumentKind : int {
  kKindTotalStation = 2,
  kKindManual = 3,
  kKindReceiver = 4,
  kKindReceiverSdk = 16,
  kKindLaserMeter = 256,
};

class T2 : public QObject {
  Q_OBJECT

 public:
  T2();
  ~T2() override;

  void SetInstrumentKind(int kind) { m_instrumentKind = kind; }
  [[nodiscard]] int InstrumentKind() const { return m_instrumentKind; }
  /// The expansion slot's Bluetooth module, which the driver owns for its lifetime; on this handheld it
  /// has no slot library unless one is given here.
  void SetExpansionLibrary(std::unique_ptr<IExpansionLibrary> library) {
    m_expansion = std::make_unique<CRadio_PS236EXT>(std::move(library));
    m_slot = m_expansion.get();
  }
  [[nodiscard]] CRadio_PS236EXT& ExpansionModule() { return *m_expansion; }
  void SetHandheldPower(IHandheldPower* power) { m_power = power; }
  void SetTargetIndexes(ITargetIndexes* targets) { m_targets = targets; }
  void SetScreens(IInstrumentScreens* screens) { m_screens = screens; }
  void SetUserPrompt(IUserPrompt* prompt) { m_prompt = prompt; }

  void SetSetupSource(ISetupSource* source) { m_setupSource = source; }
  /// The targets measured to; they take their EDM modes from this driver's model from now on.
  void SetTargetCollection(CTargetCollection* targets);
  [[nodiscard]] CTargetCollection* TargetCollection() const { return m_targetCollection; }
  /// The profile's "UserAtInstrument": 1 when distance offsets are told as seen from the instrument, 0 from
  /// the prism.
  [[nodiscard]] int GetDistanceOffsetMode() const { return m_profile.UserAtInstrument; }
  void SetDistanceOffsetMode(int atInstrument) { m_profile.UserAtInstrument = atInstrument ? 1 : 0; }
  /// The survey state: scale factor and the last observation.
  void SetSurveyState(TscStat* state) { m_surveyState = state; }

  // --- Shot reduction, heights and prism offsets ----------------------------------------------------------
  /// Turns an observation (degrees; slope distance and target height in the display unit) into the easting,
  /// northing and, when the occupied point has one, the elevation of `out`, from `setup` or, when null, the
  /// controller's current setup. With `keepAsLast` 1 the observation becomes the survey state's last one.
  /// 1 when a point was computed; 0 without `out` or with an incomplete setup.
  int ReduceShot(const Shot& shot, Pnt* out, int keepAsLast, COrientate* setup = nullptr);
  /// Heights in metres by kind: 1 foresight target, 2 backsight target, 3 temporary, 4 instrument, other
  /// as 1. With auto-location on, every kind but 4 is the profile's auto-location height.
  /// Off the driver's thread (the status thread's tracking) the heights are those that thread published
  /// last: the screens edit the targets and heights meanwhile.
  [[nodiscard]] double GetHeight(int kind);
  void SetHeight(double metres, int kind);
  /// Prism offsets in metres: 1 foresight, 2 backsight, 3 the current one, other 0.
  [[nodiscard]] double GetPrismOffset(int kind) const;
  /// Sets the current profile's foresight (`kind` 1) or backsight (2) prism offset, metres; other kinds
  /// change nothing.
  void SetPrismOffset(double metres, int kind) {
    if (kind == 1) m_profile.PrismOffsetFS = metres;
    if (kind == 2) m_profile.PrismOffsetBS = metres;
  }
  /// The profile's switch for applying prism offsets on the instrument.
  [[nodiscard]] int GetPrismOffsetApply() const { return m_profile.PrismOffsetApply; }
  void SetPrismOffsetApply(int on) { m_profile.PrismOffsetApply = on ? 1 : 0; }
  /// Whether the profile's EDM mode (or mode `index`) measures without a reflector; the 3D laser always does.
  [[nodiscard]] int IsReflectorlessEdmMode() const { return IsReflectorlessEdmMode(m_profile.edmModeIndex); }
  [[nodiscard]] int IsReflectorlessEdmMode(int index) const;
  void SetCurvatureCorrection(int on) { m_curvature = on; }
  [[nodiscard]] int GetCurvatureCorrection() const { return m_curvature; }
  void SetDefaultCurvatureCorrection(int on) { m_defaultCurvature = on; }
  [[nodiscard]] int GetDefaultCurvatureCorrection() const { return m_defaultCurvature; }
  /// 1 foresight, 2 backsight.
  void SetTargetSide(int side) { m_targetSide = side; }
  [[nodiscard]] int GetTargetSide() const { return m_targetSide; }
  /// 0 when the last reduced point lacks a coordinate; else 1 and, when `point` is given, a copy.
  int GetLastPoint(Pnt* point) const;

  // --- Measuring ---------------------------------------------------------------------------------------
  /// One observation: kind 1 angles and distance, 2 angles only, 0 the default kind. On success the slope
  /// distance and the target height are in the display unit; unmeasured values are undefined. `outCode`
  /// says why a failure happened: 0 the manual entry was cancelled or tracking declined, 64 a manual
  /// distance of 0, 512 search or fine aim failed. The reason is otherwise in `GetLastError`.
  virtual int Measure(Shot& shot, int kind, IProgress* progress = nullptr, int* outCode = nullptr);
  int ReadAngles(Shot& shot, IProgress* progress);
  /// The search before a measurement: 1 when the instrument is on the prism.
  int AutomaticSearch(IProgress* progress);
  int MeasureDistance(Shot& shot, IProgress* progress);
  int MeasureAnglesAndDistance(Shot& shot, IProgress* progress);
  int FineAim(IProgress* progress);
  void SendPostDistanceCommand();
  /// Before each distance: the EDM mode and prism constant when they changed, the raw-file note, the
  /// model's start command. False, with the last error saying which the instrument did not take, when the
  /// mode or the constant went unanswered or was refused: no note is written, and both go again next time.
  [[nodiscard]] bool ApplyEdmMode(IProgress* progress);
  /// The chosen EDM mode's command; true when every line of it was answered and the answer was no refusal
  /// (also when the mode has no command).
  [[nodiscard]] bool SendEdmModeCommand();
  /// The prism constant, when the profile applies it; true when it was taken or nothing had to be sent.
  [[nodiscard]] bool SendPrismConstant(int forced, IProgress* progress);
  /// A setting's command: true when every line was answered and no answer was a refusal.
  [[nodiscard]] bool SendSetting(const structT2Command& slot);
  /// The prism or reflectorless target switch of the profile's EDM mode, for the models that have one: true
  /// when it was taken or there is none.
  [[nodiscard]] bool SendTargetSwitch();
  /// Tracking on or off; the old state. Model 0x80001 switches only with `force` 1.
  int SetTracking(int on, int force, IProgress* progress);
  void SetPrismLock(int on, IProgress* progress);
  void SetAtr(int on, IProgress* progress);
  void SetDefaultMeasureKind(int kind) { m_defaultMeasureKind = kind; }
  [[nodiscard]] int GetDefaultMeasureKind() const { return m_defaultMeasureKind; }
  void SetCurrentHeightKind(int kind) {
    if (m_currentHeightKind != 3) m_previousHeightKind = m_currentHeightKind.load();
    m_currentHeightKind = kind;
  }
  void RestoreHeightKind() { m_currentHeightKind = m_previousHeightKind.load(); }
  [[nodiscard]] int GetCurrentHeightKind() const { return m_currentHeightKind; }
  void SetRawFile(CTDSRaw* raw) { m_raw = raw; }

  // --- Lights, tilt and laser plummet ------------------------------------------------------------------
  /// The visible laser pointer; only on a model with both commands.
  void SetLaserPointer(int on, IProgress* progress = nullptr);
  /// The guide light at the profile's level (1-3), or off.
  void SetGuideLight(int on, IProgress* progress = nullptr);
  /// One tilt reading on demand, unless the status thread reads the tilt already.
  void ReadTiltOnce(IProgress* progress = nullptr);
  /// Percent 0-100; -1 when not reported or the model has no laser plummet intensity.
  int GetLaserPlummetIntensity();
  /// Percent 0-100; always 0.
  int SetLaserPlummetIntensity(int percent);
  int isLaserOn = 0;

  // --- Continuous distance mode and auto-location ----------------------------------------------------------
  /// The previous flag.
  int SetContinuousMode(int on);
  /// A dialog opens (`closing` not 1) or closes (1): the continuous mode pauses while dialogs are open.
  void SuspendContinuousMode(int closing);
  /// One continuous measurement; the shot (degrees, the display unit) goes out by `ContinuousReading` and,
  /// when given, into `out`. 1 with a valid reading.
  int MeasureContinuous(Shot* out = nullptr);
  void SetAutoLocating(int on);
  [[nodiscard]] int IsAutoLocating() const { return m_autoLocating; }
  void SetAutoLocationMode(int on);
  /// One reflectorless distance pulse on an instrument that can auto-locate: the circle reading, zenith
  /// (degrees) and slope distance (the display unit) where the instrument points. 1 on success; 0 when the
  /// model can't, the instrument failed or read no distance, the shot's values then being undefined. The
  /// shot goes out by `ContinuousReading` either way.
  int DistoPulse_TakeShot(Shot& shot);
  [[nodiscard]] int IsContinuousMode() const { return continuousMode; }
  [[nodiscard]] int ContinuousPause() const { return continuousPause; }
  std::atomic<int> continuousMode{0};
  std::atomic<int> continuousPause{0};
  std::atomic<int> continuousFirst{1};

  // --- Tracking polls ------------------------------------------------------------------------------------
  /// One keep-alive exchange; refreshes `lockState` through the reply.
  void PollStatus();
  /// The tracking read: 1 when a tracking update was made; 0 when tracking is off, the instrument is not
  /// locked or the exchange failed.
  int PollTrack();
  /// Reduces the latest tracked reading with the current setup and announces the point with the prism's
  /// speed (metres per second) and direction (degrees); 0 with an incomplete setup or an undefined reading.
  int UpdateTrack();
  /// One live-reading exchange, published to the displays while `trackDataWanted` is 1.
  void PollLiveAngles();
  /// Hands a reading to the displays (`ReadingPublished`); with `store` 1 it becomes the last published one.
  void PublishReading(TrackReading given, int store);
  /// The last reading published by any driver.
  [[nodiscard]] static TrackReading LastPublishedReading();
  void SetTrackDataWanted(int wanted) { trackDataWanted = wanted; }
  [[nodiscard]] int GetTrackDataWanted() const { return trackDataWanted; }
  /// Keep the map centred on the tracked prism.
  std::atomic<int> followOnMap{0};

  // --- EDM modes and distance settings --------------------------------------------------------------------
  /// The user's choice of the EDM mode among the prism and/or reflectorless modes; saves the settings.
  void ChooseEdmMode(int prismModes, int reflectorlessModes);
  /// Stores `index` as the profile's EDM mode; with `apply` 1 the instrument is switched to it. 0 when the
  /// mode can't be applied (no such entry).
  virtual int SetEdmMode(int index, int apply, IProgress* progress = nullptr);
  /// The distance settings of the three models that have them; other models only store the record. False
  /// when the instrument did not take one: the record then keeps what it had for each setting not taken.
  [[nodiscard]] bool SetInstrumentSettings(structInstrumentSettings settings);
  [[nodiscard]] structInstrumentSettings GetInstrumentSettings();

  // --- Reset, configuration, target and information ----------------------------------------------------
  /// Back to a fresh driver: no model, every instrument state cleared, no stored profile.
  void Reset();
  /// The total-station configuration menu, until the user closes it or the make page connects.
  void ShowConfiguration();
  /// Tells a GeoCOM-family instrument the prism of `side` (2 backsight, other foresight): false when it did
  /// not take it (no answer or a refusal); true too when the instrument has no such commands.
  [[nodiscard]] bool SendTargetToInstrument(int side);
  /// The menu behind the instrument button: the switches and tools of the connected model; without a
  /// connection, the instrument choice.
  void ShowInstrumentMenu();
  /// The information texts aligned at their first colon and joined by line ends; empty texts are left out.
  [[nodiscard]] static QString AlignInformation(const QStringList& texts);
  /// The instrument's name, serial number, two versions and power state; 1 when it answered, else the
  /// given texts become empty. A model without the information command returns 0 and leaves them.
  virtual int ReadInstrumentInfo(QString* name, QString* serial, QString* version1, QString* version2, QString* power);
  /// The application's default target heights (metres) and target indexes, kept with the program's
  /// settings.
  double defaultHeightPrism = 0, defaultHeightRL = 0, defaultHeightTemp = 0;
  int foresightIndex = 0, backsightIndex = 0;
  [[nodiscard]] double GetDefaultHeightPrism() const { return defaultHeightPrism; }
  void SetDefaultHeightPrism(double metres) { defaultHeightPrism = metres; }
  [[nodiscard]] double GetDefaultHeightRL() const { return defaultHeightRL; }
  void SetDefaultHeightRL(double metres) { defaultHeightRL = metres; }
  [[nodiscard]] double GetDefaultHeightTemp() const { return defaultHeightTemp; }
  void SetDefaultHeightTemp(double metres) { defaultHeightTemp = metres; }
  [[nodiscard]] int GetForesightIndex() const { return foresightIndex; }
  void SetForesightIndex(int index) { foresightIndex = index; }
  [[nodiscard]] int GetBacksightIndex() const { return backsightIndex; }
  void SetBacksightIndex(int index) { backsightIndex = index; }

  // --- Prism search ----------------------------------------------------------------------------------------
  /// Looks for the prism. `lockMode` 1 tries the prism lock first, 2 searches without the lock-in attempt,
  /// 0 is the measurement's automatic search. 1 when the instrument is on the prism. `cancelled` becomes 1
  /// when the user cancelled; `error` gets a text when a radio search has no radio port.
  int SearchPrism(int lockMode, IProgress* progress = nullptr, int* cancelled = nullptr, QString* error = nullptr);
  /// Stops a running search; the result of the stop exchange, 0 without a stop command.
  int StopSearch();

  // --- Turning -------------------------------------------------------------------------------------------
  /// Sets the horizontal angle reading to `angle` (degrees). 1 when the instrument took it; 0 when the model
  /// has no set-angle command, the exchange failed or the instrument refused.
  virtual int SetAngle(double angle, IProgress* progress = nullptr);
  /// Turns a motorised instrument to a direction and a zenith angle (degrees). `precise` 1 chooses the exact
  /// positioning where the family has two. 1 when the instrument reported the turn done; an error status
  /// of the instrument goes into `status`.
  int TurnToAngles(double horizontal, double zenith, int precise, IProgress* progress = nullptr, int* status = nullptr);
  /// Turns by increments (degrees) from where the instrument points.
  int TurnBy(double horizontal, double vertical, int precise, IProgress* progress = nullptr, int* status = nullptr);
  /// The turning pad: `key` 0x25 left, 0x26 up, 0x27 right, 0x28 down, any other stop; `speed` 0 (stop) to
  /// 5. Models without motor speed commands store the step as pending increments; 1 then.
  int Jog(int key, int speed);
  /// Degrees still to turn by, which the status thread consumes; 0 when nothing is pending.
  std::atomic<double> pendingTurnHz{0};
  std::atomic<double> pendingTurnV{0};

  // --- Connection ----------------------------------------------------------------------------------------
  /// Opens the ports of the current profile, initialises the instrument and starts the threads. 1 when the
  /// instrument is connected; 0 after a failure or a cancel, which ends in `Disconnect`. Shows its own
  /// progress and messages; runs on the user-interface thread.
  virtual int Connect();
  /// Stops both threads, sends the disconnect commands, closes both ports. With `quiet` 0 the wait cursor
  /// shows while the status thread is stopped. Never fails.
  virtual void Disconnect(int quiet);
  /// The instrument's initialisation of a connect: delay, break, radio module, `cmdInit` with its repeats,
  /// then the radio modem. 1 on success; `error` may then name the failure.
  int InitializeInstrument(IProgress* progress, QString& error);
  /// The radio link's start before the instrument's first command; 1 to go on connecting.
  int InitRadioModule(IProgress* progress, QString& error);
  /// The radio port's initialisation: delay, break, `cmdRadioInit` with its repeats.
  int InitializeRadio();
  /// The radio modem commands of model 0x80001; 1 at once for every other model.
  int SetupRadioModem();
  /// The commands after a connect: set-up text, the 0x80001 robot's streaming slots, the radio link; 0 when
  /// the radio link's settings were not taken.
  int AfterConnect(IProgress* progress);
  /// The channel and addresses of the 0x80001 robot's built-in radio link: 1 when every one was answered.
  int SetupRadioLink();
  void SetupRadio();
  void SendDisconnectCommands();
  /// Compares the absolute differences (seconds of arc, seconds of arc, the display's distance unit) with
  /// the profile's tolerances; when any is exceeded the user is asked whether to go on. 1 to go on.
  int CheckTolerances(const QString& title, double horizontal, double vertical, double distance);
  [[nodiscard]] bool StatusThreadRunning() const { return m_statusRunning; }
  [[nodiscard]] bool ReceiveThreadRunning() const { return m_receiveRunning; }
  /// 1 while a long operation (turning, searching) runs: the status thread then leaves the link alone.
  std::atomic<int> isBusy{0};

  // --- The model ---------------------------------------------------------------------------------------
  /// Copies the record of `code` into the driver; 0 when the table has none. With `reset` 1 the profile's
  /// ports, EDM mode, guide light and search mode go back to the model's defaults.
  int SelectModel(std::uint32_t code, int reset);
  [[nodiscard]] std::uint32_t GetModelCode() const { return m_profile.modelCode; }
  [[nodiscard]] static QString GetModelName(std::uint32_t code);
  /// The make of one make bit; an empty text for any other value.
  [[nodiscard]] static QString GetMakeName(std::uint32_t makeBit);
  /// The next code of the same make; 0xFFFFFFFF after the last.
  [[nodiscard]] static std::uint32_t GetNextModelCode(std::uint32_t code);
  static void RemapStoredModelCode(std::uint32_t& code) { ::RemapStoredModelCode(code); }
  [[nodiscard]] const structT2Model& Model() const { return m_model; }
  [[nodiscard]] structT2Model& Model() { return m_model; }
  [[nodiscard]] int ModelIndex() const { return m_modelIndex; }

  [[nodiscard]] int CanSearch() const;
  [[nodiscard]] int HasAtr() const;
  [[nodiscard]] int HasGuideLight() const;
  [[nodiscard]] int HasLaserPointer() const;
  [[nodiscard]] int IsMotorised() const;
  [[nodiscard]] virtual int CanSetAngle() const;
  [[nodiscard]] int CanTrack() const;
  [[nodiscard]] virtual int HasInfoCommand() const;
  [[nodiscard]] int HasJoystick() const;
  [[nodiscard]] int IsRangefinderModel() const;
  [[nodiscard]] int AppliesPrismConstant() const;
  [[nodiscard]] virtual int CanReadLevel() const { return m_model.cmdTilt.length != 0; }
  [[nodiscard]] int HasCompensatorCommand() const { return m_model.cmdCompensator.length != 0; }
  [[nodiscard]] int HasLaserPlummet() const { return m_model.hasLaserPlummet; }
  [[nodiscard]] int GetLaserPlummetMaximum() const;
  [[nodiscard]] int ShowsLevelInObservationBar() const { return m_model.levelInObservationBar == 1 && !m_tracking; }
  [[nodiscard]] int HasSearchOption(int bits) const { return (m_model.searchOptions & bits) == bits; }
  [[nodiscard]] int GetMeasureTimeout() const;
  int SetGuideLightLevel(int level);
  [[nodiscard]] int GetGuideLightLevel() const { return m_profile.EGLLevel; }
  [[nodiscard]] static int IsValidEdmIndex(int index) { return unsigned(index) < 15; }
  [[nodiscard]] int IsStreamingEdmMode(int index) const;
  [[nodiscard]] virtual QString GetEdmModeName(int index) const;
  [[nodiscard]] virtual QString GetEdmModeShortName(int index) const;
  [[nodiscard]] int GetTargetFamily() const;
  [[nodiscard]] int CanAutoLocate(int laserOnly) const;
  [[nodiscard]] int IsAutoLocationOn() const;
  [[nodiscard]] bool IsTracking() const { return m_tracking; }
  void SetAutoLocation(bool on) { m_autoLocation = on; }

  // --- Profiles ------------------------------------------------------------------------------------------
  /// Reads the profiles from kelvorn.ini (the program folder's when `path` is empty). An unreadable file
  /// leaves them as they are.
  void ReadProfiles(const QString& path = {});
  /// Reads the profiles from the settings file's contents, read already.
  void ReadProfiles(const IniFile& ini);
  /// Writes the profiles into `ini`, which the caller saves (readable by its owner only: it holds PINs).
  void WriteProfiles(IniFile& ini);
  int SelectProfile(int index);
  void StoreCurrentProfile();
  void CreateProfile(const QString& name, int laserMeter);
  void DeleteProfile(int index);
  void DeleteAllProfiles();
  /// Fills the instrument choice's profile list for `kind` (256 laser meters, 2 total stations): each
  /// profile's name with its list index as item data, the current one of that kind selected (the nearest
  /// index when it is not offered), which then becomes that kind's current index.
  void FillProfileList(IProfileList& list, int kind);
  [[nodiscard]] CProfileT2& CurrentProfile() { return m_profile; }
  [[nodiscard]] CProfileT2& GetProfile() { return m_profile; }
  [[nodiscard]] CRadio& GetRadio() { return m_profile.radio; }
  [[nodiscard]] QString GetProfileName() const { return m_profile.name; }
  /// 1 when the profile's search mode is one of the two power searches, 64 or 128.
  [[nodiscard]] int IsSearchMode64Or128() const { return m_profile.search.mode == 64 || m_profile.search.mode == 128; }
  /// The profile's settings of the instrument port (0) or the radio port (1); none for any other value.
  [[nodiscard]] structPortSettings* GetPortSettings(int which) { return m_profile.GetPortSettings(which); }
  void SetPortSettings(int which, const structPortSettings& settings) {
    if (structPortSettings* stored = m_profile.GetPortSettings(which)) *stored = settings;
  }
  void GetSearchSettings(structSearchSettings& out) const { out = m_profile.search; }
  void SetSearchSettings(const structSearchSettings& settings) { m_profile.search = settings; }
  /// The profile's limits by kind: 1 shortest, 2 longest distance, 3 standard deviation (metres); 4-6 the
  /// tolerances of horizontal angle, vertical angle (seconds of arc) and distance (metres). Other kinds
  /// read 0 and store nothing; tolerances are stored without their sign.
  [[nodiscard]] double GetMeasurementLimit(int kind) const;
  void SetMeasurementLimit(double value, int kind);
  [[nodiscard]] double GetAngleTolerance() const { return m_profile.ToleranceHorzAngle; }
  /// Seconds a measurement may take; below 1 the model's own time-out applies.
  [[nodiscard]] int GetMeasureTimeoutOverride() const { return m_profile.EDMTimeOut; }
  void SetMeasureTimeoutOverride(int seconds) { m_profile.EDMTimeOut = seconds; }
  [[nodiscard]] int GetEdmModeIndex() const { return m_profile.edmModeIndex; }
  void SetInstrumentCodeList(const QString& text) { instrumentCodeList = text; }
  void SetInstrumentVersionText(const QString& text) { instrumentVersionText = text; }
  [[nodiscard]] CRadio_PS236EXT& GetRadioModule() { return *m_expansion; }
  [[nodiscard]] CRadio_CTR16Cap& GetCapRadio() { return m_capRadio; }
  /// Whether the measurement controller's current setup is complete with its backsight.
  [[nodiscard]] bool IsSetupComplete() const { return m_screens && m_screens->IsSetupComplete(); }
  [[nodiscard]] const std::vector<std::unique_ptr<CProfileT2>>& Profiles() const { return m_profiles; }
  [[nodiscard]] int TotalStationProfileIndex() const { return m_totalStationIndex; }
  [[nodiscard]] int LaserMeterProfileIndex() const { return m_laserMeterIndex; }

  // --- Ports, threads and the exchange ------------------------------------------------------------------
  /// The ports are made on first use; none when the program runs as an emulator.
  CGPSSerial* GetInstrumentPort();
  CGPSSerial* GetRadioPort();
  void SetEmulator(bool on) { m_emulator = on; }
  /// What the ports learn of the program (trace switch, "BluetoothOff", the prompt); given to each port made.
  void SetPortEnvironment(const PortEnvironment& environment) { m_portEnvironment = environment; }
  /// The Bluetooth radio (the machine's own when null) and the device picker of the ports.
  void SetBluetooth(IBluetoothRadio* radio, IBluetoothPicker* picker) {
    m_bluetoothRadio = radio;
    m_bluetoothPicker = picker;
  }
  void SetProgressWindows(IProgressWindows* windows) { m_windows = windows; }
  /// Starts the receive thread, which takes every frame of both ports to the reply parsers.
  void StartReceiveThread();
  /// Stops and joins the receive thread; a waiting exchange is woken.
  void StopReceiveThread();

  /// One command exchange on the instrument port (or the radio port): splits the text at `separator`,
  /// writes each piece and waits for its reply. 1 when every piece's reply was recognised. `answer`, when given, gets
  /// the reply values (angles in degrees, distance in metres) as the frame that answered the last answered
  /// piece left them, or as they were when the exchange began when nothing answered; frames that come
  /// later, such as the lines a streaming instrument keeps sending, do not change it.
  [[nodiscard]] int SendCommand(const QByteArray& command, int length, char separator, int timeoutSeconds = 0,
                                IProgress* progress = nullptr, const QString& progressText = {},
                                int* cancelled = nullptr, int transmit = 1, int* timedOut = nullptr,
                                Shot* answer = nullptr);
  [[nodiscard]] int SendRadioCommand(const QByteArray& command, int length, char separator, int timeoutSeconds = 0,
                                     IProgress* progress = nullptr, const QString& progressText = {},
                                     int* cancelled = nullptr, int transmit = 1, int* timedOut = nullptr);
  /// The same for a slot of the model record, with the model's separator.
  [[nodiscard]] int SendCommand(const structT2Command& command, int timeoutSeconds = 0, IProgress* progress = nullptr);
  IProgress* ShowProgress(int withCancel, int range, const QString& title, const QString& text);
  /// Sets a progress window's text and keeps it, since a window can't give its text back.
  void SetProgressText(IProgress* progress, const QString& text);
  /// How many progress windows' texts the driver keeps.
  [[nodiscard]] std::size_t KeptProgressTexts() const;
  /// Moves a shown progress window one step on.
  void StepProgress(IProgress* progress) {
    if (progress && m_windows) m_windows->Step(progress);
  }
  [[nodiscard]] IInstrumentScreens* Screens() const { return m_screens; }
  void HideProgress();
  [[nodiscard]] QByteArray AwaitedCommand() const;
  /// The command whose reply the parsers look for; the exchange sets it for each piece and empties it.
  void SetAwaited(const QByteArray& command);

  /// The pieces that one exchange writes: the text split after each separator, or the whole text.
  static std::vector<QByteArray> SplitCommand(const QByteArray& command, int length, char separator);
  /// Hands one frame to the parser of the model's family; 1 when it completes the awaited reply.
  int DispatchReply(QByteArray frame, int length, int radio);
  /// The user's text for a failure; 0 when `reason` is 0.
  int GetErrorText(int status, int reason, int detail, QString* text, int* messageStyle) const;
  /// The text of an instrument's own return code; 0 when the model has no such table or code.
  static int GetStatusDetailText(std::uint32_t modelCode, int detail, QString& text);
  [[nodiscard]] int GetLastError(int* detail = nullptr) const {
    if (detail) *detail = lastStatusDetail;
    return lastStatus;
  }
  void SetLastError(int status, int detail) {
    lastStatus = status;
    lastStatusDetail = detail;
  }
  /// A measuring command failed: cancelled (status 1), or with the status and detail its reply left.
  void SetMeasureFailure(int cancelled, int status, int detail) {
    if (cancelled)
      SetLastError(1, 0);
    else
      SetLastError(status, detail);
  }

  // --- Reply parsers ----------------------------------------------------------------------------------------
  int ParseGeoComReply(const QByteArray& frame);
  int ParseGsiReply(const QByteArray& frame);
  int ParseGsi8Reply(const QByteArray& frame);
  int ParseDistoReply(const QByteArray& frame);
  int ParseStarRoboticReply(const QByteArray& frame, int length);
  int ParseSlashCReply(const QByteArray& frame, int length);
  /// The guide light's switch-off was refused: the instrument has none to switch; under `m_commandLock`.
  void GuideLightRefused();
  int ParseSlashDReply(const QByteArray& frame, int length);
  int ParseControlCharReply(const QByteArray& frame);
  int ParseTriggerReply(const QByteArray& frame, int length);
  int ParseEotRoboticReply(const QByteArray& frame);
  int ParseEotLineReply(const QByteArray& frame);
  int ParseLetterReply(const QByteArray& frame, int length);
  int ParseEtxRoboticReply(const QByteArray& frame, int port);
  int ParseEtxReply(const QByteArray& frame);
  int ParseEtxLineReply(const QByteArray& frame, int length);
  int isSearching = 0;
  std::uint32_t searchStartTick = 0;  ///< milliseconds of the program clock when the search or fine aim began
  std::atomic<int> trackDataWanted{0};
  std::atomic<int> isLevelDisplayOn{0};
  /// 1 starts the instrument's level display, 2 stops it, 3 switches the compensator on.
  virtual int SetLevelMode(int kind);
  void GetLevelReading(structLevelReading& level) const {
    std::lock_guard lock(trackMutex);
    level = {reading.replyStatus, reading.tiltX, reading.tiltY, reading.tiltLimit};
  }
  int ParseSohReply(const QByteArray& frame);
  int ParseEltaReply(const QByteArray& frame);
  int ParsePltitReply(const QByteArray& frame);
  /// Degrees of a value after an angle keyword ("HHD", "VVC" ...); none when it can't be read.
  [[nodiscard]] static std::optional<double> ParseKeywordAngle(const QByteArray& keyword, const QByteArray& value);
  /// Metres of a value after "SLM" or "SLF"; none when it can't be read.
  [[nodiscard]] static std::optional<double> ParseKeywordDistance(const QByteArray& keyword, const QByteArray& value);
  QString instrumentCodeList;
  QString instrumentVersionText;
  /// Laser distance readings are acknowledged and announced by `DistoReadingReady` while this is on.
  void SetDistoNotify(bool on) { m_distoNotify = on; }
  /// A copy of the last laser distance reading, its distance in the display unit in force now.
  [[nodiscard]] DistoReading GetDistoReading() const;
  /// The unit conversions of the display; without one, distances stay in metres.
  void SetSurveyUtility(const CSurveyUtility* utility) { m_utility = utility; }

  // --- Text helpers of commands and replies -----------------------------------------------------------------
  static int CountFields(const QByteArray& text, char separator);
  static int GetField(const QByteArray& text, char separator, int index, QByteArray& field);
  static int GetNumberField(const QByteArray& text, char separator, int index, double& value);
  static int GetIntField(const QByteArray& text, char separator, int index, int& value);
  static int GetSubstring(const QByteArray& text, int first, int last, QByteArray& part);
  static int GetNumberSubstring(const QByteArray& text, int first, int last, double& value);
  static void AppendXorBcc(QByteArray& text);
  static void AppendSumBcc(QByteArray& text);
  static int ReplaceInText(QByteArray& text, const QByteArray& old, const QByteArray& replacement);
  /// Brings an angle (degrees) into one full circle, drops its sign and splits it into whole degrees,
  /// minutes and whole seconds with the carries; `withSeconds` 0 rounds to whole minutes, seconds 0.
  static void SplitAngle(double angle, double& degrees, double& minutes, double& seconds, int withSeconds);

  structT2Reading reading;
  DistoReading distoReading;  ///< its distance held in metres
  std::atomic<int> isConnected{0};
  std::atomic<int> lockState{0};
  /// Written by the receive thread too: a lock the instrument reports turns the guide light and ATR off.
  std::atomic<int> isGuideLightOn{0};
  std::atomic<int> isAtrOn{0};
  int laserPlummetIntensity = 0;
  int isLocked = 0;
  int anglesValid = 1;
  /// `Trigger` family: an angle read was completed by a zenith line ending at CR, so the next line may be
  /// the rest of that reply (its distance register), which is no new reading. Receive thread only.
  bool triggerReplyTail = false;
  int lastStatus = 0;
  structInstrumentSettings instrumentSettings;
  int lastStatusDetail = 0;
  /// Guards the latest streamed reading, and every reply value that a parser writes: the receive thread
  /// holds it while it dispatches a frame, so that a reading is read or reset whole, never half written.
  mutable TimedRecursiveMutex trackMutex;
  mutable TimedRecursiveMutex distoMutex;  ///< also guards `distoReading`, written by the receive thread

 signals:
  /// The instrument's state changed: screens refresh their buttons.
  void RefreshRequested();
  /// A laser distance meter sent a reading: 0 a distance, 1 a reference direction.
  void DistoReadingReady(int kind);
  /// The instrument asked for a measurement (its key was pressed): the control bar measures.
  void MeasureRequested();
  /// From the status thread: the tracked prism is at this point (the display unit), moving at `speed` metres
  /// per second towards `direction` degrees; with `follow` the map centres on it.
  void TrackUpdated(double easting, double northing, double elevation, double speed, double direction, bool follow);
  /// The instrument lost the prism: the map's current-position arrow goes.
  void PositionArrowCleared();
  /// A reading for the observation bar and the stake bar: `given` as it came (metres), `shown` the last
  /// published reading in the display unit with the prism offset applied once, and a message for it.
  /// `shown` is the last published reading with its distance in the display unit and the prism offset
  /// added; `staked` the given reading in the same form, for the stakeout guidance.
  void ReadingPublished(TrackReading given, TrackReading shown, QString message, TrackReading staked);
  /// From the status thread: one continuous reading, undefined after a failure (the display clears).
  void ContinuousReading(Shot shot);
  /// The instrument bar lays itself out again: its auto-location controls come or go.
  void LayoutRequested();

 private:
  [[nodiscard]] bool Unsupported() const { return m_model.code == kUnsupportedModel; }
  int ExchangeCommand(const QByteArray& command, int length, char separator, int timeoutSeconds, IProgress* progress,
                      int* cancelled, int transmit, int port, int* timedOut, std::vector<char>* answered = nullptr,
                      Shot* answer = nullptr);
  /// `answered`, when given, gets one flag for each piece of the text: 1 when its reply came; `answer` the
  /// reply values as `SendCommand` gives them.
  int SendOn(int port, const QByteArray& command, int length, char separator, int timeoutSeconds, IProgress* progress,
             const QString& progressText, int* cancelled, int transmit, int* timedOut,
             std::vector<char>* answered = nullptr, Shot* answer = nullptr);
  /// The reply values of `reading` as they stand, taken under `trackMutex` (which may be held already).
  [[nodiscard]] Shot ReplyValues() const;
  /// Stores a built text in a run-time slot and sends it. With `carrying` given, a text of several commands
  /// succeeds only when every command that starts with one of those prefixes was answered, and not after a
  /// cancel.
  int SendBuilt(structT2Command& slot, const QByteArray& text, int timeoutSeconds, IProgress* progress,
                const QString& progressText, const std::vector<QByteArray>& carrying = {}, Shot* answer = nullptr);
  int SetAngleByRegister(double angle, IProgress* progress);
  enum class SearchBuild { Built, Locked, NotOffered, Failed };
  SearchBuild BuildSearch(int lockMode, IProgress* progress, QString* error);
  int SendTurn(const QByteArray& text, IProgress* progress, int* status, const std::vector<QByteArray>& carrying);
  int TurnRelative(double horizontal, double zenith, IProgress* progress, int* status);
  void ReceiveThread(const WorkerThread::Control& control);
  void FrameArrived(int tag);
  /// Publishes a reading to the tracking side, when its lock comes free within half a second; with `tick`
  /// given, as taken at that tick.
  void LatestReading(double horizontal, double zenith, double slope, bool markNew,
                     std::optional<std::uint32_t> tick = std::nullopt);
  void GeoComNameReply(const QByteArray& name);
  void GeoComConfiguration(int bits);
  void GsiRefused(const QByteArray& awaited);
  int GsiGetReply(const GsiWord& word);
  /// Metres from a distance in `unit` (0 the display unit).
  [[nodiscard]] double ToMetres(double value, int unit) const;
  int CommaMeasurement(const QList<QByteArray>& fields, bool feetFlag, bool latest);
  int CommaInformation(const QList<QByteArray>& fields);
  int EotWriteAnswer(int label, const QByteArray& frame);
  int EotReadAnswer(int label, QByteArray frame);

  int m_instrumentKind = kKindTotalStation;
  /// Shows a text for the life of the scope, then puts back the text the driver last set in that window.
  class ProgressTextScope {
   public:
    ProgressTextScope(T2& driver, IProgress* progress, const QString& text);
    ~ProgressTextScope();
    ProgressTextScope(const ProgressTextScope&) = delete;
    ProgressTextScope& operator=(const ProgressTextScope&) = delete;

   private:
    T2& m_driver;
    IProgress* m_progress;
    std::optional<QString> m_previous;
  };
  /// The text the driver last set in a progress window, kept while the window is in use.
  struct KeptProgressText {
    QString text;
    /// The window, when it is an object that tells its end: then the entry goes with the window, and another
    /// window shown later in its place finds none.
    QPointer<const QObject> window;
    bool watched = false;
    [[nodiscard]] bool Gone() const { return watched && window.isNull(); }
  };
  /// Under `m_progressTextLock`: forgets the windows that are gone, then keeps `text` as `progress`'s.
  void KeepProgressText(IProgress* progress, const QString& text);
  void DropGoneProgressTexts();
  mutable std::mutex m_progressTextLock;
  std::map<IProgress*, KeptProgressText> m_progressTexts;
  PortEnvironment m_portEnvironment;
  IBluetoothRadio* m_bluetoothRadio = nullptr;
  IBluetoothPicker* m_bluetoothPicker = nullptr;
  /// Opens the Bluetooth link of `settings`, letting the user pick a device when it has none; fills in the
  /// port number and baud to open. False when no link could be opened.
  bool OpenBluetoothLink(CGPSSerial& port, structPortSettings& stored, structPortSettings& settings);
  void PreparePort(CGPSSerial& port);
  std::unique_ptr<CRadio_PS236EXT> m_expansion = std::make_unique<CRadio_PS236EXT>();
  IExpansionSlot* m_slot = m_expansion.get();
  CRadio_CTR16Cap m_capRadio;
  IHandheldPower* m_power = nullptr;
  ITargetIndexes* m_targets = nullptr;
  structT2Model m_model;
  int m_modelIndex = -1;
  std::atomic<bool> m_tracking{false};
  std::atomic<bool> m_autoLocation{false};

  CProfileT2 m_profile;
  int m_profileEntry = -1;  ///< the list entry the current profile was selected from
  std::vector<std::unique_ptr<CProfileT2>> m_profiles;
  int m_totalStationIndex = 0;
  int m_laserMeterIndex = 0;

  bool m_emulator = false;
  std::atomic<bool> m_distoNotify{false};  ///< set by the user-interface thread, read by the receive thread
  const CSurveyUtility* m_utility = nullptr;
  std::atomic<int> m_laserDistancePending{0};
  int m_starDistanceUnit = 0;  ///< the instrument's unit of its status stream: 1 metres, 2 feet, 0 the display's
  QString m_starBattery;
  int m_tiltOutOfRange = 0;
  int m_sohDistanceUnit = 0;  ///< 1 US survey feet, 2 feet, 3 metres, 0 not read (the display unit)
  int LetterAtmosphere(const QByteArray& frame);
  int EtxRoboticAccepted(const QByteArray& awaited, int connection);
  int EtxRoboticLines(const QByteArray& frame, const QByteArray& awaited, int connection, int port);
  int EtxRoboticRemote(const QByteArray& frame, const QByteArray& awaited, int port);
  int EtxDataLine(const QByteArray& frame, bool acknowledge, bool line);
  void Acknowledge(int port, const QByteArray& bytes);
  IProgressWindows* m_windows = nullptr;
  IInstrumentScreens* m_screens = nullptr;
  ISetupSource* m_setupSource = nullptr;
  CTargetCollection* m_targetCollection = nullptr;
  /// The model's EDM-mode table as the target collection reads it.
  std::unique_ptr<IEdmModes> m_edmTable;
  CAutoLocTargets m_locator;
  TscStat* m_surveyState = nullptr;
  double m_instrumentHeight = 0.0;  ///< metres
  int m_curvature = 0;
  int m_defaultCurvature = 0;
  std::atomic<int> m_targetSide{1};  ///< Set by the screens, read by the worker that applies the mode.
  int m_defaultMeasureKind = 1;
  std::atomic<int> m_currentHeightKind{1};  ///< Set by the screens and by the worker that applies the mode.
  std::atomic<int> m_previousHeightKind{1};
  CTDSRaw* m_raw = nullptr;
  std::mutex m_applyEdmLock;
  /// Guards the slots of the model record that change while the connection's threads send them: the texts
  /// that tracking rewrites and the length that says how the live angles are read. Held for a copy or a
  /// change only, never across an exchange.
  mutable std::mutex m_commandLock;
  /// A copy of a slot of the model record, taken under `m_commandLock`.
  [[nodiscard]] structT2Command CommandCopy(const structT2Command& slot) const;
  /// The bytes of a slot that go out: `length` bytes of the text, NUL-padded, or the text as it stands.
  [[nodiscard]] QByteArray SlotBytes(const structT2Command& slot) const;
  /// Stores a text built at run time in a slot of the model record, under `m_commandLock`.
  void SetCommand(structT2Command& slot, const QByteArray& built);
  /// How the live angles are read (the length of their slot): 1 asked for, -1 streamed by the loop
  /// measurement, under `m_commandLock`.
  void SetLiveAnglesLength(int length);
  /// A data line the instrument sent of its own accord: live angles that are read at all come streamed.
  void SetLiveAnglesStreamed();
  /// The length of a slot that a reply switches on or off, read and changed under `m_commandLock`.
  [[nodiscard]] int CommandLength(const structT2Command& slot) const;
  void SetCommandLength(structT2Command& slot, int length);
  /// The time-out of a turn, which a reply of the texts family lengthens; under `m_commandLock`.
  [[nodiscard]] int TurnTimeout() const;
  /// While it lives, the sends of the thread that made it with `once` go a single time, whatever the model's
  /// retries; the sends of other threads keep them.
  class SingleAttempt {
   public:
    SingleAttempt(T2& driver, bool once);
    ~SingleAttempt();
    SingleAttempt(const SingleAttempt&) = delete;
    SingleAttempt& operator=(const SingleAttempt&) = delete;

   private:
    T2& m_driver;
    std::thread::id m_before;
    bool m_once;
  };
  std::atomic<std::thread::id> m_singleAttemptThread{};
  /// The heights of each kind (1 to 4) as the driver's thread computed them last, for the status thread.
  std::array<std::atomic<double>, 4> m_heightsPublished{};
  /// The height of `kind` from the targets, the profile and the instrument height: the driver's thread only.
  [[nodiscard]] double HeightOf(int kind);
  /// Computes the heights of every kind and publishes them for the status thread; the driver's thread only,
  /// which the status thread asks for it through the event loop.
  Q_INVOKABLE void PublishHeights();
  /// The prism commands of each side (foresight, backsight) as the screens' thread built them last, for the
  /// connect's worker, which reads no target itself; under `m_applyEdmLock`.
  std::array<QByteArray, 2> m_targetCommandsBuilt;
  int m_edmIndexSent = -1;
  bool m_prismConstantPending = false;  ///< the instrument did not take the constant sent at the connect
  bool m_edmChanged = true;             ///< the target switch is still to be sent for the profile's EDM mode
  bool m_targetSwitchPending = false;   ///< the instrument did not take the last target switch
  QByteArray m_targetSent;              ///< the prism commands the instrument took last; empty: none
  /// The commands that tell the instrument the current target of `side`; empty where none are sent.
  [[nodiscard]] QByteArray TargetCommands(int side) const;
  /// The prism commands of `side` to send: on the screens' thread built from the target and kept, on another
  /// (the connect's worker) the ones kept last. The EDM lock is held.
  [[nodiscard]] QByteArray TargetCommandsToSend(int side);
  /// `SendTargetToInstrument` of the prism commands `commands` with the EDM lock held.
  [[nodiscard]] bool SendTarget(int side, const QByteArray& commands);
  /// Sends the prism of the driver's target side when it is not the one the instrument took last: the
  /// instrument, not the driver, applies the constant of a GeoCOM-family target. The EDM lock is held.
  [[nodiscard]] bool SendChangedTarget();
  bool SetupHasBacksight();
  QString m_edmNameNoted;
  Pnt m_lastPoint;  ///< the last reduced point
  IUserPrompt* m_prompt = nullptr;
  void StatusThread(const WorkerThread::Control& control);
  void StartStatusThread();
  void StopStatusThread();
  int PollTilt();
  [[nodiscard]] double MetresToDisplay(double metres) const;
  int SendSlot(const structT2Command& slot, IProgress* progress, const QString& progressText);
  std::uint32_t m_previousTrackTick = 0;  ///< program clock of the previous tracking update; 0 none yet
  void ConnectMessage(const QString& text, const QString& title, bool help = false);
  WorkerThread m_statusThread;
  std::atomic<bool> m_statusRunning{false};
  bool m_receiveRunning = false;
  /// Counts the disconnects: a connect whose screens (its progress, a message, the Bluetooth pick, the level)
  /// let the connection be ended meanwhile, by the program closing or a disconnect, ends where it finds it so.
  std::uint64_t m_disconnects = 0;
  std::atomic<int> m_autoLocating{0};
  IProgress* m_withCancel = nullptr;
  IProgress* m_withoutCancel = nullptr;
  std::unique_ptr<CGPSSerial> m_instrumentPort;
  std::unique_ptr<CGPSSerial> m_radioPort;
  WorkerThread m_receiveThread;
  Event m_dataArrived;
  std::atomic<unsigned> m_pendingPorts{0};  ///< bit 0 the instrument port has a frame, bit 1 the radio port
  std::atomic<bool> m_receiveStop{false};
  bool m_wentSilent = false;
  Event m_response;
  /// The reply values of the exchange in flight (one at a time, under `m_sendMutex`): the receive thread
  /// takes them from the first frame that answers the awaited piece while `m_answerOpen`. Both under
  /// `trackMutex`.
  Shot m_answer;
  bool m_answerOpen = false;
  TimedRecursiveMutex m_sendMutex;
  mutable std::mutex m_awaitLock;
  QByteArray m_awaitedCommand;
  /// The one-shot worker of a connect's last step; joined by Disconnect and the destructor.
  WorkerThread m_applyModeThread;
  /// Set while that worker runs, tested and set in one step.
  std::atomic<bool> m_measureModeBusy{false};
  /// Starts the worker that gives the instrument the bar's measurement mode: 1 started, 2 when one still
  /// runs (nothing is started, nor waited for), 0 without screens to ask.
  int StartApplyMeasureMode();
};
