#include "linework/ui/feature_dialog.h"

#include "linework/feature_attributes.h"
#include "linework/texts.h"
#include "linework/ui/texts.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"
#include "ui/combo.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

int KindIcon(const structATTR& attribute) {
  if (attribute.entryMode == EntryMode::Fixed) return icon::AttributeFixed.id;
  switch (attribute.type) {
    case AttributeType::Numeric:
      return icon::AttributeNumber.id;
    case AttributeType::Text:
      return icon::AttributeText.id;
    case AttributeType::Menu:
      return icon::AttributeList.id;
    case AttributeType::Boolean:
      break;
  }
  return icon::AttributeYesNo.id;
}

QString FormatNumber(int decimals, double value) { return QSprintf(QStringLiteral("%.*f"), decimals, value); }

}  // namespace

CFeatureDlg::CFeatureDlg(CFeatureDB& library, const QString& title, QWidget* parent)
    : CKWDialog(parent), m_library(library) {
  setObjectName(QStringLiteral("CFeatureDlg"));
  SetTitle(title);
  if (!title.isEmpty()) setWindowTitle(title);
  SetHelpTopic(QStringLiteral("Feature_Attributes.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  m_features = new CComboEx(Body());
  m_features->setObjectName(QStringLiteral("featureTypes"));
  layout->addWidget(m_features);
  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName(QStringLiteral("attributes"));
  m_grid->SetColumns({QString(), QString()});
  m_grid->SetFixedColumnCount(1);
  m_grid->SetListMode(false);
  m_grid->horizontalHeader()->hide();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(m_grid, 1);
  connect(m_features, &CComboEx::SelectionChanged, this, [this] { FillGrid(); });
  connect(m_grid, &CGridCtrl::CellTapped, this, &CFeatureDlg::OnCellTapped);
}

void CFeatureDlg::OnInitDialog() {
  const CFeatureDB::FeatureChoice choice = m_library.FillFeatureCombo();
  m_features->clear();
  for (const auto& [text, index] : choice.entries) m_features->AddItem(text, index);
  m_features->setCurrentIndex(choice.selectedRow);
  m_showDefaults = choice.showDefaults;
  FillGrid();
  // Another type picked later starts from its defaults.
  m_showDefaults = true;
  m_features->setFocus();
}

void CFeatureDlg::FillGrid() {
  m_grid->DeleteAllRows();
  m_ownValues.clear();
  m_shown = m_library.GetFeature(static_cast<int>(m_features->GetSelectedData()));
  if (!m_shown) return;
  for (const structATTR& attribute : m_shown->attributes) {
    const int row = m_grid->InsertRow({attribute.name, QString()});
    m_grid->SetItemIcon(row, 0, KindIcon(attribute));
    const bool fixed = attribute.entryMode == EntryMode::Fixed;
    const bool required = attribute.entryMode == EntryMode::Required;
    std::optional<double> own;
    switch (attribute.type) {
      case AttributeType::Numeric: {
        const structNUMERIC& numeric = attribute.numeric;
        QString text;
        if (!m_showDefaults) {
          own = numeric.value;
          text = FormatNumber(numeric.decimals, numeric.value);
        } else if (!required) {
          text = FormatNumber(numeric.decimals, numeric.defaultValue);
        }
        m_grid->SetItemText(row, 1, text);
        break;
      }
      case AttributeType::Text:
        m_grid->SetItemText(row, 1,
                            !m_showDefaults ? attribute.text.value
                            : required      ? QString()
                                            : attribute.text.defaultText);
        break;
      case AttributeType::Menu: {
        QStringList entries;
        QString chosen, fallback;
        for (const structMENU& entry : attribute.menu) {
          entries << entry.text;
          if (!m_showDefaults && entry.selected == 1) chosen = entry.text;
          if (entry.isDefault == 1 && !required) fallback = entry.text;
        }
        // A stored choice wins over the list's default, which fills only an empty cell.
        if (chosen.isEmpty()) chosen = fallback;
        if (!fixed) m_grid->SetChoiceCell(row, 1, entries);
        m_grid->SetItemText(row, 1, chosen);
        break;
      }
      case AttributeType::Boolean:
        if (fixed) {
          m_grid->SetItemText(row, 1,
                              CLoadStr(attribute.boolean.defaultValue == 1 ? text::AttributeYes : text::AttributeNo));
        } else {
          m_grid->SetCheckCell(row, 1,
                               (m_showDefaults ? attribute.boolean.defaultValue : attribute.boolean.value) == 1);
        }
        break;
    }
    if (!fixed && attribute.type != AttributeType::Boolean && attribute.type != AttributeType::Menu)
      m_grid->SetEditable(row, 1, true);
    m_ownValues.push_back(own);
  }
  // The names fit their column; the values take the rest of the width.
  m_grid->AutoSizeColumns();
}

void CFeatureDlg::OnCellTapped(int row, int column) {
  if (column != 1) return;
  const QModelIndex index = m_grid->Model().index(row - 1, 1);
  // A second tap on the cell being edited ends the edit.
  QWidget* focus = QApplication::focusWidget();
  if (m_grid->currentIndex() == index && focus && focus != m_grid->viewport() &&
      m_grid->viewport()->isAncestorOf(focus)) {
    m_grid->setFocus();
    return;
  }
  m_grid->setCurrentIndex(index);
  m_grid->edit(index);
}

void CFeatureDlg::Refuse(int row, const QString& message) {
  const std::size_t i = static_cast<std::size_t>(row - 1);
  CPrompt prompt(m_shown->attributes[i].name, 4, this);
  prompt.ShowMessage(message);
  const QModelIndex index = m_grid->Model().index(row - 1, 1);
  m_grid->setFocus();
  m_grid->setCurrentIndex(index);
  m_grid->scrollTo(index);
  m_grid->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
}

void CFeatureDlg::OnOK() {
  if (!CommitFocusedField()) return;
  // An open cell editor hands its text to the cell as it loses the focus.
  m_grid->setFocus();
  if (m_shown) {
    for (std::size_t i = 0; i < m_shown->attributes.size(); ++i) {
      structATTR& attribute = m_shown->attributes[i];
      const int row = static_cast<int>(i) + 1;
      const QString cell = m_grid->GetItemText(row, 1).trimmed();
      const bool required = attribute.entryMode == EntryMode::Required;
      switch (attribute.type) {
        case AttributeType::Numeric: {
          structNUMERIC& numeric = attribute.numeric;
          if (cell.isEmpty()) {
            if (required) return Refuse(row, CLoadStr(text::AttributeRequired));
            // An emptied cell keeps the point's own value, else takes the default.
            numeric.value = m_ownValues[i].value_or(numeric.defaultValue);
            break;
          }
          const std::optional<double> value = ReadDouble(cell);
          if (!value) return Refuse(row, QSprintf(text::AttributeNotANumber, cell));
          if (*value < numeric.minimum)
            return Refuse(row, QSprintf(text::AttributeBelowMinimum, numeric.decimals, numeric.minimum));
          if (*value > numeric.maximum)
            return Refuse(row, QSprintf(text::AttributeAboveMaximum, numeric.decimals, numeric.maximum));
          numeric.value = *value;
          break;
        }
        case AttributeType::Text: {
          const QString text = m_grid->GetItemText(row, 1);
          if (required && text.isEmpty()) return Refuse(row, CLoadStr(text::AttributeRequired));
          if (text.size() > attribute.text.maxLength)
            return Refuse(row, QSprintf(text::AttributeTooLong, attribute.text.maxLength));
          attribute.text.value = text;
          break;
        }
        case AttributeType::Menu: {
          const QString text = m_grid->GetItemText(row, 1);
          for (structMENU& entry : attribute.menu) entry.selected = entry.text == text ? 1 : 0;
          if (required && text.isEmpty()) return Refuse(row, CLoadStr(text::AttributeRequired));
          break;
        }
        case AttributeType::Boolean:
          attribute.boolean.value = attribute.entryMode == EntryMode::Fixed ? attribute.boolean.defaultValue
                                                                            : (m_grid->GetCheck(row, 1) ? 1 : 0);
          break;
      }
    }
  }
  m_library.SetChosenFeature(static_cast<int>(m_features->GetSelectedData()));
  CKWDialog::OnOK();
}

void CFeatureDlg::OnCancel() {
  m_library.SetChosenFeature(kLeaveUnchanged);
  CKWDialog::OnCancel();
}
