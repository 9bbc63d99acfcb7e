#pragma once

/// The surface manager's work, below its screen: which display parts of each surface are on, the active
/// surface, rebuilding every surface, loading, writing and removing surface files, the lists of built
/// surfaces that other screens offer, and the project file's entries for the loaded surface files.

#include "landxml/document.h"
#include "landxml/surface_elements.h"

#include <QString>

#include <vector>

class CSurveyUtility;

/// What the surface screens need of the application.
class ISurfaceHost {
 public:
  virtual ~ISurfaceHost() = default;
  /// The project's LandXML document, which holds the surfaces.
  [[nodiscard]] virtual lx::LXDocQV& Document() = 0;
  /// What every build and drawing of a surface takes, with the settings of the moment.
  [[nodiscard]] virtual lx::SurfaceBuildContext BuildContext() = 0;
  /// The surface that stakeout stakes to, and whether surface elevations are in use.
  [[nodiscard]] virtual lx::SurfaceQV* ActiveSurface() const = 0;
  virtual void SetActiveSurface(lx::SurfaceQV* surface) = 0;
  virtual void SetSurfaceElevations(bool on) = 0;
  /// A surface is about to be deleted: every other reference to it is dropped (a road's surface).
  virtual void ForgetSurface(const lx::SurfaceQV* surface) { (void)surface; }
  [[nodiscard]] virtual QString ProjectFolder() const = 0;
  [[nodiscard]] virtual QString DataFolder() const = 0;
  [[nodiscard]] virtual const CSurveyUtility& Utility() const = 0;
  /// Writes the project file (the loaded surface files among its layers).
  virtual void SaveProjectIni() {}
  /// Appends a block to the project's computation history.
  virtual void AppendCogoHistory(const QString& text) { (void)text; }
  virtual void RedrawMap() {}
  /// The application settings "SurfacePreserveTIN" and "SurfaceColours", and saving them to the
  /// program's settings file.
  [[nodiscard]] virtual bool PreserveTin() const = 0;
  [[nodiscard]] virtual bool FaceColours() const = 0;
  virtual void SetSurfaceDisplaySettings(bool preserveTin, bool faceColours) = 0;
};

/// A display part of a surface: 0 contours, 1 faces, 2 edges.
enum class SurfacePart : int { Contours = 0, Faces = 1, Edges = 2 };

/// The state bit of a display part: 0x2000, 0x200, 0x1000.
[[nodiscard]] std::uint32_t SurfacePartBit(SurfacePart part);

/// The tree's images: 0 off, 1 on, 2 partly on, 3 a group.
enum class SurfaceImage : int { Off = 0, On = 1, Partly = 2, Group = 3 };
[[nodiscard]] SurfaceImage PartImage(const lx::SurfaceQV& surface, SurfacePart part);
/// Off with no part on, on with all three, partly otherwise.
[[nodiscard]] SurfaceImage SurfaceImageOf(const lx::SurfaceQV& surface);

/// A text that the surface files can't carry: one with a blank followed by a hyphen.
[[nodiscard]] bool HasDashName(const QString& text);

/// An entry of a caller's list of built surfaces.
struct SurfaceListEntry {
  QString name;
  lx::SurfaceQV* surface = nullptr;
};

/// The built surfaces of every group in collection order; `selected` is the active surface's position, or
/// the first entry (-1 when there is none).
[[nodiscard]] std::vector<SurfaceListEntry> BuiltSurfaces(lx::LXDocQV& document, const lx::SurfaceQV* active,
                                                          int& selected);

class CSurfaceManager {
 public:
  explicit CSurfaceManager(ISurfaceHost& host) : m_host(host) {}

  [[nodiscard]] ISurfaceHost& Host() { return m_host; }

  /// A tap on a display part's icon: toggles its bit and rebuilds every surface. The failing surfaces come
  /// back.
  std::vector<lx::SurfaceQV*> TogglePart(lx::SurfaceQV& surface, SurfacePart part);
  /// A tap on a surface's icon: with no part on, all three go on and it becomes the active surface (surface
  /// elevations on); otherwise all go off and there is no active surface (surface elevations off).
  std::vector<lx::SurfaceQV*> ToggleSurface(lx::SurfaceQV& surface);
  /// Builds (force 1: rebuilds) every surface by its display parts; the surfaces that failed.
  std::vector<lx::SurfaceQV*> RebuildAll(int force);

  enum class LoadResult { Loaded, DashName, Failed };
  /// Loads a surface file as a new group; `group` gets it. `error` says why a file failed.
  LoadResult LoadFile(const QString& path, lx::SurfacesQV** group = nullptr, QString* error = nullptr);
  /// Writes a built surface to a surface file under the stored name; false (with `error`) when the
  /// library could not write it.
  bool WriteSurface(const lx::SurfaceQV& surface, const QString& path, const QString& storedName,
                    QString* error = nullptr);
  /// Removes a group loaded from a surface file, dropping every reference to its surfaces first. False when
  /// the group did not come from a surface file.
  bool RemoveFileGroup(lx::SurfacesQV* group);
  /// Deletes every surface group but the document's "User Surfaces" (project close): the library forgets
  /// every surface, the user surface is unbuilt, no surface stays active and the dropped groups' map
  /// segments go with them.
  void ClearSurfaces();

  /// The groups loaded from surface files, in collection order.
  [[nodiscard]] std::vector<lx::SurfacesQV*> FileGroups() const;
  /// The project file's entry of the index-th loaded surface file: its path, relative when it lies in the
  /// project folder; empty past the last file.
  [[nodiscard]] QString GetSurfaceFileEntry(int index) const;
  /// The companion text of that entry: the file group's display flag (bit 0x8000), then "," and the key of
  /// every group of the collection.
  [[nodiscard]] QString GetSurfaceFileConf(int index) const;
  /// Restores one entry at project open; a relative path is taken in the project folder. The companion
  /// text is not used.
  lx::SurfacesQV* LoadSurfaceFileEntry(const QString& path, const QString& configuration);

  /// The last surface file chosen or restored.
  QString m_strLastSurfaceFile;

 private:
  /// Drops the application's references to a surface about to be deleted.
  void Forget(const lx::SurfaceQV& surface);

  ISurfaceHost& m_host;
};
