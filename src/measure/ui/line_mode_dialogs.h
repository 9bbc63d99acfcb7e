#pragma once

/// The four line measurement modes on the common frame of the shot grid: the crossing of two measured lines,
/// a point on a line where an angles-only sight meets it, a point at typed offsets from a line, and the foot
/// of the perpendicular from a third point (measured, typed by name or picked on the map) onto a line.

#include "measure/ui/shot_grid_dialog.h"

class CBtn;
class CEditEx;

/// Two lines of two measured points each; their crossing in plan, at the mean of the two grades.
class CLineIntersectDlg : public CShotGridDlg {
  Q_OBJECT
 public:
  explicit CLineIntersectDlg(ShotGridServices services, QWidget* parent = nullptr);

 protected:
  bool ComputePoint(Pnt& point, QString& failure) override;
  void ApplyElevation(Pnt&) override {}
};

/// Two measured line points and an angles-only sight to the corner on that line.
class CLineAngOffsetDlg : public CShotGridDlg {
  Q_OBJECT
 public:
  explicit CLineAngOffsetDlg(ShotGridServices services, QWidget* parent = nullptr);

 protected:
  bool ComputePoint(Pnt& point, QString& failure) override;
  void ApplyElevation(Pnt&) override {}
  /// Angles only for the corner, with distance for the line points.
  void BeforeMeasure() override;
};

/// Two measured line points and three typed offsets: along the line from the first, square to it and up
/// from its grade, each with a button for its direction.
class CLineDistOffsetDlg : public CShotGridDlg {
  Q_OBJECT
 public:
  explicit CLineDistOffsetDlg(ShotGridServices services, QWidget* parent = nullptr);

  [[nodiscard]] CEditEx* OffsetEdit(int which) const { return m_edits[which]; }
  [[nodiscard]] CBtn* SignButton(int which) const { return m_signs[which]; }

 protected:
  bool ComputePoint(Pnt& point, QString& failure) override;
  void ApplyElevation(Pnt&) override {}
  void WriteExtraNotes() override;
  void OnFilled() override { ShowOffsets(); }

 private:
  void ShowOffsets();
  void ReadOffset(int which);

  CEditEx* m_edits[3];
  CBtn* m_signs[3];
};

/// Two measured line points and the point to drop onto the line: measured, or a stored point typed by name
/// or picked on the map.
class CLinePerpPntDlg : public CShotGridDlg {
  Q_OBJECT
 public:
  explicit CLinePerpPntDlg(ShotGridServices services, QWidget* parent = nullptr);

  /// The controller's hand-over: a shot, or a point picked on the map for the third slot.
  void PrepareShot(const Shot* shot, const Pnt* picked, int kind, int reset) override;

  [[nodiscard]] CEditEx* NameEdit() const { return m_name; }
  [[nodiscard]] CBtn* PickButton() const { return m_pick; }

 protected:
  bool ComputePoint(Pnt& point, QString& failure) override;
  void ApplyElevation(Pnt&) override {}
  void OnFilled() override;

 private:
  void OnNameCommitted();

  CEditEx* m_name;
  CBtn* m_pick;
};
