#include "gnss/ui/radio_dialog.h"

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kTreeId = 2578;
constexpr std::uint32_t kModelsWithAntenna[] = {0x100040, 0x100080};

/// Which entry list of the radio configuration a list shows.
enum EntryKind : int { kChannels, kProtocols, kSpacings, kPowers, kLinkRates };

bool ModelHasAntennaChoice(std::uint32_t model) {
  return std::find(std::begin(kModelsWithAntenna), std::end(kModelsWithAntenna), model) != std::end(kModelsWithAntenna);
}

}  // namespace

CGPSDlgRadio::CGPSDlgRadio(G2& manager, QWidget* parent)
    : CKWDialog(parent), m_manager(manager), m_tree(new COptionTree) {
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(1, 1, 1, 1);
  m_tree->setParent(Body());
  column->addWidget(m_tree, 1);
}

CGPSDlgRadio::~CGPSDlgRadio() { delete m_tree; }

QString CGPSDlgRadio::RadioTitle(int radioModel) {
  switch (radioModel) {
    case 2:
    case 4:
    case 0x4000:
    case 0x10000:
    case 0x200000:
    case 0x2000000:
      return QStringLiteral("Pacific Crest");
    case 8:
    case 16:
      return QStringLiteral("SATEL");
    case 128:
      return QStringLiteral("Intuicom");
    case 0x800:
    case 0x2000:
      return QStringLiteral("Digital UHF");
    case 0x80000:
      return QStringLiteral("Wendl");
    case 0x1000000:
      return QStringLiteral("Microhard");
    default:
      return QStringLiteral("Radio Setup");
  }
}

bool CGPSDlgRadio::RunRadioTask(int subKind) {
  G2Base* driver = m_manager.Driver();
  if (!driver) return false;
  driver->SetLinkKind(subKind, nullptr);
  return driver->RunConfigurationTask(kTaskStartReferenceLink, m_title);
}

void CGPSDlgRadio::OnInitDialog() {
  m_title = QStringLiteral("Radio Setup");
  m_radioModel = m_manager.Config().m_Profile.RadioModel;
  bool read = false;
  if (m_manager.Driver()) {
    m_title = RadioTitle(m_radioModel);
    read = RunRadioTask(kLinkReadRadio);
  }
  SetTitle(m_title);
  SetHelpTopic(QStringLiteral("gps_lband_configuration.htm"));
  UpdateButtons();
  if (!read) {
    EndDialog(IdCancel);
    return;
  }
  if (!m_tree->Create(kShadedMargin | kShadedCategories, kTreeId)) {
    EndDialog(IdCancel);
    return;
  }
  m_tree->SetNotify(true, this);
  BuildTree();
}

COptionTreeItemComboBox* CGPSDlgRadio::AddList(const QString& label) {
  auto* list = m_tree->Insert(new COptionTreeItemComboBox, m_root, label);
  list->CreateComboItem();
  return list;
}

COptionTreeItemComboBox* CGPSDlgRadio::AddEntries(const QString& label, int kind) {
  const G2DataRadioConfig& radio = m_manager.Driver()->RadioConfig();
  auto* list = AddList(label);
  int selected = 0;
  switch (kind) {
    case kChannels:
      for (const G2DataRadioChannelConfig& entry : radio.channels.Items()) {
        // The digital radios list their channels by name and frequency.
        const bool digital = m_radioModel == 0x800 || m_radioModel == 0x2000;
        list->AddItem(digital ? QSprintf("%s - %.5f MHz", entry.text, entry.frequency * 0.000001) : entry.text,
                      entry.id);
      }
      selected = radio.GetSelectedChannel();
      break;
    default: {
      const auto& entries = kind == kProtocols  ? radio.protocols.Items()
                            : kind == kSpacings ? radio.bandwidths.Items()
                            : kind == kPowers   ? radio.powers.Items()
                                                : radio.linkRates.Items();
      for (const G2DataRadioValueConfig& entry : entries) list->AddItem(entry.text, entry.value);
      selected = kind == kProtocols  ? radio.GetSelectedProtocol()
                 : kind == kSpacings ? radio.GetSelectedBandwidth()
                 : kind == kPowers   ? radio.GetSelectedPower()
                                     : radio.GetSelectedLinkRate();
      break;
    }
  }
  list->SelectByData(selected, true);
  return list;
}

COptionTreeItemEdit* CGPSDlgRadio::AddEdit(const QString& label, const QString& shown, int options) {
  auto* edit = m_tree->Insert(new COptionTreeItemEdit, m_root, label);
  edit->CreateEditItem(options);
  edit->SetEditText(shown);
  return edit;
}

void CGPSDlgRadio::AddInformation(int row) {
  const G2DataRadioConfig& radio = m_manager.Driver()->RadioConfig();
  const QString& label = radio.texts[std::size_t(row * 2)];
  const QString& value = radio.texts[std::size_t(row * 2 + 1)];
  if (label.isEmpty() || value.isEmpty()) return;
  auto* item = m_tree->Insert(new COptionTreeItemStatic, m_root, label);
  item->CreateStaticItem(0);
  item->SetStaticText(value);
}

void CGPSDlgRadio::BuildTree() {
  m_tree->hide();
  m_tree->DeleteAllItems();
  m_root = nullptr;
  m_channel = m_spacing = m_protocol = m_fec = m_scrambling = m_power = m_squelch = m_repeater = m_linkRate =
      m_antenna = nullptr;
  m_channelField = m_frequency = nullptr;
  auto* root = m_tree->Insert(new COptionTreeItemStatic, nullptr, QStringLiteral("Settings"));
  root->CreateStaticItem(0);
  m_root = root;
  const G2DataRadioConfig& radio = m_manager.Driver()->RadioConfig();
  const auto offOn = [this](const char* label) {
    auto* list = AddList(QString::fromLatin1(label));
    list->AddItem(QStringLiteral("Off"), 0);
    list->AddItem(QStringLiteral("On"), 1);
    return list;
  };
  const auto squelch = [this, &radio] {
    m_squelch = AddList(QStringLiteral("Squelch"));
    for (const auto& [name, value] : {std::pair{"High", 0}, {"Moderate", 1}, {"Low", 2}, {"Off", 3}})
      m_squelch->AddItem(QString::fromLatin1(name), value);
    m_squelch->SelectByData(radio.radioSetting1, true);
  };
  const auto fec = [this, &radio] {
    m_fec = AddList(QStringLiteral("FEC"));
    m_fec->AddItem(QStringLiteral("Disable"), 0);
    m_fec->AddItem(QStringLiteral("Enable"), 1);
    m_fec->SelectByData(radio.fec, true);
  };
  // The repeater, the squelch and the scrambling, as the radios with a repeater offer them.
  const auto repeaterGroup = [&] {
    m_repeater = offOn("Repeater");
    m_repeater->SelectByData(radio.radioSetting2, true);
    squelch();
    m_scrambling = offOn("Scrambling");
    m_scrambling->SelectByData(radio.scrambling, true);
  };
  const auto staticRow = [this](const QString& label, const QString& value) {
    auto* item = m_tree->Insert(new COptionTreeItemStatic, m_root, label);
    item->CreateStaticItem(0);
    item->SetStaticText(value);
  };
  const auto frequencyField = [this, &radio] {
    m_shownFrequency = QSprintf("%.4f", radio.frequency * 0.000001);
    m_frequency = AddEdit(QStringLiteral("Frequency (MHz)"), m_shownFrequency, 0);
  };
  switch (m_radioModel) {
    case 2:
      m_channel = AddEntries(QStringLiteral("Channel"), kChannels);
      m_protocol = AddEntries(QStringLiteral("Protocol"), kProtocols);
      repeaterGroup();
      break;
    case 4:
    case 16:
    case 0x4000:
    case 0x10000:
    case 0x200000:
    case 0x1000000:
      AddInformation(0);
      m_channel = AddEntries(QStringLiteral("Channel"), kChannels);
      if (ModelHasAntennaChoice(m_manager.Config().m_Profile.GNSSModel)) {
        m_antenna = AddList(QStringLiteral("Antenna"));
        m_antenna->AddItem(QStringLiteral("Internal"), 0);
        m_antenna->AddItem(QStringLiteral("External"), 1);
        m_antenna->SelectByData(radio.radioSetting3, true);
      }
      break;
    case 8:
      AddInformation(0);
      AddInformation(1);
      if (radio.GetChannelCount() == 0) {
        frequencyField();
      } else if (radio.GetChannelCount() == 1) {
        const G2DataRadioChannelConfig* entry = radio.GetChannelAt(0);
        m_channelField = AddEdit(QStringLiteral("Channel"), QSprintf("%d", entry->id), kDigitsOnly);
        auto* shown = AddEdit(QStringLiteral("Frequency"),
                              QSprintf("%.4fMHz (CH %d)", entry->frequency * 0.000001, entry->id), 0);
        shown->SetReadOnly(true);
      }
      if (radio.GetProtocolCount() > 0) m_protocol = AddEntries(QStringLiteral("Protocol"), kProtocols);
      if (radio.GetBandwidthCount() > 0) m_spacing = AddEntries(QStringLiteral("Channel Spacing"), kSpacings);
      if (radio.GetPowerCount() > 0) m_power = AddEntries(QStringLiteral("Transmit Power"), kPowers);
      break;
    case 128:
      // Without a channel entry there is no channel to show or write.
      if (const G2DataRadioChannelConfig* entry = radio.GetChannelAt(0))
        m_channelField = AddEdit(QStringLiteral("Channel"), QSprintf("%d", entry->id), kDigitsOnly);
      break;
    case 0x800:
    case 0x2000: {
      staticRow(QStringLiteral("Firmware Version"), radio.texts[1]);
      m_channel = AddEntries(QStringLiteral("Channel"), kChannels);
      m_spacing = AddEntries(QStringLiteral("Channel Spacing"), kSpacings);
      m_protocol = AddEntries(QStringLiteral("Protocol"), kProtocols);
      m_scrambling = AddList(QStringLiteral("Scrambling"));
      m_scrambling->AddItem(QStringLiteral("Off"), 0);
      for (int code = 1; code <= 255; ++code) m_scrambling->AddItem(QString::number(code), code);
      m_scrambling->SelectByData(radio.scrambling, true);
      fec();
      m_power = AddEntries(QStringLiteral("Transmit Power"), kPowers);
      break;
    }
    case 0x80000:
      m_channel = AddEntries(QStringLiteral("Channel"), kChannels);
      break;
    case 0x800000: {
      staticRow(QStringLiteral("Radio Model"), radio.texts[1]);
      if (radio.radioKind == 1) frequencyField();
      if (radio.radioKind == 2) {
        m_channel = AddEntries(QStringLiteral("Channel"), kChannels);
        m_spacing = AddEntries(QStringLiteral("Channel Spacing"), kSpacings);
      }
      m_protocol = AddEntries(QStringLiteral("Protocol"), kProtocols);
      if (radio.radioKind == 2) {
        fec();
        m_power = AddEntries(QStringLiteral("Transmit Power"), kPowers);
      }
      break;
    }
    case 0x2000000: {
      for (int row = 0; row < 2; ++row)
        staticRow(radio.texts[std::size_t(row * 2)], radio.texts[std::size_t(row * 2 + 1)]);
      m_channel = AddEntries(QStringLiteral("Channel"), kChannels);
      m_spacing = AddEntries(QStringLiteral("Bandwidth"), kSpacings);
      m_protocol = AddEntries(QStringLiteral("Protocol"), kProtocols);
      m_linkRate = AddEntries(QStringLiteral("Link Rate"), kLinkRates);
      repeaterGroup();
      break;
    }
    default:
      break;
  }
  ShowFec();
  m_tree->ExpandAllItems();
  m_tree->NotifyUpdate();
}

void CGPSDlgRadio::ShowFec() {
  if (!m_fec || (m_radioModel != 0x800 && m_radioModel != 0x2000)) return;
  const std::intptr_t protocol = m_protocol ? m_protocol->GetSelectedData() : -1;
  m_fec->SetHidden(protocol != 12 && protocol != 13);
}

COptionTreeItem* CGPSDlgRadio::Item(const QString& label) const {
  for (COptionTreeItem* item = m_root ? m_root->GetChild() : nullptr; item; item = item->GetSibling())
    if (item->GetLabelText() == label) return item;
  return nullptr;
}

bool CGPSDlgRadio::ApplyTree() {
  G2Base* driver = m_manager.Driver();
  if (!driver) return true;
  G2DataRadioConfig& radio = driver->RadioConfig();
  const std::optional<int> channel = m_channelField ? m_channelField->GetEditInt() : std::nullopt;
  if (m_channelField && (!channel || *channel < 0)) return Refuse(m_channelField, CLoadStr(text::RadioChannelNotRead));
  // An untouched frequency is left as the radio gave it, not rounded to the four decimals shown.
  const bool typedFrequency = m_frequency && m_frequency->GetEditText() != m_shownFrequency;
  const std::optional<double> megahertz = typedFrequency ? m_frequency->GetEditDouble() : std::nullopt;
  if (typedFrequency && !(megahertz && *megahertz > 0 && std::isfinite(*megahertz * 1000000.0)))
    return Refuse(m_frequency, CLoadStr(text::RadioFrequencyNotRead));
  if (m_channel) radio.SelectChannel(int(m_channel->GetSelectedData()));
  if (m_channelField)
    if (auto* first = radio.channels.GetAt(0)) first->id = *channel;
  if (typedFrequency) radio.frequency = *megahertz * 1000000.0;
  if (m_spacing) radio.SelectBandwidth(int(m_spacing->GetSelectedData()));
  if (m_protocol) radio.SelectProtocol(int(m_protocol->GetSelectedData()));
  if (m_fec) radio.fec = int(m_fec->GetSelectedData());
  if (m_scrambling) radio.scrambling = int(m_scrambling->GetSelectedData());
  if (m_power) radio.SelectPower(int(m_power->GetSelectedData()));
  if (m_squelch) radio.radioSetting1 = int(m_squelch->GetSelectedData());
  if (m_repeater) radio.radioSetting2 = int(m_repeater->GetSelectedData());
  if (m_antenna) radio.radioSetting3 = int(m_antenna->GetSelectedData());
  if (m_linkRate) radio.SelectLinkRate(int(m_linkRate->GetSelectedData()));
  return true;
}

bool CGPSDlgRadio::Refuse(COptionTreeItem* item, const QString& message) {
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(message);
  m_tree->EnsureVisible(item);
  m_tree->SelectItems(nullptr, false);
  item->Select();
  m_tree->SetFocusedItem(item);
  m_tree->setFocus();
  return false;
}

long CGPSDlgRadio::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  if (code == kItemChanged && item && item == m_protocol) {
    ShowFec();
    m_tree->NotifyUpdate();
  }
  return 0;
}

void CGPSDlgRadio::OnOK() {
  if (!ApplyTree()) return;
  if (RunRadioTask(kLinkWriteRadio)) CKWDialog::OnOK();
}
