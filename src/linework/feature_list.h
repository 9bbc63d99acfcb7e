#pragma once

/// The feature-code list: one record per code of the project's library, saying how the code's points and
/// linework are drawn. Every part of the program looks codes up here; the list owns its records and they
/// keep their address until they are deleted.

#include <QHash>
#include <QString>

#include <list>
#include <memory>
#include <unordered_map>

using FeatureKey = long long;  ///< A graphics key held by a record; 0 for none.

/// The 27 point symbols, by index.
inline constexpr int kFeatureSymbolCount = 27;
inline constexpr int kFeatureSymbolDefault = 2;    ///< "+"
inline constexpr int kFeatureSymbolFallback = 10;  ///< "[]", drawn for an index outside 0 to 26.
/// The marker name of a symbol index; index 10's for one outside 0 to 26.
[[nodiscard]] const char* FeatureSymbolName(int symbol);

struct FEATURE_CONTROL {
  FEATURE_CONTROL* next = nullptr;  ///< The next record of the list; kept by the list.
  QString number;                   ///< At most 4 characters: the row of an automap library.
  QString code;                     ///< At most 49 characters; set through `FeatureList::SetCode`.
  QString descText;                 ///< At most 51 characters.
  QString fcfText1;
  float fcfReal1 = 0;
  QString fcfText2;
  float symSize = 0;   ///< Point symbol size.
  short symColor = 0;  ///< Colour index 0 to 255.
  short symbol = 0;    ///< Symbol index 0 to 26.
  QString fcfText3, fcfText4;
  QChar connect = u'n';  ///< 'y' or 'Y': consecutive points of the code are joined into figures.
  QString lineLayer;     ///< At most 50 characters.
  short lineColor = 0;   ///< Colour index 0 to 255.
  short curved = 0;      ///< 1: figures of the code are curves.
  QString fcfText5;
  float fcfReal2 = 0;
  QString fcfText6, fcfText7;
  FeatureKey pointSegment = 0;
  FeatureKey style = 0;
  FeatureKey figureSegment = 0;
  int dtmFlag = 0;  ///< Nonzero: the code's points are kept out of surfaces (DTM attribute 2).
  int fcfFlag = 0;
  int layerVisible = 1;
  int zone = 0;

  [[nodiscard]] bool Connects() const { return connect == u'y' || connect == u'Y'; }
};

inline constexpr int kFeatureCodeLength = 49;
inline constexpr int kFeatureDescriptionLength = 51;
inline constexpr int kFeatureLayerLength = 50;
inline constexpr int kFeatureNumberLength = 4;

class FeatureList {
 public:
  FeatureList();
  ~FeatureList();
  FeatureList(const FeatureList&) = delete;
  FeatureList& operator=(const FeatureList&) = delete;

  /// The record of the code; the later of two rows with one code. Else the default record: the record of
  /// the empty code when the list holds one, else a record the list keeps for that purpose. Never null.
  [[nodiscard]] FEATURE_CONTROL* FindFeature(const QString& code);
  /// The record of the code, or null.
  [[nodiscard]] FEATURE_CONTROL* FindFeatureNotDefault(const QString& code);
  [[nodiscard]] FEATURE_CONTROL* First() const { return m_records.empty() ? nullptr : m_records.front().get(); }
  [[nodiscard]] int Count() const { return static_cast<int>(m_records.size()); }
  [[nodiscard]] bool Holds(const FEATURE_CONTROL* record) const;
  /// Inserts after `after` (at the head for null) a copy of `record`, or a new record when it is null.
  FEATURE_CONTROL* Insert(FEATURE_CONTROL* after, const FEATURE_CONTROL* record);
  /// Frees the record; false when it is not in the list.
  bool Delete(FEATURE_CONTROL* record);
  /// Frees every record.
  void Clear();
  /// Gives the record a new code (cut to 49 characters).
  void SetCode(FEATURE_CONTROL* record, const QString& code);

  /// The fallback record when the list holds no record of the empty code.
  [[nodiscard]] FEATURE_CONTROL* BuiltInDefault() { return &m_default; }

 private:
  void Relink();
  void Reindex();

  std::list<std::unique_ptr<FEATURE_CONTROL>> m_records;
  std::unordered_map<const FEATURE_CONTROL*, std::list<std::unique_ptr<FEATURE_CONTROL>>::iterator> m_where;
  QHash<QString, FEATURE_CONTROL*> m_byCode;
  bool m_indexStale = false;
  FEATURE_CONTROL m_default;
};

/// The library by its program names.
[[nodiscard]] FEATURE_CONTROL* fcf_findFeat(FeatureList& list, const QString& code);
[[nodiscard]] FEATURE_CONTROL* fcf_findFeatNotDefault(FeatureList& list, const QString& code);
[[nodiscard]] FEATURE_CONTROL* fcf_getFirstFeat(const FeatureList& list);
[[nodiscard]] int fcf_numFeats(const FeatureList& list);
FEATURE_CONTROL* fcf_insertFeat(FeatureList& list, FEATURE_CONTROL* after, const FEATURE_CONTROL* record);
FEATURE_CONTROL* fcf_delFeat(FeatureList& list, FEATURE_CONTROL* record);
void fcf_done(FeatureList& list);

/// Reads a feature-code file of the ".FCF" format into the list, replacing what it held; the number of
/// records, or -1 (the list unchanged, `error` set) when the file can't be read or is damaged.
int fcf_load(FeatureList& list, const QString& path, QString* error = nullptr);
/// Writes the list as an ".FCF" file through an atomic replace; false (the old file unchanged) on failure.
bool fcf_writefcf(const FeatureList& list, const QString& path, QString* error = nullptr);

/// True when the path names an ".FCF" file: by its extension, in any letter case.
[[nodiscard]] bool IsFcfPath(const QString& path);
