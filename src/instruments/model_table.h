#pragma once
/// The instrument model table: everything that differs between total-station models and is plain data, one
/// constant record for each of the 41 models. Selecting a model copies its record into the driver, which
/// then reads and rewrites only its copy.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <span>

/// Model codes: the high 16 bits hold one make bit, the low 16 bits one model-variant bit.
enum ModelCode : std::uint32_t {
  kManualInstrument = 0x1,
  kUnsupportedModel = 0x80000000,
  k3dLaser = 0x20000001,  ///< has code paths but no record
};

/// One command slot. `length` > 0: that many bytes of `text` are sent (a slot of length 1 with an empty
/// text sends one NUL byte). 0: the model lacks the command. -1: the text is built at run time, or the
/// data is streamed by the instrument and nothing is sent.
struct structT2Command {
  static constexpr int kCapacity = 152;  ///< bytes of the stored text, with its closing NUL
  QByteArray text;
  int length = 0;

  /// The bytes that go out: `length` bytes of the text, NUL-padded.
  [[nodiscard]] QByteArray Bytes() const;
  /// Stores a text built at run time and its length, cut to the slot's capacity.
  void Set(const QByteArray& built);
};

/// One distance-meter mode. A command of length 0 marks an absent entry, -1 a streaming (tracking) mode.
struct structEdmMode {
  QString longName;
  QString shortName;
  structT2Command command;
  int isReflectorless = 0;
};

/// The reply families, each read by its own parser.
enum class T2Family {
  None,
  GeoCom,
  Gsi,
  Gsi8,
  Disto,
  StarRobotic,
  SlashC,
  SlashD,
  ControlChar,
  EtxRobotic,
  Etx,
  EtxLine,
  Trigger,
  EotRobotic,
  EotLine,
  Letter,
  Soh,
  Elta,
  Pltit,
};

struct structT2Model {
  std::uint32_t code = kUnsupportedModel;
  std::uint32_t baudRate = 9600;
  std::uint32_t dataBits = 8;
  std::uint32_t stopBits = 1;
  std::uint32_t parity = 0;  ///< 0 none, 1 odd, 2 even
  QString name;
  int isRangefinder = 0;
  int frameMode = 2;
  double writePauseSeconds = 0;
  char commandSeparator = 0;  ///< ends each command of a multi-command text; 0: texts are never split
  QByteArray replyTerminators;
  int timeoutSeconds = 1;
  int retries = 0;  ///< attempts of the send primitives; 0 means 1
  char pauseChar = 0;
  int pauseMilliseconds = 0;
  structT2Command cmdInit;
  int initDelaySeconds = 0;
  int initRepeat = 0;
  int initBreakSeconds = 0;
  structT2Command cmdRadioInit;
  int radioInitDelaySeconds = 0;
  int radioInitRepeat = 0;
  int radioInitBreakSeconds = 0;
  structT2Command cmdSetup;
  structT2Command cmdRadioSetup;
  structT2Command cmdCompensator;
  int compensatorTimeout = 0;
  structT2Command cmdTilt;
  structT2Command cmdLevelOn;
  structT2Command cmdLevelOff;
  int levelInObservationBar = 0;
  int hasLaserPlummet = 0;
  structT2Command cmdAngles;
  int anglesTimeout = 0;
  structT2Command cmdMeasureStart;
  structT2Command cmdMeasure;
  int measureTimeout = 0;
  int measureResend = 0;
  double measureDelaySeconds = 0;
  structT2Command cmdAfterMeasure;
  structT2Command cmdMeasureAll;
  int measureAllTimeout = 0;
  structT2Command cmdLaserOff;
  structT2Command cmdLaserOn;
  structT2Command cmdGuideLightOff;
  structT2Command cmdGuideLight1;
  structT2Command cmdGuideLight2;
  structT2Command cmdGuideLight3;
  structT2Command cmdSearchPrepare;
  structT2Command cmdSearch;
  int searchTimeout = 0;
  int searchResend = 0;
  structT2Command cmdSearchStop;
  structT2Command cmdRadioSearch;
  structT2Command cmdRadioSearchStop;
  int searchOptions = 0;
  structT2Command cmdLockOff;
  structT2Command cmdLockOn;
  int lockTimeout = 0;
  structT2Command cmdKeepAlive;
  structT2Command cmdAtrOff;
  structT2Command cmdAtrOn;
  structT2Command cmdAtrQuery;
  structT2Command cmdFineAim;
  structT2Command cmdTurn;
  int turnTimeout = 0;
  int turnResend = 0;
  structT2Command cmdSetAngle;
  structT2Command cmdTrackStop;
  structT2Command cmdTrackStart;
  structT2Command cmdTrackRead;
  structT2Command cmdLiveAngles;
  int edmResendEachMeasure = 0;
  std::array<structEdmMode, 15> edmModes;
  structT2Command cmdPrismTarget;
  structT2Command cmdReflectorlessTarget;
  structT2Command cmdPrismConstant;
  double prismConstantWaitSeconds = 0;
  int prismConstantOnlyWhenForced = 0;
  int appliesPrismConstant = 0;
  int hasJoystick = 0;
  structT2Command cmdInfo;
  int infoTimeout = 0;
  int readsSettingsAtConnect = 0;
  structT2Command cmdDisconnect;
  structT2Command cmdRadioDisconnect;
};

/// The 41 records, in their fixed order.
[[nodiscard]] std::span<const structT2Model> ModelTable();
/// The index of the record with `code`; -1 when the table has none.
[[nodiscard]] int FindModelIndex(std::uint32_t code);
/// A command text as the table writes it: \r, \n and \xNN stand for single bytes, a backslash before any
/// other character for that character.
[[nodiscard]] QByteArray UnescapeCommand(const QByteArray& written);
/// The family whose parser reads the replies of `code`.
[[nodiscard]] T2Family FamilyOf(std::uint32_t code);
