#pragma once

/// The point pattern bar (frame mode 17): the crew names or picks a base point and types a rotation, the bar
/// draws the pattern's points at their places on the map, and Store keeps them as new project points, which
/// can then be staked like any other. It also opens `.pattern` files and the pattern editor. The base point
/// is held by its name and looked up again before each drawing and store, so that a point deleted, or a
/// project closed, under the bar leaves it without a base point.

#include "platform/survey/pnt.h"
#include "platform/widgets/toolbar.h"
#include "stakeout/point_pattern.h"
#include "ui/direction_fields.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CBtn;
class CEditEx;
class CPatternDlg;
class CSurveyUtility;
class IMapToolHost;
class QLabel;

/// What the bar asks of the frame besides the map tools.
class IPatternBarHost {
 public:
  virtual ~IPatternBarHost() = default;
  /// True while the frame shows the bar (frame mode 17).
  [[nodiscard]] virtual bool BarShown() const = 0;
  /// Hides the bar, restoring the frame mode before it, and brings the main menu back.
  virtual void HideBar() = 0;
  /// The open project's folder, where pattern files are looked for first.
  [[nodiscard]] virtual QString ProjectFolder() const = 0;
  /// Stores the placed points as new entered points under the next point names.
  virtual pattern::StoreResult StorePoints(const Pnt& base, const PatternList& patterns, double rotation) = 0;
};

class CPatternToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kOpen = 1153, kEdit = 1184, kStore = 1191, kClose = 2691 };
  /// The map's sketch segment of the bar.
  static constexpr char kSketchSegment[] = "patterntoolbar";

  CPatternToolbar(const CSurveyUtility& units, IMapToolHost& map, IPatternBarHost& host, QWidget* parent = nullptr);
  ~CPatternToolbar() override;

  /// Shown by the frame: with a path, that file becomes the pattern; the base point field takes the focus,
  /// so that a tap on the map picks the base point.
  void Show(const QString& path);
  /// Looks the base point up again, shows the rotation as a direction, and redraws.
  void Refresh();
  void DrawPattern(bool removeOnly = false);

  void OnOpen();
  void OnEdit();
  void StorePoints();
  void OnClose();
  /// A point picked on the map becomes the base point.
  void PointPicked(const Pnt& point);

  [[nodiscard]] const PatternList& Patterns() const { return m_patterns; }
  [[nodiscard]] const std::optional<Pnt>& BasePoint() const { return m_basePoint; }
  [[nodiscard]] double Rotation() const { return m_rotation; }
  [[nodiscard]] CEditEx* BaseField() const { return m_baseField; }
  [[nodiscard]] CEditEx* RotationField() const { return m_rotationField; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] CPatternDlg* Editor() const { return m_editor.get(); }
  /// Makes `path` the bar's pattern file and reads it.
  void ReadPatternFile(const QString& path);
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BaseFieldFocused();
  void BaseFieldLeft();
  void RotationTyped(const QString& typed, bool leaving);
  void UpdateButtons();
  void LayOut();
  bool eventFilter(QObject* watched, QEvent* event) override;

  const CSurveyUtility& m_units;
  IMapToolHost& m_map;
  IPatternBarHost& m_host;
  QString m_baseName;
  std::optional<Pnt> m_basePoint;
  QString m_patternPath;
  double m_rotation = 0;
  bool m_rotationUnread = false;  ///< the rotation field holds a text that does not read
  PatternList m_patterns;
  std::unique_ptr<CPatternDlg> m_editor;
  bool m_initialised = false;
  QWidget* m_row = nullptr;
  QLabel* m_baseLabel = nullptr;
  CEditEx* m_baseField = nullptr;
  QLabel* m_rotationLabel = nullptr;
  CEditEx* m_rotationField = nullptr;
  CBtn* m_buttons[4] = {};
  CDirectionFields m_directions;
};
