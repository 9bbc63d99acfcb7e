#pragma once

/// The files that the receiver keeps in its logging storage (name, size, date, time), with deleting one or
/// all of them where the receiver model can. The list is read when the dialog opens and after each delete.

#include "ui/dialog.h"

class CGridCtrl;
class G2;

class CGPSDlgLogView : public CKWDialog {
  Q_OBJECT

 public:
  explicit CGPSDlgLogView(G2& manager, QWidget* parent = nullptr);

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  /// Reads the list again; false, after telling the user and closing, when the receiver gives none.
  bool Fill();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  G2& m_manager;
  CGridCtrl* m_grid = nullptr;
};
