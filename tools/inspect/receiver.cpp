// inspect receiver MODEL FILE: the positions that the driver of receiver model MODEL (its code, such as
// 0x400001) reads from FILE, the bytes as that receiver sends them, cut into frames as its port cuts them.
// One line a published position: "latitude longitude height solution-type" (degrees with nine decimals,
// ellipsoidal metres, the solution type's code).

#include "inspect.h"

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/driver_factory.h"
#include "instruments/frame_assembler.h"
#include "platform/base/format.h"

#include <QFile>

namespace {

/// Hands `frame` to the driver as its receive thread would.
void Parse(G2Base& driver, const QByteArray& frame) {
  int verdict = 2;
  driver.ParseData(frame.constData(), int(frame.size()), &verdict);
}

int PrintReceiver(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 2) {
    err << "usage: inspect receiver MODEL FILE\n";
    return 2;
  }
  bool read = false;
  const std::uint32_t code = arguments[0].toUInt(&read, 0);
  if (!read) {
    err << arguments[0] << ": not a receiver model code\n";
    return 2;
  }
  QFile file(arguments[1]);
  if (!file.open(QIODevice::ReadOnly)) {
    err << arguments[1] << ": cannot be opened\n";
    return 1;
  }
  CGPSConfig config;
  config.m_Profile.GNSSModel = code;
  const std::unique_ptr<G2Base> driver = MakeReceiverDriver(code, &config, nullptr);
  if (!driver) {
    err << arguments[0] << ": no driver speaks this model\n";
    return 1;
  }
  QObject::connect(driver.get(), &G2Base::PositionUpdated, [&] {
    G2Data data;
    if (!driver->GetData(data) || data.position.solutionType == kSolutionNone) return;
    const G2DataPosGeod& p = data.position.geodetic;
    out << QString::fromStdString(
        Sprintf("%.9f %.9f %.3f %d\n", p.latitude, p.longitude, p.height, data.position.solutionType));
  });
  const ReceiverFraming framing = driver->Framing();
  FrameAssembler assembler;
  assembler.SetMode(framing.mode);
  assembler.SetTerminators(framing.terminators);
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(1 << 16);
    // A driver that finds its own frames takes every read as it comes.
    if (framing.mode == static_cast<int>(FrameMode::RawChunks)) {
      Parse(*driver, chunk);
      continue;
    }
    for (const char c : chunk) {
      if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
      const QByteArray frame = assembler.Frame();
      assembler.Discard();
      Parse(*driver, frame);
    }
  }
  driver->FlushEpoch();
  return 0;
}

}  // namespace

INSPECT_KIND(Receiver, "receiver", "MODEL FILE", PrintReceiver);
