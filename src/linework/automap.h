#pragma once

/// The automap library: the project's comma-separated file "<project>_automap.csv" that says for each
/// feature code how its points are drawn and joined. One header line, then one line per code. The
/// collection keeps each code's line as read, its feature record and its map style, and writes the file
/// back after every change.
///
/// Columns are numbered from 1 here (1 KEY, 2 DESC TEXT, 12 CONNECT, 13 LINE LAYER, 15 COLOR, 21 symbol,
/// 22 symbol size, 23 symbol colour, 24 surface flag); the other columns are kept as they were read.

#include "linework/feature_list.h"
#include "platform/base/user_prompt.h"
#include "platform/scene/scene.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

inline constexpr int kAutomapFieldCount = 32;
inline constexpr int kTopoCodesChangedCommand = 2268;  ///< Tells the topo toolbar that the codes changed.

/// How the map draws styles: what the automap styles need of the settings and the screen.
struct AutomapStyleSettings {
  scene::Scene* scene = nullptr;  ///< Null: no styles are built.
  int backgroundIndex = 0;        ///< The map background's colour index.
  int mapColour = 2;              ///< "MapColour": 2 is the white background.
  int substituteIndex = 0;        ///< Drawn instead of a colour that would vanish into the background.
  double hiDpiScale = 1;          ///< The display's design scale.
};

class AutomapCollectionQV;

class AutomapObjectQV {
 public:
  AutomapObjectQV(AutomapCollectionQV& collection, FEATURE_CONTROL* feature);
  ~AutomapObjectQV();
  AutomapObjectQV(const AutomapObjectQV&) = delete;
  AutomapObjectQV& operator=(const AutomapObjectQV&) = delete;

  [[nodiscard]] const QString& getName() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  [[nodiscard]] FEATURE_CONTROL* GetFeature() const { return m_feature; }
  [[nodiscard]] const QString& GetLine() const { return m_line; }
  [[nodiscard]] scene::Key GetStyleKey() const { return m_styleKey; }
  [[nodiscard]] bool IsDeleted() const { return m_deleted != 0; }
  void SetDeleted(bool deleted) { m_deleted = deleted ? 1 : 0; }

  /// The line without its line end, padded with empty fields to 32.
  void SetLine(const QString& text);
  /// Replaces column `column` (from 1).
  void SetField(int column, const QString& text);
  /// Builds the code's style segment from the feature record.
  void ApplyStyle();
  int SetMarkerSymbol(int index);
  int SetMarkerSize(float size);
  int SetMarkerColour(int index);
  int SetLineColour(int index);
  /// Copies the record's attributes into the line; the file is not written.
  void SyncFromFeature();

  // Each changes the record and the style, sets its column and writes the library file; 0 when refused
  // or when the file could not be written.
  int SaveMarkerSymbol(int index);
  int SaveMarkerSize(float size);
  int SaveMarkerColour(int index);
  int SaveLineColour(int index);
  /// Refuses (0, nothing changed) a text holding a comma or a control character: the file has no quoting.
  int SaveDescription(const QString& text);
  int SaveLayer(const QString& text);
  int SaveConnect(bool connect);
  int SaveOptionFlag(bool flag);

  void CacheUnload();
  /// Lets go of the feature definition before the feature list that holds it is replaced; the
  /// line itself stays as it was read.
  void DetachFeature();

 private:
  void DeleteStyle();
  [[nodiscard]] int DrawnColour(int index) const;

  AutomapCollectionQV& m_collection;
  QString m_name;
  scene::Key m_styleKey = 0;
  int m_deleted = 0;
  FEATURE_CONTROL* m_feature;
  QString m_line;
};

class AutomapCollectionQV {
 public:
  AutomapCollectionQV(IUserPrompt& prompt, AutomapStyleSettings settings = {});
  ~AutomapCollectionQV();

  /// The code's object, made when missing (with a new feature record from `addFeature`); null for an empty
  /// code, one holding a comma or a double quote, or when no record could be made.
  AutomapObjectQV* GetOrCreate(const QString& code, int* created = nullptr);
  [[nodiscard]] AutomapObjectQV* Find(const QString& code) const;
  /// Enters the object under its name, replacing (and freeing) an earlier one of that code.
  void Add(std::unique_ptr<AutomapObjectQV> object);
  /// Frees the object of the code; true when there was one.
  bool Remove(const QString& code);
  /// Writes the header and every line not flagged as deleted through an atomic replace; 1 written, else 0
  /// with texts 27445/27446 shown and the old file unchanged. An empty path is the stored one.
  int WriteFile(const QString& path = {});
  void Clear();

  void SetFilePath(const QString& path) { m_path = path; }
  [[nodiscard]] const QString& FilePath() const { return m_path; }
  void SetHeader(const QString& header) { m_header = header; }
  [[nodiscard]] const QString& Header() const { return m_header; }
  [[nodiscard]] int Count() const { return static_cast<int>(m_objects.size()); }
  /// Visits the objects in the order they are written.
  void ForEach(const std::function<void(AutomapObjectQV&)>& visit) const;

  [[nodiscard]] const AutomapStyleSettings& Style() const { return m_settings; }
  void SetStyleSettings(const AutomapStyleSettings& settings) { m_settings = settings; }
  /// Makes the feature record of a new code (the feature-code document's `AddCode`).
  std::function<FEATURE_CONTROL*(const QString& code)> addFeature;
  /// Reaches the topo toolbar with a command; unset: nobody is told.
  std::function<void(int command)> postTopoCommand;

 private:
  IUserPrompt& m_prompt;
  AutomapStyleSettings m_settings;
  std::map<QString, std::unique_ptr<AutomapObjectQV>> m_objects;
  QString m_header;
  QString m_path;
};

/// The style segment's name of a code: "/" and "'" become "-", "=" and double quotes "+".
[[nodiscard]] QString AutomapStyleName(const QString& code);
