#pragma once

/// The choice of the project's coordinate system and vertical model. The system is picked from the user's list
/// of systems, which the dialog can edit (through the list dialog); the vertical model from the no-geoid
/// choices and the geoid files of the "mapping" folder. A choice can be saved as the default offered to a
/// project without one. Only OK changes the project: the list, the deletions marked in the list dialog, the
/// two names, and the CS and VA records of the raw file.

#include "coordsys/ui/coordsys_screens.h"
#include "ui/dialog.h"

#include <QStringList>

class CBtn;
class CComboEx;
class QLabel;

/// What the selection dialog needs of the application besides the screens' common needs.
class ICoordSysSelectHost : public ICoordSysScreens {
 public:
  /// The user's list of system names, in list order.
  [[nodiscard]] virtual QStringList& GetCoordSysList() = 0;
  virtual void SetCoordSys(const QString& name) = 0;
  [[nodiscard]] virtual QString GetGeoidModelName() const = 0;
  virtual void SetGeoidModelName(const QString& name) = 0;
  /// The "DatumVert" default of the ini section "DEFAULTS".
  [[nodiscard]] virtual QString GetDefaultVertModel() const = 0;
  virtual void SetDefaultHorzCoordSys(const QString& name) = 0;
  virtual void SetDefaultVertModel(const QString& name) = 0;
  /// The display rotation "CoordinatesOriented": 0, or 180 for systems whose axes point south and west.
  [[nodiscard]] virtual int GetCoordinatesOriented() const = 0;
  virtual void SetCoordinatesOriented(int degrees) = 0;
  virtual bool SaveSettings() = 0;
  /// Writes the CS record of the system and then a VA record of the current vertical parameters with `model`
  /// to the project's raw file.
  virtual void WriteCoordSysRecords(const QString& group, const QString& name, const QString& model) = 0;
  /// The program is closing: a choice asked for while it closed does not open.
  [[nodiscard]] virtual bool ProgramClosing() const { return false; }
};

class CGeoSelectDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// Mode 1 tells the user why the current choice failed and offers no Cancel: the right button saves the
  /// defaults, so the dialog ends only with a chosen system.
  enum Mode : int { kNormal = 0, kPrompt = 1 };

  explicit CGeoSelectDlg(ICoordSysSelectHost& app, QWidget* parent = nullptr);

  /// Runs the dialog; 1 when a choice was confirmed and set up.
  int DoModalWithPrompt(int mode, const QString& prompt);

  [[nodiscard]] QString ChosenSystem() const { return m_system; }
  [[nodiscard]] QString ChosenModel() const { return m_model; }
  [[nodiscard]] const QStringList& WorkingList() const { return m_list; }
  [[nodiscard]] const QStringList& RemovedNames() const { return m_removed; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;
  void OnCancel() override;

 private:
  void UpdateSelection();
  void AskDisplayOrientation();
  void ShowDetails();
  void EditList();
  void SetAsDefault();

  ICoordSysSelectHost& m_app;
  CComboEx* m_models;
  CComboEx* m_systems;
  QLabel* m_description;
  CBtn* m_detailsButton;
  CBtn* m_editListButton;
  int m_mode = kNormal;
  QString m_prompt;
  QString m_system, m_model;
  QStringList m_list, m_removed;
};
