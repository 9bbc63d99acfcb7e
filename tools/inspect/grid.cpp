// inspect grid KEY: reads "latitude longitude height" (WGS84 degrees and metres) a line from standard input and
// prints "northing easting elevation" in the system KEY, in the system's own unit (US survey feet for a system in
// them) with four decimals and without a geoid, or "-" for a position that does not convert. The elevation is the
// ellipsoidal height in metres.

#include "inspect.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/gps_position.h"
#include "coordsys/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"

#include <iostream>
#include <sstream>
#include <string>

namespace {

int PrintGrid(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect grid KEY < positions\n";
    return 2;
  }
  CGPSPosition position;
  position.OpenDictionaries({});
  QString error;
  if (!position.SetProjection(arguments.front(), CLoadStr(text::NoGeoidModel), error)) {
    err << error << '\n';
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string latitude, longitude, height;
    words >> latitude >> longitude >> height;
    const auto lat = ReadDouble(std::string_view(latitude)), lon = ReadDouble(std::string_view(longitude));
    const auto h = height.empty() ? std::optional<double>(0) : ReadDouble(std::string_view(height));
    double north = 0, east = 0, elevation = 0;
    if (!lat || !lon || !h || position.GeodeticToGrid(*lat, *lon, *h, &north, &east, &elevation) == 4) {
      out << "-\n";
      continue;
    }
    out << QString::fromStdString(Sprintf("%.4f %.4f %.4f", north, east, elevation)) << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(Grid, "grid", "KEY < \"latitude longitude height\" lines", PrintGrid);
