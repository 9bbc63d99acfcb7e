#include "linework/ui/automap_dialogs.h"

#include "data/ui/texts.h"
#include "landxml/point_texts.h"
#include "linework/figures.h"
#include "linework/ui/texts.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/scene/render.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/header.h"
#include "ui/prompt.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCodeLength = 32;     ///< The code edit completes on at most this many characters.
constexpr int kNewCodeLength = 49;  ///< A new code's length.
constexpr int kSwatchCount = 255;   ///< Colour indexes 0 to 254.
constexpr float kMaxSymbolSize = 9.99f;

QColor PaletteColour(int index) {
  const std::vector<QColor>& palette = QLMView::Palette();
  if (index >= 0 && index < static_cast<int>(palette.size())) return palette[static_cast<size_t>(index)];
  return Qt::black;
}

/// The height of a button that a finger must hit, in unscaled pixels.
constexpr int kTapHeight = 40;

/// A pick button shows its value's picture beside its caption, or above it where the three buttons share a
/// narrow window, so that the caption always reads whole.
class PickToolButton : public QToolButton {
 public:
  using QToolButton::QToolButton;
  [[nodiscard]] QSize sizeHint() const override { return {Beside() + Margin(), QToolButton::sizeHint().height()}; }
  [[nodiscard]] QSize minimumSizeHint() const override {
    return {std::max(iconSize().width(), fontMetrics().horizontalAdvance(text())) + Margin(), minimumHeight()};
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    setToolButtonStyle(Beside() + Margin() <= width() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    QToolButton::resizeEvent(event);
  }

 private:
  [[nodiscard]] int Beside() const {
    return iconSize().width() + CHiDpi::Program().ScaleX(4) + fontMetrics().horizontalAdvance(text());
  }
  [[nodiscard]] static int Margin() { return CHiDpi::Program().ScaleX(10); }
};

QToolButton* PickButton(QWidget* parent, const Text& caption) {
  auto* button = new PickToolButton(parent);
  button->setText(CLoadStr(caption));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIconSize(QSize(CHiDpi::Program().ScaleX(16), CHiDpi::Program().ScaleX(16)));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setMinimumHeight(CHiDpi::Program().ScaleY(kTapHeight));
  return button;
}

}  // namespace

QPixmap AutomapSymbolIcon(int symbol, bool legacy) {
  const int pixels = CHiDpi::Program().ScaleX(16);
  QPixmap picture(pixels, pixels);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, !legacy);
  QPen pen(Qt::black);
  pen.setWidthF(legacy ? 1.0 : std::max(1.0, pixels / 12.0));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  scene::DrawMarkerSymbol(painter, QString::fromLatin1(FeatureSymbolName(symbol)), QPointF(pixels / 2.0, pixels / 2.0),
                          pixels * 0.75, Qt::black, true);
  painter.end();
  // White is the transparent colour of the symbol icons.
  picture.setMask(picture.createMaskFromColor(Qt::white));
  return picture;
}

QPixmap AutomapColourSwatch(int index) {
  const int pixels = CHiDpi::Program().ScaleX(16);
  QPixmap swatch(pixels, pixels);
  QColor colour = PaletteColour(index);
  if (colour.red() == 255 && colour.green() == 255 && colour.blue() == 255) colour = QColor(255, 255, 240);
  swatch.fill(colour);
  QPainter painter(&swatch);
  painter.setPen(QPen(Qt::black, 1));
  const int last = pixels - 1;
  const QPoint outline[] = {{0, 0}, {last, 0}, {last, last}, {0, last}, {0, 0}};
  painter.drawPolyline(outline, 5);
  return swatch;
}

// The attributes of one code.

CDlgAutomapAttr::CDlgAutomapAttr(AutomapCollectionQV& collection, IUserPrompt& prompt, IAutomapDialogsHost& host,
                                 QWidget* parent)
    : CKWDialog(parent), m_collection(collection), m_prompt(prompt), m_host(host) {
  setObjectName(QStringLiteral("CDlgAutomapAttr"));
  SetButtonMode(ButtonMode::OkCancel);
  SetHelpTopic(QStringLiteral("automap_library.htm"));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 5, 1, 2);
  m_pickCaption = new QLabel(Body());
  m_picker = new QListWidget(Body());
  m_picker->setViewMode(QListView::IconMode);
  m_picker->setMovement(QListView::Static);
  m_picker->setResizeMode(QListView::Adjust);
  layout->addWidget(m_pickCaption);
  layout->addWidget(m_picker, 1);

  m_values = new QWidget(Body());
  layout->addWidget(m_values, 1);
  auto* values = new QVBoxLayout(m_values);
  values->setContentsMargins(0, 0, 0, 0);
  auto* pickRow = new QHBoxLayout;
  m_symbolButton = PickButton(m_values, text::AutomapSymbol);
  m_symbolColourButton = PickButton(m_values, text::AutomapSymbolColour);
  m_lineColourButton = PickButton(m_values, text::AutomapLineColour);
  for (QToolButton* b : {m_symbolButton, m_symbolColourButton, m_lineColourButton}) pickRow->addWidget(b);
  values->addLayout(pickRow);
  auto* form = new CForm(m_values);
  values->addWidget(form, 1);
  m_size = form->AddText(text::AutomapSize, 256);
  m_description = form->AddText(text::AutomapDescription, 256);
  m_layer = new CComboEx(form);
  m_layer->SetEditable(true);
  form->AddRow(CLoadStr(text::AutomapLayer), m_layer);
  m_connect = form->AddCheck(text::AutomapConnect);
  m_keepOutOfSurfaces = form->AddCheck(text::AutomapKeepOutOfSurfaces);

  connect(m_symbolButton, &QToolButton::clicked, this, [this] { StartPick(kPickSymbol); });
  connect(m_symbolColourButton, &QToolButton::clicked, this, [this] { StartPick(kPickSymbolColour); });
  connect(m_lineColourButton, &QToolButton::clicked, this, [this] { StartPick(kPickLineColour); });
  connect(m_picker, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ApplyPick(m_picker->row(item)); });
  connect(m_connect, &QCheckBox::clicked, this, &CDlgAutomapAttr::OnConnect);
  connect(m_keepOutOfSurfaces, &QCheckBox::clicked, this, &CDlgAutomapAttr::OnSurface);
}

int CDlgAutomapAttr::RunForEntry(AutomapObjectQV& entry) {
  m_entry = &entry;
  return DoModal();
}

void CDlgAutomapAttr::OnInitDialog() {
  SetTitle(CLoadStr(text::AutomapAttributesTitle) + (m_entry ? m_entry->getName() : QString()));
  ShowValues();
}

void CDlgAutomapAttr::ShowValues(bool keepTyped) {
  m_pickMode = kNoPick;
  m_pickCaption->hide();
  m_picker->hide();
  m_values->show();
  const FEATURE_CONTROL* feature = m_entry ? m_entry->GetFeature() : nullptr;
  if (!feature) return;
  const bool legacy = m_host.LegacyBitmaps();
  m_symbolButton->setIcon(QIcon(AutomapSymbolIcon(feature->symbol, legacy)));
  m_symbolColourButton->setIcon(QIcon(AutomapColourSwatch(feature->symColor > 254 ? 0 : feature->symColor)));
  m_lineColourButton->setIcon(QIcon(AutomapColourSwatch(feature->lineColor > 254 ? 0 : feature->lineColor)));
  const QString typedSize = m_size->text(), typedDescription = m_description->text();
  const QString typedLayer = m_layer->currentText();
  m_size->SetText(keepTyped ? typedSize : QSprintf(QStringLiteral("%.2f"), static_cast<double>(feature->symSize)));
  m_description->SetText(keepTyped ? typedDescription : feature->descText);
  m_connect->setChecked(feature->Connects());
  m_keepOutOfSurfaces->setChecked(feature->dtmFlag != 0);
  // Every line layer of the library once, letter case ignored.
  m_layer->clear();
  QStringList layers;
  const auto addLayer = [&layers](const QString& layer) {
    if (layer.isEmpty()) return;
    for (const QString& known : layers)
      if (known.compare(layer, Qt::CaseInsensitive) == 0) return;
    layers << layer;
  };
  m_collection.ForEach([&addLayer](AutomapObjectQV& object) {
    if (object.GetFeature()) addLayer(object.GetFeature()->lineLayer);
  });
  addLayer(feature->lineLayer);
  for (const QString& layer : layers) m_layer->AddItem(layer, 0);
  m_layer->setCurrentText(keepTyped ? typedLayer : feature->lineLayer);
}

void CDlgAutomapAttr::StartPick(PickMode mode) {
  if (!m_entry) return;
  m_pickMode = mode;
  m_picker->clear();
  const int spacing = CHiDpi::Program().ScaleX(mode == kPickSymbol ? 40 : 30);
  m_picker->setGridSize(QSize(spacing, spacing));
  const bool legacy = m_host.LegacyBitmaps();
  const int count = mode == kPickSymbol ? kFeatureSymbolCount : kSwatchCount;
  for (int i = 0; i < count; ++i)
    m_picker->addItem(new QListWidgetItem(
        QIcon(mode == kPickSymbol ? AutomapSymbolIcon(i, legacy) : AutomapColourSwatch(i)), QString()));
  m_pickCaption->setText(CLoadStr(mode == kPickSymbol         ? text::AutomapSymbol
                                  : mode == kPickSymbolColour ? text::AutomapSymbolColour
                                                              : text::AutomapLineColour));
  m_values->hide();
  m_pickCaption->show();
  m_picker->show();
}

void CDlgAutomapAttr::ApplyPick(int index) {
  if (!m_entry || index < 0) return;
  switch (m_pickMode) {
    case kPickSymbol:
      m_entry->SaveMarkerSymbol(index);
      m_host.RestylePoints();
      break;
    case kPickSymbolColour:
      m_entry->SaveMarkerColour(index);
      m_host.RestylePoints();
      break;
    case kPickLineColour:
      m_entry->SaveLineColour(index);
      break;
    case kNoPick:
      break;
  }
  ShowValues(true);
}

void CDlgAutomapAttr::OnConnect() {
  FEATURE_CONTROL* feature = m_entry ? m_entry->GetFeature() : nullptr;
  if (!feature) return;
  const bool on = m_connect->isChecked();
  feature->connect = on ? u'Y' : u'N';
  // Connected codes with an empty LINES column read back as curved; a straight one says so.
  if (on && feature->curved == 0 && CEdFcfDoc::GetCsvField(m_entry->GetLine(), 500, 16).isEmpty())
    m_entry->SetField(17, QStringLiteral("1"));
  m_entry->SaveConnect(on);
  ShowValues(true);
}

void CDlgAutomapAttr::OnSurface() {
  FEATURE_CONTROL* feature = m_entry ? m_entry->GetFeature() : nullptr;
  if (!feature) return;
  feature->dtmFlag = m_keepOutOfSurfaces->isChecked() ? 1 : 0;
  m_entry->SaveOptionFlag(feature->dtmFlag != 0);
  if (m_host.ActiveSurfaceBuilt()) m_host.RebuildSurface();
  ShowValues(true);
}

void CDlgAutomapAttr::TellRefused() {
  m_prompt.Tell(PromptKind::Warning, CLoadStr(text::AutomapTextRefused), windowTitle());
}

void CDlgAutomapAttr::OnOK() {
  FEATURE_CONTROL* feature = m_entry ? m_entry->GetFeature() : nullptr;
  if (!feature) {
    CKWDialog::OnOK();
    return;
  }
  const QString description = m_description->text().left(kFeatureDescriptionLength);
  const QString layer = m_layer->currentText().left(kFeatureLayerLength);
  const auto badText = [](const QString& t) {
    for (const QChar c : t)
      if (c == u',' || c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
  };
  if (badText(description) || badText(layer)) {
    TellRefused();
    return;
  }
  // Each step writes the library file; a failed write has told the user already.
  m_entry->SaveDescription(description);
  if (const std::optional<double> size = ReadDouble(m_size->text().trimmed());
      size && *size > 0 && *size <= kMaxSymbolSize && m_entry->SaveMarkerSize(static_cast<float>(*size)))
    m_host.RestylePoints();
  m_entry->SaveLayer(layer);
  ShowValues();
  CKWDialog::OnOK();
}

// The code list.

bool CDlgAutomapList::s_usedOnly = false;

CDlgAutomapList::CDlgAutomapList(CEdFcfDoc& library, CFigures* figures, IUserPrompt& prompt, IAutomapDialogsHost& host,
                                 QWidget* parent)
    : CKWDialog(parent), m_library(library), m_figures(figures), m_prompt(prompt), m_host(host) {
  setObjectName(QStringLiteral("CDlgAutomapList"));
  SetButtonMode(ButtonMode::OkCancel);
  SetHelpTopic(QStringLiteral("automap_library.htm"));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(2, 3, 2, 2);
  layout->setSpacing(2);
  m_codeField = new CEditEx(Body());
  m_codeField->setMaxLength(512);
  m_codeField->installEventFilter(this);
  layout->addWidget(m_codeField);
  m_grid = new CGridCtrl(Body());
  m_grid->SetListMode(true);
  m_grid->installEventFilter(this);
  layout->addWidget(m_grid, 1);
  m_usedOnly = new QCheckBox(CLoadStr(text::AutomapUsedOnly), Body());
  layout->addWidget(m_usedOnly);
  auto* row = new QHBoxLayout;
  for (const auto& [id, caption] : {std::pair{kAdd, text::AutomapAdd}, std::pair{kEdit, text::AutomapEdit},
                                    std::pair{kDelete, text::AutomapDelete}}) {
    auto* button = new QPushButton(CLoadStr(caption), Body());
    // The theme sets the type in pixels, which leaves no point size to scale.
    QFont large = button->font();
    if (large.pixelSize() > 0)
      large.setPixelSize(large.pixelSize() * 5 / 4);
    else
      large.setPointSizeF(large.pointSizeF() * 1.25);
    button->setFont(large);
    button->setMinimumHeight(CHiDpi::Program().ScaleY(kTapHeight));
    button->setObjectName(QString::number(id));
    connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    row->addWidget(button);
  }
  layout->addLayout(row);

  connect(m_codeField, &QLineEdit::textEdited, this, &CDlgAutomapList::OnCodeTyped);
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int r, int) { OnGridClick(r); });
  connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) OnGridDoubleClick(index.row() + 1);
  });
  connect(m_usedOnly, &QCheckBox::clicked, this, [this](bool on) {
    s_usedOnly = on;
    FillGrid();
  });
  askNewCode = [this](QString& code) {
    CPrompt prompt(windowTitle(), 4, this);
    if (prompt.InputText(CLoadStr(text::AutomapNewCodePrompt), QString(), kNewCodeLength) != 1) return false;
    code = prompt.GetInputText();
    return true;
  };
  runAttributes = [this](AutomapObjectQV& entry) {
    CDlgAutomapAttr dialog(m_library.Automap(), m_prompt, m_host, this);
    return dialog.RunForEntry(entry);
  };
}

int CDlgAutomapList::RunWithCode(const QString& code) {
  m_preset = !(code.isEmpty() || code == CLoadStr(text::NoDescription) || code == CLoadStr(text::NoCode));
  if (m_preset) m_code = code;
  return DoModal();
}

void CDlgAutomapList::ShowTitle() {
  const QString prefix = CLoadStr(text::AutomapListTitle);
  QString name = m_fileName;
  if (CKWHeader* header = Header()) {
    const QFontMetrics metrics(header->font());
    const int room = header->TitleRect().width() - metrics.horizontalAdvance(prefix);
    if (metrics.horizontalAdvance(prefix + name) > header->TitleRect().width())
      name = metrics.elidedText(name, Qt::ElideMiddle, std::max(0, room));
  }
  SetTitle(prefix + name);
}

void CDlgAutomapList::OnInitDialog() {
  m_closePosted = false;
  m_editLeft = false;
  const QString path = m_host.DefaultAutomapPath();
  const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  m_fileName = path.isEmpty() ? CLoadStr(text::AutomapNone) : path.mid(cut + 1);
  ShowTitle();
  // The header lays out its icons as it takes its new size; the title is fitted once that is done.
  if (CKWHeader* header = Header()) header->installEventFilter(this);
  m_usedOnly->setChecked(s_usedOnly);
  FillGrid();
  m_codeField->SetText(m_code);
  if (m_preset) {
    m_completion = true;
    Complete(m_code);
  }
  m_codeField->setFocus();
  m_codeField->selectAll();
}

void CDlgAutomapList::FillGrid() {
  m_grid->DeleteAllRows();
  m_grid->SetColumns(
      {CLoadStr(text::AutomapCodeColumn), CLoadStr(text::AutomapDescColumn), CLoadStr(text::AutomapLayerColumn)});
  std::vector<AutomapObjectQV*> entries;
  m_library.Automap().ForEach([&entries](AutomapObjectQV& entry) {
    const FEATURE_CONTROL* feature = entry.GetFeature();
    if (!feature || entry.IsDeleted()) return;
    if (s_usedOnly && feature->pointSegment == 0) return;
    entries.push_back(&entry);
  });
  std::stable_sort(entries.begin(), entries.end(), [](const AutomapObjectQV* a, const AutomapObjectQV* b) {
    return a->getName().compare(b->getName(), Qt::CaseInsensitive) < 0;
  });
  m_rows = entries;
  const bool legacy = m_host.LegacyBitmaps();
  for (AutomapObjectQV* entry : entries) {
    const FEATURE_CONTROL* feature = entry->GetFeature();
    const int row = m_grid->InsertRow({entry->getName(), feature->descText, feature->lineLayer});
    m_grid->SetItemData(row, 0, reinterpret_cast<std::intptr_t>(entry));
    m_grid->SetItemPicture(row, 0, AutomapSymbolIcon(feature->symbol, legacy));
  }
  m_grid->AutoSizeColumns();
}

AutomapObjectQV* CDlgAutomapList::EntryOfRow(int row) const {
  if (row < 1 || row > static_cast<int>(m_rows.size())) return nullptr;
  return m_rows[static_cast<size_t>(row - 1)];
}

int CDlgAutomapList::SelectedRow() const { return m_grid->GetSelectedRow(); }

void CDlgAutomapList::ShowCode(const QString& code, int typedLength) {
  m_code = code;
  m_codeField->SetText(code);
  if (typedLength >= 0 && typedLength < code.size())
    m_codeField->setSelection(static_cast<int>(code.size()), static_cast<int>(typedLength - code.size()));
  else
    m_codeField->setCursorPosition(static_cast<int>(code.size()));
}

void CDlgAutomapList::Complete(const QString& typed) {
  const QString text = typed.left(kCodeLength);
  if (m_completion && !text.isEmpty()) {
    for (int row = 1; row <= static_cast<int>(m_rows.size()); ++row) {
      const QString& code = m_rows[static_cast<size_t>(row - 1)]->getName();
      if (!code.startsWith(text, Qt::CaseSensitive)) continue;
      m_grid->SetSelectedRow(row);
      m_grid->scrollTo(m_grid->model()->index(row - 1, 0));
      ShowCode(code, static_cast<int>(text.size()));
      return;
    }
  }
  ShowCode(text);
  m_grid->SetSelectedRow(0);
}

void CDlgAutomapList::OnCodeTyped(const QString& text) {
  const QString upper = text.toUpper();
  Complete(upper);
}

void CDlgAutomapList::SelectCode(const QString& code) {
  m_completion = true;
  Complete(code);
}

void CDlgAutomapList::OnGridClick(int row) {
  m_editLeft = false;
  if (AutomapObjectQV* entry = EntryOfRow(row)) ShowCode(entry->getName());
}

void CDlgAutomapList::OnGridDoubleClick(int row) {
  AutomapObjectQV* entry = EntryOfRow(row);
  if (!entry) return;
  ShowCode(entry->getName());
  OnOK();
}

bool CDlgAutomapList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Header() && event->type() == QEvent::Resize) {
    QMetaObject::invokeMethod(this, &CDlgAutomapList::ShowTitle, Qt::QueuedConnection);
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    m_completion = key != Qt::Key_Backspace && key != Qt::Key_Delete;
  } else if (event->type() == QEvent::KeyRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key released once the code edit has lost the focus closes the dialog as OK, after the key is done.
    if (m_editLeft && !m_closePosted && widget && widget->window() == this && isVisible()) {
      m_closePosted = true;
      QMetaObject::invokeMethod(
          this,
          [self = QPointer<CDlgAutomapList>(this)] {
            if (self && self->isVisible()) self->OnOK();
          },
          Qt::QueuedConnection);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_grid && (key == Qt::Key_Up || key == Qt::Key_Down))
      if (AutomapObjectQV* entry = EntryOfRow(SelectedRow())) ShowCode(entry->getName());
  } else if (watched == m_codeField && event->type() == QEvent::FocusOut) {
    m_editLeft = true;
  } else if (watched == m_codeField && event->type() == QEvent::FocusIn) {
    m_editLeft = false;
  }
  return CKWDialog::eventFilter(watched, event);
}

void CDlgAutomapList::OnOK() {
  if (m_editLeft) {
    const QString code = m_codeField->text();
    if (!code.isEmpty() && !m_library.Features().FindFeatureNotDefault(code) && m_host.OfferToAddMissingCodes() &&
        m_prompt.Ask(code + CLoadStr(text::AutomapAddMissing), CLoadStr(text::AutomapAddMissingTitle))) {
      if (AutomapObjectQV* entry = m_library.Automap().GetOrCreate(code)) {
        entry->SyncFromFeature();
        m_library.Automap().WriteFile();
        FillGrid();
        SelectCode(code);
      }
    }
  }
  m_code = m_codeField->text();
  m_host.SetTopoDescription(m_code);
  CKWDialog::OnOK();
}

void CDlgAutomapList::OnCancel() {
  m_editLeft = false;
  CKWDialog::OnCancel();
}

void CDlgAutomapList::OnCommand(int id) {
  m_editLeft = false;
  AutomapCollectionQV& automap = m_library.Automap();
  if (id == kAdd) {
    QString code;
    if (!askNewCode || !askNewCode(code)) return;
    code = code.toUpper();
    if (m_library.Features().FindFeatureNotDefault(code)) {
      m_prompt.Tell(PromptKind::Information, CLoadStr(text::AutomapCodeExists), windowTitle());
      return;
    }
    AutomapObjectQV* entry = automap.GetOrCreate(code);
    if (!entry) {
      m_prompt.Tell(PromptKind::Warning, CLoadStr(text::AutomapCodeRefused), windowTitle());
      return;
    }
    entry->SyncFromFeature();
    if (runAttributes && runAttributes(*entry) == IdOk) {
      automap.WriteFile();
      m_host.RestylePoints();
      FillGrid();
      SelectCode(code);
      return;
    }
    // Cancelled: the code goes again, from the file as well, which the attributes may have written.
    FEATURE_CONTROL* feature = entry->GetFeature();
    automap.Remove(code);
    if (feature && feature != m_library.noCodeFeature && m_library.Features().Count() >= 2) {
      if (m_figures) m_figures->ForgetFeature(feature);
      m_library.DeleteFeature(feature);
    }
    automap.WriteFile();
    FillGrid();
    return;
  }
  AutomapObjectQV* entry = EntryOfRow(SelectedRow());
  if (!entry) return;
  if (id == kEdit) {
    if (runAttributes) runAttributes(*entry);
    FillGrid();
    SelectCode(m_codeField->text());
    return;
  }
  if (id == kDelete) {
    const QString name = entry->getName();
    if (!m_prompt.Ask(QSprintf(text::AutomapDeleteQuestion, name), windowTitle())) return;
    FEATURE_CONTROL* feature = entry->GetFeature();
    automap.Remove(name);
    automap.WriteFile();
    // Figures of the code take the default record before the record goes.
    if (feature && feature != m_library.noCodeFeature && m_library.Features().Count() >= 2) {
      if (m_figures) m_figures->ForgetFeature(feature);
      m_library.DeleteFeature(feature);
    }
    m_host.RestylePoints();
    FillGrid();
  }
}
