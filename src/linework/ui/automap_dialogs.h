#pragma once

/// The automap library dialogs: the code list, which is also the program's code picker, and the attributes
/// of one code. Every change goes at once into the code's record, its automap entry and its map style, and
/// the library file is written.

#include "linework/feature_library.h"
#include "ui/dialog.h"

#include <QPixmap>

#include <functional>
#include <vector>

class CBtn;
class CComboEx;
class CEditEx;
class CFigures;
class CGridCtrl;
class QCheckBox;
class QLabel;
class QListWidget;
class QToolButton;

/// What the two dialogs need of the application.
class IAutomapDialogsHost {
 public:
  virtual ~IAutomapDialogsHost() = default;
  /// The application's default library path; its file name titles the list.
  [[nodiscard]] virtual QString DefaultAutomapPath() const { return {}; }
  /// The program setting that offers to add a typed code the library lacks.
  [[nodiscard]] virtual bool OfferToAddMissingCodes() const { return true; }
  /// The chosen code becomes the topo toolbar's description.
  virtual void SetTopoDescription(const QString& /*code*/) {}
  /// Every point of the project takes its code's style again.
  virtual void RestylePoints() {}
  /// A surface is active and built; building it again from its sources.
  [[nodiscard]] virtual bool ActiveSurfaceBuilt() const { return false; }
  virtual void RebuildSurface() {}
  /// The display asks for the older bitmaps.
  [[nodiscard]] virtual bool LegacyBitmaps() const { return false; }
};

/// The icon of a point symbol (0 to 26), 16 by 16 scaled pixels; `legacy` draws the older, thinner set.
[[nodiscard]] QPixmap AutomapSymbolIcon(int symbol, bool legacy);
/// The swatch of a colour index (0 to 254) of the map's palette, outlined in black; pure white is drawn a
/// little off-white so that it shows.
[[nodiscard]] QPixmap AutomapColourSwatch(int index);

class CDlgAutomapAttr : public CKWDialog {
  Q_OBJECT
 public:
  enum PickMode : int { kNoPick = 0, kPickSymbol = 1, kPickSymbolColour = 2, kPickLineColour = 3 };
  CDlgAutomapAttr(AutomapCollectionQV& collection, IUserPrompt& prompt, IAutomapDialogsHost& host,
                  QWidget* parent = nullptr);

  /// Keeps the entry and runs modally.
  int RunForEntry(AutomapObjectQV& entry);

  [[nodiscard]] PickMode Mode() const { return m_pickMode; }
  [[nodiscard]] QListWidget* Picker() const { return m_picker; }
  [[nodiscard]] CEditEx* SizeField() const { return m_size; }
  [[nodiscard]] CEditEx* DescriptionField() const { return m_description; }
  [[nodiscard]] CComboEx* LayerBox() const { return m_layer; }
  [[nodiscard]] QCheckBox* ConnectBox() const { return m_connect; }
  [[nodiscard]] QCheckBox* KeepOutOfSurfacesBox() const { return m_keepOutOfSurfaces; }
  /// Starts picking a symbol or a colour, and applies the picked item, as the buttons and the list do.
  void StartPick(PickMode mode);
  void ApplyPick(int index);
  void OnConnect();
  void OnSurface();

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  /// The normal view of the code. `keepTyped` keeps the size, description and layer as typed: a pick or a
  /// check shows the code again before OK has taken them.
  void ShowValues(bool keepTyped = false);
  /// A text that the library file cannot hold is refused with a message, and the dialog stays open.
  void TellRefused();

  AutomapCollectionQV& m_collection;
  IUserPrompt& m_prompt;
  IAutomapDialogsHost& m_host;
  AutomapObjectQV* m_entry = nullptr;
  QToolButton* m_symbolButton = nullptr;
  QToolButton* m_symbolColourButton = nullptr;
  QToolButton* m_lineColourButton = nullptr;
  CEditEx* m_size = nullptr;
  CEditEx* m_description = nullptr;
  CComboEx* m_layer = nullptr;
  QCheckBox* m_connect = nullptr;
  QCheckBox* m_keepOutOfSurfaces = nullptr;
  QWidget* m_values = nullptr;
  QLabel* m_pickCaption = nullptr;
  QListWidget* m_picker = nullptr;
  PickMode m_pickMode = kNoPick;
};

class CDlgAutomapList : public CKWDialog {
  Q_OBJECT
 public:
  enum Command : int { kAdd = 1190, kEdit = 1184, kDelete = 1188, kUsedOnly = 1402 };
  /// `figures` may be null; a deleted code's figures take the default record.
  CDlgAutomapList(CEdFcfDoc& library, CFigures* figures, IUserPrompt& prompt, IAutomapDialogsHost& host,
                  QWidget* parent = nullptr);

  /// Opens with `code` selected (none for an empty code or the no-code names) and runs modally.
  int RunWithCode(const QString& code);
  /// The chosen code, after OK.
  [[nodiscard]] const QString& Code() const { return m_code; }

  [[nodiscard]] CGridCtrl* Grid() const { return m_grid; }
  [[nodiscard]] CEditEx* CodeField() const { return m_codeField; }
  [[nodiscard]] QCheckBox* UsedOnlyBox() const { return m_usedOnly; }
  /// The entry of a data row (from 1); null for another row.
  [[nodiscard]] AutomapObjectQV* EntryOfRow(int row) const;

  /// Asks for a new code; tests replace it.
  std::function<bool(QString& code)> askNewCode;
  /// Runs the attributes dialog on an entry; tests replace it.
  std::function<int(AutomapObjectQV& entry)> runAttributes;

  /// The used-only filter, kept for the program run.
  [[nodiscard]] static bool UsedOnly() { return s_usedOnly; }
  static void SetUsedOnly(bool on) { s_usedOnly = on; }

  /// What the code edit, the grid and the buttons do.
  void OnCodeTyped(const QString& text);
  void SetCompletion(bool on) { m_completion = on; }
  void OnGridClick(int row);
  void OnGridDoubleClick(int row);
  void OnCommand(int id);
  void SetEditLeft(bool left) { m_editLeft = left; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The title with the library's file name, elided in its middle when the header is too narrow for it.
  void ShowTitle();
  void FillGrid();
  /// Selects the first row whose code begins with the text and shows it with the completion marked.
  void Complete(const QString& typed);
  void ShowCode(const QString& code, int typedLength = -1);
  void SelectCode(const QString& code);
  [[nodiscard]] int SelectedRow() const;

  CEdFcfDoc& m_library;
  CFigures* m_figures;
  IUserPrompt& m_prompt;
  IAutomapDialogsHost& m_host;
  CGridCtrl* m_grid = nullptr;
  CEditEx* m_codeField = nullptr;
  QCheckBox* m_usedOnly = nullptr;
  std::vector<AutomapObjectQV*> m_rows;  ///< The entry of each data row.
  QString m_code;
  QString m_fileName;  ///< The library's file name, or the no-library text, as the title shows it.
  bool m_completion = true;
  bool m_editLeft = false;
  bool m_closePosted = false;  ///< A key-up after the edit lost the focus has asked for OK.
  bool m_preset = false;
  bool m_showing = false;
  static bool s_usedOnly;
};
