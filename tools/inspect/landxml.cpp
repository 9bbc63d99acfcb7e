// inspect landxml FILE: what the design-file reader makes of a file, as one JSON object with the counts of
// points, parcels and plan features and the alignments and surfaces it holds.
// inspect stations FILE ALIGNMENT: one station a line from standard input, answered with the position and
// design elevation there, "northing easting elevation" with six decimals and "-" for what is undefined.
// inspect offsets FILE ALIGNMENT: one point a line from standard input, "northing easting" as `stations` prints
// them, answered with "station offset design-elevation" as the stakeout guidance takes them (the offset positive
// to the right of increasing stations, the design elevation the profile's at the station), "-" for a point off
// the alignment and for an undefined elevation.

#include "inspect.h"

#include "landxml/reader.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "stakeout/stake_object.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <string>

namespace {

bool ReadFile(const QString& path, lx::LXDocQV& document, QTextStream& err) {
  lx::LandXML reader;
  if (reader.Load(path, document)) return true;
  err << reader.errorText() << '\n';
  return false;
}

int PrintLandXml(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 1) {
    err << "usage: inspect landxml FILE\n";
    return 2;
  }
  lx::LXDocQV document;
  if (!ReadFile(arguments.front(), document, err)) return 1;

  int points = 0;
  for (const auto& group : *document.GetCgPoints()) points += group.value->GetPointCollection().GetCount();
  int parcels = 0;
  for (const auto& group : *document.GetParcels()) parcels += group.value->GetParcels()->GetCount();
  int planFeatures = 0;
  for (const auto& group : *document.GetPlanFeatures()) planFeatures += group.value->features.GetCount();
  QJsonArray alignments;
  for (const auto& group : *document.GetAlignments())
    for (const auto& entry : *group.value->GetAlignments()) {
      const lx::AlignmentQV& alignment = *entry.value;
      const lx::CoordGeomQV* geometry = alignment.FirstCoordGeom();
      alignments.append(QJsonObject{{"name", alignment.getName()},
                                    {"startStation", alignment.hasValue_StaStart() ? alignment.getStaStart() : 0.0},
                                    {"length", geometry ? geometry->getLength() : 0.0}});
    }
  QJsonArray surfaces;
  for (const auto& group : *document.GetSurfaces())
    for (const auto& entry : *group.value->GetSurfaces()) {
      const lx::Definition* definition = entry.value->getDefinition();
      surfaces.append(QJsonObject{{"name", entry.value->getName()},
                                  {"points", definition ? definition->PointCount() : 0},
                                  {"faces", definition ? definition->FaceCount() : 0}});
    }
  const QJsonObject result{{"points", points},
                           {"parcels", parcels},
                           {"planFeatures", planFeatures},
                           {"alignments", alignments},
                           {"surfaces", surfaces}};
  out << QJsonDocument(result).toJson(QJsonDocument::Compact) << '\n';
  return 0;
}

const lx::ProfAlignQV* FirstVerticalAlignment(const lx::AlignmentQV& alignment) {
  for (const auto& profile : *alignment.GetProfiles())
    for (const auto& vertical : *profile.value->GetProfAligns()) return vertical.value.get();
  return nullptr;
}

/// The alignment that the second argument names in the LandXML file of the first, read into `document`; null,
/// and told on `err`, when the file does not read or has no alignment of that name.
const lx::AlignmentQV* ReadAlignment(const QStringList& arguments, lx::LXDocQV& document, QTextStream& err) {
  if (!ReadFile(arguments[0], document, err)) return nullptr;
  const lx::AlignmentQV* alignment = document.FindAlignment(arguments[1]);
  if (!alignment) err << arguments[1] << ": no such alignment\n";
  return alignment;
}

std::string Number(double value) { return IsDefined(value) ? Sprintf("%.6f", value) : std::string("-"); }

int PrintStations(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 2) {
    err << "usage: inspect stations FILE ALIGNMENT < stations\n";
    return 2;
  }
  lx::LXDocQV document;
  const lx::AlignmentQV* alignment = ReadAlignment(arguments, document, err);
  if (!alignment) return 1;
  const lx::ProfAlignQV* vertical = FirstVerticalAlignment(*alignment);
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto station = ReadDouble(std::string_view(line));
    Pnt point;
    if (!station || !alignment->PointAtStation(point, *station, 0, 1)) {
      out << "- - -\n";
      continue;
    }
    double elevation = kUndefined;
    if (vertical) vertical->GetElevationAt(&elevation, alignment->StationToDistance(*station));
    out << QString::fromStdString(Number(point.northing) + " " + Number(point.easting) + " " + Number(elevation))
        << '\n';
  }
  return 0;
}

int PrintOffsets(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (arguments.size() != 2) {
    err << "usage: inspect offsets FILE ALIGNMENT < points\n";
    return 2;
  }
  lx::LXDocQV document;
  const lx::AlignmentQV* alignment = ReadAlignment(arguments, document, err);
  if (!alignment) return 1;
  const StakeObject line(alignment);
  const lx::ProfAlignQV* vertical = FirstVerticalAlignment(*alignment);
  constexpr double kOnLine = 1e-6;
  std::string text;
  while (std::getline(std::cin, text)) {
    const QStringList fields = QString::fromStdString(text).split(' ', Qt::SkipEmptyParts);
    const auto northing = fields.size() == 2 ? ReadDouble(fields[0]) : std::nullopt;
    const auto easting = fields.size() == 2 ? ReadDouble(fields[1]) : std::nullopt;
    Pnt point;
    double station = kUndefined, offset = kUndefined;
    if (northing && easting) {
      point.northing = *northing;
      point.easting = *easting;
    }
    // The guidance carries a station on beyond either end of the line; a point there is off the alignment.
    if (!northing || !easting || !line.StationOffset(point, nullptr, station, offset) ||
        station < line.StartStation() - kOnLine || station > line.StartStation() + line.Length() + kOnLine) {
      out << "-\n";
      continue;
    }
    double elevation = line.CentreLineElevation(station);
    if (!IsDefined(elevation) && vertical) vertical->GetElevationAt(&elevation, alignment->StationToDistance(station));
    out << QString::fromStdString(Number(station) + " " + Number(offset) + " " + Number(elevation)) << '\n';
  }
  return 0;
}

}  // namespace

INSPECT_KIND(LandXml, "landxml", "FILE", PrintLandXml);
INSPECT_KIND(Stations, "stations", "FILE ALIGNMENT < stations", PrintStations);
INSPECT_KIND(Offsets, "offsets", "FILE ALIGNMENT < points", PrintOffsets);
