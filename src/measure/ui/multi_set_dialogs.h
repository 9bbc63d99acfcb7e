#pragma once

/// The multi-set rounds on the screen: the list of sets, from which the crew adds foresight targets,
/// chooses the target to measure next and has a motorised instrument turn to it in the face with fewer
/// readings; and the observations of one set, where readings are left out of the mean, the spreads are
/// read and the mean is stored (a foresight) or checked against the known backsight (the backsight).

#include "instruments/profile.h"
#include "measure/multi_set.h"
#include "setup/setup_record.h"
#include "ui/dialog.h"

class CBtn;
class CEditEx;
class CGridCtrl;
class CSurveyController;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class QCheckBox;
class QPlainTextEdit;
class T2;

class CMultiSetListDlg : public CKWDialog {
  Q_OBJECT
 public:
  CMultiSetListDlg(CSurveyController& controller, CSvPnts& store, CTDSRaw* raw, T2* driver,
                   const CSurveyUtility& utility, QWidget* parent = nullptr);

  void OnAdd();
  void OnNextName();
  void OnObservations();
  void OnGridClick(int row);
  [[nodiscard]] CEditEx* NameField() const { return m_nameEdit; }
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] QCheckBox* TurnCheck() const { return m_turnCheck; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override { OnObservations(); }

 private:
  void FillGrid();
  void SelectRow();
  void SwitchSearchMode();
  void RestoreSearchMode();

  CSurveyController& m_controller;
  CMultiSetRounds& m_rounds;
  CSvPnts& m_store;
  CTDSRaw* m_raw;
  T2* m_driver;
  const CSurveyUtility& m_utility;
  QCheckBox* m_turnCheck;
  CEditEx* m_nameEdit;
  CBtn* m_addButton;
  CBtn* m_nextNameButton;
  CGridCtrl* m_grid;
};

class CMultiSetObsDlg : public CKWDialog, public IMultiSetRecords {
  Q_OBJECT
 public:
  CMultiSetObsDlg(CSurveyController& controller, CTDSRaw* raw, T2* driver, const CSurveyUtility& utility,
                  QWidget* parent = nullptr);

  void SetSets(structMultiSetListRec* viewed, structMultiSetListRec* backsight);
  /// The records of the rounds that go with the mean just stored as `stored`.
  void WriteSetRecords(const Pnt& stored) override;
  void OnGridClick(int row, int column, bool checked);
  [[nodiscard]] QString Information() const;
  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Refresh();
  [[nodiscard]] bool CanCheckReciprocal() const;
  [[nodiscard]] bool WithinLimits();
  void StoreMean();

  CSurveyController& m_controller;
  CTDSRaw* m_raw;
  T2* m_driver;
  const CSurveyUtility& m_utility;
  structMultiSetListRec* m_viewed = nullptr;
  structMultiSetListRec* m_backsight = nullptr;
  CSetupObs m_setupCheck;
  QPlainTextEdit* m_info;
  CGridCtrl* m_grid;
};
