#pragma once

/// The topo rows at the bottom of the map while points are collected. Row 1 shows the name the next point
/// takes, the description (feature code) it will carry, the current figure and the three linework
/// switches; row 2 returns to row 1, opens the main menu and switches the instrument bar and the view
/// control; row 3 holds the main menu and the tools. Row 1 keeps the description's feature code and the
/// figures in step: a connecting code starts linework, an active figure keeps it on.

#include "platform/widgets/toolbar.h"

#include <QString>

#include <array>

class CBtn;
class CEditEx;
class CQuenterlodeApp;
class QLabel;
struct FEATURE_CONTROL;
struct linear_info;
struct segment_pnt;

/// The linework modes of the row-1 switches; 0 is off.
enum TopoLineworkMode : int { kLineworkOff = 0, kLineworkLine = 2332, kLineworkCurve = 2333, kLineworkArc = 2334 };

class CTopoToolbar1 : public CKWToolbar {
  Q_OBJECT
 public:
  enum Command : int {
    kCmdMenuHidden = 49,
    kCmdArc = 2895,
    kCmdLine = 2878,
    kCmdCurve = 2894,
    kCmdFigure = 2934,
    kCmdDescription = 2780,
    kCmdRow2 = 26,
    kCmdMainMenu = 1151,
    kCmdPointId = 1282,
    /// Sent after each store dialog and before a new point: the bar shows the next name and linework afresh.
    kCmdRefresh = 1761,
  };

  explicit CTopoToolbar1(CQuenterlodeApp& app, QWidget* parent = nullptr);

  /// Made by the frame and again after each project opening: the next point name and the controls.
  void Init();
  /// The description; the no-code caption reads as the no-code text.
  [[nodiscard]] QString GetDescription() const;
  void SetDescription(const QString& description);
  /// The feature definition of the description; null for an empty one or a code the library lacks.
  [[nodiscard]] FEATURE_CONTROL* GetFeature() const;
  /// The controller's next point name; `notify` refreshes through the box's own command.
  void SetPointId(const QString& name, bool notify);
  void RefreshPointId();
  [[nodiscard]] bool IsPointIdFocused() const;
  void SetActiveFigure(segment_pnt* vertex);
  void SelectFigure(linear_info* figure);
  segment_pnt* SelectFigureOfVertex(segment_pnt* vertex);
  void Relayout();
  /// After every change of the linework mode, the point name and the description.
  void RefreshLinework();
  /// After the description was picked and after following a figure: the mode that suits them.
  void UpdateLineworkMode();
  /// Runs one of the row's commands, as its button does.
  void OnCommand(int id);

  [[nodiscard]] const QString& PointId() const { return m_pointId; }
  [[nodiscard]] const QString& FigureLabel() const { return m_figureLabel; }
  [[nodiscard]] CBtn* Button(int id) const;

  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void LoadControls();
  void SyncWithActiveFigure();
  void UpdateSwitches();
  void PointIdCommitted();
  void Layout();

  CQuenterlodeApp& m_app;
  CBtn *m_line, *m_curve, *m_arc, *m_figure, *m_description, *m_row2, *m_menu, *m_menuHidden;
  CEditEx* m_pointIdBox;
  QLabel* m_pointIdLabel;
  QString m_pointId;
  QString m_figureLabel;
  segment_pnt* m_activeVertex = nullptr;
  bool m_initialised = false;
};

class CTopoToolbar2 : public CKWToolbar {
  Q_OBJECT
 public:
  enum Command : int { kCmdMainMenu = 1726, kCmdRow1 = 1889, kCmdViewControl = 1892, kCmdInstrumentBar = 1890 };

  explicit CTopoToolbar2(CQuenterlodeApp& app, QWidget* parent = nullptr);
  /// Each time the frame shows the row: the two switches follow the frame's.
  void Init();
  void OnCommand(int id);
  [[nodiscard]] CBtn* Button(int id) const;
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CQuenterlodeApp& m_app;
  std::array<CBtn*, 4> m_buttons{};
};

class CTopoToolbar3 : public CKWToolbar {
  Q_OBJECT
 public:
  enum Command : int {
    kCmdMainMenu = 49,
    kCmdDraw = 50,
    kCmdStaking = 1995,
    kCmdInverse = 2683,
    kCmdOffset = 2684,
    kCmdPattern = 2685
  };

  explicit CTopoToolbar3(CQuenterlodeApp& app, QWidget* parent = nullptr);
  void OnCommand(int id);
  [[nodiscard]] CBtn* Button(int id) const;
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateButtons();

  CQuenterlodeApp& m_app;
  std::array<CBtn*, 6> m_buttons{};
};
