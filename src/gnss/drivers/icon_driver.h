#pragma once
/// `G2Icon`: the dURU rur 60 receiver, which takes no command texts. Every operation is a short sequence
/// of receiver SDK requests over the same device port, each blocking its caller until the receiver answers
/// (or 10 s pass); positions, DOPs, satellite counts, velocity and events come as SDK notifications, which
/// `IconCallbackHandler` turns into the working record on the receive thread.
///
/// Angles go to and come from the receiver in radians; heights and offsets in metres.
#include "gnss/core/receiver_driver.h"
#include "gnss/sdk/notifications.h"
#include "gnss/sdk/requests.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class G2Icon;

/// What the driver takes of the receiver's notifications.
class IconCallbackHandler : public ZAR60UZI::MPIApiCallbacks {
 public:
  /// Switches every observer off, then on the seven the driver uses, one request each.
  explicit IconCallbackHandler(MPIApi* sdk);

  void OnExtendedPosition(const ZAR60UZI::ExtendedPositionRecord& record) override;
  void OnVelocity(std::int32_t, double, std::int32_t, double east, double north, double) override;
  void OnSatellitesUsed(std::int32_t first, std::int32_t second, std::int32_t third) override;
  void OnDop(double hdop, double vdop, double) override;
  void OnCorrectionReceived(std::int32_t value) override;
  void OnRadioCommandCompletion(std::int32_t operation, ZAR60UZI::MPI::Radio::RadioOperationResult result) override;
  void OnPowerButton(bool off, double) override;

  /// Waits up to `timeoutMs` for the completion of radio operation `operation`, which may have come before
  /// the call; true when it came with result 1 (success).
  bool AwaitRadioCompletion(int operation, int timeoutMs);

  G2Icon* m_pDriver = nullptr;
  G2Data* m_pData = nullptr;
  std::uint32_t m_dwLastCorrection = 0;  ///< ms tick of the last correction; 0 none
  std::uint32_t m_dwPrevCorrection = 0;  ///< ms tick of the one before

 private:
  std::mutex m_radioLock;
  std::condition_variable m_hRadioDone;
  int m_nRadioOperation = -1;  ///< the operation being awaited
  int m_bRadioOk = 0;
  /// Results of completions by operation number, kept until they are awaited.
  std::map<int, int> m_completions;
};

class G2Icon : public G2Base {
  Q_OBJECT

 public:
  /// The receiver's own antenna and its two measuring points.
  static constexpr const char* kOwnAntenna = "rUZ60";
  static constexpr const char* kBottomOfMount = "Bottom of antenna mount";
  static constexpr const char* kHeightHook = "Height hook";
  static constexpr const char* kExternalAntenna = "ADVNULLANTENNA";
  /// The receiver's radio setters wait this long for their completion, in ms.
  static constexpr int kRadioCompletionMs = 5000;

  explicit G2Icon(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Stops the receive thread, then frees the SDK object and the handler, in this order.
  ~G2Icon() override;

  /// Creates the SDK object over the port and pings the receiver; 1 when it answered.
  int Identify() override;
  int InitializeReceiver() override;
  int Shutdown(int how) override;
  int SetAntenna() override;
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  int QueryLinkStatus() override;
  int RequestSatellites(int value) override;
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int, int) override { return 1; }
  int SetGlonass(int on) override;
  int IsGlonassCapable() override { return 1; }
  int QueryStorage(void*) override { return 1; }
  int ListFiles(void*) override { return 1; }
  int QueryLoggingStatus(QString&) override { return 1; }
  int StartLogging(const QByteArray&, double) override { return 1; }
  int StopLogging() override { return 1; }
  int MarkEvent(int, const QByteArray&, const QByteArray&) override { return 1; }
  int DeleteFiles(const QByteArray&, int) override { return 1; }
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) override;
  int CanConfigureLink() override { return 1; }
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  int SetRoverCorrections(int format) override;
  int StartBaseOutput(double latitude, double longitude, double height, int referenceId) override;
  int QueryBasePosition(double& latitude, double& longitude, double& height) override;
  int GetLinkInfoMask() override;
  int ForwardCorrections(const char* bytes, int length) override;
  /// Whatever bytes a read brings go to the SDK, which finds its own frames.
  [[nodiscard]] ReceiverFraming Framing() const override { return {static_cast<int>(FrameMode::RawChunks), {}, 0}; }
  /// Hands the received bytes to the SDK; always 0, so that no pending command is answered.
  int ParseData(const char* frame, int length, int* verdict) override;

  /// The SDK object; null before `Identify`.
  [[nodiscard]] MPIApi* Sdk() const { return m_pSdk.get(); }
  [[nodiscard]] IconCallbackHandler* Callbacks() const { return m_pCallbacks.get(); }
  [[nodiscard]] int RadioType() const { return m_nRadioType; }
  /// The characters of an SDK text up to its first zero.
  [[nodiscard]] static QString SdkTextToString(const std::string& text);

  /// For the handler, which runs on the receive thread inside the parse step.
  bool Publish(int positionUpdate) { return PublishData(positionUpdate); }
  void NoticePoweredOff();

 private:
  /// The receiver's correction-format text of a format bit.
  static std::string RoverFormatText(int format);
  /// The interface number that the base messages name for `CorrectionMode`.
  [[nodiscard]] int BaseInterface() const;
  /// The network service code of `NTRIPNetworkType`.
  [[nodiscard]] int NetworkServiceCode() const;
  int StartSerialLink(int kind, double latitude, double longitude, double height, int referenceId);
  int StartRadioLink(int kind, double latitude, double longitude, double height, int referenceId);
  int StartModemLink();
  /// The modem's stored user and password; the answer reaches the port trace with the password masked.
  bool ReadModemLogin(std::string& user, std::string& password);
  int StartInternetLink();
  int ReadRadio();
  int WriteRadio();
  /// Sends one radio setting and waits for its completion.
  bool SetRadio(int (MPIApi::*setter)(int, int&), int value);
  void SleepMs(int ms);

  G2DataPosGeod m_BasePosition;
  std::unique_ptr<MPIApi> m_pSdk;
  std::unique_ptr<IconCallbackHandler> m_pCallbacks;
  int m_nRadioType = 0;
  std::atomic<bool> m_stopping{false};  ///< the driver goes: no task waits any more
};
