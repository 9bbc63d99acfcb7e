#pragma once

/// The settings of the UHF radio in or on the connected receiver, as a property tree whose rows follow the
/// radio model. The driver reads the radio when the dialog opens and writes it on OK; the dialog stays open
/// when the radio refuses, so that OK can try again.

#include "ui/dialog.h"
#include "ui/option_tree.h"

#include <QString>

class COptionTree;
class COptionTreeItem;
class COptionTreeItemComboBox;
class COptionTreeItemEdit;
class COptionTreeItemStatic;
class G2;

class CGPSDlgRadio : public CKWDialog, public IOptionTreeTarget {
  Q_OBJECT

 public:
  explicit CGPSDlgRadio(G2& manager, QWidget* parent = nullptr);
  ~CGPSDlgRadio() override;

  /// The make shown in the title for a radio model.
  [[nodiscard]] static QString RadioTitle(int radioModel);

  void BuildTree();
  /// Writes the rows into the radio configuration; false, with the message told and the row selected, when a
  /// typed frequency or channel is no usable number, and then nothing is written.
  bool ApplyTree();
  [[nodiscard]] COptionTree* Tree() const { return m_tree; }
  /// The item with this label under "Settings", or null.
  [[nodiscard]] COptionTreeItem* Item(const QString& label) const;

  long OnOptionTreeNotify(int code, COptionTreeItem* item) override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  COptionTreeItemComboBox* AddList(const QString& label);
  COptionTreeItemComboBox* AddEntries(const QString& label, int kind);
  COptionTreeItemEdit* AddEdit(const QString& label, const QString& shown, int options);
  void AddInformation(int row);
  bool Refuse(COptionTreeItem* item, const QString& message);
  void ShowFec();
  bool RunRadioTask(int subKind);

  G2& m_manager;
  COptionTree* m_tree = nullptr;
  int m_radioModel = 1;
  QString m_title;
  COptionTreeItem* m_root = nullptr;
  COptionTreeItemComboBox *m_channel = nullptr, *m_spacing = nullptr, *m_protocol = nullptr, *m_fec = nullptr,
                          *m_scrambling = nullptr, *m_power = nullptr, *m_squelch = nullptr, *m_repeater = nullptr,
                          *m_linkRate = nullptr, *m_antenna = nullptr;
  COptionTreeItemEdit *m_channelField = nullptr, *m_frequency = nullptr;
  QString m_shownFrequency;  ///< the frequency as the field was filled
};
