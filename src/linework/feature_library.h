#pragma once

/// The project's feature-code library: read from its automap library file ("<project>_automap.csv") or
/// from an ".FCF" file into the feature-code list and the automap collection, with the default no-code
/// entry that points and figures without a known code use.
///
/// The automap library file: line 1 is a header, kept as read; every further line is one code (a blank
/// line is a code that is empty). Column n (from 0) is the text between the n-th and the (n+1)-th comma;
/// a field also ends at any character below code 11. There is no quoting.

#include "linework/automap.h"
#include "linework/feature_list.h"
#include "platform/base/user_prompt.h"

#include <QString>

/// The header line of a library the program makes (167 bytes with its line end).
inline constexpr const char* kAutomapLibraryHeader =
    "KEY,DESC TEXT,DESC LAYER,SYMBOL,SYM SCALE,SYM LAYER,SYM TRIM,MOVE DESC,MOVE NUM,MOVE ELEV,MOVE NODE,CONNECT,"
    "LINE LAYER,LINE TYPE,COLOR,2D,LINES,PLINE WIDTH,LEGAL DESC\n";

/// What the library needs of the screen and the settings.
struct FeatureLibrarySettings {
  int machineType = 0;      ///< 1947 is the handheld with the smaller default symbols.
  double hiDpiScaleX = 1;   ///< The display's horizontal scaling.
  int foregroundIndex = 0;  ///< The map's foreground colour index.
};

class CEdFcfDoc {
 public:
  CEdFcfDoc(IUserPrompt& prompt, FeatureLibrarySettings settings = {}, AutomapStyleSettings style = {});
  ~CEdFcfDoc();
  CEdFcfDoc(const CEdFcfDoc&) = delete;
  CEdFcfDoc& operator=(const CEdFcfDoc&) = delete;

  /// Reads the library (an ".FCF" file by its extension, else an automap library) and makes the no-code
  /// entry. False when the file can't be read; the library then holds just a no-code entry.
  bool OnOpenDocument(const QString& path);
  /// The rows read, or -1 (with a message; the list and collection unchanged) when the file won't open.
  int ReadAutomapLibrary(const QString& path);
  /// One column of a line by the reading rule: at most `width` characters, blanks trimmed, one pair of
  /// surrounding double quotes removed, "(null)" empty.
  [[nodiscard]] static QString GetCsvField(const QString& line, int width, int column);
  FEATURE_CONTROL* AddCode(const QString& code);
  FEATURE_CONTROL* InsertFeature(FEATURE_CONTROL* after);
  bool DeleteFeature(FEATURE_CONTROL* record);
  /// Writes the list to an ".FCF" path; any other path is refused.
  bool OnSaveDocument(const QString& path);
  /// An empty library of one new record.
  bool OnNewDocument();

  [[nodiscard]] bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }
  [[nodiscard]] bool IsCsvMode() const { return m_csvMode; }
  [[nodiscard]] const QString& GetPathName() const { return m_path; }
  [[nodiscard]] FeatureList& Features() { return m_features; }
  [[nodiscard]] AutomapCollectionQV& Automap() { return m_automap; }
  [[nodiscard]] float DefaultSymbolSize() const;

  FEATURE_CONTROL* noCodeFeature = nullptr;

 private:
  void MakeNoCodeEntry();
  void FillRecord(FEATURE_CONTROL& record, const QString& line);

  IUserPrompt& m_prompt;
  FeatureLibrarySettings m_settings;
  FeatureList m_features;
  AutomapCollectionQV m_automap;
  QString m_path;
  bool m_csvMode = true;
  bool m_modified = false;
};

/// Blanks trimmed at both ends.
[[nodiscard]] QString str_blankChop(const QString& text);
