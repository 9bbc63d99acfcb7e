#pragma once

/// The project file `<name>.ini` in the project folder: which files the project uses, the job information,
/// the project's units and map grid, and its background layers. It is read in two passes: pass 0 (files,
/// job, units, grid) before the project's contents are opened, pass 1 (background layers and surfaces) at
/// the end of the opening. The keys LXML, LandXML, DXF and Units are read but never written.
///
/// Stored file names may hold "\" or "/" from another machine; the raw file always lies in the project
/// folder and the feature-code file in the data folder, whatever folder the stored value names.

#include "platform/base/atomic_file.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class IUserPrompt;

/// The folder, root and name of a project, from its folder path with or without a trailing separator.
struct ProjectPaths {
  QString folder;  ///< Ends with "/".
  QString root;    ///< The folder that holds the project folder, ending with "/".
  QString name;

  [[nodiscard]] static ProjectPaths FromFolder(const QString& path);
  /// folder + name + suffix (".ini", ".dbf", "_automap.csv", ...).
  [[nodiscard]] QString File(const QString& suffix) const { return folder + name + suffix; }
  [[nodiscard]] bool IsOpen() const { return !folder.isEmpty(); }
};

inline constexpr int kJobFieldCount = 8;
inline constexpr int kJobFieldLength = 64;  ///< Characters; longer texts are cut.
inline constexpr int kLayerSlots = 50;

/// The map grid of a project; an unset value is kUndefined and leaves the map's setting as it is.
struct ProjectGrid {
  double originX = -99999999.0, originY = -99999999.0, originZ = -99999999.0;
  double lengthX = -99999999.0, lengthY = -99999999.0;
  double intervalX = -99999999.0, intervalY = -99999999.0;
};

/// What pass 0 reads. Optional values are those that the file may leave unset.
struct ProjectFileValues {
  QString fcfFile;      ///< Full path in the data folder; empty when the file names none.
  QString featureList;  ///< As stored.
  QString rawFile;      ///< Full path in the project folder.
  int rawEncrypt = 1;
  std::optional<int> lengthUnit;  ///< From LengthUnit, else from the older Units key.
  std::optional<int> lengthPrecision;
  std::optional<int> angleUnit;
  std::optional<int> anglePrecision;
  std::array<QString, kJobFieldCount> job;  ///< CrewMembers, InstrumentName, InstrumentSN, Temperature,
                                            ///< Pressure, PPM, Note1, Note2.
  ProjectGrid grid;
};

/// A background layer or surface named by pass 1: the file (relative names taken below the project
/// folder) and its stored configuration.
struct ProjectLayer {
  QString file;
  QString configuration;
  bool surface = false;  ///< A triangulated surface file (".twb" in any letter case).
};

/// What the project file holds when it is written.
struct ProjectFileContents {
  QString fcfFile;  ///< The automap library file, stored as given.
  QString featureList;
  QString rawFile;  ///< Only its file name is stored.
  int rawEncrypt = 1;
  int lengthUnit = 1, lengthPrecision = 3, angleUnit = 8, anglePrecision = 0;
  std::optional<std::array<QString, kJobFieldCount>> job;  ///< Written when the survey state exists.
  std::optional<ProjectGrid> grid;   ///< Written when the map grid exists and its origin X is set.
  std::vector<ProjectLayer> layers;  ///< At most 50 are written.
};

enum class ProjectReadError { None, FolderMissing, FileUnreadable };

class ProjectFile {
 public:
  ProjectFile(ProjectPaths paths, IUserPrompt& prompt) : m_paths(std::move(paths)), m_prompt(prompt) {}

  /// Pass 0. `dataFolder` ends with a separator. On failure the user has been told and nothing is returned.
  [[nodiscard]] std::optional<ProjectFileValues> ReadValues(const QString& dataFolder) const;
  /// Pass 1: the layers in slot order, the older LXML (or LandXML) and DXF keys first.
  [[nodiscard]] std::optional<std::vector<ProjectLayer>> ReadLayers() const;
  /// Rewrites the file through a temporary file; on failure the old file stays whole, the user is told
  /// (text 22112) and false is returned. With no project open it writes nothing and succeeds.
  bool Write(const ProjectFileContents& contents) const;

  /// Whether the file can be opened as a project file; when it cannot, the user has been told.
  [[nodiscard]] bool CanOpen() const;

  [[nodiscard]] ProjectReadError LastError() const { return m_error; }

 private:
  bool Open(class IniFile& file) const;

  ProjectPaths m_paths;
  IUserPrompt& m_prompt;
  mutable ProjectReadError m_error = ProjectReadError::None;
};

/// The names of the job fields, in their order.
[[nodiscard]] const std::array<const char*, kJobFieldCount>& JobFieldKeys();
