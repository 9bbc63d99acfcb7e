#pragma once

/// The common frame of the line measurement modes: a grid of the shots taken so far, kept across modal runs,
/// in which a tapped row is the slot the next shot replaces. OK asks for the next shot (its prompt on the map,
/// the measured line points and lines drawn), the middle button computes the mode's point, gives it the
/// elevation along the line, stores it through the store-point dialog and writes the slots' notes, and Cancel
/// ends the mode with the table cleared. What sets a mode apart is its texts and its computation.

#include "measure/shot_grid.h"
#include "measure/survey_controller.h"
#include "ui/dialog.h"

#include <QStringList>

#include <functional>

class CGridCtrl;
class QVBoxLayout;
class CStaticEx;
class CSurveyUtility;
class CTDSRaw;
class T2;

/// The map's feedback of the line modes.
class IShotGridMap {
 public:
  virtual ~IShotGridMap() = default;
  /// The prompt on the map; an empty text clears it.
  virtual void SetStatusText(const QString& text) = 0;
  /// Removes this group's markers and construction lines.
  virtual void ClearFeedback() = 0;
  virtual void InsertMarker(const Pnt& point) = 0;
  virtual void DrawConstructionLine(const Pnt& from, const Pnt& to) = 0;
};

/// What the frame works with; any pointer may be null.
struct ShotGridServices {
  CSurveyController* controller = nullptr;  ///< reduces shots with the current setup
  T2* driver = nullptr;                     ///< the instrument height at each shot
  const CSurveyUtility* utility = nullptr;
  CTDSRaw* raw = nullptr;
  IShotGridMap* map = nullptr;
  /// The store-point dialog for the computed point, which stores it with the raw records that `writeRecords`
  /// writes, or not at all when they are refused; true when it was stored.
  std::function<bool(Pnt& point, const std::function<bool(const Pnt& stored)>& writeRecords)> storePoint;
  /// The bar's measure kind for the mode's next shot: 16 angles only, 20 with distance.
  std::function<void(int kind)> setMeasureKind;
};

/// The texts of one mode.
struct ShotGridTexts {
  QString title;
  QString helpPage;
  QString okCaption;     ///< asks for the next shot
  QString extraCaption;  ///< computes and stores
  QStringList columns;   ///< the six column captions: row label, HA, ZA, SD, HR, HI
  QStringList rowLabels;
  QString prompt;          ///< the map prompt before each shot
  QStringList rowPrompts;  ///< added to the prompt for the current row
  QString storeNote;       ///< the first note of a stored point
  QString failure;         ///< told when the point can't be computed
  QStringList slotLabels;  ///< the perpendicular point's names of its slots in the notes
};

class CShotGridDlg : public CKWDialog, public IModeDialog {
  Q_OBJECT
 public:
  CShotGridDlg(ShotGridKind kind, ShotGridTexts texts, ShotGridServices services, QWidget* parent = nullptr);
  ~CShotGridDlg() override;

  /// A shot for the current row, or with `reset` 1 the table cleared.
  void SetShot(const Shot* shot, int reset);
  /// The grid from the table; the current row moves on where the mode moves it; the middle button is enabled
  /// once every slot is complete.
  void FillShotGrid();
  /// The project changed: no slot keeps a point of the old one.
  void ForgetPoints() override;
  /// The controller's hand-over: the shot (`picked` is the perpendicular point's alone).
  void PrepareShot(const Shot* shot, const Pnt* picked, int kind, int reset) override;
  int RunModal() override { return DoModal(); }

  [[nodiscard]] const CShotGrid& Table() const { return m_table; }
  [[nodiscard]] CShotGrid& Table() { return m_table; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// The prompt across the top: the mode's prompt and the current row's text.
  [[nodiscard]] CStaticEx* PromptText() const { return m_prompt; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

  /// The mode's point from the complete table, into a point with undefined coordinates; false when it can't
  /// be computed, with `failure` telling why (empty: the mode's failure text).
  virtual bool ComputePoint(Pnt& point, QString& failure) = 0;
  /// The text for a computation that failed: a line without length, or the mode's failure text.
  [[nodiscard]] QString FailureOf(HiddenPointStatus status) const;
  /// The elevation along the measured line; the intersection's own modes choose their line.
  virtual void ApplyElevation(Pnt& point);
  /// Notes of the mode after the slots' ones.
  virtual void WriteExtraNotes() {}
  /// Before the next shot: the bar's measure kind, where the mode has one.
  virtual void BeforeMeasure() {}
  /// The slot pairs that are lines: 1-2, and 3-4 for two lines.
  [[nodiscard]] virtual std::vector<std::pair<int, int>> Lines() const;
  /// After each fill of the grid: the mode's own controls.
  virtual void OnFilled() {}
  /// The markers of the measured line points and the lines between them, on the map.
  void DrawFeedback();
  [[nodiscard]] const ShotGridTexts& Texts() const { return m_texts; }
  /// Adds the mode's own controls below the grid.
  void AddBelowGrid(QWidget* widget);

  ShotGridServices m_services;

 private:
  void OnRowTapped(int row);
  /// The mode's prompt followed by the text of the current row, when the row has one.
  [[nodiscard]] QString CurrentPrompt() const;
  void ShowPrompt();
  [[nodiscard]] QString Angle(double degrees) const;
  [[nodiscard]] QString Distance(double value) const;

  ShotGridTexts m_texts;
  CShotGrid m_table;
  CGridCtrl* m_grid;
  CStaticEx* m_prompt;
  QVBoxLayout* m_column;
};
