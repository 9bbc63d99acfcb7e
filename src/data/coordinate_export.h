#pragma once

/// The writer of ASCII coordinate files: one line per point of the project's point table, in one of eight
/// column formats. Codes 0 and 1 are the long format (note and geodetic columns), 2 and 3 the short format
/// (northing, easting, elevation, code), 4 and 5 the format with packed latitude and longitude, 6 and 7 the
/// GNSS quality report; the first code of each pair writes a header line (the report: code 7). The long and
/// the short format are the two that the coordinate import reads back.

#include <QString>

class CSvPnts;
class CSurveyUtility;
class CTDSRaw;
class IProgress;
class IUserPrompt;

/// The format codes of `CExportXYZ::Export`.
enum class CoordinateExportFormat : int {
  LongWithHeader = 0,
  Long = 1,
  ShortWithHeader = 2,
  Short = 3,
  GeodeticWithHeader = 4,
  Geodetic = 5,
  GnssReport = 6,
  GnssReportWithHeader = 7,
};

/// How an export ended.
enum class ExportOutcome {
  Written,    ///< the file holds every point asked for
  Cancelled,  ///< the user cancelled: the file is as it was
  Failed,     ///< the file could not be written, and the user was told why; it is as it was
};

class CExportXYZ {
 public:
  /// `raw` gives the GNSS solutions of the report and may be null (the report then lists no point);
  /// `prompt` hears of a write error.
  CExportXYZ(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, IUserPrompt* prompt);
  virtual ~CExportXYZ() = default;

  /// Writes the file at `path`. `range` is the all-points text or a list of names and ranges; `delimiter` one
  /// character; `precision` the decimals of coordinates and heights (0 to 6). `progress` may be null; a
  /// cancel ends the walk and writes nothing. `count` receives the number of points written, 0 unless the
  /// file was written.
  [[nodiscard]] ExportOutcome Export(const QString& path, const QString& range, int format, const QString& delimiter,
                                     int precision, IProgress* progress, int* count);

 private:
  CSvPnts& m_store;
  const CSurveyUtility& m_units;
  CTDSRaw* m_raw;
  IUserPrompt* m_prompt;
};
