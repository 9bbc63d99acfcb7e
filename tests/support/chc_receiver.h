#pragma once
// A scripted CHC receiver on a pseudo-terminal, answering the driver's "$$" frames from a table of the
// replies its protocol gives: the plain acknowledgement of the same identifier, the information block in
// three frames, the battery, the engine's acceptance of its text commands and configuration packets, and the
// internal radio's and modem's "@" answers in "VI" frames. Once asked with "RG", it forwards as many engine
// packets as the request names, an epoch every 20 ms of real time: position-record packets of the packet
// engine or the binary logs and NMEA sentences of the text engine, RTK fixed once corrections arrive: from
// the handheld, from the internal radio's input, or from the modem connected to its caster.
#include "support/chc_frames.h"
#include "support/terminal_serving.h"

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace chc_peer {

/// What the receiver is and holds; tests change it before the driver talks to it.
struct ReceiverState {
  int engineCode = 2;  ///< 2 the packet engine, 1 the text engine
  int radioKind = 5;   ///< 2 the maker's radio, 5 SATEL
  int radioModel = 1;
  int battery = 73;  ///< the battery byte: 50 percent
  QByteArray hardware = "X91-HW2 1234567";
  QByteArray firmware = "2.1.5";
  bool silent = false;
  std::set<QByteArray> refused;  ///< identifiers, or engine texts up to their first blank, left unanswered
  std::vector<int> modemStates = {7, 5, 3, 2, 4};
  int protocol = 5, frequencyStep = 36800, power = 3, bandwidth = 1, fec = 1, channel = 2;
};

/// One frame as the receiver took it.
struct Request {
  QByteArray id;
  std::uint8_t control = 0;
  QByteArray data;
  QByteArray raw;  ///< the whole frame as it came
  /// The "@" command of a "VS" frame; -1 for other frames.
  [[nodiscard]] int RadioId() const { return id == "VS" && data.size() > 1 ? std::uint8_t(data[1]) : -1; }
  /// The data of an "@" packet of a "VS" frame.
  [[nodiscard]] QByteArray RadioData() const { return data.mid(5, data.size() - 6); }
};

class Receiver {
 public:
  ~Receiver() {
    m_streamer.Stop();
    Stop();
  }
  bool Open() {
    return m_terminal.Open([this](const char* bytes, long count) { Take(bytes, count); });
  }
  void Stop() { m_terminal.Stop(); }
  /// From now on the receiver forwards an epoch every 20 ms of real time while a request is open.
  void StartStreaming() {
    m_streamer.Start([this, records = RecordEpoch(), logs = LogEpoch()]() mutable { Stream(records, logs); });
  }
  [[nodiscard]] QString Path() const { return m_terminal.Path(); }
  void Push(const QByteArray& bytes) { m_terminal.Write(bytes.constData(), std::size_t(bytes.size())); }
  [[nodiscard]] std::vector<Request> Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
  }
  /// The frames of identifier `id`, in order.
  [[nodiscard]] std::vector<Request> Sent(const QByteArray& id) const {
    std::vector<Request> frames;
    for (const Request& request : Requests())
      if (request.id == id) frames.push_back(request);
    return frames;
  }
  /// The identifiers of every frame, in order.
  [[nodiscard]] std::vector<QByteArray> Ids() const {
    std::vector<QByteArray> ids;
    for (const Request& request : Requests()) ids.push_back(request.id);
    return ids;
  }
  /// The engine's text commands, without their CR LF.
  [[nodiscard]] std::vector<QByteArray> EngineTexts() const {
    std::vector<QByteArray> texts;
    for (const Request& request : Sent("RZ"))
      if (!request.data.isEmpty() && request.data[0] != char(0x02) && request.data.endsWith("\r\n"))
        texts.push_back(request.data.chopped(2));
    return texts;
  }
  /// The engine's configuration packets, joined from their frames.
  [[nodiscard]] std::vector<QByteArray> EnginePackets() const {
    std::vector<QByteArray> packets;
    QByteArray pending;
    for (const Request& request : Sent("RZ")) {
      if (pending.isEmpty() && !request.data.startsWith(char(0x02))) continue;
      pending += request.data;
      if (pending.size() >= 4 && pending.size() >= std::uint8_t(pending[3]) + 6) {
        packets.push_back(pending);
        pending.clear();
      }
    }
    return packets;
  }
  /// The "@" commands sent, in order.
  [[nodiscard]] std::vector<int> RadioIds() const {
    std::vector<int> ids;
    for (const Request& request : Sent("VS")) ids.push_back(request.RadioId());
    return ids;
  }
  /// The correction bytes the handheld forwarded.
  [[nodiscard]] QByteArray Corrections() const {
    QByteArray bytes;
    for (const Request& request : Sent("VD")) bytes += request.data;
    return bytes;
  }
  void ClearRequests() {
    std::lock_guard lock(m_lock);
    m_requests.clear();
  }
  /// Engine packets still to forward for the open request.
  [[nodiscard]] int Forwarding() const { return m_forward.load(); }

  ReceiverState state;
  std::mutex stateLock;  ///< held while a request is answered

 private:
  /// On the terminal's thread: answers every whole request that has come.
  void Take(const char* bytes, long count) {
    m_pending.append(bytes, count);
    while (TakeRequest()) {
    }
  }

  bool TakeRequest() {
    const qsizetype start = m_pending.indexOf("$$");
    if (start < 0) {
      m_pending.clear();
      return false;
    }
    m_pending.remove(0, start);
    if (m_pending.size() < 6) return false;
    const int n = std::uint8_t(m_pending[5]);
    if (m_pending.size() < n + 9) return false;
    Request request{m_pending.mid(2, 2), std::uint8_t(m_pending[4]), m_pending.mid(6, n), m_pending.left(n + 9)};
    m_pending.remove(0, n + 9);
    {
      std::lock_guard lock(m_lock);
      m_requests.push_back(request);
    }
    std::lock_guard lock(stateLock);
    if (state.silent) return true;
    const QByteArray reply = Answer(request);
    if (!reply.isEmpty()) Push(reply);
    return true;
  }

  QByteArray Answer(const Request& request) {
    const QByteArray& id = request.id;
    if (state.refused.count(id)) return {};
    if (id == "RZ") {
      if (!request.data.startsWith(char(0x02)) && request.data.endsWith("\r\n")) {
        const QByteArray text = request.data.chopped(2);
        const qsizetype blank = text.indexOf(' ');
        if (state.refused.count(blank < 0 ? text : text.left(blank))) return {};
      }
      return Frame("RZ", {});
    }
    if (id == "SI") {
      QByteArray block(128, '\0');
      block.replace(0, state.hardware.size(), state.hardware);
      block.replace(52, state.firmware.size(), state.firmware);
      block[59] = char(state.radioModel);
      block[90] = char(state.engineCode);
      block[126] = char(state.radioKind);
      m_engineCode = state.engineCode;
      return Frame("SI", block.left(55)) + Frame("SI", block.mid(55, 55)) + Frame("SI", block.mid(110, 18));
    }
    if (id == "SD") {
      QByteArray data(5, '\0');
      data[1] = char(state.battery);
      return Frame("SD", data);
    }
    if (id == "RG") {
      m_forward = request.data.isEmpty() ? 0 : std::uint8_t(request.data[0]);
      return Frame("RG", {});
    }
    if (id == "VD") {
      m_corrected = true;
      return {};
    }
    if (id == "VS") return RadioAnswer(request.RadioId());
    // The internal radio's input brings corrections from the base at once.
    if (id == "SG" && request.data == QByteArray(1, 0x03)) m_corrected = true;
    return Frame(id, {});
  }

  QByteArray RadioAnswer(int id) {
    const auto byte = [](int value) { return char(value & 0xFF); };
    switch (id) {
      case 99: {
        const int s = m_modemPoll < state.modemStates.size() ? state.modemStates[m_modemPoll++] : 4;
        // Connected to the caster, the modem hands its corrections to the receiver.
        if (s == 4) m_corrected = true;
        return RadioReply(99, 13, QByteArray(1, byte(s)));
      }
      case 110: {
        QByteArray values;
        values += byte(state.protocol);
        values += byte(state.frequencyStep);
        values += byte(state.frequencyStep >> 8);
        return RadioReply(110, 13, values);
      }
      case 118:
        return RadioReply(118, 11, QByteArray(1, byte(state.power)));
      case 121:
        return RadioReply(121, 11, QByteArray(1, byte(state.bandwidth)));
      case 131:
        return RadioReply(131, 11, QByteArray(1, byte(state.fec)));
      case 133: {
        QByteArray values;
        for (int i = 0; i < 16; ++i) {
          const int step = 36000 + 80 * i;
          values += byte(step);
          values += byte(step >> 8);
        }
        return RadioReply(133, 42, values);
      }
      case 135:
        return RadioReply(135, 11, QByteArray(1, byte(state.channel)));
      default:
        return RadioReply(std::uint8_t(id), 7);
    }
  }

  /// One epoch of engine output, as far as the open request reaches.
  void Stream(RecordEpoch& records, LogEpoch& logs) {
    if (m_forward <= 0) return;
    std::vector<QByteArray> packets;
    records.towMs += 1000;
    logs.ms += 1000;
    if (m_engineCode == 2) {
      records.flags2 = m_corrected ? 7 : 0;
      records.station = m_corrected ? 12 : 0;
      packets = RecordPackets(EpochRecords(records), 120);
    } else {
      logs.type = m_corrected ? 50 : 16;
      packets = {BestPosition(logs), Dop(1.8, 0.9, {5, 12, 40}), Nmea("GPGSA,A,3,05,12,,,,,,,,,,,1.8,0.9,1.5"),
                 Nmea("GPGSV,1,1,02,05,40,083,46,12,20,120,41"), Nmea("GLGSV,1,1,01,67,55,200,44")};
    }
    for (const QByteArray& packet : packets) {
      if (m_forward <= 0) return;
      --m_forward;
      Push(EngineFrames(packet, 100));
    }
  }

  EpochStreamer m_streamer;
  std::atomic<int> m_forward{0};
  std::atomic<bool> m_corrected{false};
  std::atomic<int> m_engineCode{2};
  std::size_t m_modemPoll = 0;
  QByteArray m_pending;
  mutable std::mutex m_lock;
  std::vector<Request> m_requests;
  ServedTerminal m_terminal;  ///< last: its thread stops before the members it serves go
};

}  // namespace chc_peer
