#pragma once

/// The angle-offset and remote-height modes: a prism shot beside (or below) the point, and an angles-only
/// sight to the point itself, side by side in two columns. Either button measures its own column, in any
/// order; once both are there the dialog shows the offset (or the height) and stores the derived shot through
/// the measurement controller. It stays open for the next point.

#include "measure/shot_grid.h"
#include "measure/survey_controller.h"
#include "ui/dialog.h"

#include <functional>

class CBtn;
class CGridCtrl;
class CStaticEx;
class CSurveyUtility;
class T2;

/// The two modes of the dialog.
enum AngleOffsetKind : int { kAngleOffset = 0, kRemoteHeight = 1 };

class CAngleOffsetDlg : public CKWDialog, public IModeDialog {
  Q_OBJECT
 public:
  CAngleOffsetDlg(CSurveyController& controller, const CSurveyUtility& utility, T2* driver, QWidget* parent = nullptr);
  ~CAngleOffsetDlg() override;

  /// Sets the mode; with `reset` 1 both columns are emptied, else a given shot fills the column last asked
  /// for by a measure button.
  void SetShot(const Shot* shot, int kind, int reset);
  /// The grid, the result and the store button from the two shots.
  void UpdateResult();
  /// The column the next shot fills, as its measure button chooses it: 0 the point, 1 the prism.
  void SelectSlot(int slot) { m_table.SetCurrentRow(slot); }

  void ForgetPoints() override { SetShot(nullptr, m_kind, 1); }
  void PrepareShot(const Shot* shot, const Pnt*, int kind, int reset) override { SetShot(shot, kind, reset); }
  int RunModal() override { return DoModal(); }

  /// The bar's measure kind for the next shot: 16 angles only, 20 with distance.
  std::function<void(int kind)> setMeasureKind;
  /// The map's prompt; an empty text clears it.
  std::function<void(const QString& text)> setStatusText;

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CStaticEx* Result() const { return m_result; }
  [[nodiscard]] CBtn* StoreButton() const { return m_store; }
  [[nodiscard]] CBtn* PointButton() const { return m_measurePoint; }
  [[nodiscard]] CBtn* PrismButton() const { return m_measurePrism; }
  [[nodiscard]] int Kind() const { return m_kind; }

 protected:
  void OnInitDialog() override;

 private:
  void Measure(int slot);
  void Store();
  /// The shot to the point from the two columns; nothing while they don't give one.
  [[nodiscard]] std::optional<Shot> Derived() const;

  CSurveyController& m_controller;
  const CSurveyUtility& m_utility;
  T2* m_driver;
  CShotGrid m_table{ShotGridKind::AngleOffset};
  int m_kind = kAngleOffset;
  CGridCtrl* m_grid;
  CStaticEx* m_result;
  CBtn* m_measurePoint;
  CBtn* m_measurePrism;
  CBtn* m_store;
};
