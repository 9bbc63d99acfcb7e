#pragma once
/// `G2Javad`: the Javad receivers. The driver speaks the receiver's text command language: every command is
/// one line ended by LF CR, such as "%req%print,/par/rcv:on" or "%ack%set,/par/pos/minsnr,30", addressed to
/// the receiver's parameter tree (under /par), its message streams (/msg), its ports (/dev/ser/a,
/// /dev/tcpcl/a, and /cur/term for the port the handheld is on), its logs (/log) and its events. The word
/// between percent signs at the start of a command comes back in the reply and tells the parser what the
/// reply answers.
///
/// Files: javad_driver.cpp the set-up and the commands, javad_link.cpp the correction link, the correction
/// formats and the base output, javad_parser.cpp the replies and the periodic messages. Angles in decimal
/// degrees, heights in metres.
#include "gnss/core/receiver_driver.h"
#include "platform/base/format.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <mutex>
#include <vector>

class G2Javad : public G2Base {
  Q_OBJECT

 public:
  /// Satellite numbers kept from the GSA sentences.
  static constexpr int kMaxGsaIds = 50;

  /// The internal UHF modem's settings as the driver reads and writes them.
  struct UhfSettings {
    double frequency = 0;  ///< Hz
    unsigned power = 0;    ///< mW
    int minPower = 0, maxPower = 0;
    int protocol = 0;
    int protocolCount = 0;
    std::array<int, 50> protocolValues{};
    int scrambling = 0;
    int channelSpacing = 0;  ///< Hz
  };

  explicit G2Javad(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Stops the configuration task and the receive thread before the members the parser uses go.
  ~G2Javad() override;

  // Set-up and commands (javad_driver.cpp).
  int Identify() override;
  int InitializeReceiver() override;
  int Shutdown(int powerOff) override;
  int SetAntenna() override;
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  int QueryLinkStatus() override;
  int RequestSatellites(int value) override;
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int staticMode, int second) override;
  int SetGlonass(int on) override;
  int IsGlonassCapable() override { return m_bGlonassOption; }
  int ResetReceiver() override;
  int ClearBaseMode() override;
  int QueryStorage(void* unused) override;
  int ListFiles(void* unused) override;
  int QueryLoggingStatus(QString& fileName) override;
  /// A file name holding a control character or a double quote fails before anything is sent.
  int StartLogging(const QByteArray& fileName, double intervalMs) override;
  int StopLogging() override;
  /// Control characters and double quotes of the texts become blanks.
  int MarkEvent(int code, const QByteArray& name, const QByteArray& description) override;
  int DeleteFiles(const QByteArray& name, int index) override;
  int ResetRtk() override;
  int CanResetRtk(int) override { return 1; }
  int CanConfigureLink() override { return 1; }

  // The correction link, formats and base output (javad_link.cpp). A link value holding a control
  // character, or a double quote, fails the slot before anything is sent.
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendPosition) override;
  int SetRoverCorrections(int format) override;
  /// 0 when the receiver refused a mode command, the reference position or the output.
  int StartBaseOutput(double latitude, double longitude, double height, int referenceId) override;
  int QueryBasePosition(double& latitude, double& longitude, double& height) override;
  int GetLinkInfoMask() override;

  /// Text lines ended by CR LF.
  [[nodiscard]] ReceiverFraming Framing() const override;
  /// One line of the receiver (javad_parser.cpp).
  int ParseData(const char* frame, int length, int* verdict) override;

  // Helpers of the set-up and the link.
  bool SetElevationMask(int degrees);
  /// Passes data between the handheld's port and serial port `letter` ("a", "b" or "d"); 0 when every
  /// command was accepted (switching off always gives 0).
  int SetPortEcho(bool on, const QByteArray& letter);
  /// The internal modem in UHF mode, or off; 0 when the modem reached the state.
  int SetModemUhf(bool on);

  // What the parser kept, for the slots and for tests.
  [[nodiscard]] int BaseMode() const { return m_bBaseMode; }
  [[nodiscard]] const G2DataPosGeod& BasePosition() const { return m_BasePosition; }
  [[nodiscard]] std::vector<int> GsaIds() const { return {m_GsaIds.begin(), m_GsaIds.begin() + m_nGsaCount}; }
  [[nodiscard]] bool OutputsOn() const { return m_bOutputsOn != 0; }
  [[nodiscard]] const QByteArray& CorrectionPortPath() const { return m_szCorrectionPort; }
  [[nodiscard]] const QByteArray& RoverInputPort() const { return m_szRoverInputPort; }
  /// The internal UHF modem's settings as last read or written.
  [[nodiscard]] const UhfSettings& UhfRadio() const { return m_uhf; }
  /// Starts a read of the modem's settings from `start`: the parser fills the driver's own record with the
  /// replies until `EndRadioQuery`, so that a reply that comes late fills nothing.
  void BeginRadioQuery(const UhfSettings& start) {
    const std::lock_guard lock(m_radioLock);
    m_radioReply = start;
    m_radioQueryRuns = true;
  }
  /// What the replies of the running read have filled so far.
  [[nodiscard]] UhfSettings RadioQuery() const {
    const std::lock_guard lock(m_radioLock);
    return m_radioReply;
  }
  /// Ends the read and returns what its replies filled.
  UhfSettings EndRadioQuery() {
    const std::lock_guard lock(m_radioLock);
    m_radioQueryRuns = false;
    return m_radioReply;
  }

 private:
  template <typename... Args>
  static QByteArray Format(const char* pattern, const Args&... args) {
    return QByteArray::fromStdString(Sprintf(pattern, args...));
  }

  // javad_driver.cpp
  [[nodiscard]] double AntennaHeight(int kind) const;
  /// One command with LF CR: 0 accepted, 1 refused, 2 no answer.
  int Send(const QByteArray& line, int timeoutSeconds = -1, int tries = 1, int pauseMs = 1000);
  /// "QUIT", which the receiver does not answer.
  void SendQuit();

  // javad_link.cpp
  /// True when every value the profile's link sends is fit for the wire; tells the user otherwise.
  bool LinkValuesFit(const QByteArray* mountpoint);
  int StartModemLink();
  int StartInternetLink();
  /// Reads or writes the internal UHF modem; the number of commands that failed.
  int ReadUhfModem();
  int WriteUhfModem(const UhfSettings& settings);
  /// The dialog's record from the modem's settings, and back.
  void PublishUhfSettings(const UhfSettings& settings);
  [[nodiscard]] UhfSettings UhfSettingsOfDialog() const;

  // javad_parser.cpp
  void SetVerdict(int* verdict, int value);
  /// The reply assembled from its pieces; false while pieces are still to come.
  bool AssembleReply(QString& text);
  void ParseNavigationPosition(QString text);
  void ParseBaseline(const FieldList& fields);
  void ParseCovariance(const FieldList& fields);
  int ParseGsa(const QString& text, int* verdict);
  int ParseGsv(const QString& text, int* verdict);
  int ParseDataLink(QString text, int* verdict);
  int ParseParameterReply(const QString& text, int* verdict);
  int ParseUhfReply(const QString& text, const FieldList& fields, int* verdict);
  int ParseStateReply(const QString& text, int* verdict);
  int ParseSourceTableLine(const QString& text, int* verdict);
  void ParseFileList(const QString& text);
  static void ParseGeodeticPosition(const QString& value, G2DataPosGeod& position);

  QString m_strPartialReply;
  QByteArray m_szCorrectionPort;  ///< "dev/ser/a", "dev/ser/b" or "dev/ser/d"
  QByteArray m_szRoverInputPort;  ///< the same, or "dev/tcpcl/a" when the receiver's modem brings corrections
  int m_bGlonassOption = 0;
  int m_bMultiSystemGsa = 0;
  int m_nGsaCount = 0;
  std::array<int, kMaxGsaIds> m_GsaIds{};
  mutable std::mutex m_radioLock;
  UhfSettings m_radioReply;       ///< guarded by m_radioLock
  bool m_radioQueryRuns = false;  ///< guarded by m_radioLock
  int m_bBaseMode = 0;
  G2DataPosGeod m_BasePosition;
  int m_bOutputsOn = 0;
  UhfSettings m_uhf;
};
