#include "measure/ui/target_manager_dialog.h"

#include "instruments/profile.h"
#include "instruments/t2.h"
#include "instruments/texts.h"
#include "measure/ui/target_dialogs.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace {

constexpr int kValueEntry = 256;
constexpr int kMessageIcon = 4;
constexpr int kTemporaryKind = 3;
constexpr int kEdmTableSize = 15;

/// Reads a typed height in the current unit as metres.
bool ParseMetres(const CSurveyUtility& utility, const QString& typed, double& metres, QString* error) {
  QString reason;
  const auto value = utility.ParseDistance(typed, units::kCurrentUnit, units::kMetre, false, &reason, true, true);
  if (!value) {
    if (error) *error = reason;
    return false;
  }
  metres = *value;
  return true;
}

QString FormatMetres(const CSurveyUtility& utility, double metres) {
  DistanceFormat format;
  format.fromUnit = units::kMetre;
  return utility.FormatDistance(metres, format);
}

/// Tells what didn't parse and puts the caret in the field, its text selected.
void RefuseField(CEditEx* edit, const Text& title, const QString& error, QWidget* parent) {
  CPrompt(CLoadStr(title), kMessageIcon, parent).ShowMessage(error);
  edit->setFocus();
  edit->selectAll();
}

}  // namespace

// ---- The default target heights ------------------------------------------------------------------------

CTargetHeightDefaults::CTargetHeightDefaults(T2& driver, const CSurveyUtility& utility, QWidget* parent)
    : CKWDialog(parent), m_driver(driver), m_utility(utility) {
  SetTitle(CLoadStr(text::DefaultHeightsTitle));
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  m_edits[kPrism] = form->AddDistance(text::DefaultPrismHeight);
  m_edits[kReflectorless] = form->AddDistance(text::DefaultReflectorlessHeight);
  m_edits[kTemporary] = form->AddDistance(text::DefaultTemporaryHeight);
  m_apply = form->AddCheck(text::ApplyPrismOffsets);
  for (int field = 0; field < kFieldCount; ++field) {
    m_edits[field]->Init(kValueEntry, this);
    m_edits[field]->setMaxLength(kValueEntry);
    connect(m_edits[field], &CEditEx::Committed, this, [this, field] { OnFieldLeft(Field(field)); });
  }
}

void CTargetHeightDefaults::OnInitDialog() {
  const int family = m_driver.GetTargetFamily();
  SetHelpTopic(family == kFamilyGeoCom || family == kFamilyZoom ? QStringLiteral("Screen-Default-Settings-LGS.htm")
                                                                : QStringLiteral("Screen-Default-Settings.htm"));
  // The library families take their prism constants from the instrument's own table.
  const bool generic = family == kFamilyGeneric;
  m_apply->setChecked(generic && m_driver.GetPrismOffsetApply() != 0);
  m_apply->setEnabled(generic);
  m_values = {m_driver.GetDefaultHeightPrism(), m_driver.GetDefaultHeightRL(), m_driver.GetDefaultHeightTemp()};
  m_valid = {true, true, true};
  FormatFields();
}

void CTargetHeightDefaults::FormatFields() {
  for (int field = 0; field < kFieldCount; ++field) {
    if (!m_valid[field]) continue;
    m_edits[field]->SetText(FormatMetres(m_utility, m_values[field]));
  }
}

void CTargetHeightDefaults::OnFieldLeft(Field field) {
  double metres = 0;
  if (!ParseMetres(m_utility, m_edits[field]->text(), metres, nullptr)) {
    m_valid[field] = false;
    return;
  }
  m_values[field] = metres;
  m_valid[field] = true;
  FormatFields();
}

void CTargetHeightDefaults::OnOK() {
  std::array<double, kFieldCount> values{};
  for (int field = 0; field < kFieldCount; ++field) {
    QString error;
    if (!ParseMetres(m_utility, m_edits[field]->text(), values[field], &error)) {
      RefuseField(m_edits[field], text::TargetHeightInvalid, error, this);
      return;
    }
  }
  m_values = values;
  m_driver.SetDefaultHeightPrism(values[kPrism]);
  m_driver.SetDefaultHeightRL(values[kReflectorless]);
  m_driver.SetDefaultHeightTemp(values[kTemporary]);
  m_driver.SetPrismOffsetApply(m_apply->isChecked() ? 1 : 0);
  CKWDialog::OnOK();
}

// ---- The target manager --------------------------------------------------------------------------------

CTargetManager::CTargetManager(T2& driver, CTargetCollection& targets, const CSurveyUtility& utility,
                               TargetManagerContext context, int backsightSide, QWidget* parent)
    : CKWDialog(parent),
      m_driver(driver),
      m_targets(targets),
      m_utility(utility),
      m_context(std::move(context)),
      m_edm(driver),
      m_side(backsightSide == 1 ? 0 : 1) {
  const auto button = [this](int id, int icon, const QString& caption, const QString& tip) {
    auto* made = new CBtn;
    made->Initialize(id, icon, caption);
    made->setToolTip(tip);
    return made;
  };
  m_backsightButton =
      button(kBacksightSide, 3306, CLoadStr(text::TargetManagerBacksight), CLoadStr(text::TargetManagerBacksight));
  m_foresightButton =
      button(kForesightSide, 3307, CLoadStr(text::TargetManagerForesight), CLoadStr(text::TargetManagerForesight));
  m_backsightButton->setCheckable(true);
  m_foresightButton->setCheckable(true);
  m_defaultHeightButton = button(kDefaultHeight, kDefaultHeight, CLoadStr(text::TargetManagerDefault),
                                 CLoadStr(text::DefaultPrismHeightTip));
  m_defaultTemporaryButton = button(kDefaultTemporary, kDefaultTemporary, CLoadStr(text::TargetManagerDefault),
                                    CLoadStr(text::DefaultTemporaryHeightTip));
  m_listButton = button(kTargetList, kTargetList, CLoadStr(text::TargetListTitle), CLoadStr(text::TargetListTitle));
  m_defaultsButton = button(kDefaultHeights, kDefaultHeights, CLoadStr(text::DefaultHeightsTitle),
                            CLoadStr(text::DefaultHeightsTitle));
  m_useTemporaryButton =
      button(kUseTemporary, kUseTemporary, CLoadStr(text::UseTemporaryHeight), CLoadStr(text::UseTemporaryHeightTip));
  m_useTemporaryButton->setCheckable(true);

  CForm* form = AddForm();
  auto* sides = new QWidget;
  auto* sideRow = new QHBoxLayout(sides);
  sideRow->setContentsMargins(0, 0, 0, 0);
  sideRow->addWidget(m_backsightButton);
  sideRow->addWidget(m_foresightButton);
  form->AddRow({}, sides);
  m_targetCombo = new CComboEx;
  form->AddRow(CLoadStr(text::TargetManagerTarget), m_targetCombo);
  m_constantLine = new CStaticEx;
  form->AddRow({}, m_constantLine);
  m_edmCombo = new CComboEx;
  form->AddRow(CLoadStr(text::TargetManagerEdm), m_edmCombo);
  // The default buttons sit in a row of their own below their fields.
  const auto buttonRow = [](std::initializer_list<QWidget*> buttons) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons) layout->addWidget(button);
    layout->addStretch(1);
    return row;
  };
  m_heightEdit = new CEditEx;
  form->AddRow(CLoadStr(text::TargetManagerHeight), m_heightEdit);
  form->AddRow({}, buttonRow({m_defaultHeightButton}));
  m_temporaryEdit = new CEditEx;
  form->AddRow(CLoadStr(text::TargetManagerTemporary), m_temporaryEdit);
  m_temporaryLabel = form->LabelFor(m_temporaryEdit);
  m_temporaryRow = buttonRow({m_defaultTemporaryButton, m_useTemporaryButton});
  form->AddRow({}, m_temporaryRow);
  auto* tools = new QWidget;
  auto* toolRow = new QHBoxLayout(tools);
  toolRow->setContentsMargins(0, 0, 0, 0);
  toolRow->addWidget(m_listButton);
  toolRow->addWidget(m_defaultsButton);
  form->AddRow({}, tools);
  for (CEditEx* edit : {m_heightEdit, m_temporaryEdit}) {
    edit->Init(kValueEntry, this);
    edit->setMaxLength(kValueEntry);
  }

  connect(m_heightEdit, &CEditEx::Committed, this, &CTargetManager::OnHeightLeft);
  connect(m_temporaryEdit, &CEditEx::Committed, this, &CTargetManager::OnTemporaryLeft);
  connect(m_foresightButton, &QAbstractButton::clicked, this, [this] { SwitchSide(1, m_foresightButton); });
  connect(m_backsightButton, &QAbstractButton::clicked, this, [this] { SwitchSide(0, m_backsightButton); });
  connect(m_targetCombo, &QComboBox::activated, this, &CTargetManager::OnTargetChosen);
  connect(m_edmCombo, &QComboBox::activated, this, &CTargetManager::OnEdmChosen);
  connect(m_defaultHeightButton, &QAbstractButton::clicked, this, &CTargetManager::OnDefaultHeight);
  connect(m_defaultTemporaryButton, &QAbstractButton::clicked, this, &CTargetManager::OnDefaultTemporary);
  connect(m_useTemporaryButton, &QAbstractButton::clicked, this, &CTargetManager::OnUseTemporary);
  connect(m_listButton, &QAbstractButton::clicked, this, &CTargetManager::OnTargetList);
  connect(m_defaultsButton, &QAbstractButton::clicked, this, &CTargetManager::OnDefaultHeights);
}

CTargetManager::~CTargetManager() = default;

CBtn* CTargetManager::Button(Control control) const {
  switch (control) {
    case kBacksightSide:
      return m_backsightButton;
    case kForesightSide:
      return m_foresightButton;
    case kDefaultHeight:
      return m_defaultHeightButton;
    case kDefaultTemporary:
      return m_defaultTemporaryButton;
    case kTargetList:
      return m_listButton;
    case kDefaultHeights:
      return m_defaultsButton;
    case kUseTemporary:
      return m_useTemporaryButton;
  }
  return nullptr;
}

void CTargetManager::OnInitDialog() {
  m_working = m_targets;
  m_working.SetDriver(&m_edm);
  m_temporaryHeight = m_driver.GetHeight(kTemporaryKind);
  m_edmAtOpening = m_driver.CurrentProfile().edmModeIndex;
  m_family = m_driver.GetTargetFamily();
  SetTitle(CLoadStr(text::ConfigTargetsItem));
  SetHelpTopic(m_family == kFamilyGeoCom ? QStringLiteral("screen_target_manager_Ridaz.htm")
               : m_family == kFamilyZoom ? QStringLiteral("screen_target_manager_Geomax.htm")
                                         : QStringLiteral("screen_target_manager.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  ShowSide();
  m_working.ValidateCurrent(m_family);
  m_foresight = m_working.GetForesightIndex();
  m_backsight = m_working.GetBacksightIndex();
  if (CTarget* target = m_working.GetCurrentTarget(1)) target->SyncEdmMode(&m_edm);
  if (CTarget* target = m_working.GetCurrentTarget(2)) target->SyncEdmMode(&m_edm);
  m_useTemporary = m_wasTemporary = m_driver.GetCurrentHeightKind() == kTemporaryKind;
  Refresh();
  m_targetCombo->setFocus();
}

bool CTargetManager::SaveControls() { return CommitFocusedField(); }

QString CTargetManager::FormatHeight(double metres) const { return FormatMetres(m_utility, metres); }

bool CTargetManager::ParseHeight(CEditEx* edit, double& metres, QString* error) const {
  return ParseMetres(m_utility, edit->text(), metres, error);
}

void CTargetManager::ShowSide() {
  const bool foresight = m_side == 1;
  m_temporaryEdit->setVisible(foresight);
  m_useTemporaryButton->setVisible(foresight);
  m_defaultTemporaryButton->setVisible(foresight);
  m_temporaryRow->setVisible(foresight);
  if (m_temporaryLabel) m_temporaryLabel->setVisible(foresight);
  m_backsightButton->SetCheck(!foresight);
  m_foresightButton->SetCheck(foresight);
}

void CTargetManager::Refresh() {
  CTarget* target = SideTarget();
  FillTargetList();
  UpdateConstantLine();
  FillEdmList(target);
  if (m_heightValid) {
    m_heightEdit->SetText(FormatHeight(target ? target->GetHeight() : 0.0));
  }
  if (m_temporaryValid) {
    m_temporaryEdit->SetText(FormatHeight(m_temporaryHeight));
  }
  const bool prism = !target || target->GetType() == kTargetPrism;
  m_defaultHeightButton->setToolTip(
      CLoadStr(prism ? text::DefaultPrismHeightTip : text::DefaultReflectorlessHeightTip));
  m_useTemporaryButton->SetCheck(m_useTemporary);
  m_temporaryEdit->setEnabled(m_useTemporary);
  m_defaultTemporaryButton->setEnabled(m_useTemporary);
}

void CTargetManager::SelectIndexItem(CComboEx* combo, int data) {
  const QSignalBlocker quiet(combo);
  combo->SelectDataOrFirst(data);
}

void CTargetManager::FillTargetList() {
  if (m_working.GetCount() == 0) return;
  const QSignalBlocker quiet(m_targetCombo);
  m_targetCombo->clear();
  const std::vector<CTarget>& targets = m_working.Targets();
  for (std::size_t index = 0; index < targets.size(); ++index)
    if (targets[index].BelongsTo(m_family)) m_targetCombo->AddItem(targets[index].GetName(), std::intptr_t(index));
  // A working index that the list lacks shows the first listed target, and stays as it is.
  m_targetCombo->SelectDataOrFirst(SideIndex());
  m_backsightButton->SetIcon(
      CTargetCollection::GetPrismPictureId(m_working.GetAt(m_backsight)->GetPrismDefine(), false));
  m_foresightButton->SetIcon(
      CTargetCollection::GetPrismPictureId(m_working.GetAt(m_foresight)->GetPrismDefine(), false));
}

void CTargetManager::UpdateConstantLine() {
  const Text& label = m_family == kFamilyGeoCom ? text::ConstantLabelGeoCom
                      : m_family == kFamilyZoom ? text::ConstantLabelZoom
                                                : text::ConstantLabel;
  QString line = CLoadStr(label);
  const std::intptr_t selected = m_targetCombo->GetSelectedData();
  if (m_working.GetCount() > 0 && selected >= 0) {
    const CTarget* target = m_working.GetAt(int(selected));
    line += QString::fromStdString(Sprintf("%.1fmm", target->GetConstant()));
    CBtn* side = m_side == 1 ? m_foresightButton : m_backsightButton;
    side->SetIcon(CTargetCollection::GetPrismPictureId(target->GetPrismDefine(), false));
  }
  m_constantLine->setText(line);
  m_backsightButton->update();
  m_foresightButton->update();
}

void CTargetManager::FillEdmList(CTarget* target) {
  const QSignalBlocker quiet(m_edmCombo);
  m_edmCombo->clear();
  for (int index = 0; index < kEdmTableSize; ++index) {
    const QString name = m_driver.GetEdmModeName(index);
    if (name.isEmpty()) break;
    const bool reflectorless = m_driver.IsReflectorlessEdmMode(index) != 0;
    const bool prism = target && target->GetType() == kTargetPrism;
    if (!target || reflectorless != prism) m_edmCombo->AddItem(name, index);
  }
  if (m_edmCombo->count() == 0) {
    m_edmCombo->AddItem(CLoadStr(text::NoEdmMode), 0);
    m_edmCombo->setCurrentIndex(0);
    m_edmCombo->setEnabled(false);
    return;
  }
  m_edmCombo->setEnabled(true);
  if (!target) return;
  target->SyncEdmMode(&m_edm);
  m_edmCombo->SelectDataOrFirst(target->GetEdmMode());
}

bool CTargetManager::Validate() {
  double height = 0;
  QString error;
  if (!ParseHeight(m_heightEdit, height, &error)) {
    RefuseField(m_heightEdit, text::TargetHeightInvalid, error, this);
    return false;
  }
  if (CTarget* target = SideTarget()) target->SetHeight(height);
  double temporary = 0;
  if (!ParseHeight(m_temporaryEdit, temporary, &error)) {
    RefuseField(m_temporaryEdit, text::TemporaryHeightInvalid, error, this);
    return false;
  }
  m_temporaryHeight = temporary;
  return true;
}

void CTargetManager::SwitchSide(int side, CBtn* button) {
  if (!SaveControls()) return;
  if (!Validate()) {
    button->SetCheck(false);
    return;
  }
  m_side = side;
  m_targetCombo->setFocus();
  ShowSide();
  Refresh();
}

void CTargetManager::OnTargetChosen(int item) {
  if (!SaveControls()) return;
  if (!Validate()) {
    SelectIndexItem(m_targetCombo, SideIndex());
    return;
  }
  SideIndex() = int(m_targetCombo->itemData(item).toLongLong());
  (m_side == 1 ? m_foresightLost : m_backsightLost) = false;
  Refresh();
}

void CTargetManager::OnEdmChosen(int item) {
  if (!SaveControls()) return;
  CTarget* target = SideTarget();
  if (!Validate()) {
    if (target) SelectIndexItem(m_edmCombo, target->GetEdmMode());
    return;
  }
  if (target) target->SetEdmMode(int(m_edmCombo->itemData(item).toLongLong()), &m_edm);
  Refresh();
}

void CTargetManager::OnHeightLeft() {
  double height = 0;
  QString unused;  // leaving the field only marks it; OK tells the crew what is wrong
  if (!ParseHeight(m_heightEdit, height, &unused)) {
    m_heightValid = false;
    return;
  }
  if (CTarget* target = SideTarget()) target->SetHeight(height);
  m_heightValid = true;
  Refresh();
}

void CTargetManager::OnTemporaryLeft() {
  double height = 0;
  if (!ParseHeight(m_temporaryEdit, height, nullptr)) {
    m_temporaryValid = false;
    return;
  }
  m_temporaryHeight = height;
  m_temporaryValid = true;
  Refresh();
}

void CTargetManager::OnDefaultHeight() {
  if (!SaveControls()) return;
  if (CTarget* target = SideTarget())
    target->SetHeight(target->GetType() != kTargetPrism ? m_driver.GetDefaultHeightRL()
                                                        : m_driver.GetDefaultHeightPrism());
  m_heightValid = true;
  Refresh();
}

void CTargetManager::OnDefaultTemporary() {
  if (!SaveControls()) return;
  m_temporaryHeight = m_driver.GetDefaultHeightTemp();
  m_temporaryValid = true;
  Refresh();
}

void CTargetManager::OnUseTemporary() {
  if (!SaveControls()) return;
  if (!Validate()) {
    m_useTemporaryButton->SetCheck(m_useTemporary);
    return;
  }
  m_useTemporary = !m_useTemporary;
  Refresh();
}

void CTargetManager::FollowRemovedTarget(int removed) {
  for (auto [index, lost] :
       {std::pair<int*, bool*>{&m_foresight, &m_foresightLost}, {&m_backsight, &m_backsightLost}}) {
    if (*lost) continue;
    if (*index == removed) {
      *lost = true;
    } else if (*index > removed) {
      --*index;
    }
  }
}

void CTargetManager::OnTargetList() {
  if (!SaveControls() || !Validate()) return;
  CTargetListDlg list(m_utility, this);
  list.SetParams(&m_working, SideIndex(), m_family, m_context.targetFile);
  connect(&list, &CTargetListDlg::TargetRemoved, this, &CTargetManager::FollowRemovedTarget);
  list.DoModal();
  // An index whose target went takes the first listed target, so that OK applies what the user sees.
  const int first = m_working.FirstValidIndex(m_family);
  if (m_foresightLost) m_foresight = first;
  if (m_backsightLost) m_backsight = first;
  m_foresightLost = m_backsightLost = false;
  Refresh();
}

void CTargetManager::OnDefaultHeights() {
  if (!SaveControls() || !Validate()) return;
  CTargetHeightDefaults defaults(m_driver, m_utility, this);
  defaults.DoModal();
  Refresh();
}

void CTargetManager::Apply() {
  m_working.SetForesightIndex(m_foresight);
  m_working.SetBacksightIndex(m_backsight);
  m_driver.SetHeight(m_temporaryHeight, kTemporaryKind);
  if (m_useTemporary) {
    m_driver.SetCurrentHeightKind(kTemporaryKind);
  } else if (m_wasTemporary) {
    m_driver.RestoreHeightKind();
  }
  if (const CTarget* backsight = m_working.GetCurrentTarget(2))
    m_driver.SetPrismOffset(backsight->GetConstant() * 0.001, 2);
  if (const CTarget* foresight = m_working.GetCurrentTarget(1))
    m_driver.SetPrismOffset(foresight->GetConstant() * 0.001, 1);
  if (m_context.saveSettings) m_context.saveSettings();
}

void CTargetManager::OnOK() {
  if (!SaveControls()) return;
  if (m_working.GetCount() == 0) {
    CKWDialog::OnOK();
    return;
  }
  if (!Validate()) return;
  Apply();
  IEdmModes* driver = m_targets.Driver();
  m_targets = m_working;
  m_targets.SetDriver(driver);
  if (!m_context.targetFile.isEmpty()) {
    QString error;
    if (!m_targets.saveTargets(m_context.targetFile, &error))
      CPrompt(CLoadStr(text::ConfigTargetsItem), kMessageIcon, this)
          .ShowMessage(QSprintf(text::TargetSettingsNotWritten, error));
  }
  CProfileT2& profile = m_driver.CurrentProfile();
  TargetIndexes profileIndexes{profile.GetForesightIndex(), profile.GetBacksightIndex()};
  TargetIndexes unused;
  TargetIndexes& defaults = m_context.defaultIndexes ? *m_context.defaultIndexes : unused;
  m_targets.SaveCurrentIndexes(profileIndexes, m_context.indexesInDefaults ? 1 : 0, defaults);
  profile.SetForesightIndex(profileIndexes.foresight);
  profile.SetBacksightIndex(profileIndexes.backsight);
  CKWDialog::OnOK();
}

void CTargetManager::OnCancel() {
  // Choosing an EDM mode recorded it in the driver at once; Cancel leaves the driver as it was.
  m_driver.SetEdmMode(m_edmAtOpening, 0);
  CKWDialog::OnCancel();
}
