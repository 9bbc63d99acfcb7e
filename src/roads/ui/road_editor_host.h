#pragma once

/// What the road editors (the profile editor, the template tool and its zone editor) need of the program:
/// the units, the map, the design document and the frame's view control. The application implements it;
/// tests and the gallery give plain ones.

class CKWDialog;
class CSurveyUtility;
class QLMView;

namespace lx {
class LXDocQV;
}

class IRoadEditorHost {
 public:
  virtual ~IRoadEditorHost() = default;
  [[nodiscard]] virtual const CSurveyUtility& Units() const = 0;
  /// The map, or null: the editors then draw no graph or preview.
  [[nodiscard]] virtual QLMView* MapView() const = 0;
  /// The project's design document, or null while no project is open.
  [[nodiscard]] virtual lx::LXDocQV* Document() const = 0;
  /// 1947 is the handheld on which the template tool also draws the template on the main map.
  [[nodiscard]] virtual int MachineType() const = 0;
  /// The main frame's view-control mode: 0 while the template tool draws on the map, 1 after.
  virtual void SetViewControlMode(int mode) = 0;
  /// Shows the full map for `dialog`, whose back button shows the dialog again; false when there is no map
  /// to show, and the dialog then stays.
  virtual bool ShowMapViewBar(CKWDialog& dialog) {
    (void)dialog;
    return false;
  }
};
