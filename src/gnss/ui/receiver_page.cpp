#include "gnss/ui/receiver_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_models.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/form.h"
#include "ui/static_text.h"

#include <QFormLayout>
#include <QLabel>

namespace {

constexpr int kIconConnect = 2998, kIconConnectDisabled = 3127, kIconDisconnect = 2997;
constexpr int kIconBack = 595, kIconBackDisabled = 3153;
constexpr std::uint32_t kMakeNmea = 0x400000;
constexpr int kBluetooth = -1;

const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};

/// A make is offered when the profile store's table has a model of it that takes every bit of the role.
bool MakeOffered(const CGPSConfig& config, std::uint32_t make, int role) {
  for (const structG2Model& row : config.ModelTable())
    if (CGPSConfig::GetMakeCode(row.code) == make && (row.roles & std::uint32_t(role)) == std::uint32_t(role))
      return true;
  return false;
}

}  // namespace

const std::vector<CPageGPSCfgSen::Make>& CPageGPSCfgSen::Makes() {
  // The trade names of the makes whose models the receiver-model table names; the makes known only by
  // their driver family show their make code.
  static const std::vector<Make> makes = [] {
    const struct {
      std::uint32_t code;
      const char* name;
    } rows[] = {
        {0x80000, "Javad"},     {0x10000, "Altus"},      {0x4000000, "Pylvar"},  {0x1000000, nullptr},
        {0x100000, "Ridaz"},    {0x40000, "Hemisphere"}, {0x200000, "Ashtech"},  {0x800000, "NovAtel"},
        {kMakeNmea, "NMEA"},    {0x8000000, "Trimble"},  {0x2000000, nullptr},   {0x20000, nullptr},
        {0x10000000, nullptr},  {0x40000000, "Ordvik"},  {0x80000000, nullptr},  {0x30000, "Wendl"},
        {0x80010000, "GeoMax"}, {0x80020000, nullptr},   {0x20000000, "Brevin"}, {0x80030000, nullptr},
        {0x80040000, nullptr},  {0x80080000, "CHC"},     {0x80100000, nullptr},  {0x80110000, nullptr},
    };
    std::vector<Make> list;
    for (const auto& row : rows)
      list.push_back({row.code, row.name ? QString::fromLatin1(row.name)
                                         : CLoadStr(text::MakeName).arg(QSprintf("0x%X", row.code))});
    return list;
  }();
  return makes;
}

CPageGPSCfgSen::CPageGPSCfgSen(IReceiverPageSource& source, QWidget* parent)
    : CGnssProfilePage(source, parent), m_source(source) {
  SetHelpTopic(QStringLiteral("gps_model_and_communication.htm"));  // before the frame, so the header offers it
  auto* form = m_form = AddForm();
  m_status = new CStaticEx;
  m_status->SetBold(true);
  form->Layout()->addRow(m_status);
  m_make = AddList(*form, text::MakeField);
  m_model = AddList(*form, text::ModelField);
  m_receiverPort = AddList(*form, text::ReceiverPortField);
  m_port = AddList(*form, text::HandheldPortField);
  m_baud = AddList(*form, text::BaudField);
  m_parity = AddList(*form, text::ParityField);
  m_dataBits = AddList(*form, text::DataBitsField);
  m_stopBits = AddList(*form, text::StopBitsField);
  m_device = new QLabel;
  m_pick = new CBtn;
  m_pick->Initialize(1151, 0, QString(), CBtn::Align::IconBeside, 32);
  m_pick->setToolTip(CLoadStr(text::PickDeviceTip));
  form->AddRow(QString(), m_pick);
  form->Layout()->addRow(m_device);
  connect(m_pick, &CBtn::Command, this, &CPageGPSCfgSen::OnPickDevice);
}

CPageGPSCfgSen::~CPageGPSCfgSen() = default;

void CPageGPSCfgSen::OnInitDialog() {
  SetTitle(CLoadStr(text::ReceiverPageTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetCancelButton(GetAltRightCaption(), kIconBack, kIconBackDisabled);
  Refresh();
}

void CPageGPSCfgSen::Refresh() {
  m_filling = true;
  CGPSConfig& config = m_source.Config();
  structProfileG2& profile = config.m_Profile;
  const bool active = m_source.IsReceiverActive();
  m_status->SetTextColor(active ? kGreen : kRed);
  m_status->setText(CLoadStr(active ? text::ReceiverConnected : text::ReceiverPageNotConnected));
  if (active)
    SetOkButton(CLoadStr(text::DisconnectReceiver), kIconDisconnect, 0);  // no disabled icon of its own
  else
    SetOkButton(CLoadStr(text::ConnectReceiver), kIconConnect, kIconConnectDisabled);
  UpdateButtons();

  m_make->clear();
  for (const Make& make : Makes())
    if (MakeOffered(config, make.code, profile.GNSSMode)) m_make->AddItem(make.name, make.code);
  m_make->setCurrentIndex(-1);
  m_make->SelectByData(CGPSConfig::GetMakeCode(profile.GNSSModel), true);

  config.ReloadReceiverModel();
  m_model->clear();
  const GnssChoiceList models = config.FillModels(profile.GNSSMode, CGPSConfig::GetMakeCode(profile.GNSSModel));
  for (const GnssChoice& model : models.items) m_model->AddItem(model.name, static_cast<std::intptr_t>(model.data));
  m_model->setCurrentIndex(models.selected);

  const structG2Model& row = config.m_Model;
  m_receiverPort->clear();
  for (int position = 0; position < 9; ++position)
    if (CGPSConfig::IsFlagSet(row.receiverPorts, position))
      m_receiverPort->AddItem(row.portNames[std::size_t(position)], position);
  m_receiverPort->setCurrentIndex(-1);
  m_receiverPort->SelectByData(profile.GNSSPort, true);
  const bool ports = m_receiverPort->count() > 0;
  m_receiverPort->setVisible(ports);
  if (QWidget* label = m_form->LabelFor(m_receiverPort)) label->setVisible(ports);

  m_port->clear();
  m_port->AddItem(QStringLiteral("Bluetooth"), kBluetooth);
  for (int port = 1; port <= 10; ++port) m_port->AddItem(QSprintf("COM%d", port), port);
  m_port->setCurrentIndex(-1);
  m_port->SelectByData(profile.port.Port, true);
  const bool bluetooth = profile.port.Port == kBluetooth;
  for (CComboEx* serial : {m_baud, m_parity, m_dataBits, m_stopBits}) {
    serial->setVisible(!bluetooth);
    if (QWidget* label = m_form->LabelFor(serial)) label->setVisible(!bluetooth);
  }
  m_pick->setVisible(bluetooth);
  m_device->setVisible(bluetooth);

  m_baud->clear();
  m_baud->AddItem(CLoadStr(text::BaudAutomatic), 0);
  if (row.preferredBaud != 0) m_baud->AddItem(QSprintf("Auto Set (%d)", int(row.preferredBaud)), 1);
  for (const int rate : {4800, 9600, 19200, 38400, 57600, 115200}) m_baud->AddItem(QString::number(rate), rate);
  m_baud->setCurrentIndex(-1);
  m_baud->SelectByData(profile.port.Baud, true);
  m_parity->clear();
  m_parity->AddItem(CLoadStr(text::ReceiverParityNone), 0);
  m_parity->AddItem(CLoadStr(text::ReceiverParityOdd), 1);
  m_parity->AddItem(CLoadStr(text::ReceiverParityEven), 2);
  m_parity->setCurrentIndex(-1);
  m_parity->SelectByData(profile.port.Parity, true);
  m_dataBits->clear();
  m_dataBits->AddItem(QStringLiteral("7"), 7);
  m_dataBits->AddItem(QStringLiteral("8"), 8);
  m_dataBits->setCurrentIndex(-1);
  m_dataBits->SelectByData(profile.port.DataBits, true);
  m_stopBits->clear();
  m_stopBits->AddItem(QStringLiteral("1"), 1);
  m_stopBits->AddItem(QStringLiteral("2"), 2);
  m_stopBits->setCurrentIndex(-1);
  m_stopBits->SelectByData(profile.port.StopBits, true);

  const QString name = profile.port.BluetoothName;
  m_device->setText(CLoadStr(text::DeviceLabel) + (name.isEmpty() ? CLoadStr(text::NoDevicePicked) : name));
  m_filling = false;
}

void CPageGPSCfgSen::Changed(CComboEx* list) {
  if (m_filling || list->currentIndex() < 0) return;
  CGPSConfig& config = m_source.Config();
  structProfileG2& profile = config.m_Profile;
  const int value = static_cast<int>(list->GetSelectedData());
  // The data bits take effect at the next connection; nothing else needs the lists rebuilt.
  if (list == m_dataBits) {
    profile.port.DataBits = value;
    return;
  }
  m_source.Disconnect();
  if (list == m_make || list == m_model) {
    const std::uint32_t code = list == m_make ? (std::uint32_t(value) | 1u) : std::uint32_t(value);
    config.LoadModelRow(code);
    profile.GNSSModel = config.m_Model.code;
    config.ValidateProfile();
  } else if (list == m_receiverPort) {
    profile.GNSSPort = value;
  } else if (list == m_port) {
    profile.port.Port = value;
  } else if (list == m_baud) {
    profile.port.Baud = value;
  } else if (list == m_parity) {
    profile.port.Parity = value;
  } else if (list == m_stopBits) {
    profile.port.StopBits = value;
  }
  Refresh();
}

void CPageGPSCfgSen::OnPickDevice() {
  m_source.Disconnect();
  structPortSettings picked = m_source.Config().m_Profile.port;
  if (!m_source.PickBluetoothDevice(picked)) return;
  structPortSettings& port = m_source.Config().m_Profile.port;
  port.BluetoothName = picked.BluetoothName;
  port.BluetoothAddress = picked.BluetoothAddress;
  port.BluetoothPIN = picked.BluetoothPIN;
  port.BluetoothParameter = picked.BluetoothParameter;
  Refresh();
}

void CPageGPSCfgSen::OnOK() {
  if (m_source.IsReceiverActive()) {
    m_source.Disconnect();
    Refresh();
    return;
  }
  m_source.Disconnect();
  m_source.Config().ReloadReceiverModel();
  StoreProfile();
  if (m_source.Connect() == 1) {
    OnCancel();
    return;
  }
  Refresh();
}
