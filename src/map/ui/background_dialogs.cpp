#include "map/ui/background_dialogs.h"

#include "map/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kHelpTopic = "DXF_Layer_Manager.htm";

int IconId(RecImage image) {
  switch (image) {
    case RecImage::Hidden:
      return icon::LayerHidden.id;
    case RecImage::Shown:
      return icon::LayerShown.id;
    case RecImage::Partly:
      return icon::LayerPartly.id;
    default:
      return icon::LayerGroup.id;
  }
}

}  // namespace

CBackGndDXFDlg::CBackGndDXFDlg(QWidget* parent) : CKWDialog(parent) {
  SetTitle(CLoadStr(text::DxfPropertiesTitle));
  SetHelpTopic(kHelpTopic);
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  m_labelText = form->AddNote(QString());
  m_optionBox = form->AddCheck(text::DxfShowTexts);
}

int CBackGndDXFDlg::DoModal(RecTree& record) {
  m_record = &record;
  return CKWDialog::DoModal();
}

void CBackGndDXFDlg::OnInitDialog() {
  if (!m_record) return;
  m_label = m_record->label;
  m_option = m_record->option;
  m_labelText->setText(m_label);
  m_optionBox->setChecked(m_option == 1);
}

void CBackGndDXFDlg::OnOK() {
  m_option = m_optionBox->isChecked() ? 1 : 0;
  if (m_record) m_record->option = m_option;
  CKWDialog::OnOK();
}

CBackGndImageDlg::CBackGndImageDlg(std::function<QString(double)> formatDistance, QWidget* parent)
    : CKWDialog(parent), m_format(std::move(formatDistance)) {
  SetTitle(CLoadStr(text::ImagePropertiesTitle));
  SetHelpTopic(kHelpTopic);
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  m_texts[0] = new QLabel(this);
  form->AddRow(CLoadStr(text::ImageFile), m_texts[0]);
  m_texts[1] = new QLabel(this);
  form->AddRow(CLoadStr(text::ImageSize), m_texts[1]);
  // Both corners read northing first, each coordinate to the right beside its name.
  for (int i = 2; i < 6; ++i) {
    m_texts[i] = new QLabel(this);
    m_texts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  form->AddNote(CLoadStr(text::ImageUpperLeft));
  form->AddRow(CLoadStr(text::ImageNorthing), m_texts[2]);
  form->AddRow(CLoadStr(text::ImageEasting), m_texts[3]);
  form->AddNote(CLoadStr(text::ImageLowerRight));
  form->AddRow(CLoadStr(text::ImageNorthing), m_texts[5]);
  form->AddRow(CLoadStr(text::ImageEasting), m_texts[4]);
  m_valueField = form->AddInteger(text::ImageValue, 3);
  // Beside the value, its spin buttons step it by one within 0 to 100.
  if (auto* row = qobject_cast<QHBoxLayout*>(m_valueField->parentWidget()->layout())) {
    int at = row->indexOf(m_valueField) + 1;
    for (const auto& [arrow, step] : {std::pair{Qt::DownArrow, -1}, std::pair{Qt::UpArrow, 1}}) {
      auto* button = new QToolButton(m_valueField->parentWidget());
      button->setObjectName(step > 0 ? QStringLiteral("valueUp") : QStringLiteral("valueDown"));
      button->setArrowType(arrow);
      button->setAutoRepeat(true);
      button->setFocusPolicy(Qt::NoFocus);
      button->setMinimumSize(CHiDpi::Program().ScaleX(32), m_valueField->sizeHint().height());
      connect(button, &QToolButton::clicked, this, [this, step = step] { StepValue(step); });
      row->insertWidget(at++, button);
    }
  }
}

void CBackGndImageDlg::StepValue(int step) {
  // A value that does not read steps from the one the picture has.
  const auto typed = ReadInteger(m_valueField->text());
  const long long from = typed ? *typed : m_value;
  m_valueField->SetText(QString::number(std::clamp<long long>(from + step, 0, 100)));
}

int CBackGndImageDlg::DoModal(RecTree& record) {
  m_record = &record;
  return CKWDialog::DoModal();
}

void CBackGndImageDlg::OnInitDialog() {
  if (!m_record) return;
  const auto format = [this](double v) { return m_format ? m_format(v) : QString::number(v, 'f', 3); };
  m_label = m_record->label;
  m_size = QSprintf("%d x %d", m_record->width, m_record->height);
  m_corners = {format(m_record->upperLeft.northing), format(m_record->upperLeft.easting),
               format(m_record->lowerRight.easting), format(m_record->lowerRight.northing)};
  m_value = m_record->value;
  m_texts[0]->setText(m_label);
  m_texts[1]->setText(m_size);
  for (int i = 0; i < 4; ++i) m_texts[2 + i]->setText(m_corners[i]);
  m_valueField->SetText(QString::number(m_value));
}

void CBackGndImageDlg::OnOK() {
  const auto value = ReadInteger(m_valueField->text());
  if (!value || *value < 0 || *value > 100) {
    // Out of range: the dialog stays open and the record keeps its value.
    CPrompt(GetTitle(), 4, this).ShowMessage(CLoadStr(text::ImageValueRange));
    m_valueField->setFocus();
    return;
  }
  m_value = static_cast<int>(*value);
  if (m_record) m_record->value = m_value;
  CKWDialog::OnOK();
}

CBackGndMgrDlg::CBackGndMgrDlg(CBackGndLayers& layers, Services services, QWidget* parent)
    : CKWDialog(parent), m_layers(layers), m_services(std::move(services)) {
  SetTitle(CLoadStr(text::BackgroundManagerTitle));
  SetHelpTopic(kHelpTopic);
  SetButtonMode(ButtonMode::CancelOnly);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(1);
  m_tree = new QTreeWidget(Body());
  m_tree->setObjectName(QStringLiteral("layers"));
  m_tree->setHeaderHidden(true);
  const int iconPixels = CHiDpi::Program().ScaleX(16);
  m_tree->setIconSize(QSize(iconPixels, iconPixels));
  theme::UseRowHeight(*m_tree);
  m_tree->viewport()->installEventFilter(this);
  layout->addWidget(m_tree, 1);
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  m_addButton = new CBtn(Body());
  m_addButton->Initialize(1190, 0, CLoadStr(text::BackgroundAdd));
  m_removeButton = new CBtn(Body());
  m_removeButton->Initialize(1157, 0, CLoadStr(text::BackgroundRemove));
  m_propertiesButton = new CBtn(Body());
  m_propertiesButton->Initialize(1151, 0, CLoadStr(text::BackgroundProperties));
  for (CBtn* button : {m_addButton, m_removeButton, m_propertiesButton}) row->addWidget(button);
  layout->addLayout(row);
  connect(m_addButton, &CBtn::Command, this, &CBackGndMgrDlg::OnAdd);
  connect(m_removeButton, &CBtn::Command, this, &CBackGndMgrDlg::OnRemove);
  connect(m_propertiesButton, &CBtn::Command, this, &CBackGndMgrDlg::OnProperties);
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const RecTree* record = RecordOf(item);
    if (record && (record->kind == RecKind::DxfFile || record->kind == RecKind::Image)) OnProperties();
  });
  m_layers.changed = [this] { Rebuild(); };
}

CBackGndMgrDlg::~CBackGndMgrDlg() { m_layers.changed = nullptr; }

void CBackGndMgrDlg::OnInitDialog() {
  if (!m_layers.TreeBuilt()) m_layers.BuildInitialTree();
  m_layers.RefreshProjectLayers();
  Rebuild();
}

bool CBackGndMgrDlg::ShowManager(int show, int runAdd) {
  if (m_layers.TreeBuilt()) m_layers.RefreshProjectLayers();
  const bool shown = ShowModeless(show == 1);
  if (runAdd == 1) OnAdd();
  return shown;
}

void CBackGndMgrDlg::CloseManager() {
  if (m_services.closed) m_services.closed();
  HideModeless();
}

void CBackGndMgrDlg::OnCancel() { CloseManager(); }

void CBackGndMgrDlg::Tell(const QString& message) { CPrompt(GetTitle(), 4, this).ShowMessage(message); }

void CBackGndMgrDlg::AddItems(RecTree* record, QTreeWidgetItem* parent) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
  item->setText(0, record->label);
  item->setIcon(0, QIcon(IconPixmap(IconId(record->image), m_tree->iconSize().width(), theme::kText)));
  m_records[item] = record;
  for (RecTree* child : record->children) AddItems(child, item);
  item->setExpanded(record->expanded || record->kind == RecKind::DxfFile || record->kind == RecKind::ProjectData);
}

void CBackGndMgrDlg::Rebuild() {
  const RecTree* selected = RecordOf(m_tree->currentItem());
  m_records.clear();
  m_tree->clear();
  for (RecTree* root : m_layers.Roots()) AddItems(root, nullptr);
  if (QTreeWidgetItem* item = ItemOf(selected)) m_tree->setCurrentItem(item);
}

RecTree* CBackGndMgrDlg::RecordOf(QTreeWidgetItem* item) const {
  const auto found = m_records.find(item);
  return found == m_records.end() ? nullptr : found->second;
}

QTreeWidgetItem* CBackGndMgrDlg::ItemOf(const RecTree* record) const {
  for (const auto& [item, r] : m_records)
    if (r == record) return item;
  return nullptr;
}

void CBackGndMgrDlg::TapIcon(QTreeWidgetItem* item) {
  RecTree* record = RecordOf(item);
  if (!record) return;
  m_tree->setCurrentItem(item);
  m_layers.ToggleShown(record);
}

bool CBackGndMgrDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const QPoint at = mouse->position().toPoint();
      if (QTreeWidgetItem* item = m_tree->itemAt(at)) {
        // Only a tap on the item's icon counts; the rest of the row selects as usual.
        const QRect row = m_tree->visualItemRect(item);
        const int iconRight = row.left() + m_tree->iconSize().width() + CHiDpi::Program().ScaleX(6);
        if (at.x() >= row.left() && at.x() <= iconRight) {
          TapIcon(item);
          return true;
        }
      }
    }
  }
  return CKWDialog::eventFilter(watched, event);
}

void CBackGndMgrDlg::OnAdd() {
  if (!m_services.chooseFile) return;
  const QString path = m_services.chooseFile();
  if (!path.isEmpty()) m_layers.AddFile(path);
}

void CBackGndMgrDlg::OnRemove() { m_layers.Remove(RecordOf(m_tree->currentItem())); }

void CBackGndMgrDlg::OnProperties() {
  RecTree* record = RecordOf(m_tree->currentItem());
  if (record && record->kind == RecKind::DxfFile) {
    CBackGndDXFDlg dialog(this);
    if (dialog.DoModal(*record) == IdOk) {
      m_layers.ApplyDxfFileOption(record);
      m_layers.ApplyVisibility();
    }
  } else if (record && record->kind == RecKind::Image) {
    CBackGndImageDlg dialog(m_services.formatDistance, this);
    if (dialog.DoModal(*record) == IdOk) m_layers.ApplyVisibility();
  } else {
    Tell(CLoadStr(text::BackgroundNoProperties));
  }
}
