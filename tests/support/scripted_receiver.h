#pragma once
// A receiver whose driver is not part of the program: a `G2Base` that answers every operation of the
// receiver's tools (raw logging, files and storage, GLONASS bias, link devices, L-band, seeding) from the
// settings a test gives it, and counts what it was asked. Its port is a pseudo-terminal that COM3 stands for,
// so that bytes the driver writes can be read back, and lines written to it come in as the receiver's answers.
#include "gnss/core/link_device.h"
#include "gnss/core/receiver_driver.h"
#include "gnss/drivers/gnss_manager.h"
#include "instruments/device_port.h"
#include "platform/devices/pseudo_terminal.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <vector>

/// What the scripted receiver answers and what it saw; the test writes it before and reads it after.
struct ScriptedAnswers {
  // Raw logging.
  int statusResult = 1;  ///< of `QueryLoggingStatus`
  QString loggingName;   ///< while it logs
  int startResult = 1;
  int stopResult = 1;
  QByteArray startedName;
  double startedInterval = 0;
  int starts = 0, stops = 0, statusQueries = 0;
  // Files and storage.
  int listResult = 1;
  std::vector<G2DataFile> files;
  int storageResult = 1;
  int totalKB = -1, freeKB = -1;
  int deleteResult = 1;
  std::vector<std::pair<QByteArray, int>> deleted;
  int autoStart = -1;  ///< -1: not supported
  // GLONASS bias.
  int biasReadResult = 1, biasKind = 0;
  double biasValue = 0;
  int biasWriteResult = 1;
  std::vector<std::pair<int, double>> biasWritten;
  // Link devices.
  int linkResult = 1;
  structRadioSettings radio;  ///< what a read gives the radio and L-band page
  G2DataRadioConfig uhf;      ///< what a read gives the UHF radio dialog
  std::vector<structRadioSettings> radioWritten;
  std::vector<G2DataRadioConfig> uhfWritten;
  int lbandQueryResult = 1, lbandSetResult = 1;
  int lbandSets = 0;
  G2DataLBandConfig lband;                   ///< what the L-band query gives
  std::vector<G2DataLBandConfig> lbandSent;  ///< what each L-band set sent
  // Console and outputs.
  int outputStops = 0, outputStarts = 0;
  /// What reached the parser, which runs on the receive thread.
  [[nodiscard]] QByteArrayList Frames() const {
    std::lock_guard lock(framesLock);
    return frames;
  }
  QByteArrayList frames;  ///< under `framesLock`
  mutable std::mutex framesLock;
  // Seeding.
  std::vector<G2DataPosGeod> seeds;
};

class ScriptedReceiver : public G2Base {
 public:
  ScriptedReceiver(CGPSConfig* config, IReceiverHost* host, ScriptedAnswers& answers)
      : G2Base(config, host), a(answers) {}
  ~ScriptedReceiver() override { StopReceiveThread(); }

  int Identify() override { return 1; }
  int InitializeReceiver() override { return 1; }
  int StartOutputs() override { return ++a.outputStarts, 1; }
  int StopOutputs() override { return ++a.outputStops, 1; }
  int CanConfigureLink() override { return 1; }

  int QueryLoggingStatus(QString& name) override {
    ++a.statusQueries;
    name = a.statusResult == 1 ? a.loggingName : a.loggingName;
    return a.statusResult;
  }
  int StartLogging(const QByteArray& name, double interval) override {
    ++a.starts;
    a.startedName = name;
    a.startedInterval = interval;
    if (a.startResult == 1) a.loggingName = QString::fromLatin1(name);
    return a.startResult;
  }
  int StopLogging() override {
    ++a.stops;
    a.loggingName.clear();
    return a.stopResult;
  }
  int ListFiles(void*) override {
    if (a.listResult != 1) return 0;
    {
      std::lock_guard lock(m_workDataLock);
      m_WorkData.files.RemoveAll();
      for (const G2DataFile& file : a.files) m_WorkData.files.AddCopy(file);
    }
    PublishData(0);
    return 1;
  }
  int QueryStorage(void*) override {
    if (a.storageResult != 1) return 0;
    {
      std::lock_guard lock(m_workDataLock);
      m_WorkData.files.totalKB = a.totalKB;
      m_WorkData.files.freeKB = a.freeKB;
    }
    PublishData(0);
    return 1;
  }
  int DeleteFiles(const QByteArray& name, int index) override {
    a.deleted.emplace_back(name, index);
    if (a.deleteResult == 1) {
      if (name == "*")
        a.files.clear();
      else if (index >= 0 && index < int(a.files.size()))
        a.files.erase(a.files.begin() + index);
    }
    return a.deleteResult;
  }
  int GetLogAutoStart(int& state) override {
    if (a.autoStart < 0) return 0;
    state = a.autoStart;
    return 1;
  }
  int SetLogAutoStart(int on) override {
    if (a.autoStart < 0) return 0;
    a.autoStart = on;
    return 1;
  }
  int SupportsGlonassBias() override { return 1; }
  int GetGlonassBias(int& kind, double& value) override {
    if (a.biasReadResult != 1) return 0;
    kind = a.biasKind;
    value = a.biasValue;
    return 1;
  }
  int SetGlonassBias(int kind, double value) override {
    a.biasWritten.emplace_back(kind, value);
    return a.biasWriteResult;
  }
  int StartLink(int kind, void* argument, double, double, double, int) override {
    if (kind == kLinkReadRadio) {
      if (a.linkResult == 1 && argument) *static_cast<structRadioSettings*>(argument) = a.radio;
      if (a.linkResult == 1 && !argument) m_RadioConfig = a.uhf;
    } else if (kind == kLinkWriteRadio) {
      if (argument)
        a.radioWritten.push_back(*static_cast<structRadioSettings*>(argument));
      else
        a.uhfWritten.push_back(m_RadioConfig);
    }
    return a.linkResult;
  }
  int QueryLBandConfig() override {
    if (a.lbandQueryResult == 1) m_LBandConfig = a.lband;
    return a.lbandQueryResult;
  }
  int ConfigureLBand() override {
    ++a.lbandSets;
    a.lbandSent.push_back(m_LBandConfig);
    return a.lbandSetResult;
  }
  int SetSeedPosition(const G2DataPosGeod& position, int mode) override {
    if (mode == 1) a.seeds.push_back(position);
    return 1;
  }
  /// Publishes the receiver's L-band state, as its report would.
  void PublishLBand(const G2DataLBand& lband) {
    {
      std::lock_guard lock(m_workDataLock);
      m_WorkData.lband = lband;
    }
    PublishData(0);
  }
  int ParseData(const char* frame, int length, int*) override {
    std::lock_guard lock(a.framesLock);
    a.frames.append(QByteArray(frame, length));
    return 0;
  }

 private:
  ScriptedAnswers& a;
};

/// COM3 as a pseudo-terminal, for the scripted receiver's port.
class ScriptedPort {
 public:
  ScriptedPort() {
    m_terminal.Open();
    PortMap::Shared().Set(3, m_terminal.SlavePath());
  }
  ~ScriptedPort() { PortMap::Shared().Set(3, {}); }
  ScriptedPort(const ScriptedPort&) = delete;
  ScriptedPort& operator=(const ScriptedPort&) = delete;
  /// What the driver wrote since the last read.
  QByteArray Take() {
    QByteArray bytes;
    char buffer[4096];
    long n = 0;
    while ((n = m_terminal.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, qsizetype(n));
    return bytes;
  }
  void Send(const QByteArray& bytes) { m_terminal.Write(bytes.constData(), std::size_t(bytes.size())); }

 private:
  PseudoTerminal m_terminal;
};

/// Connects `manager` to a scripted receiver on COM3 with the working profile as it stands: 1 on success.
inline int ConnectScriptedReceiver(G2& manager, ScriptedAnswers& answers) {
  manager.SetDriverFactory([&answers](CGPSConfig* config, IReceiverHost* host) -> std::unique_ptr<G2Base> {
    return std::make_unique<ScriptedReceiver>(config, host, answers);
  });
  structProfileG2& profile = manager.Config().m_Profile;
  profile.port.Port = 3;
  profile.port.Baud = 9600;
  return manager.CreateDriver();
}
