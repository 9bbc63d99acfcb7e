// inspect factors KEY: reads "latitude longitude" (WGS84 degrees) a line from standard input and prints "scale
// convergence" of the system KEY there: the grid scale factor and the meridian convergence in degrees, as the
// coordinate calculator and the localisation take them, or "-" where they cannot be computed.

#include "inspect.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/gps_position.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <iostream>
#include <sstream>
#include <string>

namespace {

int PrintFactors(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect factors KEY < positions\n";
    return 2;
  }
  CGPSPosition position;
  position.OpenDictionaries({});
  const QString system = arguments.front();
  if (!coordsys::CCoordSysLibrary::Instance().CanLocate(system.toStdString())) {
    err << "no coordinate system " << system << '\n';
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string latitude, longitude;
    words >> latitude >> longitude;
    const auto lat = ReadDouble(std::string_view(latitude)), lon = ReadDouble(std::string_view(longitude));
    const auto factors = lat && lon ? position.GetGridFactors(system, *lat, *lon) : std::nullopt;
    if (!factors) {
      out << "-\n";
      continue;
    }
    out << QString::fromStdString(Sprintf("%.10f %.8f", factors->scale, factors->convergence)) << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Factors, "factors", "KEY < \"latitude longitude\" lines", PrintFactors);
