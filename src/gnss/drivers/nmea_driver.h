#pragma once
/// `G2NMEA`: any receiver that speaks plain NMEA 0183, whatever its talker ("$GP", "$GN", "$GL", ...).
/// Every sentence must carry a correct checksum; one without, or with a wrong one, is ignored. GGA gives
/// the position of an epoch, GST its precisions, GSA and GSV the satellites, VTG and RMC speed and course,
/// RMC and ZDA the date; these three are published with the next epoch. Each epoch is announced once: when its GST
/// arrives, or, from a receiver that sends no GST, at once with precisions 0.
#include "gnss/core/receiver_driver.h"

#include <QString>

class G2NMEA : public G2Base {
  Q_OBJECT

 public:
  explicit G2NMEA(CGPSConfig* config = nullptr, IReceiverHost* host = nullptr) : G2Base(config, host) {
    m_bSatellitesUsedFromFix = 1;  // GGA's count, whatever each constellation's GSA says
  }
  ~G2NMEA() override;

  /// Success when a valid sentence arrives within the reply timeout.
  int Identify() override;
  /// The receiver is used as it is set: nothing to send.
  int InitializeReceiver() override { return 1; }
  int StartOutputs() override { return 1; }
  // The correction link over the handheld's internet connection (correction mode 1024).
  int CanConfigureLink() override;
  int SetRoverCorrections(int format) override;
  int StartLink(int kind, void* argument, double latitude, double longitude, double height, int referenceId) override;
  int GetSourceTable(int answer) override;
  int ConnectMountpoint(const QByteArray& mountpoint, int format, int sendGga) override;
  int StopLink() override;
  /// The parser for one text line from the port. 1 when the line was a valid sentence, which also answers
  /// the pending command with verdict 0 through `verdict`; 0 for anything else.
  int ParseData(const char* frame, int length, int* verdict) override;

  /// The antenna height reduced to the phase centre, in metres, that positions are lowered by when the
  /// driver has no profile store (whose working profile's antenna it takes otherwise).
  void SetAntennaHeight(double metres) { m_antennaHeight = metres; }
  /// The sentences that were valid since construction.
  [[nodiscard]] long ValidSentences() const { return m_validSentences; }
  /// Announces the last epoch when it still waits for its GST: the end of a recorded stream.
  void FlushEpoch() override;

 private:
  void ParseGga(const FieldList& fields);
  void ParseGst(const FieldList& fields);
  void ParseVtg(const FieldList& fields);
  void ParseRmc(const FieldList& fields);
  void ParseZda(const FieldList& fields);
  /// Moves the epoch's GGA values into the working record.
  void CommitEpoch();

  /// What the last GGA said of its epoch, kept apart until the epoch is announced.
  struct Epoch {
    QDateTime time;
    G2DataPosGeod geodetic;
    int solutionType = kSolutionNone;
    double antennaHeight = 0;  ///< m
    int satellitesUsed = 0;
    double hdop = 0;
    double correctionAge = -1.0;  ///< s
    QString stationId;
  } m_epoch;

  double m_antennaHeight = 0;
  QString m_strNmeaDate;  ///< ddmmyy of the last RMC or ZDA
  QString m_epochTime;    ///< hhmmss.ss of the last GGA
  QString m_gstTime;      ///< hhmmss.ss of the last GST
  double m_gstSigmas[3] = {0, 0, 0};
  bool m_epochPending = false;  ///< `m_epoch` waits for its GST
  /// Whether the receiver sends GST: until that is known, the first epoch waits for its GST or the next GGA.
  enum class Gst { Unknown, Sent, NotSent } m_gst = Gst::Unknown;
  long m_validSentences = 0;
};
