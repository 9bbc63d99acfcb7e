#pragma once

/// The drawing toolbar (frame mode 16): the crew draws on the map, segment after segment, from a stored
/// start point. A straight segment goes by direction and distance, an arc by start direction, radius and its
/// delta, length or chord, and stored points are joined straight, by arc or by curve. The next segment is
/// sketched on the map before anything is stored; Store keeps its points, linework and observation record,
/// Store... does the same through the store dialog, and Undo takes the last step back. A point field takes a
/// point tapped on the map while it has the focus, and each distance of a laser meter stores a segment.

#include "linework/draw_session.h"
#include "platform/widgets/toolbar.h"
#include "ui/direction_fields.h"

#include <QString>

#include <map>
#include <optional>
#include <set>

class CBtn;
class CComboEx;
class CEditEx;
class CSurveyUtility;
class QGridLayout;
class QLabel;
class QLMView;

/// What the bar asks of the frame.
class IDrawBarHost {
 public:
  virtual ~IDrawBarHost() = default;
  /// The map, or null.
  [[nodiscard]] virtual QLMView* MapView() const = 0;
  /// Makes the bar the frame's pick target: a point tapped on the map comes to `PointPicked`.
  virtual void StartPointPick() = 0;
  /// Ends the map pick step: the map returns to its selection operator.
  virtual void EndPickStep() = 0;
  /// True while the frame shows the bar in its frame mode.
  [[nodiscard]] virtual bool BarShown() const = 0;
  /// Hides the bar, restoring the frame mode before it, and brings the main menu back.
  virtual void HideBar() = 0;
  /// The screen is wider than high; a narrow one takes the shorter labels.
  [[nodiscard]] virtual bool IsLandscape() const = 0;
};

class CDrawToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int {
    kStore = 2837,
    kStoreWithDialog = 2936,
    kUndo = 28,
    kClose = 2691,
    kTurnLeft = 1153,
    kTurnRight = 2935,
    kClockwise = 2937,
    kCounterClockwise = 1154,
  };
  /// The pick step: which point field a map pick fills.
  enum PickStep : int { kNoPick = 0, kPickStart = 1, kPickSecond = 2, kPickThird = 3 };
  static constexpr char kSketchSegment[] = "drawtoolbar";

  CDrawToolbar(CSurveyUtility& units, CFigures& figures, IDrawPoints& points, IDrawBarHost& host,
               QWidget* parent = nullptr);
  ~CDrawToolbar() override;

  /// Starts a drawing run at `start` (a stored point), or on from the last vertex of `figure`, or from the
  /// start point kept from the last run. The mode and values of the last run stay; the undo steps go.
  void Open(const Pnt* start, linear_info* figure);
  /// A point tapped on the map: it fills the point field of the pick step.
  void PointPicked(const Pnt& point);
  /// A laser meter reading: a distance (kind 0) stores a segment at once, a direction (kind 1) is taken.
  void OnLaserReading(int kind, double distance, double direction);

  void OnCommand(int id);
  /// A choice in the mode, join and arc value lists, as the user makes it.
  void SetMode(DrawMode mode);
  void SetJoin(ConnectKind kind);
  void SetArcKind(ArcValueKind kind);
  /// Erases the sketch, then unless `eraseOnly` draws the next segment while the bar is shown.
  void RedrawPreview(bool eraseOnly = false);
  /// Shows the values in the fields, resolves the point fields again, and redraws the sketch.
  void UpdateControls();

  [[nodiscard]] CDrawSession& Session() { return m_session; }
  [[nodiscard]] bool PreviewValid() const { return m_previewValid; }
  [[nodiscard]] int PickStepNow() const { return m_pickStep; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] CComboEx* ModeList() const { return m_modeList; }
  [[nodiscard]] CComboEx* JoinList() const { return m_joinList; }
  [[nodiscard]] CComboEx* ArcKindList() const { return m_arcKindList; }
  [[nodiscard]] CComboEx* TurnList() const { return m_turnList; }
  [[nodiscard]] CEditEx* StartField() const { return m_startField; }
  [[nodiscard]] CEditEx* DistanceField() const { return m_distanceField; }
  [[nodiscard]] CEditEx* DirectionField() const { return m_directionField; }
  [[nodiscard]] CEditEx* StartDirectionField() const { return m_startDirectionField; }
  [[nodiscard]] CEditEx* RadiusField() const { return m_radiusField; }
  [[nodiscard]] CEditEx* ArcValueField() const { return m_arcValueField; }
  [[nodiscard]] CEditEx* SecondField() const { return m_secondField; }
  [[nodiscard]] CEditEx* ThirdField() const { return m_thirdField; }
  void ApplyScaling() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  void ShowModeGroup();
  /// Keeps every text of the bar readable: a label's column is never narrower than its longest word, the arc
  /// value's list than its longest item, nor a command than its caption; the shares of the width (labels 0.4,
  /// the first field 1.2 and the second the rest of a quarter) hold wherever they leave room for that.
  void FitLabels();
  void FieldFocused(QObject* field);
  void ShowHint(QObject* focus);
  void StartLeft();
  void SecondLeft();
  void ThirdLeft();
  void DistanceLeft();
  void ValueTyped(QObject* field, const QString& typed, bool leaving);
  /// The value that a recall of one of `recalls` gave the field, when its text is still the recall's.
  std::optional<double> ReturnedValue(CEditEx* field, int recalls);
  void Turn(int sign);
  void Store(bool withDialog);
  void Undo();
  void Close();
  void UpdateButtons();
  void FocusJoinField();
  void EndPick();

  CSurveyUtility& m_units;
  CFigures& m_figures;
  IDrawBarHost& m_host;
  CDrawSession m_session;
  int m_pickStep = kNoPick;
  bool m_previewValid = false;
  bool m_ready = false;
  std::set<QObject*> m_typed;  ///< Fields typed into since they last committed.

  QGridLayout* m_grid = nullptr;
  std::map<int, CBtn*> m_buttons;
  QLabel* m_startLabel = nullptr;
  QLabel* m_modeLabel = nullptr;
  QLabel* m_distanceLabel = nullptr;
  QLabel* m_directionLabel = nullptr;
  QLabel* m_startDirectionLabel = nullptr;
  QLabel* m_radiusLabel = nullptr;
  QLabel* m_joinLabel = nullptr;
  QLabel* m_secondLabel = nullptr;
  QLabel* m_thirdLabel = nullptr;
  CEditEx* m_startField = nullptr;
  CComboEx* m_modeList = nullptr;
  CEditEx* m_distanceField = nullptr;
  CEditEx* m_directionField = nullptr;
  CComboEx* m_turnList = nullptr;
  CEditEx* m_startDirectionField = nullptr;
  CDirectionFields m_directions;
  CEditEx* m_radiusField = nullptr;
  CComboEx* m_arcKindList = nullptr;
  CEditEx* m_arcValueField = nullptr;
  CComboEx* m_joinList = nullptr;
  CEditEx* m_secondField = nullptr;
  CEditEx* m_thirdField = nullptr;
};
