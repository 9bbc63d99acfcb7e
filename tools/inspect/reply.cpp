// inspect reply CODE: each line of standard input is taken as the answer of the instrument model CODE
// (hexadecimal) to its measure command; prints "horizontal zenith slope" in degrees and metres with six
// decimals, or "-" for a line that the model's parser does not take as that answer.

#include "inspect.h"

#include "instruments/t2.h"
#include "platform/base/format.h"

#include <QFile>

namespace {

/// The piece of the measure command whose reply carries the distance: the last one.
QByteArray MeasurePiece(const structT2Model& model) {
  const structT2Command& command = model.cmdMeasureAll.length != 0 ? model.cmdMeasureAll : model.cmdMeasure;
  const QByteArray text = command.length == -1 ? command.text : command.Bytes();
  if (model.commandSeparator == 0 || command.length == 1) return text;
  QList<QByteArray> pieces = text.split(model.commandSeparator);
  if (pieces.size() > 1) pieces.removeLast();
  return pieces.isEmpty() ? text : pieces.last() + model.commandSeparator;
}

std::string Value(double value) { return IsDefined(value) ? Sprintf("%.6f", value) : std::string("-"); }

int PrintReplies(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  bool hexadecimal = false;
  QString written = arguments.size() == 1 ? arguments.front() : QString();
  if (written.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) written = written.mid(2);
  const std::optional<std::uint32_t> code =
      written.isEmpty() ? std::nullopt : std::optional<std::uint32_t>(written.toUInt(&hexadecimal, 16));
  if (!code || !hexadecimal) {
    err << "usage: inspect reply CODE < REPLIES\n";
    return 2;
  }
  T2 driver;
  if (!driver.SelectModel(*code, 0)) {
    err << "no instrument model has the code " << arguments.front() << '\n';
    return 1;
  }
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) return 1;
  const QByteArray awaited = MeasurePiece(driver.Model());
  while (!input.atEnd()) {
    QByteArray line = input.readLine();
    if (line.isEmpty()) break;  // the end of a piped input
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    driver.reading.replyHorzAngle = driver.reading.replyZenith = driver.reading.replySlopeDistance = kUndefined;
    driver.SetAwaited(awaited);
    if (driver.DispatchReply(line, int(line.size()), 0) != 1) {
      out << "-\n";
      continue;
    }
    const structT2Reading& r = driver.reading;
    out << QString::fromStdString(Value(r.replyHorzAngle) + ' ' + Value(r.replyZenith) + ' ' +
                                  Value(r.replySlopeDistance))
        << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Reply, "reply", "CODE < REPLIES", PrintReplies);
