#pragma once

/// What the road screens (the alignment list, the road settings, the alignment editor and its element
/// panels) need of the program: the design document, the units, the map, picks on the map, the point store
/// and the screens of other tools. A hook that a program does not fill answers "not available": the screen
/// then greys the button that needs it.

#include "landxml/document.h"
#include "platform/survey/pnt.h"
#include "roads/alignment_edit.h"

#include <QString>

#include <functional>
#include <optional>

class CComboEx;
class CKWDialog;
class CSurveyUtility;
class QLMView;
class QWidget;

class IRoadHost {
 public:
  virtual ~IRoadHost() = default;

  [[nodiscard]] virtual lx::LXDocQV& Document() = 0;
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
  /// The project's name, and the LandXML file path of the project ("%s%s.xml" of folder and name).
  [[nodiscard]] virtual QString ProjectName() const = 0;
  [[nodiscard]] virtual QString ProjectLandXmlPath() const = 0;
  /// The settings the alignment editor works by: "ForceTangential", "DynamicHorizontal", the report.
  [[nodiscard]] virtual roads::EditSettings EditSettings() = 0;
  /// Pieces of a spiral as the map draws it.
  [[nodiscard]] virtual int ViewResolution() const { return 32; }
  /// 1947 is the handheld that draws on the main map instead of a preview.
  [[nodiscard]] virtual int MachineType() const { return 0; }

  /// Writes the document to its own file through the save policy; false when it was not written.
  [[nodiscard]] virtual bool SaveDocument() = 0;

  // The map. A null view means the program has none: the screens then draw nothing.
  [[nodiscard]] virtual QLMView* MapView() const { return nullptr; }
  /// Hands the screen to the map until the map view bar gives it back to `dialog`.
  virtual void ShowMapViewBar(CKWDialog& dialog) { (void)dialog; }
  /// Every point picked on the map goes to `picked` (its name and position) until `EndPointPick`; a
  /// cancelled pick calls `cancelled`.
  virtual void StartPointPick(const QString& prompt, std::function<void(const Pnt&)> picked,
                              std::function<void()> cancelled) {
    (void)prompt, (void)picked, (void)cancelled;
  }
  virtual void EndPointPick() {}
  /// The names of the points of a line picked on the map, in vertex order, without the centres of its
  /// arcs (`centresLeftOut` tells when there were some); nothing when cancelled.
  [[nodiscard]] virtual bool CanPickLine() const { return false; }
  virtual void StartLinePick(std::function<void(std::optional<QStringList> names, bool centresLeftOut)> picked) {
    (void)picked;
  }
  /// The full-screen map again, and the main menu.
  virtual void RestoreFullScreen() {}
  virtual void ReturnToMainMenu() {}

  /// A point of the project's point store.
  [[nodiscard]] virtual std::optional<Pnt> FindStoredPoint(const QString& name) const = 0;
  /// Runs the store-point dialog on a new point; true when it was stored.
  virtual bool StorePoint(Pnt& point) {
    (void)point;
    return false;
  }

  // The other tools' screens.
  /// Fills a list with the built surfaces, the active one chosen; the surface manager opens with the list
  /// to refill when it closes.
  virtual void FillSurfaceList(CComboEx& list) { (void)list; }
  [[nodiscard]] virtual bool HasSurfaceManager() const { return false; }
  virtual void ShowSurfaceManager(CComboEx& list) { (void)list; }
  virtual void SetActiveSurface(lx::SurfaceQV* surface) { (void)surface; }
  /// The program settings at their road section.
  [[nodiscard]] virtual bool HasRoadOptions() const { return false; }
  virtual void ShowRoadOptions() {}
  /// The profile editor and the template tool; `closed` is called with the OK flag when they close.
  [[nodiscard]] virtual bool HasProfileEditor() const { return false; }
  virtual void EditProfile(lx::AlignmentQV& road, lx::ProfAlignQV& profile, std::function<void(bool)> closed) {
    (void)road, (void)profile, (void)closed;
  }
  [[nodiscard]] virtual bool HasTemplateTool() const { return false; }
  virtual void EditTemplate(lx::AlignmentQV& road, std::function<void(bool)> closed) { (void)road, (void)closed; }
  /// Staking the road: whether the stakeout manager agrees (it tells the user why not), and the start.
  [[nodiscard]] virtual bool HasAlignmentStaking() const { return false; }
  virtual bool CanStakeAlignment(lx::AlignmentQV& road) {
    (void)road;
    return false;
  }
  virtual void StakeAlignment(lx::AlignmentQV& road) { (void)road; }
  /// While an alignment is edited its own drawing on the map is emptied (the editor draws its copy); when
  /// the edit ends the alignment is drawn again as it now is.
  virtual void AlignmentDrawingChanged(lx::AlignmentQV& alignment, bool editing) { (void)alignment, (void)editing; }
  /// An alignment is about to be deleted: whoever refers to it forgets it, and its drawing goes.
  virtual void AlignmentDeleting(lx::AlignmentQV& alignment) { (void)alignment; }
};
