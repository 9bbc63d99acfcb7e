#include "gnss/ui/link_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/core/receiver_models.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "ui/combo.h"
#include "ui/form.h"
#include "ui/prompt.h"

#include <QApplication>
#include <QLabel>

#include <array>
#include <utility>

namespace {

constexpr int kIconStart = 3032, kIconStop = 3031, kIconOk = 594, kIconOkDisabled = 628;
constexpr int kNoSelection = -1;

/// The radio entries in list order: the radio-model bit and its name.
const std::vector<std::pair<std::uint32_t, Text>>& RadioEntries() {
  static const std::vector<std::pair<std::uint32_t, Text>> entries = {
      {0x1000000, {0, "Microhard nL400"}},
      {2, text::RadioInternal},
      {0x2000000, text::RadioExternal},
      {0x4000, text::RadioInternalTuned},
      {4, text::RadioExternalTuned},
      {0x200000, text::RadioExternal},
      {0x10000, text::RadioSpread},
      {8, text::RadioUhf},
      {0x10, text::RadioUhf},
      {0x20, text::RadioUhf},
      {0x40, text::RadioUhf},
      {0x20000, text::RadioUhf},
      {0x800, text::RadioUhfWide},
      {0x1000, text::RadioUhfWide},
      {0x2000, text::RadioUhfWide},
      {0x80, text::RadioLicenceFree},
      {0x100, text::RadioUhfNarrow},
      {0x200, text::RadioUhfSerial},
      {0x400, text::RadioBuiltIn},
      {0x8000, text::RadioTransparent},
      {0x40000, text::RadioCombined},
      {0x80000, text::RadioCombined},
      {0x100000, text::RadioCombined},
      {0x400000, text::RadioCombined},
      {0x800000, text::RadioCombined},
  };
  return entries;
}

QString Name(const Text& t) { return t.id == 0 ? QString::fromLatin1(t.english) : CLoadStr(t); }

/// The reference station ids that the correction format allows.
std::pair<int, int> ReferenceIdRange(int format) {
  switch (format) {
    case 1:
    case 32:
    case 64:
      return {0, 1023};
    case 2:
      return {0, 4095};
    case 4:
    case 8:
    case 4096:
      return {0, 31};
    case 16:
      return {1, 31};
    case 128:
      return {1, 1023};
    default:
      return {0, 0};
  }
}

/// Selects the item of `value`, or the first item when there is none; the selected value, or `value`
/// unchanged when the list is empty.
int SelectOrFirst(CComboEx* list, int value) {
  list->setCurrentIndex(-1);
  list->SelectByData(value, true);
  if (list->currentIndex() < 0 && list->count() > 0) list->setCurrentIndex(0);
  return list->currentIndex() < 0 ? value : static_cast<int>(list->GetSelectedData());
}

}  // namespace

CPageGPSCfgLnk::CPageGPSCfgLnk(ILinkPageSource& source, QWidget* parent)
    : CGnssProfilePage(source, parent), m_source(source) {
  SetHelpTopic(QStringLiteral("gps_correction_link.htm"));
  auto* form = m_form = AddForm();
  m_kind = AddList(*form, text::LinkKindField);
  m_configure = new CBtn;
  m_configure->Initialize(1266, 0, CLoadStr(text::ConfigureLinkDevice), CBtn::Align::IconBeside, 32);
  form->AddRow(QString(), m_configure);
  connect(m_configure, &CBtn::Command, this, &CPageGPSCfgLnk::OnConfigure);
  m_port = AddList(*form, text::ReceiverPortField);
  m_baud = AddList(*form, text::BaudField);
  m_parity = AddList(*form, text::ParityField);
  m_dataBits = AddList(*form, text::DataBitsField);
  m_stopBits = AddList(*form, text::StopBitsField);
  m_flow = AddList(*form, text::FlowField);
  m_format = AddList(*form, text::CorrectionFormatField);
  m_rtcm = AddList(*form, text::RtcmKindField);
  m_referenceId = AddList(*form, text::ReferenceIdField);
}

CPageGPSCfgLnk::~CPageGPSCfgLnk() = default;

void CPageGPSCfgLnk::OnInitDialog() {
  SetTitle(CLoadStr(text::LinkPageTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::StartLink), kIconStart, -1);
  SetCancelButton(GetAltRightCaption());
  Refresh();
}

bool CPageGPSCfgLnk::IsRowShown(CComboEx* list) const { return !list->isHidden(); }

void CPageGPSCfgLnk::ShowRow(CComboEx* list, bool shown) {
  list->setVisible(shown);
  if (QWidget* label = m_form->LabelFor(list)) label->setVisible(shown);
}

void CPageGPSCfgLnk::FillLinkKinds() {
  const CGPSConfig& config = m_source.Config();
  const structProfileG2& p = config.m_Profile;
  const structG2Model& m = config.m_Model;
  const bool rover = p.GNSSMode == kRoleRover;
  const std::uint32_t mask = m.correctionModes;
  const auto serverSource = [](std::uint32_t sources) { return (sources & (0x10 | 0x80 | 0x40)) != 0; };
  m_kind->clear();
  if (rover && (mask & 1)) m_kind->AddItem(CLoadStr(text::LinkNone), 1);
  if (mask & 2) m_kind->AddItem(CLoadStr(text::LinkSerial), 2);
  if ((mask & 0x400) && (rover || serverSource(m.internetModes))) m_kind->AddItem(CLoadStr(text::LinkInternet), 1024);
  if ((mask & 8) && (rover || serverSource(m.mobileModes))) {
    if (m.mobileKinds & 2) m_kind->AddItem(QStringLiteral("Mobile"), kMobileItem + 2);
    if (m.mobileKinds & 4) m_kind->AddItem(CLoadStr(text::LinkMobileReceiver), kMobileItem + 4);
    if (m.mobileKinds & 8) m_kind->AddItem(CLoadStr(text::LinkMobileNetwork), kMobileItem + 8);
  }
  if (mask & 4)
    for (const auto& [bit, name] : RadioEntries())
      if (m.radioModels & bit) m_kind->AddItem(Name(name), kRadioItem + static_cast<std::intptr_t>(bit));
  if (rover && (mask & 0x10)) m_kind->AddItem(CLoadStr(text::LinkSbas), 16);
  if (rover && (mask & 0x20) && p.GNSSModel != 0x800008) m_kind->AddItem(CLoadStr(text::LinkLBand), 32);
  if (rover && (mask & 0x80)) m_kind->AddItem(CLoadStr(text::LinkService), 128);
  if (rover && (mask & 0x1000)) m_kind->AddItem(CLoadStr(text::LinkSatellite), 4096);
}

void CPageGPSCfgLnk::Refresh() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_initialised = 0;
  CGPSConfig& config = m_source.Config();
  structProfileG2& p = config.m_Profile;
  const structG2Model& m = config.m_Model;
  const bool reference = p.GNSSMode == kRoleReference;

  // 1. The OK button.
  if (m_source.LinkState() != 0 || (reference && m_source.HasDriver() && !m_source.HasReferencePosition())) {
    m_okAction = 0;
    SetOkButton(CLoadStr(text::StopLink), kIconStop, -1);
  } else {
    m_okAction = 1;
    if (p.CorrectionMode == 1)
      SetOkButton(CLoadStr(text::NoLinkDone), kIconOk, kIconOkDisabled);
    else
      SetOkButton(CLoadStr(text::StartLink), kIconStart, -1);
  }
  UpdateButtons();

  // 2. The link kinds. The handler runs only when an item could be selected, so an empty list can't
  // refresh without end. A list of one entry shows it selected whatever the profile holds: when that
  // entry is not the current kind, it is taken as the profile's kind as well.
  FillLinkKinds();
  const int current = p.CorrectionMode == 4   ? kRadioItem + p.RadioModel
                      : p.CorrectionMode == 8 ? kMobileItem + p.MobileModel
                                              : p.CorrectionMode;
  m_kind->setCurrentIndex(-1);
  m_kind->SelectByData(current, true);
  const bool selected = m_kind->currentIndex() >= 0 && static_cast<int>(m_kind->GetSelectedData()) == current;
  if (!selected && m_kind->count() > 0) {
    m_kind->setCurrentIndex(0);
    m_initialised = 1;
    QApplication::restoreOverrideCursor();
    Changed(m_kind);
    return;
  }

  // 3. The configure button.
  const int kind = p.CorrectionMode;
  m_configure->setEnabled(kind != 1 && kind != 2 && kind != 16 && kind != 64 && kind != 128 && kind != 4096 &&
                          m_source.HasDeviceScreen(kind));

  // 4. Which lists this link kind fills.
  bool ports = true, serial = true, format = true, referenceIds = true;
  if (kind == 1 || kind == 4096) {
    ports = serial = format = referenceIds = false;
  } else if (kind == 16 || kind == 32 || kind == 256) {
    ports = serial = format = false;
  } else if (kind == 1024 && (p.InternetDataPort == 0 || m.internetDataPath == 2)) {
    ports = serial = false;
  }
  for (CComboEx* list : {m_port, m_baud, m_parity, m_dataBits, m_stopBits, m_flow, m_format, m_rtcm}) {
    list->clear();
    list->setEnabled(false);
  }

  // 5. The receiver port. With no port to offer, `CorrectionPort` keeps its value.
  bool fixed = false;
  if (ports) {
    for (int i = 0; i <= 8; ++i) {
      const std::uint32_t bit = 2u << i;
      bool offered = false;
      if (kind == 2) offered = (m.mode2Ports & bit) != 0;
      if (kind == 8) offered = (m.modemPorts & bit) != 0;
      if (kind == 1024) offered = (m.internetPorts & bit) != 0;
      if (kind == 4)
        offered = (m.radioPorts & bit) && (!(m.fixedPorts & bit) || (m.radioPortModels & std::uint32_t(p.RadioModel)) ==
                                                                        std::uint32_t(p.RadioModel));
      if (offered) m_port->AddItem(m.portNames[std::size_t(i)], i);
    }
    m_port->setEnabled(true);
    p.correctionPort.Port = SelectOrFirst(m_port, p.correctionPort.Port);
    fixed = m_port->count() > 0 && (m.fixedPorts & CGPSConfig::GetPortBit(p.correctionPort.Port)) != 0;
  }

  if (serial) {
    // 6. The baud rate.
    if (!fixed || m.fixedPortBaud != 0) {
      for (int position = 0; position <= 16; ++position) {
        if (!CGPSConfig::IsFlagSet(m.correctionBauds, position)) continue;
        const int rate = CorrectionBaudOfPosition(position);
        m_baud->AddItem(position == 0 ? CLoadStr(text::CorrectionBaudAutomatic) : QSprintf("%d", rate), rate);
      }
      m_baud->setEnabled(m_baud->count() > 0);
      m_baud->setCurrentIndex(-1);
      m_baud->SelectByData(p.correctionPort.Baud, true);
    }
    if (!fixed) {
      // 7 to 10. Parity, data bits, stop bits and flow control.
      if (m.parityFlag) {
        m_parity->AddItem(CLoadStr(text::CorrectionParityNone), 0);
        m_parity->AddItem(CLoadStr(text::CorrectionParityOdd), 1);
        m_parity->AddItem(CLoadStr(text::CorrectionParityEven), 2);
        m_parity->setEnabled(true);
        m_parity->setCurrentIndex(-1);
        m_parity->SelectByData(p.correctionPort.Parity, true);
      }
      if (m.dataBitsFlag) {
        m_dataBits->AddItem(QStringLiteral("7"), 7);
        m_dataBits->AddItem(QStringLiteral("8"), 8);
        m_dataBits->setEnabled(true);
        m_dataBits->setCurrentIndex(-1);
        m_dataBits->SelectByData(p.correctionPort.DataBits, true);
      }
      if (m.stopBitsFlag) {
        m_stopBits->AddItem(QStringLiteral("1"), 1);
        m_stopBits->AddItem(QStringLiteral("2"), 2);
        m_stopBits->setEnabled(true);
        m_stopBits->setCurrentIndex(-1);
        m_stopBits->SelectByData(p.correctionPort.StopBits, true);
      }
      const std::array<Text, 3> flows = {text::FlowNone, text::FlowHardware, text::FlowSoftware};
      for (int position = 0; position <= 2; ++position)
        if (CGPSConfig::IsFlagSet(m.flowChoice, position))
          m_flow->AddItem(CLoadStr(flows[std::size_t(position)]), position);
      m_flow->setEnabled(m_flow->count() > 0);
      m_flow->setCurrentIndex(-1);
      m_flow->SelectByData(p.CorrectionFlow, true);
    }
  }

  // 11. The correction format, and a reference receiver's RTCM message kind.
  bool rtcm = false;
  if (format) {
    const GnssChoiceList formats = config.FillCorrectionFormats();
    for (const GnssChoice& item : formats.items) m_format->AddItem(item.name, static_cast<std::intptr_t>(item.data));
    m_format->setEnabled(m_format->count() > 0);
    m_format->setCurrentIndex(formats.selected);
    if (formats.selected < 0 && m_format->count() > 0) {
      m_format->setCurrentIndex(0);
      p.CorrectionMsg = static_cast<int>(m_format->GetSelectedData());
    }
    if (reference && p.CorrectionMsg == 1) {
      rtcm = true;
      if (m.rtcmMask & 1) m_rtcm->AddItem(QStringLiteral("RTK"), 1);
      if (m.rtcmMask & 2) m_rtcm->AddItem(QStringLiteral("DGPS"), 2);
      if (m.rtcmMask & 4) m_rtcm->AddItem(QStringLiteral("RTK & DGPS"), 4);
      m_rtcm->setEnabled(m_rtcm->count() > 0);
      p.CorrectionMsgRTCM = SelectOrFirst(m_rtcm, p.CorrectionMsgRTCM);
    }
  }
  ShowRow(m_rtcm, rtcm);

  // 12. The reference station id. The entries are rebuilt when the range changes and kept otherwise, so
  // a refresh never empties a shown list.
  const int instrument = m_source.InstrumentKind();
  const std::uint32_t idFlag = instrument == kRoleRover       ? m.features2[1]
                               : instrument == kRoleReference ? m.features2[2]
                                                              : 0;
  const bool ids = referenceIds && idFlag == 1;
  if (ids) {
    const auto [first, last] = ReferenceIdRange(p.CorrectionMsg);
    if (first != m_rangeStart || last != m_rangeEnd || m_referenceId->count() == 0) {
      m_referenceId->clear();
      if (!reference) m_referenceId->AddItem(CLoadStr(text::AnyStation), -1);
      for (int id = first; id <= last; ++id) m_referenceId->AddItem(QSprintf("%d", id), id);
      m_rangeStart = first;
      m_rangeEnd = last;
    }
    m_referenceId->setEnabled(true);
    p.ReferenceID = SelectOrFirst(m_referenceId, p.ReferenceID);
  } else {
    m_referenceId->setEnabled(false);
  }
  ShowRow(m_referenceId, ids);

  m_initialised = 1;
  QApplication::restoreOverrideCursor();
}

void CPageGPSCfgLnk::StopLink() {
  if (m_initialised && m_source.LinkState() != 0) m_source.StopLink();
}

int CPageGPSCfgLnk::StartLink() {
  return m_source.StartLink(m_source.Config().m_Profile.GNSSMode == kRoleReference ? 2 : 1);
}

void CPageGPSCfgLnk::Changed(CComboEx* list) {
  if (!m_initialised) return;
  structProfileG2& p = m_source.Config().m_Profile;
  const int value = list->currentIndex() < 0 ? kNoSelection : static_cast<int>(list->GetSelectedData());
  if (list == m_kind) {
    StopLink();
    if (value == kNoSelection) return;
    if (value < kRadioItem) {
      p.CorrectionMode = value;
    } else if (value < kMobileItem) {
      p.CorrectionMode = 4;
      p.RadioModel = value - kRadioItem;
    } else {
      p.CorrectionMode = 8;
      p.MobileModel = value - kMobileItem;
    }
  } else {
    if (value == kNoSelection) return;
    if (list == m_port) {
      if (value != p.correctionPort.Port) StopLink();
      p.correctionPort.Port = value;
    } else if (list == m_referenceId) {
      if (p.GNSSMode == kRoleReference) StopLink();
      p.ReferenceID = value;
      if (p.GNSSMode == kRoleRover && (p.GNSSModel == 0x20000001 || p.GNSSModel == 0x20000002))
        m_source.SetRoverCorrections(p.CorrectionMsg);
    } else {
      StopLink();
      if (list == m_baud) p.correctionPort.Baud = value;
      if (list == m_parity) p.correctionPort.Parity = value;
      if (list == m_dataBits) p.correctionPort.DataBits = value;
      if (list == m_stopBits) p.correctionPort.StopBits = value;
      if (list == m_flow) p.CorrectionFlow = value;
      if (list == m_rtcm) p.CorrectionMsgRTCM = value;
      if (list == m_format) {
        p.CorrectionMsg = value;
        if (value == 1) p.CorrectionMsgRTCM = 1;
      }
    }
  }
  Refresh();
}

void CPageGPSCfgLnk::OnConfigure() {
  StopLink();
  const int kind = m_source.Config().m_Profile.CorrectionMode;
  if (kind == 4 || kind == 32 || kind == 256) m_source.OpenLinkDeviceDialog(kind);
  if (kind == 8 || kind == 1024) m_source.RunModemPage();
  if (m_source.HasDriver()) m_source.SetLinkState(0);
  Refresh();
}

void CPageGPSCfgLnk::OnOK() {
  if (m_okAction == 0) {
    StopLink();
    Refresh();
    return;
  }
  StoreProfile();
  // The link starts through the receiver's driver; without one the profile is kept and the user told.
  if (!m_source.HasDriver()) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(CLoadStr(text::LinkNeedsReceiver));
    return;
  }
  if (StartLink() != 1) return;
  const structProfileG2& p = m_source.Config().m_Profile;
  if (p.CorrectionMode == 1) {
    m_source.SetLinkState(0);
    CKWDialog::OnOK();
    return;
  }
  Refresh();
  if ((p.CorrectionMode == 8 && p.MobileMode == 8) || (p.CorrectionMode == 1024 && p.InternetMode == 8)) {
    ChooseMountpoint();
    return;
  }
  CKWDialog::OnOK();
}

void CPageGPSCfgLnk::ChooseMountpoint() {
  const structProfileG2& p = m_source.Config().m_Profile;
  GnssMenu menu;
  menu.title = CLoadStr(text::MountpointMenuTitle);
  menu.items.push_back({0, CLoadStr(text::MountpointFromTable), 0, true});
  if (!p.NTRIPCasterMountpoint.isEmpty())
    menu.items.push_back(
        {1, CLoadStr(text::MountpointReuse) + QString::fromLatin1(p.NTRIPCasterMountpoint) + QStringLiteral("'"), 0,
         true});
  const int chosen = m_source.RunMenu(menu);
  if (chosen == 0) {
    if (m_source.RunMountpointDialog()) {
      CKWDialog::OnOK();
      return;
    }
    Refresh();
  } else if (chosen == 1) {
    if (!m_source.RequireFix(p.NTRIPCasterNMEA)) return;
    m_source.StoreSelectedMountpoint(p.NTRIPCasterMountpoint, p.NTRIPCasterFormat, p.NTRIPCasterNMEA);
    if (m_source.ConnectMountpoint() == 1) {
      CKWDialog::OnOK();
      return;
    }
    Refresh();
  }
}
