#pragma once

/// The picker of a predefined coordinate system by group, for adding it to the user's list or copying it into a
/// new user-defined system. Systems in the exclusion list, systems that do not locate and systems in neither
/// metres nor degrees are not offered, and neither is the geographic group.

#include "coordsys/ui/coordsys_screens.h"
#include "ui/dialog.h"

#include <QStringList>

class CComboEx;
class QLabel;

class CGeoPredefDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CGeoPredefDlg(ICoordSysScreens& app, QWidget* parent = nullptr);

  /// Names left out of the system list; the list is the caller's and must outlive the dialog. Returns 1.
  int SetExclusionList(const QStringList* excluded);
  [[nodiscard]] QString GetSelected() const { return m_selected; }

 protected:
  void OnInitDialog() override;

 private:
  void FillCombos();
  void GroupChanged();
  void SystemChanged();

  ICoordSysScreens& m_app;
  CComboEx* m_groups;
  CComboEx* m_systems;
  QLabel* m_description;
  QString m_group;
  QString m_selected;
  const QStringList* m_excluded = nullptr;
};
