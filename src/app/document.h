#pragma once

/// The open project: its folder, name and project file, its point group with the point table behind it,
/// its automap table and its raw file. There is one document for the whole run; opening or creating a
/// project fills it, and emptying it leaves no project open (an empty name). The project's points are
/// reached through the application's point store, which the opening attaches to the group.

#include "landxml/document.h"
#include "settings/project_file.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CEdFcfDoc;
class CFeatureDB;
class CFigures;
class CQuenterlodeApp;
namespace lx {
class CgPointsQV;
}

/// The header line of a new automap table, exactly as the feature-code library reads it.
inline constexpr const char* kAutomapHeader =
    "KEY,DESC TEXT,DESC LAYER,SYMBOL,SYM SCALE,SYM LAYER,SYM TRIM,MOVE DESC,MOVE NUM,MOVE ELEV,MOVE NODE,CONNECT,"
    "LINE LAYER,LINE TYPE,COLOR,2D,LINES,PLINE WIDTH,LEGAL DESC\n";

class C3DGridSettings;

/// The project file's map grid into the map's grid settings: each value the file sets replaces the map's.
void ApplyProjectGrid(const ProjectGrid& grid, C3DGridSettings& settings);
/// The map's grid as the project file keeps it; none while its origin easting is unset.
[[nodiscard]] std::optional<ProjectGrid> SavedProjectGrid(const C3DGridSettings& settings);

/// The background layer manager as the project sees it: it restores and gives back the project file's
/// background entries (all but the surface files) and holds the project's LandXML layer.
class IBackgroundLayers {
 public:
  virtual ~IBackgroundLayers() = default;
  virtual void Restore(const ProjectLayer& layer) = 0;
  [[nodiscard]] virtual std::vector<ProjectLayer> Entries() const = 0;
  [[nodiscard]] virtual QString GetLandXmlLayerFile() const = 0;
  /// Makes the file the LandXML layer without reading it, after the document was saved to it.
  virtual void ReloadLandXmlLayer(const QString& path) = 0;
  /// Forgets every background layer when the project closes.
  virtual void Clear() = 0;
  /// The extents of what the layers show (west, south, east, north in world coordinates), when something is
  /// shown that is more than a point.
  [[nodiscard]] virtual std::optional<std::array<double, 4>> ShownExtents() { return std::nullopt; }
};

class CQuenterlodeDoc : public lx::ISaveTarget {
 public:
  explicit CQuenterlodeDoc(CQuenterlodeApp& app);
  ~CQuenterlodeDoc() override;

  [[nodiscard]] QString GetProjectFolder() const { return m_paths.folder; }
  [[nodiscard]] QString GetProjectName() const { return m_paths.name; }
  [[nodiscard]] QString GetRootFolder() const { return m_paths.root; }
  /// folder + name + suffix; empty with no project.
  [[nodiscard]] QString MakeProjectFilePath(const QString& suffix) const;
  [[nodiscard]] const QString& RawFile() const { return m_rawFile; }
  [[nodiscard]] int RawEncrypt() const { return m_rawEncrypt; }

  /// Whether the project file in `folder` can be read; when it cannot, the user has been told.
  [[nodiscard]] bool CanOpenDocument(const QString& folder) const;
  /// Opens the project in `folder`; false when it could not be opened (the user has been told).
  bool OnOpenDocument(const QString& folder);
  /// Makes a new project folder (the path without trailing separator) with its first project file and
  /// opens it; on failure nothing of it is left behind and false is returned.
  bool CreateProject(const QString& folder);
  /// Writes the project file; true with no project open.
  bool SaveProjectIni();
  /// Reads pass 0 (files, job, units, grid) or 1 (layers); false when the file could not be read.
  bool LoadProjectIni(int pass);
  /// Leaves no project open, and nothing of the closed project for the next: its map grid goes too.
  void DeleteContents();
  /// Saves the project file, then empties the document.
  void OnCloseDocument();

  /// The project's point group; null with no project open.
  [[nodiscard]] lx::CgPointsQV* PointGroup() const;
  /// The project's feature-code library and its figures, kept for the run and filled at each opening.
  [[nodiscard]] CEdFcfDoc& GetFeatureLibrary() const { return *m_featureLibrary; }
  [[nodiscard]] CFigures& GetFigures() const { return *m_figures; }
  /// The project's feature attribute library, or null when the project names none or it could not be read.
  [[nodiscard]] CFeatureDB* GetFeatureDB() const { return m_attributes.get(); }

  /// The project's background layers and surface files as the project file names them, in their order;
  /// written back with the project file.
  [[nodiscard]] const std::vector<ProjectLayer>& Layers() const { return m_layers; }
  /// Reads a design file into the project's LandXML document and makes it the project's LandXML layer;
  /// false when it was not read (the user has been told). There is one LandXML layer at a time.
  bool LoadLandXmlLayer(const QString& path, const QString& configuration);
  /// Draws the design file's alignments and points on the map, the points in the styles of their codes.
  void DrawLandXml();

  // What saving the LandXML document needs of the project.
  [[nodiscard]] QString GetLandXmlLayerFile() const override {
    return m_background ? m_background->GetLandXmlLayerFile() : m_landXmlFile;
  }
  /// The background layer manager, which then keeps the project's background layers; not owned.
  void SetBackgroundLayers(IBackgroundLayers* layers) { m_background = layers; }
  [[nodiscard]] const IBackgroundLayers* BackgroundLayers() const { return m_background; }
  [[nodiscard]] IBackgroundLayers* BackgroundLayers() { return m_background; }
  void ReloadLandXmlLayer(const QString& path) override;
  QString ChooseFile() override;

 private:
  bool OpenProjectContents();
  void OpenRawFile();
  void SetPaths(const QString& folder);
  void OpenLayers();
  [[nodiscard]] static bool IsLandXmlFile(const QString& path);

  CQuenterlodeApp& m_app;
  ProjectPaths m_paths;
  QString m_rawFile, m_appliedRawFile;
  int m_rawEncrypt = 1;
  QString m_featureList;
  QString m_fcfFile, m_appliedFcfFile;
  std::unique_ptr<CEdFcfDoc> m_featureLibrary;
  std::unique_ptr<CFigures> m_figures;
  std::unique_ptr<CFeatureDB> m_attributes;
  std::vector<ProjectLayer> m_layers;
  QString m_landXmlFile;
  IBackgroundLayers* m_background = nullptr;
};
