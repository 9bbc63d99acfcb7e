#pragma once

/// The background layer manager's screens: `CBackGndMgrDlg`, the window with the tree of background files and
/// their layers (tap an icon to show or hide, Add, Remove, Properties), and the two property dialogs that it
/// opens on a drawing (`CBackGndDXFDlg`) or on the picture (`CBackGndImageDlg`). The property dialogs change
/// the record only when OK is tapped.

#include "map/ui/background_layers.h"
#include "ui/dialog.h"

#include <array>
#include <functional>
#include <map>

class CBtn;
class CEditEx;
class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CBackGndDXFDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CBackGndDXFDlg(QWidget* parent = nullptr);
  /// Runs the dialog on a drawing's record; 1 for OK.
  int DoModal(RecTree& record);
  void OnInitDialog() override;
  void OnOK() override;
  [[nodiscard]] QCheckBox* OptionBox() const { return m_optionBox; }

 private:
  int m_option = 1;
  QString m_label;
  RecTree* m_record = nullptr;
  QLabel* m_labelText = nullptr;
  QCheckBox* m_optionBox = nullptr;
};

class CBackGndImageDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// `formatDistance` writes a distance in the project's unit.
  explicit CBackGndImageDlg(std::function<QString(double)> formatDistance, QWidget* parent = nullptr);
  int DoModal(RecTree& record);
  void OnInitDialog() override;
  void OnOK() override;
  [[nodiscard]] CEditEx* ValueField() const { return m_valueField; }
  [[nodiscard]] QString SizeText() const { return m_size; }
  /// Upper-left northing and easting, lower-right easting and northing.
  [[nodiscard]] const std::array<QString, 4>& CornerTexts() const { return m_corners; }
  /// What the spin buttons do: the value one up (1) or down (-1), kept within 0 to 100.
  void StepValue(int step);

 private:
  std::function<QString(double)> m_format;
  CEditEx* m_valueField = nullptr;
  int m_value = 100;
  QString m_label, m_size;
  std::array<QString, 4> m_corners;
  std::array<QLabel*, 6> m_texts{};
  RecTree* m_record = nullptr;
};

class CBackGndMgrDlg : public CKWDialog {
  Q_OBJECT
 public:
  /// What the manager window needs of the program besides the layers themselves.
  struct Services {
    /// Lets the user choose a file to add; empty when cancelled.
    std::function<QString()> chooseFile;
    /// Writes a distance in the project's unit, for the picture's corners.
    std::function<QString(double)> formatDistance;
    /// Called when the window closes, after the project file is written.
    std::function<void()> closed;
  };

  CBackGndMgrDlg(CBackGndLayers& layers, Services services, QWidget* parent = nullptr);
  ~CBackGndMgrDlg() override;

  /// Shows the window (1) or only makes it (0); with `runAdd` 1 the add command runs at once.
  bool ShowManager(int show, int runAdd);
  /// Writes the project file and hides the window.
  void CloseManager();

  void OnInitDialog() override;
  void OnCancel() override;
  void OnAdd();
  void OnRemove();
  void OnProperties();
  /// Rebuilds the tree from the records.
  void Rebuild();

  [[nodiscard]] QTreeWidget* Tree() const { return m_tree; }
  [[nodiscard]] RecTree* RecordOf(QTreeWidgetItem* item) const;
  [[nodiscard]] QTreeWidgetItem* ItemOf(const RecTree* record) const;
  /// A tap on the icon of an item shows or hides what it stands for.
  void TapIcon(QTreeWidgetItem* item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddItems(RecTree* record, QTreeWidgetItem* parent);
  void Tell(const QString& message);

  CBackGndLayers& m_layers;
  Services m_services;
  QTreeWidget* m_tree = nullptr;
  CBtn* m_addButton = nullptr;
  CBtn* m_removeButton = nullptr;
  CBtn* m_propertiesButton = nullptr;
  std::map<QTreeWidgetItem*, RecTree*> m_records;
};
