// inspect nmea FILE: the positions that the NMEA receiver driver reads from a recorded stream, one a line as
// "latitude longitude height" (degrees with nine decimals, ellipsoidal metres), with no antenna height.

#include "inspect.h"

#include "nmea_stream.h"
#include "platform/base/format.h"

#include <QFile>

namespace {

int PrintNmea(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect nmea FILE\n";
    return 2;
  }
  QFile file(arguments.front());
  if (!file.open(QIODevice::ReadOnly)) {
    err << arguments.front() << ": cannot be opened\n";
    return 1;
  }
  G2NMEA driver;
  QObject::connect(&driver, &G2Base::PositionUpdated, [&] {
    G2Data data;
    if (!driver.GetData(data) || data.position.solutionType == kSolutionNone) return;
    const G2DataPosGeod& p = data.position.geodetic;
    out << QString::fromStdString(Sprintf("%.9f %.9f %.3f\n", p.latitude, p.longitude, p.height));
  });
  ReadNmeaStream(file, driver);
  return 0;
}

}  // namespace

INSPECT_KIND(Nmea, "nmea", "FILE", PrintNmea);
