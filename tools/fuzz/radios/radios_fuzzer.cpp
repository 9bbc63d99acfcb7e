// The reply parsers that every receiver driver shares: the controller's caret and dollar replies, its GSM
// modem's lines, and the radios' replies of each command set, direct or behind the receiver. The input's first
// byte picks the pending command (with its parser and command set) and whether the record starts with its
// current frequency being read; the rest is the byte stream, cut into frames as the port cuts it in the frame
// mode of that exchange and handed to the parser.
#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_driver.h"
#include "instruments/frame_assembler.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Case {
  int replyKind;
  int commandSet;
  QByteArray pending;
  int frameMode;
  const char* terminators;
  int modemFlag;  ///< 1 source table, 2 mountpoint connection
};

const Case kCases[] = {
    {kReplyCaretPacket, 1, G2Base::BuildCaretPacket(50, nullptr, 0), 64, "\r", 0},
    {kReplyCaretPacket, 1, G2Base::BuildCaretPacket(5, nullptr, 0), 64, "\r", 0},
    {kReplyCaretPacket, 1, G2Base::BuildCaretPacket(66, nullptr, 0), 64, "\r", 0},
    {kReplyCaretPacket, 1, G2Base::BuildCaretPacket(2, nullptr, 0), 64, "\r", 0},
    {kReplyDollarPacket, 1, G2Base::BuildDollarPacket('4', nullptr, 0), 2, "\r", 0},
    {kReplyDollarPacket, 1, G2Base::BuildDollarPacket('>', nullptr, 0), 2, "\r", 0},
    {kReplyDollarPacket, 1, G2Base::BuildDollarPacket(';', nullptr, 0), 1, "\r", 0},
    {kReplyDollarPacket, 1, "WENDL,CSQ\r\n", 2, "\r", 0},
    {kReplyDollarPacket, 1, "WENDL,READALL\r\n", 2, "\r", 0},
    {kReplyDollarPacket, 1, "WENDL,OPEN\r\n", 2, "\r", 1},
    {kReplyDollarPacket, 1, "WENDL,OPEN\r\n", 2, "\r", 2},
    {kReplyRadio, 2, QByteArray("\x01\x08\xF7", 3), 1, "\r", 0},
    {kReplyRadio, 0x2000000, QByteArray("\x01\x38\x05\xC2", 4), 1, "\r", 0},
    {kReplyRadio, 0x2000000, QByteArray("\x01\x33\xCC", 3), 1, "\r", 0},
    {kReplyRadio, 8, "SL&F?\r\n", 1, "\r", 0},
    {kReplyRadio, 8, "SL@P?\r\n", 1, "\r", 0},
    {kReplyRadio, 8, "SL&W?\r\n", 1, "\r", 0},
    {kReplyRadio, 2048, "map\r\n", 32, "\r", 0},
    {kReplyRadio, 2048, "link space\r\n", 32, "\r", 0},
    {kReplyRadio, 2048, "state freq\r\n", 32, "\r", 0},
    {kReplyRadio, kRelaySatel, "send com2 \"SL&F?\"\r\n", 2, "\r", 0},
    {kReplyRadio, kRelaySatel, "send com2 \"SL@P?\"\r\n", 2, "\r", 0},
    {kReplyRadio, kRelayHopping, "ato\r\n", 2, "\r", 0},
    {kReplyRadio, kRelayLinkText, "link map\r\n", 2, "\r", 0},
    {kReplyRadio, kRelayLinkText, "map\r\n", 2, "\r", 0},
    {kReplyRadio, kRelayLinkText, "link /?\r\n", 2, "\r", 0},
    {kReplyRadio, kRelayLinkText, "state freq\r\n", 2, "\r", 0},
    {kReplyRadio, kRelayLinkText, "state chan\r\n", 2, "\r", 0},
    {kReplyRadio, kRelaySync, QByteArray("\x55\xAA\x03\x24\x00\x00\x27", 7), 2048, "\r", 0},
    {kReplyRadio, kRelaySync, QByteArray("\x55\xAA\x06\x07\x03\x00\x00\x00\x00\x10", 10), 2048, "\r", 0},
};

class Fuzzed : public G2Base {
 public:
  using G2Base::G2Base;
  void Prepare(const Case& pending, bool readingFrequency) {
    std::memset(m_szLastCommand, 0, sizeof m_szLastCommand);
    std::memcpy(m_szLastCommand, pending.pending.constData(), std::size_t(pending.pending.size()));
    m_nLastCommandLen = int(pending.pending.size());
    m_nRadioCommandSet = pending.commandSet;
    m_bModemSourceTable = pending.modemFlag == 1 ? 1 : 0;
    m_bModemNtripConnect = pending.modemFlag == 2 ? 1 : 0;
    // What the frames fill is emptied, so that one input's lists do not pile up behind the next.
    m_WorkData.Clear();
    m_SourceTable.RemoveAll();
    m_strReply.clear();
    m_RadioConfig.Clear();
    m_RadioSettings = structRadioSettings();
    m_RadioSettings.channelCount = readingFrequency ? -1 : 0;
  }
  void Take(int replyKind, const QByteArray& frame) {
    const int length = int(frame.size());
    switch (replyKind) {
      case kReplyCaretPacket:
        ParseCaretReply(frame.constData(), length);
        break;
      case kReplyDollarPacket:
        ParseDollarReply(frame.constData(), length);
        break;
      default:
        ParseRadioReply(frame.constData(), length);
        break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static CGPSConfig config;
  static Fuzzed driver(&config);
  const Case& pending = kCases[(data[0] & 0x7F) % std::size(kCases)];
  driver.Prepare(pending, (data[0] & 0x80) != 0);
  if (pending.frameMode == 1) {
    // Raw chunks: each read is a frame; here reads of up to 64 bytes.
    for (std::size_t k = 1; k < size; k += 64)
      driver.Take(pending.replyKind,
                  QByteArray(reinterpret_cast<const char*>(data + k), qsizetype(std::min<std::size_t>(64, size - k))));
    return 0;
  }
  FrameAssembler assembler;
  assembler.SetMode(pending.frameMode);
  assembler.SetTerminators(pending.terminators);
  for (std::size_t k = 1; k < size; ++k) {
    if (!assembler.Add(data[k])) continue;
    const QByteArray frame = assembler.Frame();
    assembler.Discard();
    driver.Take(pending.replyKind, frame);
  }
  if (assembler.Held() > 0) driver.Take(pending.replyKind, assembler.Frame());
  return 0;
}
