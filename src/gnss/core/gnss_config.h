#pragma once
/// `CGPSConfig`, the store of GNSS profiles: the list kept in kelvorn.ini, the working copy of the profile
/// in use, and the receiver-model row of its model. A profile is everything needed to run one receiver in
/// one role: model and port, antenna, reference station, correction link, L-band, raw logging, three
/// tolerance modes and automatic recording.
///
/// The file keeps passwords, PINs and the PUK under their keys, as it always has; the settings file is
/// therefore written readable by its owner only, and these values are never logged.
#include "gnss/core/internet_link.h"
#include "gnss/core/receiver_models.h"
#include "instruments/device_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class CSurveyUtility;
class CTDSRaw;
class IniFile;

/// Profile roles (`GNSSMode`). 1 is a reset profile that has no role yet.
enum GnssRole : int { kRoleNone = 1, kRoleRover = 4, kRoleReference = 16, kRoleDemo = 32 };

/// The model of a new profile: the plain NMEA receiver.
inline constexpr std::uint32_t kModelPlainNmea = 0x400001;
/// The application's instrument kind when none is chosen.
inline constexpr int kInstrumentKindNone = 64;

/// One tolerance mode: what an occupation's epochs must meet.
struct structToleranceG2 {
  QString Desc;          ///< mode name, at most 199 characters
  int RealTime = 1;      ///< real-time tolerance checking on
  int Observations = 5;  ///< epochs per point
  int Solution = 8;      ///< lowest acceptable solution-type code
  int SVs = 5;           ///< minimum satellites
  int SVMask = 10;       ///< elevation mask, whole degrees
  int unused1 = 0;
  double PDOP = 4.0;
  double StdDevHorz = 5.0;  ///< m
  double StdDevVert = 5.0;  ///< m
  int PostProcess = 0;      ///< post-processing occupation rules on
  int PPUsage = 0;          ///< 0 always, 1 automatic start, 2 manual start
  int PPTime4SV = 30;       ///< minutes with at most 4 satellites
  int PPTime5SV = 25;
  int PPTime6SV = 20;
  int PPTime7SV = 15;
  int PPTime8SV = 10;  ///< minutes with 8 or more
  int unused2 = 0;
};

/// One GNSS profile; the ini keys are the field names. Narrow texts are bytes.
struct structProfileG2 {
  QString GNSSProfile;
  std::uint32_t GNSSModel = kModelPlainNmea;
  int GNSSMode = kRoleNone;
  int GNSSPort = 0;         ///< index into the model's receiver ports
  structPortSettings port;  ///< handheld port to the receiver
  int Flow = 0;
  QString AntennaModel = QStringLiteral("User Defined");
  double AntennaHeight = 0;   ///< m, measured to the measuring point
  QString AntennaDesc;        ///< measuring point
  double AntennaAPCL1 = 0;    ///< mm
  double AntennaAPCL2 = 0;    ///< mm; no key, cleared with the other offsets
  double AntennaARPHorz = 0;  ///< mm
  double AntennaARPVert = 0;  ///< mm
  QString ReferenceDesc;
  int ReferenceID = -1;                                  ///< -1 any
  double ReferenceLatitude = 0, ReferenceLongitude = 0;  ///< WGS84 degrees
  double ReferenceHeight = 0;                            ///< m
  int CorrectionMode = 1;
  structPortSettings correctionPort;  ///< `CorrectionPort` indexes the model's data ports
  int CorrectionFlow = 0;
  int CorrectionMsg = 4;
  int CorrectionMsgRTCM = 1;
  int RadioModel = 1, RadioChannel = 0;
  double RadioFrequency = 0;
  int RadioRate = 0, RadioProtocol = 0, RadioPower = 0, RadioAntennaExt = 0;
  int MobileModel = 1, MobileModelSubType = 0, MobileMode = 1;
  QByteArray MobileDialNumber;
  int MobileDialDelay = 1, MobileDialRetry = 3;
  std::array<QByteArray, 5> MobileATInit;
  QByteArray MobileATDial, MobileATHangup, MobileATEscape;
  int MobileAntennaExt = 0;
  QByteArray GSMPIN, GSMPUK;
  int GSMDataRate = 0, GSMProtocol = 0, GSMElement = 0, GSMBand = 0;
  QByteArray InternetAPN, InternetUsername, InternetPassword;
  int InternetDataPort = 0;
  int InternetMode = 8;  ///< 4 raw network client, 8 NTRIP client, 16 NTRIP server
  QByteArray PPPIPAddress;
  std::uint16_t PPPPort = 0;
  QByteArray NTRIPIPAddress;
  std::uint16_t NTRIPPort = 0;
  QByteArray NTRIPUsername, NTRIPPassword, NTRIPCasterMountpoint;
  int NTRIPCasterFormat = 0, NTRIPCasterNMEA = 0, NTRIPNetworkType = 0;
  QByteArray NetworkIPAddress;
  std::uint16_t NetworkPort = 0;
  QByteArray NetworkUsername, NetworkPassword;
  int NetworkNMEA = 0, NetworkType = 0;
  QByteArray OrdvikNetIPAddress;
  std::uint16_t OrdvikNetPort = 0;
  QByteArray OrdvikNetBaseID;
  int OmniStarMode = 1;
  std::array<int, 12> Omnistar{};
  int LBandSourceAutoSwitch = 0, LBandSourceMP = 0;
  double LBandBeamFrequency = 0;
  int LBandChannelSelection = 0, LBandUserDefSatID = 0;
  double LBandUserDefSatFreq = 0;
  int LBandDatumTransMode = 0, LBandDatumRefYear = 2000;
  /// X, Y, Z, Rx, Ry, Rz, Scale, then their seven rates.
  std::array<double, 14> LBandDatumTrans{};
  QByteArray RawLoggingFilename;
  double RawLoggingRate = 10.0;  ///< s
  int RawLoggingActive = 0;
  int Tolerance = 0;  ///< selected mode 0..2
  std::array<structToleranceG2, 3> tolerances;
  int AutoRecordMode = 1;           ///< 1 by distance, 0 by time
  double AutoRecordDistance = 5.0;  ///< m
  int AutoRecordTime = 5;           ///< s
};

/// What the profile store needs of the application.
class IGnssConfigHost {
 public:
  virtual ~IGnssConfigHost() = default;
  [[nodiscard]] virtual int InstrumentKind() const = 0;
  virtual void SetInstrumentKind(int kind) = 0;
  /// The handheld's kind: 1 and 11 have a receiver built in.
  [[nodiscard]] virtual int HandheldKind() const = 0;
  [[nodiscard]] virtual bool IsViewDebug() const = 0;
};

/// One entry of a choice list that a page shows; `data` is what choosing it selects.
struct GnssChoice {
  QString name;
  std::int64_t data = 0;
};
struct GnssChoiceList {
  std::vector<GnssChoice> items;
  int selected = -1;  ///< index into `items`; -1 none
};

/// An icon menu of the configuration sheet; `icon` 0 means none.
struct GnssMenuItem {
  int id = 0;
  QString text;
  int icon = 0;
  bool enabled = true;  ///< greyed when the screen it opens is not in the program
};
struct GnssMenu {
  QString title;
  QString helpPage;
  bool alternativeRightCaption = false;
  std::vector<GnssMenuItem> items;
};

/// The GNSS screens that the menus open.
enum class GnssScreen : int {
  ReceiverPage,
  TolerancePage,
  ReferencePage,
  AntennaPage,
  AutoRecordPage,
  LinkPage,
  ModemPage,
  RadioPage,       ///< The radio and L-band page of link kinds 4, 32 and 256.
  UhfRadioDialog,  ///< The UHF radio dialog of link kind 4.
  LinkInfo,
  RawLogging,
  GlonassBias,
  LBand,
  Seed,
  Console,
  HandheldUtility,
};

/// The screens and application services that the configuration sheet runs; each page runs modally and
/// returns when the user leaves it.
class IGnssConfigScreens {
 public:
  virtual ~IGnssConfigScreens() = default;
  /// Whether the program has the screen; the menus grey the entries that would open a missing one.
  [[nodiscard]] virtual bool HasScreen(GnssScreen /*screen*/) const { return true; }
  /// The chosen item's id, or -1 when the menu was closed.
  virtual int RunMenu(const GnssMenu& menu) = 0;
  virtual void RunReceiverPage() = 0;
  virtual void RunTolerancePage(int mode) = 0;  ///< mode 0..2
  virtual void RunReferencePage() = 0;
  /// `mode` 0 from the configuration sheet, 1 from the task menu, where the offsets can't be edited.
  virtual void RunAntennaPage(int mode) = 0;
  virtual void RunAutoRecordPage() = 0;
  virtual void RunLinkPage() = 0;
  virtual void RunModemPage() = 0;
  virtual void RunUhfRadioDialog() = 0;
  /// The radio and L-band page for link kind 4, 32 or 256.
  virtual void RunRadioPage(int linkKind) = 0;
  [[nodiscard]] virtual bool IsReceiverActive() const = 0;
  /// True in administrator mode; otherwise tells the user that the item needs it.
  virtual bool IsAdminMode() = 0;
  [[nodiscard]] virtual bool IsViewDebug() const = 0;
  /// Writes all settings (the user is told of a failure).
  virtual void SaveSettings() = 0;
  /// Has a connected receiver apply the selected tolerance mode under the wait cursor; nothing without one.
  virtual void ApplyTolerances() = 0;
};

/// The display text of a solution type: the first (short) form when `shortForm` is nonzero. The
/// correction-service types take their names from the model row.
[[nodiscard]] QString GnssSolutionText(int type, int shortForm, const structG2Model& model);

class CGPSConfig {
 public:
  /// Without a host the instrument kind is kept here, the handheld has no receiver and debug view is off.
  explicit CGPSConfig(IGnssConfigHost* host = nullptr);
  /// The host of a store made before its program: kept by the caller for the store's life.
  void SetHost(IGnssConfigHost* host) { m_host = host; }
  virtual ~CGPSConfig();

  // --- Profiles ----------------------------------------------------------------------------------------
  /// Reads "INSTRUMENT" and the sections "GNSS01", "GNSS02", ... up to the first gap, from `path` or the
  /// program folder's kelvorn.ini. A file that can't be read leaves the profiles as they were.
  void LoadProfiles(const QString& path = {});
  void LoadProfiles(const IniFile& ini);
  /// Writes them into the settings file that the caller has open; an empty list is first replaced by the
  /// sample profiles.
  void SaveProfiles(IniFile& ini);
  void ResetWorkingProfile();
  void CreateSampleProfiles();
  void AddProfile(const QString& name, int role);
  void SelectProfile(int index);
  void StoreWorkingProfile();
  /// Removes the record; the roles' selections keep naming the same profiles, and a role whose own
  /// profile was deleted takes its first remaining one, or none.
  void DeleteProfile(int index);
  void DeleteAllProfiles();
  void ResetProfiles();
  /// The role's profiles (data = list index) with the role's selected one chosen, which is then selected.
  GnssChoiceList FillProfiles(int role);
  /// The correction formats that the model row offers, named for the working profile's role.
  [[nodiscard]] GnssChoiceList FillCorrectionFormats() const;

  /// The credentials ("user:password") of the fixed-credential mountpoint request and the password of the
  /// fixed-password SOURCE request: keys "NTRIPFixedCredentials" and "NTRIPFixedSourcePassword" of
  /// "INSTRUMENT", which a file without them reads as their defaults.
  [[nodiscard]] const QByteArray& FixedCredentials() const { return m_fixedCredentials; }
  [[nodiscard]] const QByteArray& FixedSourcePassword() const { return m_fixedSourcePassword; }
  void SetFixedCredentials(const QByteArray& credentials) { m_fixedCredentials = credentials; }
  void SetFixedSourcePassword(const QByteArray& password) { m_fixedSourcePassword = password; }

  [[nodiscard]] int ProfileCount() const { return int(m_ProfileList.size()); }
  [[nodiscard]] const structProfileG2* ProfileAt(int index) const;
  [[nodiscard]] int SelectedIndex(int role) const;

  // --- Checking and configuring the working profile -------------------------------------------------
  /// Coerces the working profile to what its model row offers; nothing is reported.
  void ValidateProfile();
  /// Runs the configuration sheet until the user closes it; every page run is validated and saved.
  void RunConfigurationSheet(IGnssConfigScreens& screens);
  /// Validates and runs the correction link page, unless it is open already.
  void PromptLinkSettings(IGnssConfigScreens& screens);
  void ChooseToleranceMode(IGnssConfigScreens& screens);
  void RunReceiverPage(IGnssConfigScreens& screens) { screens.RunReceiverPage(); }
  void RunTolerancePage(IGnssConfigScreens& screens, int mode);
  void RunReferencePage(IGnssConfigScreens& screens);
  void RunAntennaPage(IGnssConfigScreens& screens, int mode = 0);
  void RunAutoRecordPage(IGnssConfigScreens& screens);
  void RunModemPage(IGnssConfigScreens& screens) { screens.RunModemPage(); }
  /// The dialog that configures the device of link kind 4 (UHF radio), 32 (L-band) or 256 (fixed
  /// frequency): the UHF radio dialog for the radios it serves and the receivers that tune their own, else
  /// the radio and L-band page. Nothing for any other link kind.
  [[nodiscard]] std::optional<GnssScreen> LinkDeviceScreen(int linkKind) const;
  /// Opens the dialog of `LinkDeviceScreen` modally.
  void OpenLinkDeviceDialog(IGnssConfigScreens& screens, int linkKind);
  /// The menu that the sheet shows now.
  [[nodiscard]] GnssMenu ConfigurationMenu(const IGnssConfigScreens& screens) const;
  /// The two tolerance notes of the selected mode when they differ from the last pair, which they then
  /// replace; empty when unchanged. Deviations are written in the units of `units` (metres without).
  QStringList TakeToleranceNotes(const CSurveyUtility* units);
  /// The notes last taken did not reach the raw file: the next point's records carry them again.
  void ForgetToleranceNotes();
  /// Writes `TakeToleranceNotes` into the raw file, real-time note first. 0 when a write failed.
  int WriteToleranceNotes(CTDSRaw& raw, const CSurveyUtility* units);

  // --- Receiver models and antennas ----------------------------------------------------------------------
  [[nodiscard]] static std::uint32_t GetMakeCode(std::uint32_t code) { return code & 0xFFFF0000u; }
  /// Copies the row of `code` into `m_Model`; an unknown code leaves it unchanged. False then.
  bool LoadModelRow(std::uint32_t code);
  void ReloadReceiverModel();
  /// The names of the make's models that may take the role (data = code), the working profile's chosen;
  /// loads that row.
  GnssChoiceList FillModels(int role, std::uint32_t make);
  [[nodiscard]] int HasModels(int role, std::uint32_t make, int flag) const;
  [[nodiscard]] static int IsFlagSet(const std::string& text, int position);
  [[nodiscard]] static std::uint32_t GetPortBit(int position);
  [[nodiscard]] int GetAntennaCount() const { return int(m_antennas.size()); }
  /// The row, or null outside the table; the user-defined row first takes the working profile's offsets.
  const structG2Antenna* GetAntenna(int index);
  /// The row of `AntennaModel` and `AntennaDesc`; the user-defined antenna whatever its measuring point.
  [[nodiscard]] const structG2Antenna* FindAntenna() const;
  /// The same row, for a driver whose receiver reports the antenna's offsets: it writes them in.
  [[nodiscard]] structG2Antenna* FindAntennaRow() { return const_cast<structG2Antenna*>(FindAntenna()); }
  /// The antenna height in metres: 0 as measured, 1 to the L1 phase centre, 2 to the antenna reference
  /// point. A slant height shorter than the measuring point's radius gives 0.
  [[nodiscard]] double ReduceAntennaHeight(int kind) const;
  /// The screens change the working profile's antenna height and offsets, or replace the working profile,
  /// while the receive thread reduces each position by them through `ReduceAntennaHeight`: whoever writes
  /// them holds this lock meanwhile.
  [[nodiscard]] std::unique_lock<std::mutex> LockAntenna() const { return std::unique_lock(m_antennaLock); }

  QString m_strLastToleranceRT;  ///< tolerance notes last written to the raw file
  QString m_strLastTolerancePP;
  /// The receiver-model table as the lists offer it: debug view widens a loaded plain NMEA row's roles.
  [[nodiscard]] const std::vector<structG2Model>& ModelTable() const { return m_models; }

  structG2Model m_Model;      ///< row of the working profile's model
  structProfileG2 m_Profile;  ///< the working profile, read and changed by drivers and pages

 private:
  void ReadProfile(const IniFile& ini, const QString& section);
  static void WriteProfile(IniFile& ini, const QString& section, const structProfileG2& profile);
  int& RoleIndex(int role);
  [[nodiscard]] int InstrumentKind() const;
  void SetInstrumentKind(int kind);

  [[nodiscard]] bool IsViewDebug() const { return m_host && m_host->IsViewDebug(); }
  void ValidateAndSave(IGnssConfigScreens& screens);

  IGnssConfigHost* m_host;
  bool m_linkPageOpen = false;  ///< the correction link page runs
  int m_instrumentKind = 0;     ///< when there is no host
  std::vector<std::unique_ptr<structProfileG2>> m_ProfileList;
  int m_nProfileDemo = 0;
  int m_nProfileRover = 0;
  int m_nProfileReference = 0;
  int m_noRole = -1;                        ///< what a profile without a role selects
  std::vector<structG2Model> m_models;      ///< the table; debug view widens the roles of a row
  std::vector<structG2Antenna> m_antennas;  ///< the table; the user-defined row follows the profile
  QByteArray m_fixedCredentials = kDefaultFixedCredentials;
  QByteArray m_fixedSourcePassword = kDefaultFixedSourcePassword;
  mutable std::mutex m_antennaLock;  ///< see `LockAntenna`
};

/// The values of `profile` that no trace may show: its passwords, PINs and PUK, the Basic credentials built
/// of them, and the fixed-credential settings of `config` (which may be null).
[[nodiscard]] std::vector<QByteArray> ProfileTraceSecrets(const structProfileG2& profile, const CGPSConfig* config);
/// Makes every port's trace mask those values from now on, an open port's too: a PIN typed or a profile
/// chosen while the receiver is connected is masked from the moment it is set.
void RegisterProfileTraceSecrets(const structProfileG2& profile, const CGPSConfig* config);
