#pragma once

/// The point tool (frame mode 5): the bar shown when the user picks a point on the map. It names the point,
/// marks it, shows it in the map's status line and offers every action that starts from one point: inverse,
/// linework, offset, stake, edit, delete, next and previous stored point, zoom, a new point, storing a design
/// or drawing point as a project point, and the point or stake list.

#include "map/view.h"
#include "platform/widgets/toolbar.h"

#include <optional>

class CBtn;
class CEditEx;

/// What the point tool needs of the point store, the raw file, the store dialog and the frame.
class IPointToolFrame {
 public:
  virtual ~IPointToolFrame() = default;
  /// The point of the main group by name, or none.
  [[nodiscard]] virtual std::optional<Pnt> FindPoint(const QString& name) const = 0;
  /// Steps a point record to the next or previous stored point; false at the end or for a name not stored.
  virtual bool GetNextPnt(Pnt& point) const = 0;
  virtual bool GetPrevPnt(Pnt& point) const = 0;
  /// Deletes the stored point with its delete record; false when the point was kept (the user was told why).
  virtual bool DeletePoint(const QString& name) = 0;
  /// The store dialog on a stored point (edit) or a new one; true when accepted, with the point updated. The
  /// point is stored with its store record (an edit that changes nothing needs none), or not at all.
  virtual bool EditPoint(Pnt& point) = 0;
  virtual bool StoreNewPoint(Pnt& point) = 0;
  [[nodiscard]] virtual QString NextPointName() const = 0;
  [[nodiscard]] virtual QString OccupiedName() const = 0;
  [[nodiscard]] virtual QString BacksightName() const = 0;
  virtual bool AskYesNo(const QString& title, const QString& text) = 0;
  [[nodiscard]] virtual int FrameMode() const = 0;
  [[nodiscard]] virtual int TopoToolbarRow() const = 0;
  virtual void ShowPointTool(int show) = 0;
  virtual void ClearCurrentPoint() = 0;
  virtual void ShowInverseToolbar(const Pnt& point) = 0;
  virtual void ShowDrawToolbar(const Pnt& point) = 0;
  virtual void ShowOffsetToolbar(const Pnt& point) = 0;
  /// Chooses the stake mode, then stakes the point.
  virtual void StakePoint(const Pnt& point) = 0;
  virtual void OpenStakeList() = 0;
  [[nodiscard]] virtual std::optional<QString> ChoosePointFromDatabase() = 0;
  /// Command 1761 to the first topo toolbar, before a new point is stored.
  virtual void PostNewPointCommand() = 0;
  /// Whether the program has the tool behind a command (inverse, draw, offset, stake, the lists); a command
  /// without one stays greyed.
  [[nodiscard]] virtual bool HasTool(int command) const {
    (void)command;
    return true;
  }
};

class CPointTool : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int {
    kDraw = 50,
    kOffset = 1152,
    kEdit = 1184,
    kDelete = 1188,
    kZoom = 1632,
    kPrevious = 1641,
    kNext = 1719,
    kStake = 1995,
    kInverse = 2683,
    kClose = 2691,
    kNew = 2807,
    kStoreAs = 2837,
    kList = 2986,
  };
  static constexpr int kPicked = 2382, kCancelled = 2472;

  CPointTool(QLMView& view, IPointToolFrame& frame, QWidget* parent = nullptr);

  /// Makes a point the bar's point; none gives an empty, invalid bar.
  void ShowPoint(const Pnt* point);
  int Refresh();
  void MarkPoint(int clear);
  int InputCallback(int code, const Pnt* point);
  [[nodiscard]] int IsValid() const { return m_valid; }
  void ZoomToPoint();
  void OnCommand(int id);
  /// The name field's text changed (typing) or the field was left.
  void OnNameChanged();
  void OnNameLeft();
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] CEditEx* NameField() const { return m_nameField; }
  [[nodiscard]] const Pnt& WorkPoint() const { return m_work; }
  [[nodiscard]] const QString& PointName() const { return m_name; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  /// A high-resolution screen gives the name field and the worded buttons the large font.
  void ApplyScaling() override;

 private:
  void UpdateButtons();
  void RemoveMarker();
  void Delete();
  void LoadControls();
  void Layout();
  std::map<int, QString> m_captions;  ///< each command button's caption on one line
  /// Two rows of 32-pixel buttons, 400 pixels wide; the frame gives the bar this height.
  [[nodiscard]] QSize sizeHint() const override;

  QLMView& m_view;
  IPointToolFrame& m_frame;
  std::map<int, CBtn*> m_buttons;
  CEditEx* m_nameField = nullptr;
  QString m_name;
  int m_valid = 0;
  bool m_bound = false;        ///< The first shown point has set the fonts.
  std::optional<Pnt> m_point;  ///< The stored, design or drawing point the bar shows.
  Pnt m_work;
};
