#include "gnss/ui/modem_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/internet_link.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

constexpr int kTreeId = 2578;
constexpr int kIconOk = 594;
constexpr int kLinkModem = 8;
constexpr int kLinkInternet = 1024;
constexpr std::uint32_t kMakeAltus = 0x100000;
constexpr std::uint32_t kModelZenith25 = 0x80010002;

// Widths of the narrow profile texts, in characters.
constexpr int kPinWidth = 99;
constexpr int kApnWidth = 49;
constexpr int kShortWidth = 31;
constexpr int kPasswordWidth = 33;
constexpr int kCasterWidth = 199;
constexpr int kMountpointWidth = 101;

struct Entry {
  const char* text;  ///< shown as it stands; null takes `label`
  const Text* label;
  int value;
};

bool IsSelected(COptionTreeItemComboBox* list) { return list && list->Combo()->currentIndex() >= 0; }

/// Selects the entry of `value`, else the first; true when `value` was listed.
bool Select(COptionTreeItemComboBox* list, int value) {
  list->SelectByData(value, true);
  if (list->Combo()->currentIndex() >= 0 && list->GetSelectedData() == value) return true;
  if (list->Combo()->count() > 0) list->Combo()->setCurrentIndex(0);
  return false;
}

QString Wide(const QByteArray& narrow) { return CSurveyUtility::AnsiToString(narrow.constData(), int(narrow.size())); }

/// The text cut to `width` characters and narrowed as the profile stores it.
QByteArray Narrow(const QString& text, int width) {
  std::vector<char> buffer(std::size_t(width) + 1, '\0');
  CSurveyUtility::CopyToAnsi(text.left(width), buffer.data(), width + 1);
  return QByteArray(buffer.data());
}

QString PortText(std::uint16_t port) { return port == 0 ? QString() : QSprintf("%d", int(port)); }

}  // namespace

CPageGPSCfgMod::CPageGPSCfgMod(CGPSConfig& config, QWidget* parent)
    : CKWDialog(parent), m_config(config), m_tree(new COptionTree) {
  // A single right-hand button that saves, checks and closes the page.
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(GetDefaultOkText(), kIconOk, 0);
  auto* column = new QVBoxLayout(Body());
  m_tree->setParent(Body());
  column->addWidget(m_tree, 1);
}

CPageGPSCfgMod::~CPageGPSCfgMod() { delete m_tree; }

int CPageGPSCfgMod::LinkKind() const { return m_config.m_Profile.CorrectionMode; }

int CPageGPSCfgMod::SourceType() const {
  const structProfileG2& p = m_config.m_Profile;
  return LinkKind() == kLinkModem ? p.MobileMode : p.InternetMode;
}

void CPageGPSCfgMod::OnInitDialog() {
  SetTitle(CLoadStr(text::ModemPageTitle));
  // The page's one button saves what it shows: it looks as the OK of the other pages does.
  if (CBtn* ok = CancelButton()) ok->SetEmphasis(CBtn::Emphasis::Accent);
  if (!m_tree->Create(kShadedMargin | kShadedCategories, kTreeId)) {
    EndDialog(IdCancel);
    return;
  }
  m_tree->SetNotify(true, this);
  BuildTree();
}

void CPageGPSCfgMod::BuildTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_tree->hide();
  m_tree->DeleteAllItems();
  m_items.fill(nullptr);
  structProfileG2& p = m_config.m_Profile;
  const structG2Model& model = m_config.m_Model;
  const int kind = LinkKind();
  const std::uint32_t options = model.modemOptions;
  const std::uint32_t make = CGPSConfig::GetMakeCode(p.GNSSModel);
  const bool reference = p.GNSSMode == kRoleReference;

  const auto group = [this](int item, const QString& label) {
    auto* added = m_tree->Insert(new COptionTreeItemStatic, nullptr, label);
    added->CreateStaticItem(0);
    m_items[std::size_t(item)] = added;
    return added;
  };
  const auto list = [this](int item, COptionTreeItem* parent, const QString& label,
                           std::initializer_list<Entry> entries) {
    auto* added = m_tree->Insert(new COptionTreeItemComboBox, parent, label);
    added->CreateComboItem();
    for (const Entry& entry : entries)
      added->AddItem(entry.text ? QString::fromUtf8(entry.text) : CLoadStr(*entry.label), entry.value);
    m_items[std::size_t(item)] = added;
    return added;
  };
  const auto edit = [this](int item, COptionTreeItem* parent, const QString& label, const QString& shown,
                           int editOptions) {
    auto* added = m_tree->Insert(new COptionTreeItemEdit, parent, label);
    added->CreateEditItem(editOptions);
    added->SetEditText(shown);
    m_items[std::size_t(item)] = added;
    return added;
  };
  const auto check = [this](int item, COptionTreeItem* parent, const QString& label, int checked) {
    auto* added = m_tree->Insert(new COptionTreeItemCheckBox, parent, label);
    added->CreateCheckBoxItem(checked != 0, kShowCheck);
    m_items[std::size_t(item)] = added;
    return added;
  };
  const auto login = [&](COptionTreeItem* parent, bool withApn) {
    if (withApn) edit(kApn, parent, CLoadStr(text::ApnItem), Wide(p.InternetAPN), 0);
    edit(kModemUser, parent, CLoadStr(text::UserItem), Wide(p.InternetUsername), 0);
    edit(kModemPassword, parent, CLoadStr(text::PasswordItem), Wide(p.InternetPassword), kPassword);
  };

  // 1. The modem.
  if (kind == kLinkModem) {
    COptionTreeItem* modem = group(kModemGroup, CLoadStr(text::ModemGroup));
    if (options & kOptionModemModel) {
      auto* models = list(kModemModel, modem, CLoadStr(text::ModemModelItem), {});
      if (p.GNSSModel == 0x100001 || p.GNSSModel == 0x100002) {
        for (const Entry& entry :
             {Entry{"AirLink CDMA", nullptr, 50}, Entry{"Motorola", nullptr, 51}, Entry{"MultiTech Bell", nullptr, 13},
              Entry{"MultiTech Verizon", nullptr, 12}, Entry{"MultiTech AllTel", nullptr, 15},
              Entry{"Nokia", nullptr, 52}, Entry{"Siemens MC45", nullptr, 9}, Entry{"Siemens MC75", nullptr, 14},
              Entry{"Sony Ericsson", nullptr, 53}})
          models->AddItem(QString::fromUtf8(entry.text), entry.value);
        Select(models, p.MobileModelSubType);
      } else if (p.GNSSModel == 0x100040 || p.GNSSModel == 0x100080) {
        models->AddItem(QStringLiteral("Telit GSM (SLG1)"), 16);
        Select(models, p.MobileModelSubType);
      } else {
        models->AddItem(CLoadStr(text::ModemModelStandard), 0);
        Select(models, 0);
      }
    }
    if (model.externalModemAntenna == 1)
      check(kExternalAntenna, modem, QStringLiteral("External Antenna"), p.MobileAntennaExt);
    if (p.MobileModel == 2 && make == kMakeAltus) {
      const int sub = p.MobileModelSubType;
      if (sub == 9 || sub == 14 || sub == 51 || sub == 52 || sub == 53)
        login(modem, true);
      else if (sub == 12 || sub == 13 || sub == 15 || sub == 50)
        login(modem, false);
    } else if (p.MobileModel == 4) {
      if (options & kOptionBand)
        Select(list(kBand, modem, QStringLiteral("Band"),
                    {{"850/1900 MHz (NA)", nullptr, 0}, {"900/1800 MHz (EU)", nullptr, 1}}),
               p.GSMBand);
      if (options & kOptionPin) edit(kPin, modem, CLoadStr(text::PinItem), Wide(p.GSMPIN), kDigitsOnly | kPassword);
      if (options & kOptionPuk) edit(kPuk, modem, QStringLiteral("PUK Code"), Wide(p.GSMPUK), kDigitsOnly | kPassword);
      login(modem, true);
    }
  }

  // 2. The handheld's data port.
  if (kind == kLinkInternet && (model.internetDataPath & 1)) {
    COptionTreeItem* ports = group(kPortGroup, QStringLiteral("Port Options"));
    auto* data = list(kDataPort, ports, QStringLiteral("Data Port"), {});
    if (model.internetDataPath & 2) data->AddItem(QStringLiteral("Shared"), 0);
    for (int com = 1; com <= 10; ++com)
      if (com != p.port.Port) data->AddItem(QSprintf("COM%d", com), com);
    Select(data, p.InternetDataPort);
  }

  // 3. The source of the corrections.
  COptionTreeItem* source = group(kSourceGroup, QStringLiteral("Data Source"));
  {
    const std::uint32_t mask = kind == kLinkModem ? model.mobileModes : model.internetModes;
    auto* types = list(kSourceType, source, QStringLiteral("Source Type"), {});
    const auto offer = [&](int value, const Text& label, bool allowed) {
      if (allowed && (mask & std::uint32_t(value))) types->AddItem(CLoadStr(label), value);
    };
    offer(8, text::SourceNtrip, !reference);
    offer(16, text::SourceNtrip, reference);
    offer(4, text::SourceNetwork, !reference);
    offer(128, text::SourceNetwork, reference);
    if (kind == kLinkModem) {
      offer(32, text::SourcePpp, true);
      offer(2, text::SourceDialUp, true);
      offer(64, text::SourceOrdvik, true);
    }
    int& stored = kind == kLinkModem ? p.MobileMode : p.InternetMode;
    if (!Select(types, stored) && IsSelected(types)) stored = int(types->GetSelectedData());
  }
  edit(kPppAddress, source, CLoadStr(text::AddressItem), Wide(p.PPPIPAddress), 0);
  edit(kPppPort, source, CLoadStr(text::PortItem), PortText(p.PPPPort), 0);
  if (!reference) edit(kDialNumber, source, CLoadStr(text::DialNumberItem), Wide(p.MobileDialNumber), 0);
  if (options & kOptionDialRetry)
    Select(list(kDialRetry, source, CLoadStr(text::DialRetryItem),
                {{"1", nullptr, 1}, {"2", nullptr, 2}, {"3", nullptr, 3}, {"4", nullptr, 4}, {"5", nullptr, 5}}),
           p.MobileDialRetry);
  if (options & kOptionProtocol)
    Select(list(kProtocol, source, CLoadStr(text::ProtocolItem),
                {{"Analog", nullptr, 0}, {"ISDN v.110", nullptr, 1}, {"ISDN v.120", nullptr, 2}}),
           p.GSMProtocol);
  if (options & kOptionDataRate)
    Select(list(kDataRate, source, CLoadStr(text::DataRateItem),
                {{"Autobauding", nullptr, 0},
                 {"2400", nullptr, 5},
                 {"4800", nullptr, 6},
                 {"9600", nullptr, 7},
                 {"19200", nullptr, 8},
                 {"38400", nullptr, 9},
                 {"48000", nullptr, 10},
                 {"56000", nullptr, 11}}),
           p.GSMDataRate);
  if (options & kOptionElement)
    Select(list(kElement, source, CLoadStr(text::ElementItem),
                {{nullptr, &text::ElementTransparent, 0}, {nullptr, &text::ElementNonTransparent, 1}}),
           p.GSMElement);
  const bool networkTypes = make == kMakeAltus || p.GNSSModel == kModelZenith25;
  const std::initializer_list<Entry> kNetworkTypes = {{nullptr, &text::NetworkSingleBase, 0},
                                                      {nullptr, &text::NetworkNearestBase, 1},
                                                      {"i-MAX", nullptr, 2},
                                                      {"MAX", nullptr, 3},
                                                      {"VRS", nullptr, 4},
                                                      {"FKP", nullptr, 5}};
  if (kind == kLinkModem && networkTypes)
    Select(list(kNetworkType, source, CLoadStr(text::NetworkTypeItem), kNetworkTypes), p.NetworkType);
  else
    check(kSendGga, source, QStringLiteral("Send GGA"), p.NetworkNMEA);
  edit(kNetworkAddress, source, CLoadStr(text::AddressItem), Wide(p.NetworkIPAddress), 0);
  edit(kNetworkPort, source, CLoadStr(text::PortItem), PortText(p.NetworkPort), 0);
  edit(kNetworkUser, source, CLoadStr(text::LoginUserItem), Wide(p.NetworkUsername), 0);
  edit(kNetworkPassword, source, CLoadStr(text::LoginPasswordItem), Wide(p.NetworkPassword), kPassword);
  if (networkTypes)
    Select(list(kNtripNetworkType, source, CLoadStr(text::NetworkTypeItem), kNetworkTypes), p.NTRIPNetworkType);
  edit(kNtripAddress, source, CLoadStr(text::AddressItem), Wide(p.NTRIPIPAddress), 0);
  edit(kNtripPort, source, CLoadStr(text::PortItem), PortText(p.NTRIPPort), 0);
  const bool ntripClient = (kind == kLinkModem && p.MobileMode == 8) || (kind == kLinkInternet && p.InternetMode == 8);
  // A server link sends under the name typed here: the same field, another label.
  edit(kNtripUser, source, CLoadStr(ntripClient ? text::LoginUserItem : text::ServerMountpointItem),
       Wide(p.NTRIPUsername), 0);
  edit(kNtripPassword, source, CLoadStr(text::LoginPasswordItem), Wide(p.NTRIPPassword), kPassword);
  edit(kOrdvikAddress, source, CLoadStr(text::AddressItem), Wide(p.OrdvikNetIPAddress), 0);
  edit(kOrdvikPort, source, CLoadStr(text::PortItem), PortText(p.OrdvikNetPort), 0);
  edit(kOrdvikBaseId, source, CLoadStr(text::BaseIdItem), Wide(p.OrdvikNetBaseID), 0);

  UpdateVisibility();
  m_tree->ExpandAllItems();
  m_tree->NotifyUpdate();
  m_tree->show();
  QApplication::restoreOverrideCursor();
}

void CPageGPSCfgMod::UpdateVisibility() {
  const int kind = LinkKind();
  const int type = SourceType();
  const auto show = [this](std::initializer_list<int> items, bool shown) {
    for (const int item : items)
      if (COptionTreeItem* row = m_items[std::size_t(item)]) row->SetHidden(!shown);
  };
  show({kDialNumber, kDialRetry, kProtocol, kDataRate, kElement}, type == 2);
  show({kNetworkType, kSendGga, kNetworkAddress, kNetworkPort, kNetworkUser, kNetworkPassword}, type == 4);
  show({kNtripNetworkType, kNtripAddress, kNtripPort, kNtripUser, kNtripPassword}, type == 8 || type == 16);
  show({kPppAddress, kPppPort}, kind == kLinkModem && type == 32);
  show({kOrdvikAddress, kOrdvikPort, kOrdvikBaseId}, kind == kLinkModem && type == 64);
  m_tree->UpdatedItems();
  m_tree->NotifyUpdate();
}

long CPageGPSCfgMod::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  if (code != kItemChanged || !item) return 0;
  if (item == m_items[kSourceType]) {
    auto* types = static_cast<COptionTreeItemComboBox*>(item);
    if (!IsSelected(types)) return 0;
    (LinkKind() == kLinkModem ? m_config.m_Profile.MobileMode : m_config.m_Profile.InternetMode) =
        int(types->GetSelectedData());
    UpdateVisibility();
  } else if (item == m_items[kModemModel] && !m_updatePosted) {
    // The modem model decides which items exist: rebuild once the tree has finished with this change.
    m_updatePosted = true;
    QTimer::singleShot(0, this, &CPageGPSCfgMod::OnOptionTreeUpdate);
  }
  return 0;
}

void CPageGPSCfgMod::OnOptionTreeUpdate() {
  m_updatePosted = false;
  COptionTreeItem* refused = SaveItems();
  const QString typed = refused ? static_cast<COptionTreeItemEdit*>(refused)->GetEditText().trimmed() : QString();
  BuildTree();
  if (refused) ReportRefusedPort(typed, nullptr);
}

COptionTreeItem* CPageGPSCfgMod::SaveItems() {
  structProfileG2& p = m_config.m_Profile;
  COptionTreeItem* refused = nullptr;
  const auto item = [this](int index) { return m_items[std::size_t(index)]; };
  const auto listValue = [&](int index, int& field) {
    auto* list = static_cast<COptionTreeItemComboBox*>(item(index));
    if (IsSelected(list)) field = int(list->GetSelectedData());
  };
  const auto checkValue = [&](int index, int& field) {
    if (auto* box = static_cast<COptionTreeItemCheckBox*>(item(index))) field = box->GetCheck() ? 1 : 0;
  };
  const auto textValue = [&](int index, QByteArray& field, int width) {
    if (auto* edit = static_cast<COptionTreeItemEdit*>(item(index))) field = Narrow(edit->GetEditText(), width);
  };
  // A port outside 0 to 65535 is refused: cutting it to 16 bits would store another port.
  const auto portValue = [&](int index, std::uint16_t& field) {
    auto* edit = static_cast<COptionTreeItemEdit*>(item(index));
    if (!edit) return;
    // The page shows port 0 as an empty field.
    const QString typed = edit->GetEditText().trimmed();
    const std::optional<double> number = typed.isEmpty() ? 0.0 : CSurveyUtility::ParseNumber(typed);
    if (!number || !IsInRange(*number, 0, 65535)) {
      if (!refused) refused = edit;
      return;
    }
    field = static_cast<std::uint16_t>(*number);
  };

  listValue(kModemModel, p.MobileModelSubType);
  checkValue(kExternalAntenna, p.MobileAntennaExt);
  listValue(kBand, p.GSMBand);
  textValue(kPin, p.GSMPIN, kPinWidth);
  textValue(kPuk, p.GSMPUK, kPinWidth);
  textValue(kApn, p.InternetAPN, kApnWidth);
  textValue(kModemUser, p.InternetUsername, kShortWidth);
  textValue(kModemPassword, p.InternetPassword, kPasswordWidth);
  listValue(kDataPort, p.InternetDataPort);
  listValue(kSourceType, LinkKind() == kLinkModem ? p.MobileMode : p.InternetMode);
  textValue(kPppAddress, p.PPPIPAddress, kShortWidth);
  portValue(kPppPort, p.PPPPort);
  textValue(kDialNumber, p.MobileDialNumber, kShortWidth);
  listValue(kDialRetry, p.MobileDialRetry);
  listValue(kProtocol, p.GSMProtocol);
  listValue(kDataRate, p.GSMDataRate);
  listValue(kElement, p.GSMElement);
  listValue(kNetworkType, p.NetworkType);
  checkValue(kSendGga, p.NetworkNMEA);
  textValue(kNetworkAddress, p.NetworkIPAddress, kShortWidth);
  portValue(kNetworkPort, p.NetworkPort);
  textValue(kNetworkUser, p.NetworkUsername, kShortWidth);
  textValue(kNetworkPassword, p.NetworkPassword, kPasswordWidth);
  listValue(kNtripNetworkType, p.NTRIPNetworkType);
  // Another caster has other mountpoints: a change of its address or port forgets the stored one.
  if (auto* address = static_cast<COptionTreeItemEdit*>(item(kNtripAddress))) {
    const QByteArray typed = Narrow(address->GetEditText(), kCasterWidth);
    if (typed != p.NTRIPIPAddress) p.NTRIPCasterMountpoint.clear();
    p.NTRIPIPAddress = typed;
  }
  {
    const std::uint16_t before = p.NTRIPPort;
    portValue(kNtripPort, p.NTRIPPort);
    if (p.NTRIPPort != before) p.NTRIPCasterMountpoint.clear();
  }
  textValue(kNtripUser, p.NTRIPUsername, kShortWidth);
  textValue(kNtripPassword, p.NTRIPPassword, kShortWidth);
  textValue(kOrdvikAddress, p.OrdvikNetIPAddress, kCasterWidth);
  portValue(kOrdvikPort, p.OrdvikNetPort);
  textValue(kOrdvikBaseId, p.OrdvikNetBaseID, kMountpointWidth);
  // The driver reads this profile while it runs: what was typed is masked in the trace from now on.
  RegisterProfileTraceSecrets(p, &m_config);
  return refused;
}

void CPageGPSCfgMod::FocusItem(COptionTreeItem* item) {
  if (!item) return;
  if (COptionTreeItem* parent = item->GetParentItem()) parent->Expand(true);
  m_tree->SelectItems(nullptr, false);
  item->Select(true);
  m_tree->SetFocusedItem(item);
  m_tree->EnsureVisible(item);
  m_tree->setFocus();
}

int CPageGPSCfgMod::Validate() {
  if (LinkKind() != kLinkModem) return 1;
  const structProfileG2& p = m_config.m_Profile;
  const bool untested = (m_config.m_Model.modemOptions & kOptionNoAddressTest) != 0;
  const Text* message = nullptr;
  int item = -1;
  switch (p.MobileMode) {
    case 4:
      if (!untested && !p.NetworkIPAddress.isEmpty() && !G2Internet::IsDottedIPv4(p.NetworkIPAddress.constData()))
        message = &text::NetworkAddressInvalid, item = kNetworkAddress;
      break;
    case 8:
    case 16:
      if (!untested && !p.NTRIPIPAddress.isEmpty() && !G2Internet::IsDottedIPv4(p.NTRIPIPAddress.constData()))
        message = &text::NtripAddressInvalid, item = kNtripAddress;
      break;
    case 32:
      if (!p.PPPIPAddress.isEmpty() && !G2Internet::IsDottedIPv4(p.PPPIPAddress.constData()))
        message = &text::PppAddressInvalid, item = kPppAddress;
      break;
    case 64:
      if (p.OrdvikNetBaseID.isEmpty() || p.OrdvikNetBaseID.front() < '0' || p.OrdvikNetBaseID.front() > '9')
        message = &text::BaseIdInvalid, item = kOrdvikBaseId;
      break;
    default:
      break;
  }
  if (!message) return 1;
  CPrompt prompt(GetTitle(), 4, this);
  if (prompt.AskYesNo(CLoadStr(*message) + CLoadStr(text::CorrectInvalid), true) != 1) return 1;
  FocusItem(m_items[std::size_t(item)]);
  return 0;
}

void CPageGPSCfgMod::ReportRefusedPort(const QString& typed, COptionTreeItem* item) {
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(QSprintf(text::PortOutOfRange, typed));
  FocusItem(item);
}

void CPageGPSCfgMod::OnCancel() {
  if (COptionTreeItem* refused = SaveItems()) {
    ReportRefusedPort(static_cast<COptionTreeItemEdit*>(refused)->GetEditText().trimmed(), refused);
    return;
  }
  if (Validate() == 1) EndDialog(IdOk);
}
