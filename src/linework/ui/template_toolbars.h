#pragma once

/// The two template bars. The save bar (frame mode 28) collects project points and figures picked on the
/// map, by tap or by window, and writes them as a template file. The open bar (frame mode 29) reads a
/// template file, shows it on the map moved and turned onto an insertion point, lets the user tap the
/// template point that sits on the insertion point, and stores the template's points and figures.

#include "linework/template_file.h"
#include "platform/survey/pnt.h"
#include "platform/widgets/toolbar.h"
#include "ui/direction_fields.h"

#include <QString>

#include <optional>

class CBtn;
class CComboEx;
class CEditEx;
class CSurveyUtility;
class QLabel;
class QLMView;

/// What the two bars ask of the frame.
class ITemplateBarHost {
 public:
  virtual ~ITemplateBarHost() = default;
  /// The map, or null.
  [[nodiscard]] virtual QLMView* MapView() const = 0;
  /// Makes the bar the frame's pick target with map operator `op` (2 and 4 tap points, and lines with 4;
  /// 6 and 8 pick by window, lines too with 8; 5 taps the bar's own markers).
  virtual void SetMouseOperator(int op) = 0;
  /// Ends the map pick step: the map returns to its selection operator.
  virtual void EndPickStep() = 0;
  /// True while the frame shows the bar in its frame mode.
  [[nodiscard]] virtual bool BarShown() const = 0;
  /// Hides the bar, restoring the frame mode before it, and brings the main menu back.
  virtual void HideBar() = 0;
  [[nodiscard]] virtual QString ProjectFolder() const = 0;
};

class CTemplateSaveToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kClear = 2692, kSave = 1263, kClose = 1501 };
  static constexpr char kSketchSegment[] = "templatetoolbar";

  CTemplateSaveToolbar(CSurveyUtility& units, CFigures& figures, ITemplateBarHost& host, QWidget* parent = nullptr);
  ~CTemplateSaveToolbar() override;

  /// Shown by the frame: an empty template, and the map picks with the chosen operator.
  void Start();
  /// Picks from the map: a stored point; a figure, with the stored points of its vertices; the end of a
  /// window selection.
  void PointPicked(const Pnt& point);
  void FigurePicked(const linear_info& figure);
  void WindowPickEnded();

  void OnClear();
  void OnSave();
  void OnClose();
  void Redraw(bool hiding = false);

  [[nodiscard]] const CTemplateFile& Template() const { return m_template; }
  [[nodiscard]] int Operator() const { return m_operator; }
  [[nodiscard]] CComboEx* SelectionList() const { return m_selection; }
  [[nodiscard]] CBtn* Button(int id) const;
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyOperator();
  void UpdateButtons();
  void LayOut();

  CSurveyUtility& m_units;
  CFigures& m_figures;
  ITemplateBarHost& m_host;
  CTemplateFile m_template{false};
  int m_operator = 8;
  QWidget* m_row = nullptr;
  QLabel* m_label = nullptr;
  CComboEx* m_selection = nullptr;
  CBtn* m_buttons[3] = {};
};

class CTemplateOpenToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kNext = 1739, kClose = 1501 };
  enum Step : int { kChooseInsertion = 1, kChooseBase = 2 };
  static constexpr char kSketchSegment[] = "templatetoolbar";

  CTemplateOpenToolbar(CSurveyUtility& units, CFigures& figures, ITemplateBarHost& host, ITemplatePlacement& placement,
                       QWidget* parent = nullptr);
  ~CTemplateOpenToolbar() override;

  /// Shown by the frame: asks for a template file; without one the bar closes again.
  void Start();
  /// Reads the template file and goes to the first step; false (the bar unchanged) when it can't be read.
  bool OpenFile(const QString& path);
  /// A stored point picked on the map (the insertion point, in the first step).
  void PointPicked(const Pnt& point);
  /// A template marker tapped on the map (the base point, in the second step).
  void MarkerPicked(Key marker);

  void OnNext();
  void OnClose();
  void Redraw(bool hiding = false);

  [[nodiscard]] const CTemplateFile& Template() const { return m_template; }
  [[nodiscard]] int CurrentStep() const { return m_step; }
  [[nodiscard]] double Rotation() const { return m_rotation; }
  [[nodiscard]] const std::optional<Pnt>& InsertionPoint() const { return m_insertion; }
  [[nodiscard]] CEditEx* PointField() const { return m_pointField; }
  [[nodiscard]] CEditEx* RotationField() const { return m_rotationField; }
  [[nodiscard]] CBtn* Button(int id) const;
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void GoToStep(int step);
  void RefreshFields();
  void UpdateButtons();
  void PointTyped(const QString& text);
  void RotationTyped(const QString& text, bool leaving);
  void TransformToInsertion();
  void LayOut();

  CSurveyUtility& m_units;
  CFigures& m_figures;
  ITemplateBarHost& m_host;
  ITemplatePlacement& m_placement;
  /// The rotation, an angle, shown in the new angle unit when it changes.
  CDirectionFields m_angles;
  CTemplateFile m_template{true};
  int m_step = kChooseInsertion;
  /// The insertion point, by its name, looked up again before it is used.
  std::optional<Pnt> m_insertion;
  double m_rotation = 0;          ///< decimal degrees, kept between uses
  bool m_rotationUnread = false;  ///< the rotation field holds a text that does not read
  bool m_started = false;
  QWidget* m_row = nullptr;
  QLabel* m_pointLabel = nullptr;
  QLabel* m_rotationLabel = nullptr;
  CEditEx* m_pointField = nullptr;
  CEditEx* m_rotationField = nullptr;
  CBtn* m_buttons[2] = {};
};
