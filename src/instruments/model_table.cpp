#include "instruments/model_table.h"

#include <cstring>
#include <vector>

QByteArray structT2Command::Bytes() const {
  if (length <= 0) return {};
  QByteArray bytes = text.left(length);
  if (bytes.size() < length) bytes.append(QByteArray(length - bytes.size(), '\0'));
  return bytes;
}

void structT2Command::Set(const QByteArray& built) {
  text = built.left(kCapacity - 1);
  length = int(text.size());
}

QByteArray UnescapeCommand(const QByteArray& written) {
  QByteArray bytes;
  const auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  for (qsizetype i = 0; i < written.size(); ++i) {
    const char c = written[i];
    if (c != '\\' || i + 1 == written.size()) {
      bytes += c;
      continue;
    }
    const char next = written[++i];
    if (next == 'r') {
      bytes += '\r';
    } else if (next == 'n') {
      bytes += '\n';
    } else if (next == 'x' && i + 2 < written.size() && hex(written[i + 1]) >= 0 && hex(written[i + 2]) >= 0) {
      bytes += char(hex(written[i + 1]) * 16 + hex(written[i + 2]));
      i += 2;
    } else {
      bytes += next;
    }
  }
  return bytes;
}

namespace {

QByteArray Esc(const char* written) { return UnescapeCommand(QByteArray(written)); }

structT2Command Cmd(const char* written) {
  structT2Command command;
  command.text = Esc(written);
  command.length = int(command.text.size());
  return command;
}
/// A slot of length 1 with an empty text: sends one NUL byte.
structT2Command Nul() { return {QByteArray(), 1}; }
/// Built at run time, or streamed by the instrument.
structT2Command RunTime() { return {QByteArray(), -1}; }

structEdmMode Edm(const char* longName, const char* shortName, structT2Command command, int reflectorless = 0) {
  return {QString::fromLatin1(longName), QString::fromLatin1(shortName), std::move(command), reflectorless};
}
structEdmMode Streaming(const char* longName, const char* shortName, int reflectorless = 0) {
  return Edm(longName, shortName, RunTime(), reflectorless);
}
/// An entry that is stored but not offered.
structEdmMode Absent(const char* longName, const char* shortName, const char* written, int reflectorless = 0) {
  structT2Command command = Cmd(written);
  command.length = 0;
  return Edm(longName, shortName, command, reflectorless);
}

struct Row {
  std::uint32_t code;
  const char* name;
  std::uint32_t baud, dataBits, parity, stopBits;
  int frameMode;
  const char* separator;
  const char* terminators;
  int timeout;
  int rangefinder;
};

// The port defaults, framing and time-outs of each record, in table order.
constexpr Row kRows[] = {
    {0x1, "Manual", 1200, 8, 0, 1, 2, "", "\\r", 1, 0},
    {0x40001, "Tennik Robotic", 9600, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x40008, "Tennik Series 8", 9600, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x40010, "Tennik Series 10", 9600, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x40002, "Tennik Series 2", 9600, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x40004, "Tennik Classic", 1200, 8, 0, 1, 2, "", "\\r", 1, 0},
    {0x10001, "TPS Robot (GeoCOM)", 19200, 8, 0, 1, 2, "\\n", "\\r", 7, 0},
    {0x10040, "Nova MS50", 19200, 8, 0, 1, 2, "\\n", "\\r", 7, 0},
    {0x10010, "iCON Robot 50", 19200, 8, 0, 1, 2, "\\n", "\\r", 7, 0},
    {0x10008, "FlexLine (GeoCOM)", 115200, 8, 0, 1, 2, "\\n", "\\r", 1, 0},
    {0x10020, "iCON Builder", 115200, 8, 0, 1, 2, "\\n", "\\r", 1, 0},
    {0x10002, "TPS Series (GSI)", 9600, 8, 0, 1, 2, "\\n", "\\r", 4, 0},
    {0x10004, "Wild Series (GSI-8)", 2400, 7, 2, 1, 2, "", "\\r", 1, 0},
    {0x20000002, "2D Disto A6", 9600, 8, 0, 1, 2, "", "\\r", 1, 1},
    {0x200001, "Auto Trigger v1", 1200, 7, 2, 1, 4, "\\n", "\\x04>", 3, 0},
    {0x200002, "Auto Trigger v2", 1200, 7, 2, 1, 4, "\\n", "\\x04>", 3, 0},
    {0x200004, "Manual Trigger", 1200, 7, 2, 1, 4, "\\n", "\\x04\\r", 3, 0},
    {0x200008, "With Servo", 1200, 7, 2, 1, 4, "\\n", "\\x04", 3, 0},
    {0x80001, "5600 Robot", 9600, 8, 0, 1, 2, "\\x04", "\\x04", 1, 0},
    {0x80002, "5600", 9600, 8, 0, 1, 2, "\\n", "\\r>", 1, 0},
    {0x100001, "Ordvik Total Station", 1200, 8, 0, 1, 4, "", "\\r", 1, 0},
    {0x20001, "Pylvar Robotic", 9600, 8, 0, 1, 2, "\\x03", "\\x03", 4, 0},
    {0x20010, "Pylvar Series 10", 9600, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x20020, "Pylvar Series 20", 9600, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x20002, "Pylvar Classic", 1200, 7, 2, 1, 2, "\\x03", "\\x03", 1, 0},
    {0x2000001, "Wendl Total Station", 4800, 7, 2, 1, 2, "\\n", "\\n", 1, 0},
    {0x400001, "New Series", 4800, 8, 0, 1, 2, "\\n", "\\n", 2, 0},
    {0x400002, "Old Series", 4800, 8, 0, 1, 2, "\\n", "\\n", 1, 0},
    {0x800001, "Elta R Series", 1200, 7, 1, 2, 2, "\\n", "\\n", 4, 0},
    {0x80000000, "ELTA (Old Style)", 1200, 7, 1, 2, 2, "\\n", "\\n", 1, 0},
    {0x1000001, "Angle Encoder", 1200, 8, 0, 1, 2, "", "\\r", 2, 0},
    {0x1000002, "Impulse (CR400)", 4800, 8, 0, 1, 2, "", "\\r", 2, 1},
    {0x4000001, "Trel Series 1", 38400, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x4000002, "Trel Classic", 1200, 7, 2, 1, 2, "\\x03", "\\x03", 1, 0},
    {0x4000004, "Trel Series 4", 1200, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x4000008, "Trel Series 8", 38400, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x8000001, "Total Station ETX", 4800, 8, 0, 1, 2, "\\x03", "\\x03", 1, 0},
    {0x10000001, "Zoom20/30/35", 115200, 8, 0, 1, 2, "\\n", "\\r", 1, 0},
    {0x10000002, "Zoom80", 19200, 8, 0, 1, 2, "\\n", "\\r", 7, 0},
    {0x40000002, "Merrox Series 2", 38400, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
    {0x40000001, "Merrox Series 1", 1200, 8, 0, 1, 4, "\\n", "\\r\\x06\\x15", 2, 0},
};

bool In(int index, std::initializer_list<int> records) {
  for (int r : records)
    if (r == index) return true;
  return false;
}

void GeoCom(structT2Model& m, int i) {
  const bool robot = In(i, {6, 8, 7, 38});
  m.cmdInit = Cmd(R"(%R1Q,111,111:1\r\n%R1Q,0,0:\r\n%R1Q,2024,2024:0\r\n)");
  m.cmdSetup = robot ? Cmd(R"(%R1Q,109,109:0\r\n%R1Q,5004,5004:\r\n%R1Q,5035,5035:\r\n%R1Q,5003,5003:\r\n)")
                     : Cmd(R"(%R1Q,109,109:0\r\n%R1Q,5004,5004:\r\n)");
  m.cmdTilt = Cmd(R"(%R1Q,2003,2003:1\r\n)");
  if (In(i, {6, 8, 7})) {
    m.cmdLevelOn = Cmd(R"(%R1Q,5043,5043:1\r\n)");
    m.cmdLevelOff = Cmd(R"(%R1Q,5043,5043:0\r\n)");
  }
  m.cmdAngles = Cmd(R"(%R1Q,2107,2107:1\r\n)");
  m.cmdMeasureStart = Cmd(R"(%R1Q,2008,2008:1,1\r\n)");
  (robot ? m.cmdMeasureAll : m.cmdMeasure) = Cmd(R"(%R1Q,2108,2108:30000,1\r\n)");
  m.cmdLaserOff = Cmd(R"(%R1Q,1004,1004:0\r\n)");
  m.cmdLaserOn = Cmd(R"(%R1Q,1004,1004:1\r\n)");
  m.cmdGuideLightOff = Cmd(R"(%R1Q,1059,1059:0\r\n)");
  m.cmdGuideLight1 = Cmd(R"(%R1Q,1059,1059:1\r\n)");
  m.cmdGuideLight2 = Cmd(R"(%R1Q,1059,1059:2\r\n)");
  m.cmdGuideLight3 = Cmd(R"(%R1Q,1059,1059:3\r\n)");
  m.cmdSetAngle = RunTime();
  if (robot) {
    m.cmdSearch = RunTime();
    m.cmdSearchStop = Cmd(R"(c\r\n)");
    m.cmdLockOff = Cmd(R"(%R1Q,18007,18007:0\r\n)");
    m.cmdLockOn = Cmd(R"(%R1Q,18007,18007:1\r\n%R1Q,9037,9037:0.00,0.00,0\r\n%R1Q,9013,9013:\r\n)");
    m.cmdKeepAlive = Cmd(R"(%R1Q,6021,6021:\r\n)");
    m.cmdAtrOff = Cmd(R"(%R1Q,18005,18005:0\r\n)");
    m.cmdAtrOn = Cmd(R"(%R1Q,18005,18005:1\r\n)");
    m.cmdAtrQuery = Cmd(R"(%R1Q,18006,18006:\r\n)");
    m.cmdFineAim = Cmd(R"(%R1Q,9037,9037:0.07,0.07,0\r\n)");
    m.cmdTurn = RunTime();
    m.cmdTrackStop = Cmd(R"(%R1Q,2008,2008:0,1\r\n)");
    m.cmdTrackRead = Cmd(R"(%R1Q,2117,2117:\r\n)");
    m.cmdLiveAngles = Cmd(R"(%R1Q,2008,2008:0,1\r\n%R1Q,2003,2003:1\r\n)");
  }
  if (i == 37) m.cmdPrismConstant = Cmd(R"(%R1Q,2024,2024:0\r\n%R1Q,17008,17008:0\r\n)");
  m.cmdInfo = Cmd(R"(%R1Q,5004,5004:\r\n%R1Q,5003,5003:\r\n%R1Q,110,110:\r\n%R1Q,5034,5034:\r\n%R1Q,5039,5039:\r\n)");

  auto& e = m.edmModes;
  e[0] = Edm("IR Standard", "IR Std", Cmd(R"(%R1Q,2020,2020:2\r\n)"));
  e[1] = Edm("IR Standard Long", "IR StdL", Cmd(R"(%R1Q,2020,2020:4\r\n)"));
  e[2] = Edm("IR Fast", "IR Fast", Cmd(R"(%R1Q,2020,2020:3\r\n)"));
  e[3] = Edm("IR Tape", "IR Tape", Cmd(R"(%R1Q,2020,2020:1\r\n)"));
  if (robot) {
    e[4] = Streaming("IR Tracking", "IR Trk");
    e[5] = Edm("RL Standard", "RL Std", Cmd(R"(%R1Q,18007,18007:0\r\n%R1Q,2020,2020:5\r\n)"), 1);
    e[6] = Edm("RL Tracking", "RL Trk", Cmd(R"(%R1Q,18007,18007:0\r\n%R1Q,2020,2020:8\r\n)"), 1);
  } else {
    e[4] = Edm("RL Standard", "RL Std", Cmd(R"(%R1Q,18007,18007:0\r\n%R1Q,2020,2020:5\r\n)"), 1);
  }
}

void Gsi(structT2Model& m) {
  m.cmdInit = Cmd(R"(a\r\n)");
  m.cmdSetup = Cmd(R"(PASSWORD\r\nGSI/EXTEND\r\nCONF/151\r\nGET/I/WI13\r\nGET/I/WI61\r\n)");
  m.cmdTilt = Cmd(R"(GET/I/WI61\r\nGET/I/WI62\r\n)");
  m.cmdLevelOn = Cmd(R"(SET/102/1\r\n)");
  m.cmdLevelOff = Cmd(R"(SET/102/0\r\n)");
  m.cmdAngles = Cmd(R"(SET/160/0\r\nGET/M/WI21\r\nGET/M/WI22\r\n)");
  m.cmdMeasure = Cmd(R"(SET/160/0\r\nGET/M/WI31\r\n)");
  m.cmdLaserOff = Cmd(R"(SET/36/0\r\n)");
  m.cmdLaserOn = Cmd(R"(SET/36/1\r\n)");
  m.cmdGuideLightOff = Cmd(R"(SET/80/0\r\nSET/35/0\r\n)");
  m.cmdGuideLight1 = Cmd(R"(SET/80/1\r\nSET/81/0\r\nSET/35/1\r\n)");
  m.cmdGuideLight2 = Cmd(R"(SET/80/1\r\nSET/81/1\r\nSET/35/2\r\n)");
  m.cmdGuideLight3 = Cmd(R"(SET/80/1\r\nSET/81/2\r\nSET/35/3\r\n)");
  m.cmdSearch = RunTime();
  m.cmdAtrOff = Cmd(R"(SET/158/0\r\n)");
  m.cmdAtrOn = Cmd(R"(SET/158/1\r\n)");
  m.cmdTurn = RunTime();
  m.cmdSetAngle = RunTime();
  m.cmdPrismConstant = Cmd(R"(PUT/58...8+00000000 \r\n)");
  m.cmdInfo = Cmd(R"(CONF/90\r\nGET/I/WI13\r\nGET/I/WI12\r\n)");
  auto& e = m.edmModes;
  e[0] = Edm("IR Standard", "IR Std", Cmd(R"(SET/161/0\r\n)"));
  e[1] = Edm("IR Fast", "IR Fast", Cmd(R"(SET/161/1\r\n)"));
  e[2] = Edm("RL Long", "RL Long", Cmd(R"(SET/161/6\r\n)"), 1);
  e[3] = Edm("RL Standard", "RL Std", Cmd(R"(SET/161/7\r\n)"), 1);
  e[4] = Edm("Manual Setting", "Manual", Cmd(R"(SET/160/0\r\n)"));
}

void Gsi8(structT2Model& m) {
  m.cmdInit = Cmd(R"(p\r\n)");
  m.cmdAngles = Cmd(R"(p\r\n)");
  m.cmdMeasure = Cmd(R"(u\r\n)");
}

void EtxRobotic(structT2Model& m) {
  m.cmdInit = Cmd(R"(C51071\x03)");
  m.cmdRadioInit = Cmd(R"(\x02Y91\x03)");
  m.cmdSetup = Cmd(R"(ZB52031\x03ZD33600040\x03ZB21027\x03ZBA1104\x03ZBA2107\x03ZBA0105\x03C56064\x03ZH00018\x03)");
  m.cmdRadioSetup = Cmd(R"(\x02I0172\x03)");
  m.cmdTilt = Cmd(R"(C32066\x03)");
  m.cmdAngles = Cmd(R"(C32066\x03)");
  m.cmdMeasure = Cmd(R"(C10066\x03)");
  m.cmdAfterMeasure = Cmd(R"(ZB21027\x03)");
  m.cmdGuideLightOff = Cmd(R"(ZD50027\x03)");
  m.cmdGuideLight3 = Cmd(R"(ZD51026\x03)");
  m.cmdSearch = RunTime();
  m.cmdSearchStop = Cmd(R"(T1C+000+000038\x03)");
  m.cmdRadioSearch = Cmd(R"(\x02Kt93\x03)");
  m.cmdRadioSearchStop = Cmd(R"(\x02Kn87\x03)");
  m.cmdLockOff = Cmd(R"(T30087\x03)");
  m.cmdKeepAlive = Cmd(R"(C12064\x03)");
  m.cmdFineAim = Cmd(R"(T40080\x03)");
  m.cmdTurn = RunTime();
  m.cmdSetAngle = RunTime();
  m.cmdTrackStop = RunTime();
  m.cmdTrackStart = RunTime();
  m.cmdTrackRead = RunTime();
  m.cmdLiveAngles = RunTime();
  m.cmdPrismConstant = Cmd(R"(ZP1+00016\x03)");
  m.cmdInfo = Cmd(R"(C51071\x03)");
  auto& e = m.edmModes;
  e[0] = Edm("IR Fine 0.2mm", "IR F0.2", Cmd(R"(ZB23025\x03)"));
  e[1] = Edm("IR Fine 1mm", "IR F1", Cmd(R"(ZB24030\x03)"));
  e[2] = Edm("IR Coarse 1mm", "IR C1", Cmd(R"(ZB21027\x03)"));
  e[3] = Edm("IR Coarse 10mm", "IR C10", Cmd(R"(ZB22024\x03)"));
  e[4] = Streaming("IR Tracking", "IR Trk");
  e[5] = Absent("RL Fine", "RL Fine", R"(ZBA1104\x03ZB23025\x03)", 1);
  e[6] = Absent("RL Coarse", "RL Crs", R"(ZBA1104\x03ZB22024\x03)", 1);
  e[7] = Absent("RL Long Fine", "RLL Fine", R"(ZBA2107\x03ZB23025\x03)", 1);
  e[8] = Absent("RL Long Coarse", "RLL Crs", R"(ZBA2107\x03ZB22024\x03)", 1);
}

void Etx(structT2Model& m, int i) {
  const bool classic = i != 36;
  m.cmdInit = classic ? Cmd(R"(<060\x03)") : Cmd(R"(Z10091\x03)");
  m.cmdSetup =
      classic ? Cmd(R"(ZB1041\x03ZB0040\x03Z34093\x03Z32091\x03ZA1042\x03TMP073\x03)") : Cmd(R"(Z34093\x03Z32091\x03)");
  m.cmdAngles = classic ? Cmd(R"(<060\x03C067\x03)") : Cmd(R"(Z10091\x03C067\x03)");
  if (classic) {
    m.cmdMeasure = Cmd(R"(C067\x03)");
    m.cmdAfterMeasure = Cmd(R"(Z12089\x03)");
  } else {
    m.cmdMeasureAll = Cmd(R"(C067\x03)");
  }
  m.cmdSetAngle = RunTime();
  auto& e = m.edmModes;
  if (classic) {
    e[0] = Edm("IR Fine", "IR Fine", Cmd(R"((040\x03)"));
    e[1] = Edm("IR Coarse", "IR Crs", Cmd(R"(?063\x03)"));
    e[2] = Absent("RL Fine", "RL Fine", R"(ZB1041\x03Z34093\x03)", 1);
    e[3] = Absent("RL Coarse", "RL Crs", R"(ZB1041\x03Z32091\x03)", 1);
  } else {
    e[0] = Edm("IR Fine", "IR Fine", Cmd(R"(Z34093\x03)"));
    e[1] = Edm("IR Coarse", "IR Crs", Cmd(R"(Z32091\x03)"));
  }
}

void SlashC(structT2Model& m) {
  m.cmdInit = Nul();
  m.cmdSetup = Cmd(R"(C\r\nB\r\n/C 0\r\n)");
  m.cmdAngles = Nul();
  m.cmdAfterMeasure = Cmd(R"(\x12)");
  m.cmdMeasureAll = Cmd(R"(Ea\r\n)");
  m.cmdGuideLightOff = Cmd(R"(*GLOFF\r\n)");
  m.cmdGuideLight3 = Cmd(R"(*GLON\r\n)");
  m.cmdSetAngle = RunTime();
  m.cmdInfo = Cmd(R"(A\r\n)");
  auto& e = m.edmModes;
  e[0] = Edm("IR Fine", "IR Fine", Cmd(R"(Xa\r\n)"));
  e[1] = Edm("IR Rapid", "IR Rpd", Cmd(R"(Xc\r\n)"));
  e[2] = Absent("RL Fine", "RL Fine", R"(/C 2\r\nXa\r\n)", 1);
  e[3] = Absent("RL Rapid", "RL Rpd", R"(/C 2\r\nXc\r\n)", 1);
  e[4] = Absent("Sheet Fine", "Sht Fine", R"(/C 1\r\nXa\r\n)");
  e[5] = Absent("Sheet Rapid", "Sht Rpd", R"(/C 1\r\nXc\r\n)");
}

void StarRobotic(structT2Model& m) {
  m.cmdInit = Cmd(R"(*ST0\r\n)");
  m.cmdSetup = Cmd(R"(B\r\n)");
  m.cmdTilt = Cmd(R"(Ee\r\n)");
  m.cmdLevelOn = Cmd(R"(*ST0\r\n)");
  m.cmdLevelOff = Cmd(R"(*ST1\r\n)");
  m.cmdAngles = Cmd(R"(*ST0\r\nEe\r\n*ST1\r\n)");
  m.cmdAfterMeasure = Cmd(R"(\x12*ST1\r\n)");
  m.cmdMeasureAll = Cmd(R"(Ea\r\n)");
  m.cmdLaserOff = Cmd(R"(*ST0\r\n*/PF 2,1\r\n*GLOFF\r\n*ST1\r\n)");
  m.cmdLaserOn = Cmd(R"(*ST0\r\n*/PF 2,1\r\n*GLON\r\n*ST1\r\n)");
  m.cmdGuideLightOff = Cmd(R"(*ST0\r\n*/PF 1,3\r\n*GLOFF\r\n*ST1\r\n)");
  m.cmdGuideLight3 = Cmd(R"(*ST0\r\n*/PF 1,3\r\n*GLON\r\n*ST1\r\n)");
  m.cmdSearch = RunTime();
  m.cmdSearchStop = Cmd(R"(*R\r\n*ST1\r\n)");
  m.cmdLockOff = Cmd(R"(*ST0\r\n*TBSP\r\n*R\r\n*ST1\r\n)");
  m.cmdLockOn = Cmd(R"(*ST0\r\n*TBON\r\n*ST1\r\n)");
  m.cmdKeepAlive = RunTime();
  m.cmdAtrOff = Cmd(R"(*ST0\r\n*/PA 0,0,1.3000,1.3000\r\n*ST1\r\n)");
  m.cmdAtrOn = Cmd(R"(*ST0\r\n*/PA 1,0,1.3000,1.3000\r\n*ST1\r\n)");
  m.cmdTurn = RunTime();
  m.cmdSetAngle = RunTime();
  m.cmdTrackStop = Cmd(R"(*ST0\r\nXa\r\n*ST1\r\n)");
  m.cmdTrackStart = Cmd(R"(*ST0\r\nXd\r\n*ST3\r\n)");
  m.cmdTrackRead = RunTime();
  m.cmdLiveAngles = RunTime();
  m.cmdPrismTarget = Cmd(R"(*ST0\r\n/C 0\r\n*ST1\r\n)");
  m.cmdReflectorlessTarget = Cmd(R"(*ST0\r\n/C 2\r\n*ST1\r\n)");
  m.cmdInfo = Cmd(R"(*ST0\r\nA\r\n*ST1\r\n)");
  m.cmdDisconnect = Cmd(R"(*ST0\r\n)");
  auto& e = m.edmModes;
  e[0] = Edm("IR Fine", "IR Fine", Cmd(R"(Xa\r\n)"));
  e[1] = Edm("IR Rapid", "IR Rpd", Cmd(R"(Xc\r\n)"));
  e[2] = Streaming("IR Tracking", "IR Trk");
  e[3] = Edm("RL Fine", "RL Fine", Cmd(R"(Xa\r\n)"), 1);
  e[4] = Edm("RL Rapid", "RL Rpd", Cmd(R"(Xc\r\n)"), 1);
}

void ControlChar(structT2Model& m, int i) {
  m.cmdInit = Nul();
  m.cmdAngles = Nul();
  (i == 5 ? m.cmdMeasureAll : m.cmdMeasure) = Cmd(R"(\x11)");
  m.cmdAfterMeasure = Cmd(R"(\x12)");
}

void EotRobotic(structT2Model& m) {
  m.cmdInit = Cmd(R"(?\r\n)");
  m.cmdSetup = Cmd(R"(PV,17=1\x04PV,4=5#2#1000\x04)");
  m.cmdCompensator = Cmd(R"(PV,20=0\x04)");
  m.cmdTilt = Cmd(R"(WA,157=3\x04)");
  m.cmdLevelOn = Cmd(R"(WA,157=3\x04)");
  m.cmdLevelOff = Cmd(R"(WA,157=1\x04)");
  m.cmdAngles = Cmd(R"(RG,7\x04RG,8\x04)");
  m.cmdMeasureStart = Cmd(R"(PV,4=1\x04)");
  m.cmdMeasure = Cmd(R"(RG\x04)");
  m.cmdAfterMeasure = Cmd(R"(PV,4=0\x04)");
  m.cmdLaserOff = Cmd(R"(PV,8=10\x04)");
  m.cmdLaserOn = Cmd(R"(PV,8=9\x04)");
  m.cmdGuideLightOff = Cmd(R"(PV,8=0\x04)");
  m.cmdGuideLight1 = Cmd(R"(PV,8=1\x04)");
  m.cmdGuideLight3 = Cmd(R"(PV,8=2\x04)");
  m.cmdSearch = RunTime();
  m.cmdSearchStop = Cmd(R"(PV,0\x04)");
  m.cmdLockOff = Cmd(R"(PV,15=0\x04)");
  m.cmdLockOn = Cmd(R"(PV,15=1\x04PV,15=5\x04)");
  m.cmdKeepAlive = Cmd(R"(RG,32\x04)");
  m.cmdTurn = RunTime();
  m.cmdSetAngle = RunTime();
  m.cmdTrackStop = Cmd(R"(PV,3=0\x04)");
  m.cmdTrackStart = Cmd(R"(PV,3=1\x04)");
  m.cmdTrackRead = Cmd(R"(RG,7\x04RG,8\x04RG,9\x04)");
  m.cmdInfo = Cmd(R"(RG,13\x04RG,55\x04RG,157\x04RG,201\x04)");
  auto& e = m.edmModes;
  e[0] = Edm("IR Standard", "IR Std", Cmd(R"(PV,4=2\x04PV,3=0\x04)"));
  e[1] = Edm("IR Fast", "IR Fast", Cmd(R"(PV,4=2\x04PV,3=3\x04)"));
  e[2] = Streaming("IR Tracking", "IR Trk");
  e[3] = Edm("DR Weak Signal", "DR Weak", Cmd(R"(PV,4=3\x04PV,8=11\x04PV,3=0\x04)"), 1);
  e[4] = Edm("DR Strong Signal", "DR Strg", Cmd(R"(PV,4=3\x04PV,8=12\x04PV,3=0\x04)"), 1);
}

void TriggerEdm(structT2Model& m) {
  m.edmModes[0] = Edm("Long Range", "Long Range", Cmd(R"(TG>\r\n)"));
  m.edmModes[1] = Edm("Short Range", "Short Range", Cmd(R"(TG\r\n)"));
}

void EotLine(structT2Model& m) {
  m.cmdInit = Cmd(R"(RG,7\r\n)");
  m.cmdAngles = Cmd(R"(RG,7\r\nRG,8\r\n)");
  m.cmdMeasure = Cmd(R"(RG\r\n)");
  m.cmdTurn = RunTime();
  m.cmdSetAngle = RunTime();
  TriggerEdm(m);
}

void Letter(structT2Model& m) {
  m.cmdInit = Cmd("e");
  m.cmdAngles = Cmd("e");
  m.cmdMeasureAll = Cmd("a");
}

void Trigger(structT2Model& m, int i) {
  const bool single = In(i, {14, 16});
  m.cmdInit = single ? Cmd(R"(RG\r\n)") : Cmd(R"(RG,7\r\n)");
  m.cmdAngles = single ? Cmd(R"(RG\r\n)") : Cmd(R"(RG,7\r\nRG,8\r\n)");
  m.cmdMeasure = Cmd(R"(RG\r\n)");
  if (i == 17) m.cmdTurn = RunTime();
  if (i != 16) m.cmdSetAngle = RunTime();
  if (i != 16) TriggerEdm(m);
}

void Soh(structT2Model& m, int i) {
  if (i == 26) {
    m.cmdInit = Cmd(R"(\x01CT\x02?BAT\x03R\x04\r\n)");
    m.cmdSetup = Cmd(R"(\x01CT\x02?CND\x03P\x04\r\n\x01CT\x02!TGTR\x03^\x04\r\n\x01CT\x02!TGTN\x03Z\x04\r\n)");
    m.cmdAngles = Cmd(R"(\x01CT\x02?HAN\x03R\x04\r\n\x01CT\x02?VAN\x03 \x04\r\n)");
    m.cmdMeasure = RunTime();
    m.cmdSetAngle = RunTime();
    m.cmdInfo = Cmd(R"(\x01CT\x02?BAT\x03R\x04\r\n\x01CT\x02?SER\x03%\x04\r\n)");
  } else {
    m.cmdInit = Cmd(R"(\x01CT\x02\x06\x03B\x04\r\n)");
    m.cmdSetup = Cmd(R"(\x01CT\x02?CND\x03P\x04\r\n\x01CT\x02\x06\x03B\x04\r\n)");
    m.cmdAngles = Cmd(
        R"(\x01CT\x02?HAN\x03R\x04\r\n\x01CT\x02\x06\x03B\x04\r\n\x01CT\x02?VAN\x03 \x04\r\n\x01CT\x02\x06\x03B\x04\r\n)");
    m.cmdMeasure = {QByteArray("DISTANCE"), -1};
    m.cmdInfo = Cmd(R"(\x01CT\x02?BAT\x03R\x04\r\n\x01CT\x02\x06\x03B\x04\r\n)");
  }
  m.cmdAfterMeasure = Cmd(R"(\x01CT\x02$DOF\x039\x04\r\n)");
  auto& e = m.edmModes;
  e[0] = Edm("IR Fine", "IR Fine", Cmd(R"(\x01CT\x02$DNX\x03J\x04\r\n\x01CT\x02$MSR\x03R\x04\r\n)"));
  e[1] = Edm("IR Coarse", "IR Crs", Cmd(R"(\x01CT\x02$DNX\x03J\x04\r\n\x01CT\x02$TRK\x03Q\x04\r\n)"));
  if (i == 26) {
    e[2] = Absent("RL Fine", "RL Fine", "", 1);
    e[3] = Absent("RL Coarse", "RL Crs", "", 1);
  }
}

void Elta(structT2Model& m) {
  m.cmdInit = Cmd(R"(FMW\r\n)");
  m.cmdAngles = Cmd(R"(FMW\r\n)");
  m.cmdMeasureAll = Cmd(R"(FMS\r\n)");
  m.cmdSetAngle = RunTime();
  m.cmdPrismConstant = Cmd(R"(!KA    |           0.035 m   \r\n)");
  m.cmdInfo = Cmd(R"(?K00a\r\n?K00A\r\n)");
}

void EtxLine(structT2Model& m) {
  m.cmdInit = Cmd(R"(Z10091\x03\r\nC067\x03\r\n)");
  m.cmdAngles = Cmd(R"(Z10091\x03\r\nC067\x03\r\n)");
  m.cmdMeasureStart = Cmd(R"(Z34093\x03\r\n)");
  m.cmdAfterMeasure = Cmd(R"(Z10091\x03\r\n)");
  m.cmdMeasureAll = Cmd(R"(C067\x03\r\n)");
}

void SlashD(structT2Model& m, int i) {
  m.cmdInit = Nul();
  m.cmdSetup = Cmd(R"(Dq\r\n/Do 2,1\r\n)");
  m.cmdTilt = Cmd(R"(Ee\r\n)");
  m.cmdLevelOn = Cmd(R"(/Dn 1,1\r\n)");
  m.cmdLevelOff = Cmd(R"(/Dn 1,0\r\n)");
  m.cmdAngles = Nul();
  m.cmdMeasureStart = Cmd(R"(Ee\r\n)");
  m.cmdAfterMeasure = Cmd(R"(\x12)");
  m.cmdMeasureAll = Cmd(R"(Ea\r\n)");
  m.cmdGuideLightOff = Cmd(R"(/Dn 2,0\r\n)");
  m.cmdGuideLight1 = Cmd(R"(/Dn 2,1\r\n)");
  m.cmdGuideLight2 = Cmd(R"(/Dn 2,2\r\n)");
  m.cmdGuideLight3 = Cmd(R"(/Dn 2,3\r\n)");
  m.cmdSetAngle = RunTime();
  m.cmdLiveAngles = Nul();
  m.cmdPrismConstant = Cmd(R"(/Do 1,0\r\n)");
  m.cmdInfo = Cmd(R"(A\r\n/Dp 8\r\n/Dp 9\r\n)");
  const structEdmMode nine[] = {
      Edm("Prism - Fine", "P Fine", Cmd(R"(/Do 0,0\r\nXa\r\n)")),
      Edm("Prism - Average", "P Avg", Cmd(R"(/Do 0,0\r\nXb\r\n)")),
      Edm("Prism - Coarse", "P Crs", Cmd(R"(/Do 0,0\r\nXc\r\n)")),
      Edm("Reflector - Fine", "R Fine", Cmd(R"(/Do 0,2\r\nXa\r\n)"), 1),
      Edm("Reflector - Average", "R Avg", Cmd(R"(/Do 0,2\r\nXb\r\n)"), 1),
      Edm("Reflector - Coarse", "R Crs", Cmd(R"(/Do 0,2\r\nXc\r\n)"), 1),
      Edm("No Prism - Fine", "NP Fine", Cmd(R"(/Do 0,1\r\nXa\r\n)"), 1),
      Edm("No Prism - Average", "NP Avg", Cmd(R"(/Do 0,1\r\nXb\r\n)"), 1),
      Edm("No Prism - Coarse", "NP Crs", Cmd(R"(/Do 0,1\r\nXc\r\n)"), 1),
  };
  auto& e = m.edmModes;
  if (i != 35) {
    for (int k = 0; k < 9; ++k) e[k] = nine[k];
    return;
  }
  // The loop entries keep their text although they stream.
  auto loop = [](const char* l, const char* s, const char* written, int reflectorless) {
    structEdmMode mode = Edm(l, s, Cmd(written), reflectorless);
    mode.command.length = -1;
    return mode;
  };
  for (int k = 0; k < 3; ++k) e[k] = nine[k];
  e[3] = loop("Prism - Loop Fine", "P LFine", R"(/Do 0,0\r\nXd\r\nEf\r\n)", 0);
  e[4] = loop("Prism - Loop Coarse", "P LCrs", R"(/Do 0,0\r\nXe\r\nEf\r\n)", 0);
  for (int k = 3; k < 9; ++k) e[k + 2] = nine[k];
  e[11] = loop("No Prism - Loop Fine", "NP LFine", R"(/Do 0,1\r\nXd\r\nEf\r\n)", 1);
  e[12] = loop("No Prism - Loop Coarse", "NP LCrs", R"(/Do 0,1\r\nXe\r\nEf\r\n)", 1);
}

void Fill(structT2Model& m, int i) {
  switch (FamilyOf(m.code)) {
    case T2Family::GeoCom:
      GeoCom(m, i);
      break;
    case T2Family::Gsi:
      Gsi(m);
      break;
    case T2Family::Gsi8:
      Gsi8(m);
      break;
    case T2Family::Disto:
      m.cmdInit = Cmd(R"(cfm\r\n)");
      break;
    case T2Family::StarRobotic:
      StarRobotic(m);
      break;
    case T2Family::SlashC:
      SlashC(m);
      break;
    case T2Family::SlashD:
      SlashD(m, i);
      break;
    case T2Family::ControlChar:
      ControlChar(m, i);
      break;
    case T2Family::EtxRobotic:
      EtxRobotic(m);
      break;
    case T2Family::Etx:
      Etx(m, i);
      break;
    case T2Family::EtxLine:
      EtxLine(m);
      break;
    case T2Family::Trigger:
      Trigger(m, i);
      break;
    case T2Family::EotRobotic:
      EotRobotic(m);
      break;
    case T2Family::EotLine:
      EotLine(m);
      break;
    case T2Family::Letter:
      Letter(m);
      break;
    case T2Family::Soh:
      Soh(m, i);
      break;
    case T2Family::Elta:
      Elta(m);
      break;
    case T2Family::Pltit:
      m.cmdInit = Cmd(R"($PLTIT,RQ,HV\r\n)");
      break;
    case T2Family::None:
      if (i == 29) {
        m.cmdAngles = Cmd(R"(S14\r\nB\r\nQ\r\n)");
        m.cmdMeasureStart = Cmd(R"(S14\r\nB\r\n)");
        m.cmdMeasure = Cmd(R"(Q\r\n)");
      }
      break;
  }
}

/// The numeric fields that are not 0, by record index.
void Numbers(structT2Model& m, int i) {
  if (In(i, {6, 7, 8})) m.initDelaySeconds = 1;
  if (i == 13) m.initDelaySeconds = 2;
  m.initRepeat = i == 1 ? 4 : i == 11 ? 10 : i == 13 ? 5 : i == 18 ? 8 : 0;
  if (i == 18) {
    m.initBreakSeconds = 1;
    m.compensatorTimeout = 30;
  }
  if (In(i, {6, 7, 8, 38})) m.levelInObservationBar = 1;
  if (In(i, {6, 7, 8})) m.hasLaserPlummet = 1;
  if (i == 11)
    m.anglesTimeout = 2;
  else if (In(i, {20, 21, 24, 25, 33, 36}))
    m.anglesTimeout = 4;
  else if (i == 28)
    m.anglesTimeout = 20;
  else if (In(i, {0, 31}))
    m.anglesTimeout = 0;
  else
    m.anglesTimeout = 6;
  if ((i >= 9 && i <= 15) || In(i, {17, 18, 19, 21, 24, 26, 27, 29, 30, 33, 37})) m.measureTimeout = 10;
  if (i == 16) m.measureTimeout = 6;
  if (In(i, {14, 15, 17, 18, 19, 21})) m.measureResend = 1;
  if (i == 19) m.measureDelaySeconds = 3.5;
  if ((i >= 1 && i <= 8) || In(i, {20, 22, 23, 25, 28, 32, 34, 35, 36, 38, 39, 40})) m.measureAllTimeout = 10;
  m.searchTimeout = i == 1 ? 60 : In(i, {6, 7, 8, 18, 38}) ? 180 : i == 11 ? 30 : i == 21 ? 90 : 0;
  if (i == 21) m.searchResend = 1;
  m.searchOptions = i == 1 ? 2080 : In(i, {6, 7, 8, 38}) ? 480 : i == 11 ? 32 : i == 18 ? 48 : i == 21 ? 5152 : 0;
  m.lockTimeout = In(i, {1, 6, 7, 8, 38}) ? 5 : i == 18 ? 2 : 0;
  if (In(i, {1, 6, 7, 8, 11, 17, 18, 19, 21, 38})) m.turnTimeout = 30;
  if (i == 21) m.turnResend = 1;
  m.edmResendEachMeasure = In(i, {32, 35, 39}) ? 0 : 1;
  if (i == 11) m.prismConstantWaitSeconds = 0.4;
  if (In(i, {2, 3, 4, 22, 23, 32, 34, 35, 39, 40})) m.prismConstantOnlyWhenForced = 1;
  if (In(i, {1, 2, 3, 4, 11, 21, 22, 23, 28, 32, 34, 35, 37, 39, 40})) m.appliesPrismConstant = 1;
  if (In(i, {1, 6, 7, 8, 11, 18, 21, 38})) m.hasJoystick = 1;
  if ((i >= 1 && i <= 4) || In(i, {11, 22, 23, 32, 34, 35, 39, 40}))
    m.infoTimeout = 3;
  else if ((i >= 6 && i <= 10) || In(i, {18, 26, 27, 37, 38}))
    m.infoTimeout = 2;
  else if (i == 21)
    m.infoTimeout = 4;
  if (In(i, {32, 35, 39})) m.readsSettingsAtConnect = 1;
}

std::vector<structT2Model> BuildTable() {
  std::vector<structT2Model> table;
  int i = 0;
  for (const Row& row : kRows) {
    structT2Model m;
    m.code = row.code;
    m.name = QString::fromLatin1(row.name);
    m.baudRate = row.baud;
    m.dataBits = row.dataBits;
    m.parity = row.parity;
    m.stopBits = row.stopBits;
    m.frameMode = row.frameMode;
    const QByteArray separator = Esc(row.separator);
    m.commandSeparator = separator.isEmpty() ? 0 : separator[0];
    m.replyTerminators = Esc(row.terminators);
    m.timeoutSeconds = row.timeout;
    m.isRangefinder = row.rangefinder;
    Fill(m, i);
    Numbers(m, i);
    table.push_back(std::move(m));
    ++i;
  }
  return table;
}

}  // namespace

std::span<const structT2Model> ModelTable() {
  static const std::vector<structT2Model> table = BuildTable();
  return table;
}

int FindModelIndex(std::uint32_t code) {
  const auto table = ModelTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].code == code) return int(i);
  return -1;
}

T2Family FamilyOf(std::uint32_t code) {
  switch (code) {
    case 0x10001:
    case 0x10008:
    case 0x10010:
    case 0x10020:
    case 0x10040:
    case 0x10000001:
    case 0x10000002:
      return T2Family::GeoCom;
    case 0x10002:
    case 0x20000001:
      return T2Family::Gsi;
    case 0x10004:
      return T2Family::Gsi8;
    case 0x20000002:
      return T2Family::Disto;
    case 0x40001:
    case 0x40020:
      return T2Family::StarRobotic;
    case 0x20010:
    case 0x20020:
    case 0x40002:
    case 0x40008:
    case 0x40010:
    case 0x4000004:
    case 0x40000001:
      return T2Family::SlashC;
    case 0x4000001:
    case 0x4000008:
    case 0x40000002:
      return T2Family::SlashD;
    case 0x40004:
    case 0x1000001:
      return T2Family::ControlChar;
    case 0x20001:
    case 0x20008:
      return T2Family::EtxRobotic;
    case 0x20002:
    case 0x20004:
    case 0x4000002:
    case 0x8000001:
      return T2Family::Etx;
    case 0x2000001:
      return T2Family::EtxLine;
    case 0x200001:
    case 0x200002:
    case 0x200004:
    case 0x200008:
      return T2Family::Trigger;
    case 0x80001:
      return T2Family::EotRobotic;
    case 0x80002:
      return T2Family::EotLine;
    case 0x100001:
    case 0x100002:
      return T2Family::Letter;
    case 0x400001:
    case 0x400002:
      return T2Family::Soh;
    case 0x800001:
    case 0x800002:
      return T2Family::Elta;
    case 0x1000002:
      return T2Family::Pltit;
    default:
      return T2Family::None;
  }
}
