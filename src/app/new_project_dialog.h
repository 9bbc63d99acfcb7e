#pragma once

/// Asks for the name of a new project in the data folder. The name is checked on OK (and on Enter): not
/// empty, none of the characters a folder or file name can't hold, not the name of anything already in the
/// data folder. The project itself is made by the application afterwards.

#include "ui/dialog.h"

class CEditEx;

class CDlgNewProj : public CKWDialog {
  Q_OBJECT
 public:
  explicit CDlgNewProj(QWidget* parent = nullptr);

  /// The data folder, ending with a separator.
  void SetFolder(const QString& folder) { m_folder = folder; }
  /// The name as checked, without trailing blanks.
  [[nodiscard]] QString GetName() const { return m_name; }
  [[nodiscard]] CEditEx* NameField() const { return m_nameEdit; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateKey(QKeyEvent& key) override;

 private:
  void Tell(const QString& message);

  CEditEx* m_nameEdit = nullptr;
  QString m_name;
  QString m_folder;
};
