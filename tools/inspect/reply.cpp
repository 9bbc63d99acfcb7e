// inspect reply CODE [COMMAND...]: the lines of standard input are taken as answers of the instrument model
// CODE (hexadecimal), read by the model's own reply parser.
//   Without commands each line answers the model's measure command (the piece whose reply carries the
//   distance), and one output line follows each input line.
//   With commands, the lines answer them in turn, one line for each piece that the model's command separator
//   cuts a command into; one output line follows each round, with the reading as the last reply left it.
// A COMMAND is the name of one of the model's command slots (cmdAngles, cmdMeasureAll, ...) or a command text
// in which \r, \n and \xNN stand for single bytes. An output line is "horizontal zenith slope status" in
// degrees and metres with six decimals ("-" for a value the replies left undefined), or "-" for a round in
// which the parser did not take a line as the answer awaited.

#include "inspect.h"

#include "instruments/t2.h"
#include "platform/base/format.h"

#include <QFile>

#include <utility>
#include <vector>

namespace {

/// The model's command slots by their names.
constexpr std::pair<const char*, structT2Command structT2Model::*> kSlots[] = {
    {"cmdInit", &structT2Model::cmdInit},
    {"cmdRadioInit", &structT2Model::cmdRadioInit},
    {"cmdSetup", &structT2Model::cmdSetup},
    {"cmdRadioSetup", &structT2Model::cmdRadioSetup},
    {"cmdCompensator", &structT2Model::cmdCompensator},
    {"cmdTilt", &structT2Model::cmdTilt},
    {"cmdLevelOn", &structT2Model::cmdLevelOn},
    {"cmdLevelOff", &structT2Model::cmdLevelOff},
    {"cmdAngles", &structT2Model::cmdAngles},
    {"cmdMeasureStart", &structT2Model::cmdMeasureStart},
    {"cmdMeasure", &structT2Model::cmdMeasure},
    {"cmdAfterMeasure", &structT2Model::cmdAfterMeasure},
    {"cmdMeasureAll", &structT2Model::cmdMeasureAll},
    {"cmdLaserOff", &structT2Model::cmdLaserOff},
    {"cmdLaserOn", &structT2Model::cmdLaserOn},
    {"cmdGuideLightOff", &structT2Model::cmdGuideLightOff},
    {"cmdGuideLight1", &structT2Model::cmdGuideLight1},
    {"cmdGuideLight2", &structT2Model::cmdGuideLight2},
    {"cmdGuideLight3", &structT2Model::cmdGuideLight3},
    {"cmdSearchPrepare", &structT2Model::cmdSearchPrepare},
    {"cmdSearch", &structT2Model::cmdSearch},
    {"cmdSearchStop", &structT2Model::cmdSearchStop},
    {"cmdRadioSearch", &structT2Model::cmdRadioSearch},
    {"cmdRadioSearchStop", &structT2Model::cmdRadioSearchStop},
    {"cmdLockOff", &structT2Model::cmdLockOff},
    {"cmdLockOn", &structT2Model::cmdLockOn},
    {"cmdKeepAlive", &structT2Model::cmdKeepAlive},
    {"cmdAtrOff", &structT2Model::cmdAtrOff},
    {"cmdAtrOn", &structT2Model::cmdAtrOn},
    {"cmdAtrQuery", &structT2Model::cmdAtrQuery},
    {"cmdFineAim", &structT2Model::cmdFineAim},
    {"cmdTurn", &structT2Model::cmdTurn},
    {"cmdSetAngle", &structT2Model::cmdSetAngle},
    {"cmdTrackStop", &structT2Model::cmdTrackStop},
    {"cmdTrackStart", &structT2Model::cmdTrackStart},
    {"cmdTrackRead", &structT2Model::cmdTrackRead},
    {"cmdLiveAngles", &structT2Model::cmdLiveAngles},
    {"cmdPrismTarget", &structT2Model::cmdPrismTarget},
    {"cmdReflectorlessTarget", &structT2Model::cmdReflectorlessTarget},
    {"cmdPrismConstant", &structT2Model::cmdPrismConstant},
    {"cmdInfo", &structT2Model::cmdInfo},
    {"cmdDisconnect", &structT2Model::cmdDisconnect},
    {"cmdRadioDisconnect", &structT2Model::cmdRadioDisconnect},
};

/// The piece of the measure command whose reply carries the distance: the last one.
QByteArray MeasurePiece(const structT2Model& model) {
  const structT2Command& command = model.cmdMeasureAll.length != 0 ? model.cmdMeasureAll : model.cmdMeasure;
  const QByteArray text = command.length == -1 ? command.text : command.Bytes();
  if (model.commandSeparator == 0 || command.length == 1) return text;
  QList<QByteArray> pieces = text.split(model.commandSeparator);
  if (pieces.size() > 1) pieces.removeLast();
  return pieces.isEmpty() ? text : pieces.last() + model.commandSeparator;
}

/// The pieces awaited in turn for a command named on the command line; none for an empty command.
std::vector<QByteArray> AwaitedPieces(const QString& argument, const structT2Model& model) {
  for (const auto& [name, slot] : kSlots)
    if (argument == QLatin1String(name)) {
      const structT2Command& command = model.*slot;
      // A slot that the instrument streams or that is built at run time awaits its text as it stands.
      if (command.length == -1) return {command.text};
      if (command.length == 0) return {};
      const QByteArray bytes = command.length > command.text.size() ? command.Bytes() : command.text;
      return T2::SplitCommand(bytes, command.length, model.commandSeparator);
    }
  const QByteArray text = UnescapeCommand(argument.toLatin1());
  return T2::SplitCommand(text, int(text.size()), model.commandSeparator);
}

std::string Value(double value) { return IsDefined(value) ? Sprintf("%.6f", value) : std::string("-"); }

int PrintReplies(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  bool hexadecimal = false;
  QString written = arguments.isEmpty() ? QString() : arguments.front();
  if (written.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) written = written.mid(2);
  const std::optional<std::uint32_t> code =
      written.isEmpty() ? std::nullopt : std::optional<std::uint32_t>(written.toUInt(&hexadecimal, 16));
  if (!code || !hexadecimal) {
    err << "usage: inspect reply CODE [COMMAND...] < REPLIES\n";
    return 2;
  }
  T2 driver;
  if (!driver.SelectModel(*code, 0)) {
    err << "no instrument model has the code " << arguments.front() << '\n';
    return 1;
  }
  std::vector<QByteArray> round;
  for (const QString& argument : arguments.mid(1)) {
    const std::vector<QByteArray> pieces = AwaitedPieces(argument, driver.Model());
    if (pieces.empty()) {
      err << "the model has no command " << argument << '\n';
      return 1;
    }
    round.insert(round.end(), pieces.begin(), pieces.end());
  }
  if (round.empty()) round.push_back(MeasurePiece(driver.Model()));

  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return 1;
  bool more = true;
  while (more) {
    structT2Reading& r = driver.reading;
    r.replyHorzAngle = r.replyZenith = r.replySlopeDistance = kUndefined;
    r.replyStatus = 0;
    bool taken = true;
    std::size_t answered = 0;
    for (const QByteArray& piece : round) {
      QByteArray line = input.atEnd() ? QByteArray() : input.readLine();
      if (line.isEmpty()) {  // the end of the input
        more = false;
        break;
      }
      while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
      driver.SetAwaited(piece);
      if (driver.DispatchReply(line, int(line.size()), 0) != 1) taken = false;
      ++answered;
    }
    if (answered == 0) break;
    if (answered < round.size()) {
      err << "the input ends " << round.size() - answered << " lines short of a whole round\n";
      return 1;
    }
    if (!taken) {
      out << "-\n";
      continue;
    }
    out << QString::fromStdString(Value(r.replyHorzAngle) + ' ' + Value(r.replyZenith) + ' ' +
                                  Value(r.replySlopeDistance) + ' ' + std::to_string(r.replyStatus))
        << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Reply, "reply", "CODE [COMMAND...] < REPLIES", PrintReplies);
