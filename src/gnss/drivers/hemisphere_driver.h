#pragma once
/// `G2Hemisphere`: the older Hemisphere receivers. Commands are text lines beginning with "$J" and ended by
/// CR LF; the receiver acknowledges with a line beginning with "$>" and streams NMEA sentences and the
/// L-band demodulator's "$RD1" status. SBAS and L-band corrections need the receiver's firmware
/// application of their own: the driver learns the applications' numbers from the "$JAPP" reply and has the
/// receiver reboot into the one a link needs. The position is handed to the manager with each GST sentence,
/// which closes the receiver's epoch (GGA brings the position, GST its precisions).
///
/// Files: hemisphere_driver.cpp the commands and the link, hemisphere_parser.cpp the replies and sentences.
#include "gnss/core/receiver_driver.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class G2Hemisphere : public G2Base {
  Q_OBJECT

 public:
  /// The highest elevation mask the receiver takes, in degrees.
  static constexpr unsigned kMaxElevationMask = 60;

  explicit G2Hemisphere(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr);
  /// Stops the configuration task and the receive thread before the members the parser uses go.
  ~G2Hemisphere() override;

  int Identify() override;
  int InitializeReceiver() override;
  int Shutdown(int how) override;
  int SetAntenna() override { return 1; }
  int ApplyTolerances() override;
  int QueryReceiverInfo() override;
  int QueryLinkStatus() override;
  int QueryLBandStatus(int, int) override { return QueryLinkStatus(); }
  /// Satellites come with the periodic GSV output: nothing to ask.
  int RequestSatellites(int) override { return 1; }
  int StartOutputs() override;
  int StopOutputs() override;
  int SetDynamics(int, int) override { return 1; }
  int ClearBaseMode() override { return 1; }
  int CanConfigureLink() override { return 1; }
  /// SBAS and L-band only: the receiver switches to the firmware application the correction needs. Link kinds
  /// 3 and 4 read and write the L-band frequency of the settings record `argument` (`structRadioSettings`).
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int StopLink() override;
  /// The receiver needs no rover correction set-up and gives no base output.
  int SetRoverCorrections(int) override { return 1; }
  int StartBaseOutput(double, double, double, int) override { return 1; }
  int QueryBasePosition(double&, double&, double&) override { return 1; }
  int GetLinkInfoMask() override;
  /// One text line of the receiver (hemisphere_parser.cpp).
  int ParseData(const char* frame, int length, int* verdict) override;

  /// Masks above 60 degrees fail and send nothing; the mask is kept once the receiver took it.
  bool SetElevationMask(unsigned degrees);
  /// The elevation mask of the profile's chosen tolerance, in degrees.
  [[nodiscard]] unsigned ToleranceMask() const;

  // What both Hemisphere generations read alike (hemisphere_parser.cpp).
  /// The solution type of a GGA quality indicator.
  [[nodiscard]] static int SolutionOfQuality(std::int32_t quality);
  /// The "$>JI," reply: the receiver's identity texts.
  static void TakeIdentity(const G2Base::FieldList& fields, G2Data& data);
  /// The "$>JAPP," reply: the names of the receiver's two applications with their numbers, the running one
  /// first; nothing when a field does not read.
  struct Application {
    QString name;
    std::int32_t number = 0;
  };
  [[nodiscard]] static std::optional<std::array<Application, 2>> ReadApplications(const G2Base::FieldList& fields);
  /// The L-band demodulator's "$RD1" status.
  static void TakeDemodulatorStatus(const G2Base::FieldList& fields, G2DataLBand& lband);
  /// A date written month/day/year, at 00:00:00 UTC; invalid when a part does not read.
  [[nodiscard]] static QDateTime DateOfText(QString text);

  // What the parser kept, for the slots and for tests.
  [[nodiscard]] int CurrentApp() const { return m_nCurrentApp; }
  [[nodiscard]] int LBandApp() const { return m_nAppLBand; }
  [[nodiscard]] int WaasApp() const { return m_nAppWaas; }
  [[nodiscard]] const QString& NmeaDate() const { return m_strNmeaDate; }
  [[nodiscard]] bool OutputsOn() const { return m_bOutputsOn != 0; }

 private:
  /// Switches the receiver to application `app` (unless it runs already) and selects its correction source
  /// with `diff`; the verdict of "$JDIFF", or nonzero when the application is unknown or refused.
  int SelectApplication(int app, const QByteArray& diff);
  /// A set-up command that the receiver answers; false, after telling the user which command the receiver
  /// did not take, when its answer did not come.
  bool SetUp(const QByteArray& line);
  /// Tells the user that the receiver did not take `line`; 0, for the set-up to return.
  int NotSetUp(const QByteArray& line);

  // hemisphere_parser.cpp
  int ParseReply(const QString& line, const QByteArray& command, int* verdict);
  void ParseSentence(const QString& line);
  void ParseGga(const G2Base::FieldList& fields);

  QString m_strNmeaDate;  ///< ddmmyy of the latest date source
  int m_nCurrentApp = -1;
  int m_nAppLBand = -1;
  int m_nAppWaas = -1;
  int m_nAppAutoDiff = -1;
  int m_nAppLocDiff = -1;
  int m_nAppRtkBase = -1;
  int m_bOutputsOn = 0;
};
