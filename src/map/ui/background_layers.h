#pragma once

/// What the background layer manager keeps: one tree of records for the DXF drawings and their layers, the
/// project's LandXML file with four of its collections, the georeferenced picture, and the layers of the
/// project's own points. It loads and removes files, turns the records' shown flags into what the map shows,
/// reports the extents of what is shown, and gives and takes the entries of the project file's `LAYERS`
/// section ("File%02d" and "Conf%02d"). The dialog `CBackGndMgrDlg` shows the tree.

#include "landxml/dxf_layers.h"
#include "map/background_image.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class IProgress;
class IUserPrompt;
class QLMModel;
struct FEATURE_CONTROL;
namespace lx {
class LXDocQV;
class Units;
struct GapClosingSettings;
}  // namespace lx

/// Record kinds of the tree.
enum class RecKind : int {
  DxfGroup = 0,
  ImageGroup = 1,
  ProjectGroup = 2,
  LandXmlGroup = 3,
  DxfFile = 4,
  Image = 5,
  ProjectData = 6,
  LandXmlFile = 7,
  DxfLayer = 8,
  ProjectLayer = 9,
  LandXmlCollection = 10,
};

/// The icon a record shows.
enum class RecImage : int { Hidden = 0, Shown = 1, Partly = 2, Group = 3 };

/// The fixed key that stands for the project's own points in the project file.
inline constexpr const char* kDatabaseKey = "Database";

struct RecTree {
  RecKind kind = RecKind::DxfGroup;
  RecTree* parent = nullptr;
  std::vector<RecTree*> children;  ///< In the order the tree shows them.
  QString label;
  QString file;  ///< The full path; "Database" for the project data and its layers; empty for the groups.
  int shown = 1;
  int option = 1;  ///< DXF files: the file option of the properties dialog.
  RecImage image = RecImage::Hidden;
  bool expanded = false;
  lx::DXFObjectQV* element = nullptr;  ///< DXF layers: the layer, while the collection holds it.
  lx::Object* collection = nullptr;    ///< LandXML collections.
  // Pictures.
  std::vector<unsigned char> pixels;
  GeoImageNames names;
  int value = 100;  ///< 0 to 100.
  int width = 0, height = 0;
  Pnt upperLeft, lowerRight;
};

/// The extents of what is shown, in world coordinates.
struct BackgroundExtents {
  double top = -3.4028234663852886e38;
  double bottom = 3.4028234663852886e38;
  double left = 3.4028234663852886e38;
  double right = -3.4028234663852886e38;
  int valid = 0;
};

/// What the manager needs of the program around it.
class IBackgroundHost {
 public:
  virtual ~IBackgroundHost() = default;
  [[nodiscard]] virtual IUserPrompt& Prompt() = 0;
  /// False, after its own message, when less than `kilobytes` of memory is free.
  virtual bool CheckFreeMemory(int kilobytes) = 0;
  /// The project folder, ending with a separator; empty with no project.
  [[nodiscard]] virtual QString ProjectFolder() const = 0;
  /// The project's distance unit code (1 metres, 2 and 3 international feet, 4 and 5 US survey feet, ...).
  [[nodiscard]] virtual int DistanceUnit() const = 0;
  /// A length in metres in the project's unit.
  [[nodiscard]] virtual double FromMetres(double metres) const = 0;
  virtual void RedrawMap() = 0;
  virtual void SaveProjectIni() = 0;
  /// The feature records of the project's automap entries that have map segments, and the feature
  /// library's default record (null without one).
  [[nodiscard]] virtual std::vector<FEATURE_CONTROL*> ProjectFeatures() const = 0;
  [[nodiscard]] virtual FEATURE_CONTROL* DefaultFeature() const = 0;
  /// The map view's "orientation" and "target" segments, which count in the extents.
  [[nodiscard]] virtual std::vector<scene::Key> ViewSegments() const = 0;
  /// How gaps in a new alignment's geometry are closed.
  [[nodiscard]] virtual lx::GapClosingSettings GapSettings() const = 0;
  /// Draws what the design file brought.
  virtual void DrawDesign() = 0;
  // Storing the design file's HeXML points.
  virtual void SetAutoFlush(bool on) = 0;
  [[nodiscard]] virtual QString NextPointName() const = 0;
  /// Stores a point under its name; false when the store refused it.
  virtual bool StorePoint(const Pnt& point) = 0;
  /// The name just stored becomes the last one; `final` after the last point.
  virtual void SetNextPointName(const QString& stored, bool final) = 0;
};

/// The names of the linear unit that a LandXML file's `units` select and of the project's distance unit
/// `projectUnit` (1 metres, 2 or 3 international feet, 4 or 5 US survey feet) when their lengths differ; nothing
/// when they agree or the file selects no unit system.
[[nodiscard]] std::optional<std::pair<QString, QString>> LandXmlUnitMismatch(const lx::Units& units, int projectUnit);

/// How reading a design file as a layer ended.
enum class DesignRead { Read, NotRead, UnitsRefused };

/// Reads the LandXML design file at `path` into `document`, for the background manager and for the opening of
/// a project alike. `progress` (may be null) shows the reading. A file whose units differ from the project's
/// distance unit `projectUnit` is asked about through `prompt` under `title`; when the user goes no further,
/// what the file brought stays in the document except its alignments. The alignments it brought are joined
/// where their elements leave gaps (`gaps`), and every surface is drawn afresh at each view scale. `error`
/// (may be null) gets the reader's words when the file was not read.
DesignRead ReadDesignLayer(const QString& path, lx::LXDocQV& document, int projectUnit, IUserPrompt& prompt,
                           const QString& title, const lx::GapClosingSettings& gaps, IProgress* progress,
                           QString* error);

class CBackGndLayers {
 public:
  CBackGndLayers(IBackgroundHost& host, QLMModel& model, lx::LXDocQV& document, lx::DXFCollectionQV& dxf);
  ~CBackGndLayers();
  CBackGndLayers(const CBackGndLayers&) = delete;
  CBackGndLayers& operator=(const CBackGndLayers&) = delete;

  /// Called after the tree or a record's state changed; the dialog rebuilds what it shows.
  std::function<void()> changed;

  // The tree.
  void BuildInitialTree();
  [[nodiscard]] bool TreeBuilt() const { return m_treeBuilt; }
  [[nodiscard]] const std::list<std::unique_ptr<RecTree>>& Records() const { return m_records; }
  [[nodiscard]] std::vector<RecTree*> Roots() const;
  [[nodiscard]] RecTree* Find(RecKind kind) const;
  /// Every record except the root groups, and the records of a file.
  void RefreshProjectLayers();
  void ApplyVisibility();
  /// A tap on a record's icon.
  void ToggleShown(RecTree* record);
  /// Empties the tree; the layers' drawings stay.
  void RemoveAllLayers();

  // Files.
  /// The path of a file that the user chose with the add command: by its extension a drawing, the LandXML
  /// file (its HeXML points stored) or a picture; refused with a message when already loaded.
  void AddFile(const QString& path);
  [[nodiscard]] bool CheckNotLoaded(const QString& path);
  void LoadDxfLayer(const QString& path, const QString& conf);
  void ApplyDxfFileOption(RecTree* file);
  void LoadLandXmlLayer(const QString& path, const QString& conf, int skipRead, int storeHexml);
  void ReloadLandXmlLayer(const QString& path);
  void LoadImageLayer(const QString& path, const QString& extension, const QString& conf);
  [[nodiscard]] int GetImageCount() const;
  /// Removes the file of the record (DXF file, picture or LandXML file); false, after message 28845, for
  /// anything else.
  bool Remove(RecTree* record);

  // The project file.
  void LoadLayer(const QString& file, const QString& conf);
  void RestoreProjectLayers(const QString& conf);
  [[nodiscard]] QString GetLayerFileName(int n) const;
  [[nodiscard]] QString GetLayerConf(int n) const;
  [[nodiscard]] QString GetLandXmlLayerFile() const;
  [[nodiscard]] static int GetConfField(const QString& conf, int n);

  [[nodiscard]] BackgroundExtents GetExtents();
  [[nodiscard]] const BackgroundExtents& Extents() const { return m_extents; }

  [[nodiscard]] static QString GetFileTitle(const QString& path);

 private:
  RecTree* Add(RecKind kind, RecTree* parent, const QString& label, const QString& file, int shown);
  void Erase(RecTree* record);
  void SortChildren(RecTree* record);
  void ExtendExtents(scene::Key segment);
  [[nodiscard]] RecTree* FileRecord(int n) const;
  [[nodiscard]] bool ElementAlive(const lx::DXFObjectQV* element) const;
  void Tell(const QString& message);
  void Changed() {
    if (changed) changed();
  }
  int StoreHeXmlPoints(int store);

  IBackgroundHost& m_host;
  QLMModel& m_model;
  lx::LXDocQV& m_document;
  lx::DXFCollectionQV& m_dxf;
  std::list<std::unique_ptr<RecTree>> m_records;
  bool m_treeBuilt = false;
  int m_imageCounter = 0;
  BackgroundExtents m_extents;
};

/// True when -tol < (*a - *b) < tol.
[[nodiscard]] bool dbl_equalWithin(const double* a, const double* b, double tol);
/// True when `p` begins with `s`.
[[nodiscard]] bool str_isPrefixOf(const QString& s, const wchar_t* p);
