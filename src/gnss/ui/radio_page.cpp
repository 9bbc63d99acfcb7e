#include "gnss/ui/radio_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include <cmath>
#include <optional>

namespace {

constexpr int kIconClose = 595, kIconCloseDisabled = 3153;
constexpr int kLinkRadio = 4, kLinkLBand = 32, kLinkFixed = 256;
constexpr int kSubscriptionVbs = 2, kSubscriptionHp = 4;
constexpr std::uint32_t kReceiverBeamModels[] = {0x40002, 0x40004};

bool ListsReceiverBeams(std::uint32_t model) {
  return std::find(std::begin(kReceiverBeamModels), std::end(kReceiverBeamModels), model) !=
         std::end(kReceiverBeamModels);
}

void Fill(CComboEx& list, const std::vector<GnssChoice>& choices) {
  for (const GnssChoice& choice : choices) list.AddItem(choice.name, std::intptr_t(choice.data));
}

}  // namespace

CPageGPSCfgRad::CPageGPSCfgRad(G2& manager, QWidget* parent) : CKWDialog(parent), m_manager(manager) {
  m_form = AddForm();
  const auto list = [this](const Text& label) {
    auto* combo = new CComboEx;
    m_form->AddRow(CLoadStr(label), combo);
    return combo;
  };
  // The rows stand in the order the page stacks them.
  m_channel = list(text::RadioPageChannel);
  m_frequencyField = new CEditEx;
  m_form->AddRow(CLoadStr(text::RadioPageFrequency), m_frequencyField);
  m_frequencyList = list(text::RadioPageFrequency);
  m_protocol = list(text::RadioPageProtocol);
  m_spacing = list(text::RadioPageSpacing);
  m_scrambling = list(text::RadioPageScrambling);
  m_power = list(text::RadioPagePower);
  m_linkRate = list(text::RadioPageLinkRate);
  m_vbs = m_form->AddCheck(text::RadioPageVbs);
  m_hp = m_form->AddCheck(text::RadioPageHp);
  m_antenna = m_form->AddCheck(text::RadioPageAntenna);

  connect(m_channel, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnChannel);
  connect(m_frequencyList, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnFrequencyList);
  connect(m_frequencyField, &CEditEx::Committed, this, &CPageGPSCfgRad::OnFrequencyField);
  connect(m_linkRate, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnLinkRate);
  connect(m_protocol, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnProtocol);
  connect(m_spacing, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnSpacing);
  connect(m_scrambling, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnScrambling);
  connect(m_power, &CComboEx::SelectionChanged, this, &CPageGPSCfgRad::OnPower);
  connect(m_vbs, &QCheckBox::clicked, this, [this] { OnServiceCheck(m_vbs, kSubscriptionVbs); });
  connect(m_hp, &QCheckBox::clicked, this, [this] { OnServiceCheck(m_hp, kSubscriptionHp); });
  connect(m_antenna, &QCheckBox::clicked, this, &CPageGPSCfgRad::OnAntenna);
}

CPageGPSCfgRad::~CPageGPSCfgRad() = default;

int CPageGPSCfgRad::DoModal(int linkKind) {
  m_linkKind = linkKind;
  // The bottom buttons are made with the window: a page that can't write the device only closes.
  const bool writes = linkKind == kLinkLBand ||
                      (linkKind == kLinkRadio && IsReadableRadioModel(m_manager.Config().m_Profile.RadioModel));
  if (writes) {
    SetButtonMode(ButtonMode::OkCancel);
  } else {
    SetButtonMode(ButtonMode::CancelOnly);
    SetCancelButton(GetAltRightCaption(), kIconClose, kIconCloseDisabled);
  }
  return CKWDialog::DoModal();
}

bool CPageGPSCfgRad::RunRadioTask(int subKind) {
  G2Base* driver = m_manager.Driver();
  if (!driver) return false;
  driver->SetLinkKind(subKind, &m_settings);
  return driver->RunConfigurationTask(kTaskStartReferenceLink, QString());
}

void CPageGPSCfgRad::OnInitDialog() {
  m_readDone = 0;
  bool read = false;
  if (m_linkKind == kLinkRadio) {
    m_title = CLoadStr(text::RadioPageTitle);
    m_builder = kBuildRadio;
    m_radioModel = m_manager.Config().m_Profile.RadioModel;
    read = IsReadableRadioModel(m_radioModel);
  } else if (m_linkKind == kLinkLBand) {
    m_title = CLoadStr(text::TaskLBandHp);
    m_builder = kBuildLBand;
    read = true;
  } else {
    m_builder = kBuildFixed;
    m_title = CLoadStr(text::RadioPageFixedTitle);
  }
  SetTitle(m_title);
  SetHelpTopic(QStringLiteral("gps_link_device.htm"));
  UpdateButtons();
  m_frequencyField->Init(edit_mode::Text, nullptr);
  if (read) {
    m_readDone = 1;
    if (!RunRadioTask(kLinkReadRadio)) {
      EndDialog(IdCancel);
      return;
    }
  }
  Refresh();
}

void CPageGPSCfgRad::ShowRow(QWidget* control, bool shown) { m_form->SetRowVisible(control, shown); }

bool CPageGPSCfgRad::IsRowShown(QWidget* control) const { return control->isVisibleTo(m_form); }

QString CPageGPSCfgRad::RowLabel(QWidget* control) const {
  const QLabel* label = m_form->LabelFor(control);
  return label ? label->text() : QString();
}

void CPageGPSCfgRad::ClearRows() {
  // The network ids and the 400 MHz frequencies are kept from the first filling.
  if (!m_networkIdsBuilt) m_channel->clear();
  if (!m_frequenciesBuilt) m_frequencyList->clear();
  for (CComboEx* list : {m_protocol, m_spacing, m_scrambling, m_power, m_linkRate}) list->clear();
  for (QWidget* control :
       std::initializer_list<QWidget*>{m_channel, m_frequencyField, m_frequencyList, m_protocol, m_spacing,
                                       m_scrambling, m_power, m_linkRate, m_vbs, m_hp, m_antenna})
    ShowRow(control, false);
  m_frequencyField->SetText(QString());
  m_frequencyList->setEnabled(true);
  m_protocol->setEnabled(true);
  m_linkRate->setEnabled(true);
  m_vbs->setEnabled(true);
}

void CPageGPSCfgRad::Refresh() {
  ClearRows();
  switch (m_builder) {
    case kBuildRadio:
      BuildRadio();
      break;
    case kBuildLBand:
      BuildLBand();
      break;
    default:
      BuildFixed();
      break;
  }
  updateGeometry();
  update();
  m_initialised = 1;
}

void CPageGPSCfgRad::FillLinkRates(int selected) {
  for (const int bps : {300, 600, 1200, 2400, 4800}) m_linkRate->AddItem(QString::number(bps), bps);
  m_linkRate->SelectByData(selected, true);
  ShowRow(m_linkRate, true);
}

void CPageGPSCfgRad::BuildRadio() {
  const structProfileG2& profile = m_manager.Config().m_Profile;
  const int model = m_radioModel;
  const int port = profile.correctionPort.Port;

  // Channel.
  QLabel* channelLabel = m_form->LabelFor(m_channel);
  if (channelLabel) channelLabel->setText(CLoadStr(text::RadioPageChannel));
  const auto numbers = [this](int first, int last, int offset) {
    for (int n = first; n <= last; ++n) m_channel->AddItem(QString::number(n), n - offset);
  };
  bool channelShown = true;
  switch (model) {
    case 0x40000:
      if (channelLabel) channelLabel->setText(CLoadStr(text::RadioPageNetworkId));
      if (!m_networkIdsBuilt) {
        numbers(0, 4090, 0);
        m_networkIdsBuilt = true;
      }
      m_channel->SelectByData(m_settings.channel, true);
      break;
    case 0x8000:
    case 0x10000:
    case 0x80000:
    case 0x200000:
    case 0x1000: {
      const int count = std::clamp(m_settings.channelCount, 0, int(m_settings.channels.size()));
      for (int index = 0; index < count; ++index) {
        const structRadioSettings::Channel& entry = m_settings.channels[std::size_t(index)];
        m_channel->AddItem(
            model == 0x1000 ? QSprintf("%s - %.5f MHz", entry.name, entry.frequency * 0.000001) : entry.name, index);
      }
      m_channel->SelectByData(m_settings.channel, true);
      break;
    }
    case 0x100000:
      numbers(1, 8, 0);
      m_channel->SelectByData(m_settings.channel, true);
      // Channels run from 1 to 8; the radio's frequency is that of its channel's table entry.
      if (m_settings.channel >= 1 && m_settings.channel <= 8)
        m_settings.frequency = m_settings.channels[std::size_t(m_settings.channel - 1)].frequency;
      break;
    case 0x400000:
      channelShown = m_settings.band == 900;
      if (channelShown) {
        numbers(0, 99, 0);
        m_channel->SelectByData(m_settings.channel, true);
      }
      break;
    case 4:
    case 0x4000:
      numbers(0, 15, 0);
      m_channel->SelectByData(profile.RadioChannel, true);
      break;
    case 1024:
      numbers(1, 16, 1);
      m_channel->SelectByData(profile.RadioChannel, true);
      break;
    case 64:
      numbers(-80, 80, 0);
      m_channel->SelectByData(profile.RadioChannel, true);
      break;
    case 128:
      numbers(1, 8, 0);
      m_channel->SelectByData(profile.RadioChannel, true);
      break;
    case 256:
      numbers(1, 5, 0);
      m_channel->SelectByData(profile.RadioChannel, true);
      break;
    default:
      channelShown = false;
      break;
  }
  ShowRow(m_channel, channelShown);

  // Frequency list.
  if (model == 0x100000) {
    m_frequencyList->clear();
    m_frequencyList->AddItem(QSprintf("%.3lf MHz", m_settings.frequency), 0);
    m_frequencyList->setCurrentIndex(0);
    m_frequencyList->setEnabled(false);
    ShowRow(m_frequencyList, true);
  } else if (model == 0x400000 && m_settings.band == 400) {
    if (!m_frequenciesBuilt) {
      Fill(*m_frequencyList,
           RadioFrequencyChoices(m_settings.frequencyMinimum, m_settings.frequencyMaximum, m_settings.channelSpacing));
      m_frequenciesBuilt = true;
    }
    // This radio reports its frequency in MHz.
    m_frequencyList->SelectByData(std::intptr_t(std::llround(m_settings.frequency * 1000000.0)), true);
    ShowRow(m_frequencyList, true);
  }

  // Frequency field.
  if (model == 16 || model == 512) {
    m_frequencyField->SetText(QSprintf("%.4lf MHz", profile.RadioFrequency));
    ShowRow(m_frequencyField, true);
  } else if (model == 0x20 || model == 0x20000 || ((model == 0x2000 || model == 0x40000) && port == 2)) {
    m_frequencyField->SetText(QSprintf("%.4lf MHz", m_settings.frequency * 0.000001));
    ShowRow(m_frequencyField, true);
  }

  // Link rate.
  if (model == 0x8000) {
    m_linkRate->AddItem(QStringLiteral("19200"), 1);
    m_linkRate->AddItem(QStringLiteral("9600"), 2);
    m_linkRate->SelectByData(m_settings.linkRate, true);
    ShowRow(m_linkRate, true);
  }

  // Protocol.
  const std::vector<GnssChoice> protocols = RadioProtocolChoices(model, m_settings);
  if (!protocols.empty()) {
    Fill(*m_protocol, protocols);
    m_protocol->SelectByData(m_settings.protocol, true);
    m_protocol->setEnabled(model != 0x10000);
    ShowRow(m_protocol, true);
  }

  // Channel spacing.
  if (model == 0x2000) {
    Fill(*m_spacing, {{QStringLiteral("6.25kHz"), 6250},
                      {QStringLiteral("12.5kHz"), 12500},
                      {QStringLiteral("20kHz"), 20000},
                      {QStringLiteral("25kHz"), 25000}});
  } else if (model == 0x40000) {
    Fill(*m_spacing, {{QStringLiteral("12.5kHz"), 12500}, {QStringLiteral("25kHz"), 25000}});
  }
  if (m_spacing->count() > 0) {
    m_spacing->SelectByData(m_settings.channelSpacing, true);
    ShowRow(m_spacing, true);
  }

  // Scrambling.
  if (model == 0x1000 || model == 0x2000) {
    m_scrambling->AddItem(QStringLiteral("Off"), 0);
    for (int code = 1; code <= 255; ++code) m_scrambling->AddItem(QString::number(code), code);
    m_scrambling->SelectByData(m_settings.scrambling, true);
    ShowRow(m_scrambling, true);
  }

  // Transmit power.
  if (model == 0x20 || model == 0x1000 || model == 0x2000 || model == 0x400000) {
    Fill(*m_power, TransmitPowerChoices(m_settings.powerMinimum, m_settings.powerMaximum));
    if (m_power->count() > 0) m_power->SelectByData(m_settings.power, false);
    ShowRow(m_power, true);
  } else if (model == 0x40000) {
    Fill(*m_power, {{QStringLiteral("100 mW"), 100},
                    {QStringLiteral("200 mW"), 200},
                    {QStringLiteral("500 mW"), 500},
                    {QStringLiteral("1 W"), 1000}});
    m_power->SelectByData(m_settings.power, false);
    ShowRow(m_power, true);
  } else if (model == 0x8000) {
    Fill(*m_power, {{QStringLiteral("Low"), 128}, {QStringLiteral("Medium"), 129}, {QStringLiteral("High"), 130}});
    m_power->SelectByData(m_settings.power, true);
    ShowRow(m_power, true);
  }

  // External radio antenna.
  if (m_manager.Config().m_Model.externalRadioAntenna == 1) {
    m_antenna->setChecked(profile.RadioAntennaExt != 0);
    ShowRow(m_antenna, true);
  }
}

void CPageGPSCfgRad::BuildLBand() {
  structProfileG2& profile = m_manager.Config().m_Profile;
  ShowRow(m_frequencyList, true);
  m_frequencyList->clear();
  if (ListsReceiverBeams(profile.GNSSModel)) {
    G2Data data;
    if (m_manager.GetLatestData(data) == 1)
      Fill(*m_frequencyList, ReceiverBeamChoices(data.lband));
    else
      m_frequencyList->AddItem(QStringLiteral("Auto"), 0);
  } else {
    Fill(*m_frequencyList, FixedBeamChoices());
  }
  m_frequencyList->SelectByData(std::intptr_t(std::llround(m_settings.frequency)), true);
  FillLinkRates(m_settings.linkRate);
  m_linkRate->setEnabled(false);

  const std::uint32_t services = m_manager.Config().m_Model.lbandServices;
  if ((services & kSubscriptionVbs) != 0) {
    ShowRow(m_vbs, true);
    if ((services & kSubscriptionHp) == 0) {
      m_vbs->setEnabled(false);
      profile.OmniStarMode = kSubscriptionVbs;
    }
  }
  if ((services & kSubscriptionHp) != 0) ShowRow(m_hp, true);
  m_vbs->setChecked((profile.OmniStarMode & kSubscriptionVbs) != 0);
  m_hp->setChecked((profile.OmniStarMode & kSubscriptionHp) != 0);
}

void CPageGPSCfgRad::BuildFixed() {
  const structProfileG2& profile = m_manager.Config().m_Profile;
  m_frequencyField->SetText(QSprintf(text::RadioPageFixedFrequency, profile.RadioFrequency));
  ShowRow(m_frequencyField, true);
  FillLinkRates(profile.RadioRate);
}

void CPageGPSCfgRad::OnChannel() {
  if (!m_initialised) return;
  const int value = int(m_channel->GetSelectedData());
  m_settings.channel = value;
  m_manager.Config().m_Profile.RadioChannel = value;
  Refresh();
}

void CPageGPSCfgRad::OnFrequencyList() {
  const double value = double(m_frequencyList->GetSelectedData());
  if (m_frequencyList->currentIndex() < 0 || !m_frequencyList->isEnabled()) return;
  m_settings.frequency = value;
  m_manager.Config().m_Profile.RadioFrequency = value;
}

void CPageGPSCfgRad::OnFrequencyField(const QString& typed) {
  if (!m_initialised) return;
  const std::optional<double> read = CSurveyUtility::ParseNumber(typed, u"MHz");
  const bool ranged = m_linkKind == kLinkRadio && m_radioModel == 0x40000;
  if (!read || !(*read > 0) || (ranged && !IsRadioFrequencyInRange(*read))) {
    CPrompt prompt(CLoadStr(text::RadioFrequencyTitle), 4, this);
    prompt.ShowMessage(ranged ? QSprintf(text::ValueOutsideRange, kLowestRadioFrequency, kHighestRadioFrequency)
                              : CLoadStr(text::RadioFrequencyNotRead));
    // The text stays in the field for another try; OK waits for it, and nothing is written.
    return m_frequencyField->Refuse();
  }
  const double megahertz = *read;
  m_settings.frequency = megahertz * 1000000.0;
  m_manager.Config().m_Profile.RadioFrequency = megahertz;
  Refresh();
}

void CPageGPSCfgRad::OnLinkRate() {
  if (!m_initialised) return;
  m_settings.linkRate = int(m_linkRate->GetSelectedData());
  m_manager.Config().m_Profile.RadioRate = m_settings.linkRate;
}

void CPageGPSCfgRad::OnProtocol() {
  if (!m_initialised) return;
  m_settings.protocol = int(m_protocol->GetSelectedData());
  m_manager.Config().m_Profile.RadioProtocol = m_settings.protocol;
}

void CPageGPSCfgRad::OnSpacing() {
  if (!m_initialised) return;
  m_settings.channelSpacing = int(m_spacing->GetSelectedData());
  // TRIMTALK GMSK needs 25 kHz.
  if (m_radioModel == 0x40000 && m_settings.channelSpacing != 25000 && m_settings.protocol == 3) {
    m_settings.protocol = 0;
    m_manager.Config().m_Profile.RadioProtocol = 0;
  }
  Refresh();
}

void CPageGPSCfgRad::OnScrambling() {
  if (!m_initialised) return;
  m_settings.scrambling = int(m_scrambling->GetSelectedData());
}

void CPageGPSCfgRad::OnPower() {
  if (!m_initialised) return;
  m_settings.power = int(m_power->GetSelectedData());
}

void CPageGPSCfgRad::OnServiceCheck(QCheckBox* check, int bit) {
  if (!m_initialised) return;
  int& mode = m_manager.Config().m_Profile.OmniStarMode;
  mode = check->isChecked() ? (mode | bit) : (mode & ~bit);
}

void CPageGPSCfgRad::OnAntenna() {
  if (!m_initialised) return;
  m_manager.Config().m_Profile.RadioAntennaExt = m_antenna->isChecked() ? 1 : 0;
}

void CPageGPSCfgRad::OnOK() {
  if (!CommitFocusedField()) return;
  // The driver's task tells the user of a failed write itself; the page closes all the same.
  if (m_readDone == 1) RunRadioTask(kLinkWriteRadio);
  CKWDialog::OnOK();
}
