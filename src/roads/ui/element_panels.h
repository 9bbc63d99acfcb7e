#pragma once

/// The alignment editor's element panels: a line, a circular curve (also the program's curve calculator),
/// a spiral-curve-spiral group, a spiral and a chain of points. Each is a grid of labelled values, shown
/// while the alignment editor hides; it works on a copy of its element (the line and the chain on the
/// element, with a backup for Cancel), writes it back on OK and hands the element back to its owner with
/// the change of its start direction.

#include "landxml/alignment.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"
#include "units/direction_keeper.h"

#include <functional>
#include <memory>
#include <optional>

class CBtn;
class CComboEx;
class CGridCtrl;
class IRoadHost;

/// Who opened a panel: the alignment editor.
class IElementPanelOwner {
 public:
  virtual ~IElementPanelOwner() = default;
  /// The panel closed on `element` (and the `groupSize` - 1 elements after it, for a group); the elements
  /// after them turn by `directionChange` when `rotateFollowing`.
  virtual void ElementEdited(const lx::CoordGeomType* element, double directionChange, bool rotateFollowing,
                             int groupSize = 1) = 0;
};

/// What a row of a panel takes when typed into.
enum class RowValue { Other, Distance, Station, Angle, Direction };

/// A grid of labelled values: one label column and one value column, rows counted from 0.
class CValueGrid : public QWidget, public IDirectionKeeper {
  Q_OBJECT
 public:
  explicit CValueGrid(QWidget* parent = nullptr);
  ~CValueGrid() override;
  /// Shows the values again (`showAgain`) through every change of the units of `units` while the grid
  /// lives. A cell open for typing then shows its value the new way, and a text typed there and not yet
  /// taken stays to be read as the cell is left: shown again the new way where it reads as what its row
  /// takes (`rowValue`), and as typed where it does not (a recall, a word, a refused text).
  void ShowAgainThroughUnitChanges(const CSurveyUtility& units, std::function<RowValue(int row)> rowValue,
                                   std::function<void()> showAgain);
  void KeepDirectionsThrough(const std::function<void()>& change) override;
  void SetLabels(const QStringList& labels, int labelWidth);
  /// The value of a row; a locked value is shaded and can't be typed into.
  void SetValue(int row, const QString& text, bool editable);
  void SetChoice(int row, const QStringList& choices, const QString& text);
  void SetLabelIcon(int row, int iconId);
  [[nodiscard]] QString Value(int row) const;
  [[nodiscard]] int RowCount() const;
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// Called by a `ValueEdited` handler that cannot take the text: the row keeps its value and stays open
  /// with the text typed, and OK waits for it to be mended.
  void Refuse();

 signals:
  /// The user typed or chose a value.
  void ValueEdited(int row, const QString& text);
  /// The user tapped a row's label.
  void LabelTapped(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitLabels();
  CGridCtrl* m_grid;
  int m_labelWidth = 100;  ///< Design pixels; at most 45 % of a narrow grid.
  const CSurveyUtility* m_units = nullptr;
  std::function<RowValue(int row)> m_rowValue;
  std::function<void()> m_showAgain;
};

/// The line panel.
class CLineEditor : public CKWDialog {
  Q_OBJECT
 public:
  enum Row : int {
    kStartStation,
    kStartName,
    kStartNorthing,
    kStartEasting,
    kDirection,
    kLength,
    kEndNorthing,
    kEndEasting,
    kEndStation,
    kEndName,
    kRowCount
  };
  CLineEditor(IRoadHost& host, QWidget* parent = nullptr);
  ~CLineEditor() override;

  void EditLine(lx::Line* line, IElementPanelOwner* owner);
  void FillGrid();
  void OnValueEdited(int row, const QString& text);
  void OnLabelTapped(int row);
  [[nodiscard]] CValueGrid* Values() const { return m_values; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Close();
  void ApplyEndName(const QString& name);
  void DrawLine(bool clear);

  IRoadHost& m_host;
  CValueGrid* m_values = nullptr;
  lx::Line* m_pLine = nullptr;
  IElementPanelOwner* m_pOwner = nullptr;
  std::unique_ptr<lx::LineQV> m_pBackup;
};

/// The curve panel, and the curve calculator when it has no element.
class CCurveEditor : public CKWDialog {
  Q_OBJECT
 public:
  CCurveEditor(IRoadHost& host, QWidget* parent = nullptr);
  ~CCurveEditor() override;

  /// Opens on the curve, or as the calculator on a curve of its own with a null curve and owner.
  void EditCurve(lx::Curve* curve, IElementPanelOwner* owner);
  void FillGrid();
  void OnMethodChanged(int index);
  void OnValueEdited(int row, const QString& text);
  void OnLabelTapped(int row);
  void OnStoreCenter();
  [[nodiscard]] bool IsCalculator() const { return m_pOwner == nullptr; }
  [[nodiscard]] lx::CurveQV* Work() const { return m_pWork.get(); }
  [[nodiscard]] CValueGrid* Values() const { return m_values; }
  [[nodiscard]] CComboEx* Methods() const { return m_cboMethod; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

 private:
  void Close(bool accepted);
  void ApplyPoint(int row, const QString& name, double northing, double easting);
  void DrawCurve(bool clear);
  void StoreCurvePoint(const lx::PointType* point);
  void SetModeButtons();

  IRoadHost& m_host;
  CComboEx* m_cboMethod = nullptr;
  CValueGrid* m_values = nullptr;
  IElementPanelOwner* m_pOwner = nullptr;
  lx::Curve* m_pCurve = nullptr;
  std::unique_ptr<lx::CurveQV> m_pWork;
  std::unique_ptr<lx::CurveQV> m_pOwnCurve;
  double m_startDirection = 0;  ///< The element's start direction when the panel opened.
  int m_nPickRow = 0;
  bool m_solved = true;  ///< The last recomputation did not fail.
  QString m_strStartName, m_strEndName, m_strCenterName;
  QWidget* m_body = nullptr;
};

/// The spiral-curve-spiral panel.
class CSCSEditor : public CKWDialog {
  Q_OBJECT
 public:
  enum Row : int { kRotation, kSpiralIn, kSpiralOut, kRadius, kCurveLength, kRowCount = 19 };
  CSCSEditor(IRoadHost& host, QWidget* parent = nullptr);
  ~CSCSEditor() override;

  void EditGroup(lx::Spiral* in, lx::Curve* curve, lx::Spiral* out, IElementPanelOwner* owner);
  void FillGrid();
  void OnValueEdited(int row, const QString& text);
  [[nodiscard]] CValueGrid* Values() const { return m_values; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Close(bool accepted);
  void DrawGroup(bool clear);

  IRoadHost& m_host;
  CValueGrid* m_values = nullptr;
  lx::Spiral* m_pSpiralInElem = nullptr;
  lx::Curve* m_pCurveElem = nullptr;
  lx::Spiral* m_pSpiralOutElem = nullptr;
  std::unique_ptr<lx::SpiralQV> m_pSpiralInWork;
  std::unique_ptr<lx::CurveQV> m_pCurveWork;
  std::unique_ptr<lx::SpiralQV> m_pSpiralOutWork;
  IElementPanelOwner* m_pOwner = nullptr;
  double m_startDirection = 0;
  bool m_solved = true;
};

/// The spiral panel.
class CSpiralEditor : public CKWDialog {
  Q_OBJECT
 public:
  enum Row : int { kRotation, kRadiusStart, kRadiusEnd, kLength, kRowCount = 15 };
  CSpiralEditor(IRoadHost& host, QWidget* parent = nullptr);
  ~CSpiralEditor() override;

  void EditSpiral(lx::Spiral* spiral, IElementPanelOwner* owner);
  void FillGrid();
  void OnValueEdited(int row, const QString& text);
  [[nodiscard]] CValueGrid* Values() const { return m_values; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FinishEdit(double change);
  void DrawSpiral(bool clear);

  IRoadHost& m_host;
  CValueGrid* m_values = nullptr;
  lx::Spiral* m_pSpiral = nullptr;
  std::unique_ptr<lx::SpiralQV> m_pWorkSpiral;
  IElementPanelOwner* m_pAlignEditor = nullptr;
  bool m_solved = true;
};

/// The chain panel.
class CChainEditor : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int { kPickPoint = 2607, kRemovePoint = 1721, kPickLine = 2606, kRemoveAll = 1602 };
  CChainEditor(IRoadHost& host, QWidget* parent = nullptr);
  ~CChainEditor() override;

  void EditChain(lx::Chain* chain, lx::AlignmentQV* alignment, IElementPanelOwner* owner);
  /// The points of a line picked on the map; nothing when the pick was cancelled.
  void AddFigurePoints(const std::optional<QStringList>& names, bool centresLeftOut);
  void AddPointName(const QString& name, bool refresh);
  void RemovePointName(const QString& name);
  void FillGrid();
  void UpdateControls();
  void OnGridClicked(int row);
  void OnPickPoint();
  void OnPickLine();
  void OnRemoveAll();
  void OnRemovePoint();
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// Called by a `ValueEdited` handler that cannot take the text: the row keeps its value and stays open
  /// with the text typed, and OK waits for it to be mended.
  void Refuse();
  [[nodiscard]] int SelectedRow() const { return m_nSelectedRow; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FinishEdit();
  void DrawChain(bool clear);
  void CreateProfileFromChain();
  void LayOut();

  IRoadHost& m_host;
  /// The grid shown again when the units change while the panel is open.
  CDirectionFields m_directions;
  CBtn* m_buttons[4] = {};
  CBtn* m_okButton = nullptr;
  CBtn* m_cancelButton = nullptr;
  CGridCtrl* m_grid = nullptr;
  int m_nSelectedRow = 0;
  std::unique_ptr<lx::ChainQV> m_pBackup;
  lx::Chain* m_pChain = nullptr;
  lx::AlignmentQV* m_pAlignment = nullptr;
  IElementPanelOwner* m_pAlignEditor = nullptr;
};

/// Draws into the map's "workarea"/"alignment"/"selected" segment: with `draw` given it runs after the
/// segment was emptied, in colour index 1. Clears the marker layers 7 to 10 and the construction group 98.
void DrawSelectedElement(IRoadHost& host, const std::function<void(class QLMModel&)>& draw);
