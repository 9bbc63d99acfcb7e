// Feeds arbitrary bytes to the design-file reader, then asks everything it read for lengths, positions,
// stations and elevations and writes it out again. Reading must end in a document or an error, and no
// answer may be a number that is not finite: a computation either fails or gives a real value.

#include "landxml/reader.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Finite(double value) {
  if (value != kUndefined && !std::isfinite(value)) std::abort();
}

void Query(const lx::AlignmentQV& alignment) {
  const lx::CoordGeomQV* geometry = alignment.FirstCoordGeom();
  const double length = geometry ? geometry->getLength() : 0.0;
  Finite(length);
  const double start = alignment.hasValue_StaStart() ? alignment.getStaStart() : 0.0;
  for (int step = -1; step <= 9; ++step) {
    const double station = start + length * step / 8.0;
    for (int strict = 0; strict < 2; ++strict) {
      Pnt point;
      if (alignment.PointAtStation(point, station, 1.5, strict)) {
        Finite(point.northing);
        Finite(point.easting);
        double s = 0, o = 0;
        if (alignment.StationOffsetOfPoint(&s, &o, point, strict, &station)) {
          Finite(s);
          Finite(o);
        }
        Pnt first, second;
        if (alignment.IntersectRay(point, 45.0, first, second) > 0) Finite(first.northing);
      }
    }
    Finite(alignment.NormalAzimuthAt(station));
    (void)alignment.ElementIndexAtStation(station);
  }
  for (const auto& profile : *alignment.GetProfiles())
    for (const auto& vertical : *profile.value->GetProfAligns()) {
      lx::ProfAlignQV& profAlign = *vertical.value;
      for (int step = -1; step <= 9; ++step) {
        double elevation = 0;
        if (profAlign.GetElevationAt(&elevation, length * step / 8.0)) Finite(elevation);
      }
      profAlign.ResetExtremes();
      double station = 0, elevation = 0;
      int high = 0, count = 0;
      while (profAlign.NextExtreme(&station, &elevation, &high) && ++count < 10000) {
        Finite(station);
        Finite(elevation);
      }
      (void)profAlign.FindInconsistentPVI();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  lx::LXDocQV document;
  document.InitDocument(0);
  lx::LandXML reader;
  lx::Units target;
  (void)reader.LoadBytes(bytes, document, &target);
  for (const auto& group : *document.GetAlignments())
    for (const auto& entry : *group.value->GetAlignments()) Query(*entry.value);
  document.writeSwitches = lx::WriteSwitches{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  lx::FStream out("unused");
  document.toXml(out);
  document.ClearContents();
  return 0;
}
