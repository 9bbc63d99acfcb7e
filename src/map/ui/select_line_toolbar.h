#pragma once

/// The bar with which a tool asks the user for a line (frame mode 10): a stored figure picked on the map,
/// one segment of a figure, or a line built from two or three points (straight, an arc about a centre either
/// way, or an arc through a third point). The choice is drawn in the sketch "selectline"; on accept it is
/// handed back as a figure (a segment and a line by points as a temporary figure that the bar owns until the
/// next accept), on cancel as none. The chosen segment stays readable for the layout dialogs.

#include "map/view.h"
#include "platform/widgets/toolbar.h"

#include <array>
#include <memory>
#include <optional>

class CBtn;
class CComboEx;
class CEditEx;
class CFigures;
class QGridLayout;
class QLabel;
struct linear_info;
struct segment_pnt;

/// What the bar needs of the frame and the point store.
class ISelectLineFrame {
 public:
  virtual ~ISelectLineFrame() = default;
  /// Makes the bar the frame's pick target with map operator `op`: 2 picks points, 3 picks lines.
  virtual void SetMouseOperator(int op) = 0;
  /// Drops the pick target; the map returns to its selection operator.
  virtual void ResetMouseOperator() = 0;
  /// The stored point of a name; with `tell` a name that is not stored has shown its message.
  [[nodiscard]] virtual std::optional<Pnt> ResolvePoint(const QString& name, bool tell) = 0;
  /// Hides the bar (show 0): the frame restores its mode and hands the chosen line to the requester.
  virtual void ShowSelectLineToolbar(int show) = 0;
};

class CSelectLineToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  static constexpr int kPicked = 2382;
  enum Command : int { kAccept = 1481, kCancel = 1501, kReverse = 1983 };
  enum Mode : int { kFigure = 1, kSegment = 2, kPoints = 3 };
  /// Line types of mode 3.
  enum LineType : int { kStraight = 0, kArcClockwise = 1, kArcCounterClockwise = 2, kArcThrough = 3 };
  enum Field : int { kStart = 1, kEnd = 2, kThird = 3 };

  CSelectLineToolbar(QLMView& view, CFigures& figures, ISelectLineFrame& frame, QWidget* parent = nullptr);
  ~CSelectLineToolbar() override;

  /// Readies the bar for a requester; `segmentOnly` 1 when it takes a single segment only.
  void Start(int segmentOnly);
  /// A pick on the map: in modes 1 and 2 the vertex whose graphics were tapped, in mode 3 a point.
  int InputCallback(int code, segment_pnt* vertex);
  int InputCallback(int code, const Pnt* point);

  /// The line handed back: the chosen figure after accept, null after cancel.
  [[nodiscard]] linear_info* GetResult() const { return m_figure; }
  /// Shows the chosen line's length again, in the units in force.
  void ShowInfoAgain() { UpdateInfo(); }
  [[nodiscard]] segment_pnt* ChosenSegment() const { return m_segment; }

  /// Records `figure` and its vertex `segment` as the chosen line, as a line staked from the line command bar
  /// is; the layout dialogs read it back.
  void SetChosenLine(linear_info* figure, segment_pnt* segment) {
    m_figure = figure;
    m_segment = segment;
  }
  /// A figure or vertex is about to be freed: the bar lets go of it (null: nothing of that kind).
  void Forget(const linear_info* figure, const segment_pnt* vertex);

  void SelectMode(int mode);
  void SelectLineType(int type);
  void OnAccept();
  void OnCancel();
  void OnReverse();

  [[nodiscard]] int GetMode() const { return m_mode; }
  [[nodiscard]] int GetLineType() const { return m_lineType; }
  [[nodiscard]] bool SelectionDrawn() const { return m_drawn; }
  [[nodiscard]] QString Information() const { return m_info; }
  [[nodiscard]] CEditEx* PointField(int field) const { return m_fields.at(field - 1); }
  [[nodiscard]] CComboEx* ModeList() const { return m_modeList; }
  [[nodiscard]] CComboEx* LineTypeList() const { return m_typeList; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] QLabel* ThirdLabel() const { return m_labels[3]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// A high-resolution screen gives the buttons, the lists, the point fields and the texts the large font.
  void ApplyScaling() override;

 private:
  /// On a high-resolution screen the lists, fields and labels take the buttons' large font.
  void GiveLargeFont(bool large);
  void Layout();
  /// Places the controls in the bar's columns, or in the narrow bar's rows.
  void Arrange(bool narrow);
  void FillModeList();
  void ApplyMode();
  void ApplyLineType();
  void ResolvePoints();
  void DrawSelection();
  void UpdateInfo();
  void LoadControls();
  void EndPointPick();
  void FieldEntered(int field);
  void FieldLeft(int field);
  /// `committedBefore`: the field's text as it stood before this leaving, which tells whether it changed.
  void FieldLeft(int field, const QString& committedBefore);
  void RemoveSketch();
  [[nodiscard]] std::optional<Pnt>& PointOf(int field) { return m_points.at(field - 1); }
  [[nodiscard]] QString LineName() const;

  QLMView& m_view;
  CFigures& m_figures;
  ISelectLineFrame& m_frame;
  /// Narrower than this (in design pixels), the bar puts its lists and fields on lines of their own.
  static constexpr int kNarrowBar = 320;
  QGridLayout* m_grid = nullptr;
  bool m_arranged = false;
  bool m_narrow = false;
  std::map<int, CBtn*> m_buttons;
  CComboEx* m_modeList = nullptr;
  CComboEx* m_typeList = nullptr;
  std::array<CEditEx*, 3> m_fields{};  ///< Start, end, third point.
  std::array<QLabel*, 4> m_labels{};   ///< Line type, start, end, third point.
  QLabel* m_modeLabel = nullptr;
  QLabel* m_infoText = nullptr;
  QString m_info;
  QString m_extra;
  std::array<std::optional<Pnt>, 3> m_points;
  bool m_ready = false;
  bool m_drawn = false;
  bool m_leaving = false;
  int m_mode = kFigure;
  int m_lineType = kStraight;
  int m_pickedField = kStart;
  int m_segmentOnly = -1;
  linear_info* m_figure = nullptr;
  segment_pnt* m_segment = nullptr;
  std::unique_ptr<linear_info> m_temporary;
};
