#pragma once

/// What the document's surfaces need to be built and drawn, and how other parts of the program read
/// them.
///
/// A surface (`SurfaceQV`, design_elements.h) exists in the surface library under its name while its
/// `built` flag is set. It is built from one of three sources: its LandXML definition (kind 0), a surface
/// file (kind 1: the library holds it from the moment the file is read) or the project's stored points with
/// the project's figures as breaklines (kind 2, the "Point Database" surface of the group "User Surfaces").
/// `SurfaceQV::Build` builds it when one of its display bits is on and clears it when all are off.
///
/// Reading a built surface: `SurfaceElevationAt` gives its height at a plan position (what stakeout needs
/// for cut and fill); anything else goes straight to the surface library by `SurfaceQV::getNameChar`.

#include "landxml/design_elements.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CSurveyUtility;
class IProgress;
class IUserPrompt;
class SurfaceLibrary;

namespace lx {

/// One figure of the project as a surface sees it: its first vertex and its feature code.
struct SurfaceFigure {
  const QLMFigureVertex* first = nullptr;
  QString code;
};

/// What building, drawing and describing a surface take from the program. Every member may be left as it
/// is: a surface then builds in the program's one library without progress, questions or drawing.
struct SurfaceBuildContext {
  SurfaceLibrary* library = nullptr;   ///< Null: the program's one library.
  QLMModel* model = nullptr;           ///< The map model the surfaces draw into; null: nothing is drawn.
  IProgress* progress = nullptr;       ///< Shows how far a build has come and lets the user cancel it.
  std::shared_ptr<void> keepAlive;     ///< Whatever the progress needs; goes with the last copy of the context.
  IUserPrompt* prompt = nullptr;       ///< Asks before adding more than 1000 breaklines; null: no question.
  bool preserveTin = true;             ///< "SurfacePreserveTIN": a definition's own faces are kept.
  bool faceColours = true;             ///< "SurfaceColours": faces take the library's colours.
  int mapColour = 1;                   ///< "MapColour": 1 dark background, 2 white background.
  bool skipBreaklineQuestion = false;  ///< Adds many breaklines without asking.
  /// The feature library's keep-out-of-surfaces mark of a code; unset: no code is kept out.
  std::function<bool(const QString& code)> codeKeepsOutOfSurfaces;
  /// The project's figures; unset: there are none.
  std::function<std::vector<SurfaceFigure>()> figures;
  /// The file of the project's LandXML layer, from which an unloaded definition is read again.
  std::function<QString()> landXmlFile;
  /// Redraws the map view after a drawing changed; unset: nothing.
  std::function<void()> redrawMap;
  /// The formatter of the statistics' distances, angles, areas and volumes; null: plain numbers.
  const CSurveyUtility* formatter = nullptr;

  [[nodiscard]] SurfaceLibrary& Library() const;
  [[nodiscard]] bool Cancelled() const;
  void Redraw() const {
    if (redrawMap) redrawMap();
  }
};

/// The height of a built surface at a plan position (in the project's unit), easting first; nothing when
/// the surface is not built or the position is outside its faces.
[[nodiscard]] std::optional<double> SurfaceElevationAt(const SurfaceQV& surface, double easting, double northing,
                                                       SurfaceLibrary* library = nullptr);

/// Every surface of every group, in collection order.
void ForEachSurface(SurfacesCollectionQV& surfaces, const std::function<void(SurfacesQV&, SurfaceQV&)>& visit);

}  // namespace lx

namespace lx {

/// The area and volume units of values in the project's distance unit (what the surface library gives):
/// square and cubic metres, international feet or US survey feet.
[[nodiscard]] int SurfaceAreaUnit(const CSurveyUtility& formatter);
[[nodiscard]] int SurfaceVolumeUnit(const CSurveyUtility& formatter);

}  // namespace lx
