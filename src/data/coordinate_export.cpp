#include "data/coordinate_export.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/texts.h"

#include "platform/base/atomic_file.h"
#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/name_list.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace {

constexpr char kGnssReportHeader[] =
    "Point ID%sDescription%sNorthing Coordinates%sRMS Northing%sEasting Coordinates%sRMS Easting%sElevation%sRMS "
    "Elevation%sSolution%sPDOP%s# of Satellites\n";

bool HasGeodetic(const lx::CgPointQV& point) {
  return IsDefined(point.getLatitude()) && IsDefined(point.getLongitude()) && IsDefined(point.getEllipsoidHeight());
}

/// A metre value the point keeps, as the file gives it; an unset one counts as 0.
double Metres(double value) { return IsDefined(value) ? value : 0; }

}  // namespace

CExportXYZ::CExportXYZ(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, IUserPrompt* prompt)
    : m_store(store), m_units(units), m_raw(raw), m_prompt(prompt) {}

ExportOutcome CExportXYZ::Export(const QString& path, const QString& range, int format, const QString& delimiter,
                                 int precision, IProgress* progress, int* count) {
  int written = 0;
  if (count) *count = 0;
  const std::string d = delimiter.toStdString();
  const int p = std::clamp(precision, 0, 6);
  const bool northFirst = m_units.CoordinateOrder == units::kNorthEast;
  const int unit = m_units.GetDistanceUnit(false);
  const auto fromMetres = [&](double metres) { return m_units.ConvertDistance(Metres(metres), units::kMetre, unit); };

  NameList list;
  const bool allPoints = range.compare(CLoadStr(text::AllPoints), Qt::CaseInsensitive) == 0;
  if (!allPoints) parse_listStr(list, range);

  const auto report = static_cast<CoordinateExportFormat>(format);
  const bool gnssReport =
      report == CoordinateExportFormat::GnssReport || report == CoordinateExportFormat::GnssReportWithHeader;
  // The report reads the raw data file once for all points.
  QHash<QString, CTDSRaw::PointStatistics> statistics;
  if (gnssReport && m_raw) m_raw->CollectAllGnssStatistics(statistics);

  std::string out;
  bool headerDone = false;
  lx::CgPointsQV* group = m_store.Group();
  const int total = group ? group->Table().RecCount() : 0;
  int stepped = 0;
  const int stepEvery = std::max(1, total / 200);
  for (int ok = group ? group->Table().RecFirst() : 0; ok; ok = group->Table().RecNext()) {
    const lx::CgPointQV* stored = m_store.FindPoint(group->Table().GetName().trimmed());
    if (!stored) continue;
    Pnt pnt;
    stored->GetPnt(&pnt);
    if (!allPoints && !parse_nameIsInList(list, pnt.name)) continue;

    const std::string name = pnt.name.toStdString();
    const std::string description = pnt.description.toStdString();
    const std::string note = pnt.note.toStdString();
    const double first = northFirst ? pnt.northing : pnt.easting;
    const double second = northFirst ? pnt.easting : pnt.northing;
    const bool geodetic = HasGeodetic(*stored);

    if (!headerDone) {
      headerDone = true;
      const Text* header = nullptr;
      if (report == CoordinateExportFormat::LongWithHeader)
        header = northFirst ? &text::ExportHeaderLongNE : &text::ExportHeaderLongEN;
      else if (report == CoordinateExportFormat::ShortWithHeader)
        header = northFirst ? &text::ExportHeaderShortNE : &text::ExportHeaderShortEN;
      else if (report == CoordinateExportFormat::GeodeticWithHeader)
        header = northFirst ? &text::ExportHeaderGeodeticNE : &text::ExportHeaderGeodeticEN;
      if (header) {
        // The header patterns take only the delimiter, once for each placeholder.
        std::string filled = CLoadStr(*header).toStdString();
        for (auto at = filled.find("%s"); at != std::string::npos; at = filled.find("%s", at + d.size()))
          filled.replace(at, 2, d);
        out += filled;
      } else if (report == CoordinateExportFormat::GnssReportWithHeader) {
        out += Sprintf(kGnssReportHeader, d, d, d, d, d, d, d, d, d, d);
      }
    }

    bool skipped = false;
    switch (report) {
      case CoordinateExportFormat::LongWithHeader:
      case CoordinateExportFormat::Long:
        out += Sprintf("%s%s%.*f%s%.*f%s%.*f%s%s%s%s%s", name, d, p, first, d, p, second, d, p, pnt.elevation, d,
                       description, d, note, d);
        if (geodetic)
          out += Sprintf("%.11f%s%.11f%s%.*f%s%.*f%s%.*f%s%.*f\n", stored->getLatitude(), d, stored->getLongitude(), d,
                         p, fromMetres(stored->getEllipsoidHeight()), d, p, fromMetres(stored->getSigmaNorth()), d, p,
                         fromMetres(stored->getSigmaEast()), d, p, fromMetres(stored->getSigmaHeight()));
        else
          out += Sprintf("%s%s%s%s%s\n", d, d, d, d, d);
        break;
      case CoordinateExportFormat::ShortWithHeader:
      case CoordinateExportFormat::Short:
        if (!note.empty())
          out += Sprintf("%s%s%.*f%s%.*f%s%.*f%s%s:%s\n", name, d, p, first, d, p, second, d, p, pnt.elevation, d,
                         description, note);
        else
          out += Sprintf("%s%s%.*f%s%.*f%s%.*f%s%s\n", name, d, p, first, d, p, second, d, p, pnt.elevation, d,
                         description);
        break;
      case CoordinateExportFormat::GeodeticWithHeader:
      case CoordinateExportFormat::Geodetic:
        out += Sprintf("%s%s%.*f%s%.*f%s%.*f%s", name, d, p, first, d, p, second, d, p, pnt.elevation, d);
        if (geodetic) {
          const QString latitude =
              m_units.FormatAngle(stored->getLatitude(), 0, units::kDegrees, units::kPackedDegrees, p);
          const QString longitude =
              m_units.FormatAngle(stored->getLongitude(), 0, units::kDegrees, units::kPackedDegrees, p);
          out += Sprintf("%s%s%s%s%s\n", latitude.toStdString(), d, longitude.toStdString(), d, description);
        } else {
          out += Sprintf("%s%s%s\n", d, d, description);
        }
        break;
      case CoordinateExportFormat::GnssReport:
      case CoordinateExportFormat::GnssReportWithHeader: {
        const auto found = geodetic ? statistics.constFind(pnt.name) : statistics.constEnd();
        if (found == statistics.constEnd()) {
          skipped = true;
          break;
        }
        // The report keeps northing first and the stored metre values, whatever the settings.
        out += Sprintf("%s%s%s%s%.*f%s%.*f%s%.*f%s%.*f%s%.*f%s%.*f%s%s%s%.1f%s%d\n", name, d, description, d, p,
                       pnt.northing, d, p, Metres(stored->getSigmaNorth()), d, p, pnt.easting, d, p,
                       Metres(stored->getSigmaEast()), d, p, pnt.elevation, d, p, Metres(stored->getSigmaHeight()), d,
                       found->solution.toStdString(), d, found->maxPdop, d, found->minSatellites);
        break;
      }
      default:
        skipped = true;
        break;
    }
    if (!skipped) ++written;
    if (progress) {
      if (++stepped % stepEvery == 0 || stepped == total)
        progress->SetFraction(total ? static_cast<double>(stepped) / total : 1.0);
      // A part of the points would pass for the whole export: the file stays as it was.
      if (progress->IsCancelled()) return ExportOutcome::Cancelled;
    }
  }

  const WriteResult result = ReplaceFileAtomically(path, QByteArray::fromStdString(out));
  if (!result) {
    if (m_prompt)
      m_prompt->Tell(PromptKind::Error, QSprintf(text::ExportWriteError, path, result.error),
                     CLoadStr(text::ExportWriteErrorTitle));
    return ExportOutcome::Failed;
  }
  if (count) *count = written;
  return ExportOutcome::Written;
}
