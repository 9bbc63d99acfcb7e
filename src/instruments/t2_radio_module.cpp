// The radio link's start at connect: the instrument's radio command set, a radio built into the handheld,
// the radio channel, and the modem escape of the robot's radio.
#include "instruments/t2.h"

#include "platform/base/clock.h"
#include "platform/base/format.h"

using namespace std::chrono_literals;

namespace {

/// The block check of the channel commands: the byte sum modulo 256, brought below 100, and ETX.
QByteArray WithBlockCheck(QByteArray command) {
  unsigned sum = 0;
  for (char c : command) sum += static_cast<unsigned char>(c);
  sum %= 256;
  while (sum > 99) sum -= 100;
  command += QByteArray::fromStdString(Sprintf("%02d", int(sum)));
  command += '\x03';
  return command;
}

void Put(structT2Command& slot, const QByteArray& text) {
  slot.text = text;
  slot.length = int(text.size());
}

}  // namespace

int T2::InitRadioModule(IProgress* progress, QString& error) {
  const std::uint32_t code = m_model.code;
  CGPSSerial* port = GetInstrumentPort();
  const auto send = [this](const QByteArray& text, char separator, int timeout) {
    return SendCommand(text, int(text.size()), separator, timeout);
  };
  const int connection = m_profile.radio.GetConnection(code, m_slot);
  if (code == 0x10001 || code == 0x10010 || code == 0x10040 || code == 0x10000002) {
    if (connection != kRadioExpansion) return 1;
    // The expansion slot's module calls the instrument's radio handle or robot controller.
    CRadio_PS236EXT& module = *m_expansion;
    if (module.Initialize(*this, progress, &error) != 1) return 0;
    if (module.IsConnected()) return 1;
    QByteArray name, address;
    if (module.SelectRemote(*this, progress, &error, &name, &address) != 1) return 0;
    return module.Connect(*this, progress, &error, name, address);
  }
  if (code == 0x20001) {
    if (connection == 3) {
      // The instrument's radio variant of its command set.
      m_model.cmdKeepAlive.length = -1;
      m_model.cmdTilt.length = -1;
      m_model.hasJoystick = 0;
      Put(m_model.cmdSetup, m_model.cmdSetup.text + "ZB21027\x03");
      Put(m_model.cmdLevelOn,
          "N078\x03"
          "F323116\x03");
      Put(m_model.cmdLevelOff,
          "N078\x03"
          "F123118\x03");
      m_model.cmdAngles.text = "Angle\x03";
      m_model.cmdAngles.length = -1;
      m_model.cmdMeasureStart.length = 0;
      Put(m_model.cmdMeasure, "F103116\x03");
      m_model.measureResend = 0;
      Put(m_model.cmdAfterMeasure,
          "N078\x03ZB21027\x03"
          "F123118\x03");
      Put(m_model.cmdGuideLightOff,
          "N078\x03ZD50027\x03"
          "F123118\x03");
      Put(m_model.cmdGuideLight3,
          "N078\x03ZD51026\x03"
          "F123118\x03");
      Put(m_model.cmdInfo,
          "N078\x03"
          "C51071\x03\x02Y91\x03\x02T86\x03"
          "F123118\x03");
      const char* modes[4] = {"N078\x03ZB23025\x03", "N078\x03ZB24030\x03", "N078\x03ZB21027\x03",
                              "N078\x03ZB22024\x03"};
      for (int k = 0; k < 4; ++k) Put(m_model.edmModes[std::size_t(k)].command, modes[k]);
      m_model.edmModes[5].command.length = 0;
      m_model.edmModes[6].command.length = 0;
      Put(m_model.cmdLockOff, "N078\x03T30087\x03");
      Put(m_model.cmdLockOn, "F123118\x03");
      m_model.cmdSearchStop.length = 0;
      m_profile.search.mode = 1024;
      SetLastError(0, 0);
      int result = send("N078\x03\x02O81\x03", m_model.commandSeparator, 0);
      if (result != 1 || lastStatus != 0) {
        result = send("\x02Y91\x03", m_model.commandSeparator, 0);
        if (result == 1) result = SearchPrism(0, progress);
      }
      if (result == 1) {
        send("N078\x03", m_model.commandSeparator, 0);
        Clock::SleepFor(1000ms);
      }
      return result;
    }
    if (connection == kRadioBuiltIn) {
      // The handheld powers its own radio; a handheld without such a radio can't.
      if (!m_power || !m_power->PowerRadio(m_profile.instrumentPort.Port)) return 0;
      if (!port) return 0;
      const QByteArray terminators = port->GetTerminators();
      port->SetTerminators("\r");
      const int channel = m_profile.radio.GetChannel();
      const QByteArray registers[] = {
          "@REG11:00H\r\n", "@REG18:C2H\r\n", QByteArray::fromStdString(Sprintf("@REG02:%02XH\r\n", channel)),
          QByteArray::fromStdString(Sprintf("@REG06:%02XH\r\n", channel >= 11 ? channel - 10 : 0)), "@RST\r\n"};
      int result = 1;
      for (const QByteArray& command : registers) {
        if (send(command, '\n', 20) != 1) {
          result = 0;
          break;
        }
      }
      if (result == 1) Clock::SleepFor(3000ms);
      port->SetTerminators(terminators);
      return result;
    }
    if (connection == 7) {
      send(WithBlockCheck("\x02V4"), '\x03', 0);
      const int result = send(
          WithBlockCheck(QByteArray::fromStdString(Sprintf("\x02V3%02d", m_profile.radio.GetChannel()))), '\x03', 0);
      if (result == 1) Clock::SleepFor(3000ms);
      return result;
    }
    return 1;
  }
  if (code == 0x20008) {
    if (connection != 2 || !port) return 1;
    port->SetTerminators("K");
    const int channel = m_profile.radio.GetChannel();
    const char digit = channel >= 0 && channel <= 9     ? char('0' + channel)
                       : channel >= 10 && channel <= 15 ? char('A' + channel - 10)
                                                        : ' ';
    const int result = send(QByteArray("SLC0") + digit, 0, 3);
    port->SetTerminators(m_model.replyTerminators);
    return result;
  }
  if (code == 0x80001) {
    if (connection == 2) {
      Clock::SleepFor(500ms);
      send("+++", 0, 0);
      Clock::SleepFor(500ms);
    } else {
      send("PV,17=2\x04PV,17=2\x04", '\x04', 0);
    }
    if (port) port->SetTerminators("\r");
    return 1;
  }
  return 1;
}
