#pragma once

/// The frame's docking of its bars round the map: each bar, in the order the frame added it, takes its edge
/// of the room that the bars before it left, across the whole of that room; the map fills what remains. So a
/// bar added first on the right runs the full height of the window, and a bar added after it at the bottom
/// stops at its left edge. Hidden bars take no room.
///
/// The bars across lay their buttons over a row of limited width from their left edge. A bar at a side
/// that docks before them widens, by up to half its own width, so that their rows reach it rather than end
/// short of it.

#include <QLayout>

#include <vector>

enum class DockSide : int;

class FrameDockLayout : public QLayout {
 public:
  explicit FrameDockLayout(QWidget* parent = nullptr) : QLayout(parent) {}
  ~FrameDockLayout() override;

  /// Puts `bar` at `index` of the docking order (clamped to the end), on its edge.
  void InsertBar(int index, QWidget* bar, DockSide side);
  /// The widget that fills the room the bars leave.
  void SetCentre(QWidget* centre);
  /// The width of the rows of the bars across, in pixels; 0 (the default) for rows as wide as their bars.
  void SetRowWidth(int width);

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  void setGeometry(const QRect& rect) override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;

 private:
  struct Docked {
    QLayoutItem* item;
    DockSide side;
  };
  [[nodiscard]] QSize Accumulate(bool minimum) const;
  /// Whether a bar across, shown, docks after the bar at `index`.
  [[nodiscard]] bool AcrossBarFollows(std::size_t index) const;

  std::vector<Docked> m_bars;
  QLayoutItem* m_centre = nullptr;
  int m_rowWidth = 0;
};
