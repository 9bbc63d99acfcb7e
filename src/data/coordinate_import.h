#pragma once

/// The reader of ASCII coordinate files: each valid line of a delimited text file becomes a project point,
/// stored through the point store and, on request, written to the raw data file. The long format (12
/// columns) carries a note, WGS 84 latitude, longitude and ellipsoidal height and three RMS values; the short
/// format (5 columns) ends in a description that runs to the end of the line. Each comes with or without a
/// header line. A line that can't be used is named to the user, who goes on or stops.

#include <QString>
#include <QTime>

#include <functional>

class CGPSPosition;
struct Pnt;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class IProgress;
class IUserPrompt;

/// The format list's entries, in its order.
enum class CoordinateImportFormat : int {
  LongWithHeader = 0,
  Long = 1,
  ShortWithHeader = 2,
  Short = 3,
};

struct CoordinateImportOptions {
  QString path;
  CoordinateImportFormat format = CoordinateImportFormat::Short;
  QChar delimiter = QLatin1Char(',');  ///< A comma or a blank.
  int role = 2;                        ///< The role every imported point is stored with.
  bool overwrite = false;              ///< A line whose name is stored replaces that point; else it is refused.
  bool writeRaw = true;                ///< Write each stored point to the raw data file.
  QString title;                       ///< The dialog's title, for the questions and the dictionaries' message.
};

struct CoordinateImportResult {
  bool opened = false;  ///< False when the file could not be read; the user has been told.
  /// True when the import ended on a failure that the user has been told: the raw file or the point table
  /// refused its records. `stored` points went in whole before it; none when the raw file could not be opened.
  bool failed = false;
  int stored = 0;
  QString nextName;  ///< The first free name after the last stored point; empty when none was stored.
};

class CCoordinateImport {
 public:
  /// `raw`, `position` and `progress` may be null: no raw records, no grid values from geodetic ones, no
  /// progress. `prompt` is asked about each line that can't be used; without one the import goes on.
  CCoordinateImport(CSvPnts& store, const CSurveyUtility& units, CTDSRaw* raw, CGPSPosition* position,
                    IUserPrompt* prompt);

  /// The clock of the epoch records' time of day; tests set a fixed one.
  void SetTimeSource(std::function<QTime()> now) { m_now = std::move(now); }

  CoordinateImportResult Import(const CoordinateImportOptions& options, IProgress* progress);

  /// The longest a line may be, in characters; a longer line goes on as the next line.
  static constexpr int kMaxLineLength = 998;

 private:
  struct Line;
  [[nodiscard]] bool ReadFields(const QString& text, const CoordinateImportOptions& options, Line& line) const;
  [[nodiscard]] bool ConvertGeodetic(Line& line, const QString& title);
  /// `written` is the point as the store keeps it.
  void StoreLine(Line& line, const Pnt& written, const CoordinateImportOptions& options, int& stored,
                 QString& lastName);

  CSvPnts& m_store;
  const CSurveyUtility& m_units;
  CTDSRaw* m_raw;
  CGPSPosition* m_position;
  IUserPrompt* m_prompt;
  std::function<QTime()> m_now = [] { return QTime::currentTime(); };
  /// The dictionaries and the projection are set up once an import meets its first geodetic row.
  enum class Projection { NotTried, Ready, DictionariesFailed, Unavailable } m_projection = Projection::NotTried;
};
