#include "app/key_map_dialog.h"

#include "app/texts.h"

#include "ui/application.h"
#include "ui/prompt.h"
#include "ui/static_text.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

constexpr int kAssignId = 1153;
constexpr int kClearId = 1154;
constexpr int kUserButtonId = 1151;
constexpr int kDefaultsId = 1152;
constexpr int kUserButtonIcon = 37;

CBtn* CommandButton(QWidget* parent, int id, const Text& caption) {
  auto* button = new CBtn(parent);
  button->Initialize(id, 0, CLoadStr(caption));
  return button;
}

}  // namespace

CKeyMapDlg::CKeyMapDlg(KeyMap& keys, std::function<void()> save, QWidget* parent)
    : CKWDialog(parent),
      m_keys(keys),
      m_save(std::move(save)),
      m_editTable(keys.Table()),
      m_editUserButton(keys.userButton) {
  setObjectName(QStringLiteral("CKeyMapDlg"));
  SetTitle(CLoadStr(text::KeyMapTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetHelpTopic(QStringLiteral("Keyboard_Shortcuts.htm"));

  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(3, 3, 3, 3);
  auto* buttons = new QHBoxLayout;
  m_assign = CommandButton(Body(), kAssignId, text::KeyAssign);
  m_clear = CommandButton(Body(), kClearId, text::KeyClear);
  CBtn* userButton = CommandButton(Body(), kUserButtonId, text::KeyUserButton);
  CBtn* defaults = CommandButton(Body(), kDefaultsId, text::KeyDefaults);
  for (CBtn* button : {m_assign, m_clear, userButton, defaults}) buttons->addWidget(button);
  layout->addLayout(buttons);
  m_grid = new CGridCtrl(Body());
  m_grid->SetListMode(true);
  layout->addWidget(m_grid, 1);
  m_prompt = new CStaticEx(Body());
  m_prompt->setWordWrap(true);
  m_prompt->hide();
  layout->addWidget(m_prompt, 1);
  m_disabled = new QCheckBox(CLoadStr(text::ShortcutsOff), Body());
  layout->addWidget(m_disabled);

  connect(m_assign, &CBtn::Command, this, &CKeyMapDlg::Assign);
  connect(m_clear, &CBtn::Command, this, &CKeyMapDlg::Clear);
  connect(userButton, &CBtn::Command, this, &CKeyMapDlg::MarkUserButton);
  connect(defaults, &CBtn::Command, this, &CKeyMapDlg::Defaults);
  // The switch holds at once, whatever way the dialog ends.
  connect(m_disabled, &QCheckBox::toggled, this, [this](bool on) { m_keys.disabled = on; });
}

void CKeyMapDlg::OnInitDialog() {
  m_editTable = m_keys.Table();
  m_editUserButton = m_keys.userButton;
  m_disabled->setChecked(m_keys.disabled);
  const bool landscape = App().IsLandscape();
  m_assign->SetCaption(CLoadStr(landscape ? text::KeyAssignWide : text::KeyAssignNarrow));
  m_clear->SetCaption(CLoadStr(landscape ? text::KeyClearWide : text::KeyClearNarrow));
  FillGrid();
  m_grid->SetSelectedRow(1);
}

void CKeyMapDlg::FillGrid() {
  m_grid->DeleteAllRows();
  m_grid->SetColumns({CLoadStr(text::KeyActionColumn), CLoadStr(text::KeyKeyColumn)});
  for (const KeyMapEntry& entry : m_editTable) {
    const int row = m_grid->InsertRow({RowLabel(entry), KeyName(entry.vkey)});
    if (entry.action == m_editUserButton) m_grid->SetItemIcon(row, 0, kUserButtonIcon);
  }
  m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QString CKeyMapDlg::RowLabel(const KeyMapEntry& entry) const {
  const int index = static_cast<int>(entry.action) - static_cast<int>(KeyMapAction::EdmMode1);
  if (!edmModeName || index < 0 || index > 7) return CLoadStr(entry.label);
  const QString name = edmModeName(index);
  return CLoadStr(text::EdmModePrefix) + (name.isEmpty() ? CLoadStr(text::EdmModeUnnamed) : name);
}

int CKeyMapDlg::SelectedIndex() const {
  const int row = m_grid->GetSelectedRow();
  return row >= 1 && row <= kKeyMapEntryCount ? row - 1 : -1;
}

void CKeyMapDlg::ShowWaiting(bool waiting) {
  m_grid->setVisible(!waiting);
  m_disabled->setVisible(!waiting);
  m_prompt->setVisible(waiting);
  if (OkButton()) OkButton()->setEnabled(!waiting);
}

void CKeyMapDlg::Assign() {
  const int index = SelectedIndex();
  if (index < 0) return;
  m_waitIndex = index;
  m_prompt->setText(QSprintf(text::KeyPressPrompt, CLoadStr(m_editTable[static_cast<std::size_t>(index)].label)));
  ShowWaiting(true);
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) {
    frame->RegisterHotKeys(nullptr, false);
    frame->RegisterHotKeys(this, true);
  }
  setFocus();
}

void CKeyMapDlg::TakeKey(int key) {
  // A key that has no code to store keeps the row waiting for another: "no key" is no binding.
  if (key == 0) return;
  const int index = m_waitIndex;
  m_editTable[static_cast<std::size_t>(index)].vkey = key;
  if (CZUZezeMainFrame* frame = App().GetMainFrame()) {
    frame->RegisterHotKeys(this, false);
    frame->RegisterHotKeys(frame->Window(), true);
  }
  m_grid->SetItemText(index + 1, 1, KeyName(key));
  ShowWaiting(false);
  if (DuplicateKeyIndex(m_editTable, index) >= 0) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(QSprintf(text::KeyDuplicate, KeyName(key)));
  }
  m_waitIndex = -1;
}

bool CKeyMapDlg::event(QEvent* event) {
  // While a row waits for its key, the next key goes to it before any rule of the dialog sees it.
  if (m_waitIndex >= 0 && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) TakeKey(VirtualKeyFromQt(key->key()));
    event->accept();
    return true;
  }
  return CKWDialog::event(event);
}

bool CKeyMapDlg::PreTranslateKey(QKeyEvent& key) {
  if (m_waitIndex >= 0 && key.type() == QEvent::KeyPress) {
    TakeKey(VirtualKeyFromQt(key.key()));
    return true;
  }
  return CKWDialog::PreTranslateKey(key);
}

void CKeyMapDlg::Clear() {
  const int index = SelectedIndex();
  if (index < 0) return;
  m_editTable[static_cast<std::size_t>(index)].vkey = 0;
  m_grid->SetItemText(index + 1, 1, KeyName(0));
}

void CKeyMapDlg::MarkUserButton() {
  const int index = SelectedIndex();
  if (index < 0) return;
  m_editUserButton = m_editTable[static_cast<std::size_t>(index)].action;
  for (int row = 1; row <= kKeyMapEntryCount; ++row)
    m_grid->SetItemIcon(row, 0, row == index + 1 ? kUserButtonIcon : 0);
}

void CKeyMapDlg::Defaults() {
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(CLoadStr(text::KeyDefaultsQuestion)) != 1) return;
  m_editTable = DefaultKeyTable();
  for (int i = 0; i < kKeyMapEntryCount; ++i)
    m_grid->SetItemText(i + 1, 1, KeyName(m_editTable[static_cast<std::size_t>(i)].vkey));
}

void CKeyMapDlg::OnOK() {
  m_keys.SetTable(m_editTable);
  m_keys.userButton = m_editUserButton;
  if (m_save) m_save();
  EndDialog(IdOk);
}

void CKeyMapDlg::OnCancel() {
  if (m_waitIndex >= 0) {
    if (CZUZezeMainFrame* frame = App().GetMainFrame()) {
      frame->RegisterHotKeys(this, false);
      frame->RegisterHotKeys(frame->Window(), true);
    }
    ShowWaiting(false);
    m_waitIndex = -1;
    return;
  }
  EndDialog(IdCancel);
}
