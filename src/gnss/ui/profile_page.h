#pragma once

/// The pages that edit the working GNSS profile in place: every choice goes into the profile at once, and
/// leaving the page, whichever way, validates the profile and writes the settings.

#include "ui/dialog.h"

class CComboEx;
class CForm;
class CGPSConfig;
struct Text;

/// What such a page needs of the program: the profile store of the GNSS manager and the settings file.
class IGnssProfileSource {
 public:
  virtual ~IGnssProfileSource() = default;
  [[nodiscard]] virtual CGPSConfig& Config() = 0;
  virtual void SaveSettings() = 0;
};

class CGnssProfilePage : public CKWDialog {
 protected:
  CGnssProfilePage(IGnssProfileSource& source, QWidget* parent) : CKWDialog(parent), m_profileSource(source) {}

  /// Validates the working profile and writes the settings.
  void StoreProfile();
  /// The right button: the profile is stored, then the page closes.
  void OnCancel() override;
  /// Adds a list row to `form`; each change of its selection goes to `Changed`.
  CComboEx* AddList(CForm& form, const Text& label);
  /// A list of the page changed its selection: the choice goes into the profile.
  virtual void Changed(CComboEx* list) = 0;

 private:
  IGnssProfileSource& m_profileSource;
};
