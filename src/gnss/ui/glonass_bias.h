#pragma once

/// How the connected receiver corrects the GLONASS inter-channel bias when its reference is of another make:
/// off, unknown, a manual value, or the bias of one of six makes. The receiver's setting is read when the
/// dialog opens and sent on OK; the manual value is in the receiver's own unit.

#include "ui/dialog.h"

#include <QString>

class CComboEx;
class CEditEx;
class G2Base;

class CGPSDlgGlonassBias : public CKWDialog {
  Q_OBJECT

 public:
  /// The bias kinds, in list order.
  enum Kind : int { kOff, kUnknown, kManual, kBrevin, kNovatel, kTrimble, kJavad, kPylvar, kRidaz };

  explicit CGPSDlgGlonassBias(G2Base& driver, QWidget* parent = nullptr);

  [[nodiscard]] CComboEx* KindList() const { return m_kindList; }
  [[nodiscard]] CEditEx* ValueField() const { return m_value; }
  [[nodiscard]] int BiasKind() const { return m_kind; }
  [[nodiscard]] double ManualValue() const { return m_manual; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowValue();
  void OnKindChanged(int index);
  void OnValueLeft();

  G2Base& m_driver;
  CComboEx* m_kindList = nullptr;
  CEditEx* m_value = nullptr;
  int m_kind = 0;
  double m_manual = 0.0;
};
