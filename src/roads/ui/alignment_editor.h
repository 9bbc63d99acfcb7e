#pragma once

/// The alignment editor: the list of the elements of an alignment's centre line, with their kind, length
/// and end station. Elements are added after the chosen one (a line, a curve, a spiral, a spiral-curve-
/// spiral group or a chain of points), edited in their panels and deleted; a preview or the map shows the
/// alignment and the chosen element. The editor works on a copy: OK writes it into the alignment, Cancel
/// leaves the alignment as it was.

#include "roads/alignment_drawing.h"
#include "roads/alignment_edit.h"
#include "roads/ui/element_panels.h"

#include <functional>
#include <memory>

class CBtn;
class CGridCtrl;
class CQLMControl;
class IRoadHost;
class QMenu;

class CAlignEditor : public CKWDialog, public IElementPanelOwner {
  Q_OBJECT
 public:
  enum Command : int {
    kAddLine = 31508,
    kAddCurve = 31509,
    kAddSpiral = 31510,
    kAddSpiralCurveSpiral = 31511,
    kAddChain = 31512,
    kEdit = 1015,
    kAdd = 1718,
    kDelete = 1721,
    kView = 1722,
    kMap = 1723,
  };

  CAlignEditor(IRoadHost& host, QWidget* parent = nullptr);
  ~CAlignEditor() override;

  /// Opens on the road; `closed` is called with the OK flag when the editor closes.
  void Open(lx::AlignmentQV& alignment, std::function<void(bool accepted)> closed);
  void ElementEdited(const lx::CoordGeomType* element, double directionChange, bool rotateFollowing,
                     int groupSize = 1) override;
  /// Runs a command of the table: the add commands, edit, delete, view, map.
  void OnCommand(int id);
  void OnGridClick(int row);
  void OnGridDoubleClick(int row);
  void FillGrid();
  /// On machine type 1947, the marks at the start and at each element's end on the main map, or with `erase`
  /// none.
  void DrawStationMarks(bool erase);

  [[nodiscard]] roads::AlignmentEdit& Edit() { return m_edit; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] bool PreviewOn() const { return m_viewToggle; }
  [[nodiscard]] CLineEditor& LinePanel() { return *m_lineEditor; }
  [[nodiscard]] CCurveEditor& CurvePanel() { return *m_curveEditor; }
  [[nodiscard]] CSCSEditor& GroupPanel() { return *m_scsEditor; }
  [[nodiscard]] CSpiralEditor& SpiralPanel() { return *m_spiralEditor; }
  [[nodiscard]] CChainEditor& ChainPanel() { return *m_chainEditor; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void EditCurrent();
  void OpenPanel(CKWDialog& panel);
  void UpdateButtons();
  /// The edited alignment and the current element on the map, and the preview when it shows.
  void Draw();
  void Close(bool accepted);
  void LayOut();

  IRoadHost& m_host;
  roads::AlignmentEdit m_edit;
  roads::EditedAlignmentDrawing m_drawing;
  std::function<void(bool)> m_closed;
  bool m_viewToggle = false;
  bool m_previewLinked = false;
  CGridCtrl* m_grid = nullptr;
  CQLMControl* m_preview = nullptr;
  CBtn* m_buttons[5] = {};
  QMenu* m_addMenu = nullptr;
  std::unique_ptr<CLineEditor> m_lineEditor;
  std::unique_ptr<CCurveEditor> m_curveEditor;
  std::unique_ptr<CSCSEditor> m_scsEditor;
  std::unique_ptr<CSpiralEditor> m_spiralEditor;
  std::unique_ptr<CChainEditor> m_chainEditor;
};
