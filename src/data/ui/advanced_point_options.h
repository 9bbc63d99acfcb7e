#pragma once

/// The advanced options of the store dialog: the role of the point being stored or edited, and the time
/// stamp of a stored point. The other point attributes (DTM attribute, surveyed kind, point geometry, zone
/// number) pass through the page unchanged, so that the store dialog hands all five to the point store.

#include "ui/dialog.h"

class CComboEx;
class CEditEx;

class CPntEditAdvanced : public CKWDialog {
  Q_OBJECT
 public:
  explicit CPntEditAdvanced(QWidget* parent = nullptr);

  /// The roles in the order the list shows them.
  static constexpr int kRoleOrder[9] = {0, 5, 4, 7, 1, 3, 8, 2, 6};

  /// The stored point's time stamp text, or empty for a new point.
  QString timeStamp;
  int role = 0;
  int dtm = 0;
  int surveyedKind = 0;
  int geometry = 0;
  int zone = 0;

  [[nodiscard]] CComboEx* RoleList() const { return m_roles; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  CComboEx* m_roles;
  CEditEx* m_timeStamp;
};
