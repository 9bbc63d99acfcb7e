// The GNSS task menu of the instrument control bar: its entries follow the receiver model, the profile's
// role and correction link, and what the driver supports.
#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "instruments/texts.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"

namespace {

enum TaskItem : int {
  kItemReceiverInfo = 0,
  kItemLinkInfo = 1,
  kItemPositionInfo = 2,
  kItemToleranceMode = 3,
  kItemRawLogging = 4,
  kItemSeed = 5,
  kItemStaticInitOff = 6,
  kItemStaticInitOn = 7,
  kItemLinkSettings = 8,
  kItemConfiguration = 9,
  kItemAntenna = 10,
  kItemDisconnect = 11,
  kItemResetRtk = 12,
  kItemMountpoint = 13,
  kItemLBandStatus = 14,
  kItemServiceStatus = 15,
  kItemSeedLast = 16,
  kItemSeedReset = 17,
  kItemConsole = 18,
  kItemHandheldUtility = 19,
  kItemLBand = 21,
  kItemHpStatus = 22,
  kItemGlonassBias = 23,
  kItemResetDevicePort = 24,
  kItemOutputRate = 25,
};

constexpr std::uint32_t kModelServiceA = 0x20000001;
constexpr std::uint32_t kModelServiceB = 0x20000002;
constexpr std::uint32_t kModelHp = 0x800008;
constexpr std::uint32_t kModelHandheldUtility = 0x200002;
constexpr std::uint32_t kModelResettablePort = 0x80010002;
constexpr int kHandheldWithUtility = 11;
constexpr int kIconChosenRate = 594, kIconOtherRate = 561;

/// The screen a task opens; nothing for a task that acts at once or opens a menu.
std::optional<GnssScreen> ScreenOfTask(int item) {
  switch (item) {
    case kItemLinkSettings:
      return GnssScreen::LinkPage;
    case kItemLinkInfo:
    case kItemLBandStatus:
    case kItemServiceStatus:
    case kItemHpStatus:
      return GnssScreen::LinkInfo;
    case kItemAntenna:
      return GnssScreen::AntennaPage;
    case kItemRawLogging:
      return GnssScreen::RawLogging;
    case kItemGlonassBias:
      return GnssScreen::GlonassBias;
    case kItemLBand:
      return GnssScreen::LBand;
    case kItemSeed:
      return GnssScreen::Seed;
    case kItemConsole:
      return GnssScreen::Console;
    case kItemHandheldUtility:
      return GnssScreen::HandheldUtility;
    default:
      return std::nullopt;
  }
}

}  // namespace

GnssMenu G2::BuildTaskMenu() {
  GnssMenu menu;
  menu.title = CLoadStr(text::TaskMenuTitle);
  const structProfileG2& profile = m_Config.m_Profile;
  const structG2Model& model = m_Config.m_Model;
  const std::uint32_t code = profile.GNSSModel;
  const int role = profile.GNSSMode;
  const bool serviceModel = code == kModelServiceA || code == kModelServiceB;
  menu.helpPage = serviceModel ? QStringLiteral("Select_GPS_TaskBrevin.htm") : QStringLiteral("select_gps_task.htm");
  G2Base& driver = *m_pDriver;
  auto add = [&](const Text& text, int id, int icon) { menu.items.push_back({id, CLoadStr(text), icon}); };
  const bool ppp = driver.LBandConfig().pppMode == 1;

  add(text::TaskConfiguration, kItemConfiguration, 3020);
  add(text::TaskReceiverInfo, kItemReceiverInfo, 3021);
  if (driver.CanConfigureLink() == 1) add(text::TaskLinkSettings, kItemLinkSettings, 3023);
  if (driver.GetLinkInfoMask() != 0) add(text::TaskLinkInfo, kItemLinkInfo, 3022);
  add(text::TaskPositionInfo, kItemPositionInfo, 3024);
  if (role == kRoleRover || role == kRoleDemo) {
    add(text::TaskAntenna, kItemAntenna, 653);
    menu.items.push_back({kItemToleranceMode, QSprintf(text::TaskToleranceMode, SelectedTolerance().Desc), 3000});
  }
  if (model.postProcessing == 1) add(text::TaskRawLogging, kItemRawLogging, 3019);
  if (role == kRoleRover && model.outputRateMask != 0) add(text::TaskOutputRate, kItemOutputRate, 589);
  if (driver.CanResetRtk(0) == 1 && role != kRoleReference) add(text::TaskResetRtk, kItemResetRtk, 3036);
  if (driver.SupportsGlonassBias() == 1) add(text::TaskGlonassBias, kItemGlonassBias, 3020);
  const bool ntripClient = (profile.CorrectionMode == 8 && profile.MobileMode == 8) ||
                           (profile.CorrectionMode == 1024 && profile.InternetMode == 8);
  if (ntripClient && driver.LinkState() == kLinkStarted) add(text::TaskMountpoint, kItemMountpoint, 3044);

  m_seedDeviations = 0;
  const bool firstGroup = (model.correctionModes & 0x200) != 0 && role != kRoleReference;
  if (firstGroup) {
    add(text::TaskLBand, kItemLBand, 3020);
    if (ppp) {
      add(text::TaskLBandStatus, kItemLBandStatus, 3021);
      add(text::TaskLBandSeed, kItemSeed, 3025);
    }
  }
  const bool secondGroup = (model.correctionModes & 0x20) != 0 && role != kRoleReference && code == kModelHp;
  if (secondGroup) {
    add(text::TaskLBandHp, kItemLBand, 3020);
    if (ppp) {
      add(text::TaskLBandHpStatus, kItemHpStatus, 3021);
      if ((profile.OmniStarMode & 4) != 0) {
        add(text::TaskHpSeed, kItemSeed, 3025);
        if (!firstGroup) m_seedDeviations = 1;
        if (m_bStaticInit == 1)
          add(text::TaskStaticInitOn, kItemStaticInitOff, 3025);
        else
          add(text::TaskStaticInitOff, kItemStaticInitOn, 3025);
      }
    }
  }
  if (serviceModel) {
    add(text::TaskServiceLBand, kItemLBand, 3020);
    if (ppp) {
      driver.QueryServiceStatus(4);
      G2Data data;
      GetLatestData(data);
      const bool seeded = data.lband.lbandText == u"1" || data.lband.lbandText == u"2";
      add(text::TaskServiceStatus, kItemServiceStatus, 3021);
      if (!seeded) {
        add(text::TaskServiceSeed, kItemSeed, 3025);
        m_seedDeviations = 0;
      } else {
        add(text::TaskServiceSeedLast, kItemSeedLast, 593);
        add(text::TaskServiceSeedReset, kItemSeedReset, 593);
      }
    }
  }
  if (model.consoleValue == 1) add(text::TaskCommandConsole, kItemConsole, 3126);
  if (m_host && m_host->HandheldKind() == kHandheldWithUtility && code == kModelHandheldUtility)
    add(text::TaskHandheldUtility, kItemHandheldUtility, 2994);
  if (code == kModelResettablePort) add(text::TaskResetDevicePort, kItemResetDevicePort, 2994);
  add(text::MenuDisconnect, kItemDisconnect, 2997);
  if (const IGnssConfigScreens* screens = m_host ? m_host->ConfigScreens() : nullptr)
    for (GnssMenuItem& item : menu.items)
      if (const std::optional<GnssScreen> opens = ScreenOfTask(item.id)) item.enabled = screens->HasScreen(*opens);
  return menu;
}

void G2::RunTaskMenu() {
  if (!m_host) return;
  if (!m_bConnected || !m_pDriver || !m_pDriver->IsPortActive()) {
    Disconnect(0);
    m_host->RunInstrumentSelection();
    return;
  }
  IGnssConfigScreens* screens = m_host->ConfigScreens();
  if (!screens) return;
  const GnssMenu menu = BuildTaskMenu();
  const int item = screens->RunMenu(menu);
  if (item < 0) return;
  RunTaskItem(item, m_seedDeviations);
}

void G2::RunTaskItem(int item, int seedDeviations) {
  IGnssConfigScreens* screens = m_host->ConfigScreens();
  G2Base* driver = m_pDriver.get();
  if (!driver || !screens) return;
  const structProfileG2& profile = m_Config.m_Profile;
  switch (item) {
    case kItemConfiguration:
      m_Config.RunConfigurationSheet(*screens);
      break;
    case kItemReceiverInfo:
      m_host->RunReceiverInfo();
      break;
    case kItemLinkSettings:
      m_Config.PromptLinkSettings(*screens);
      m_nLinkQueryCounter = 0;
      break;
    case kItemLinkInfo:
      m_host->RunLinkInfo(profile.CorrectionMode);
      break;
    case kItemPositionInfo:
      m_host->RunPositionInfo();
      break;
    case kItemAntenna:
      m_Config.RunAntennaPage(*screens, 1);
      m_Config.ValidateProfile();
      m_host->SaveSettings();
      break;
    case kItemToleranceMode:
      m_Config.ChooseToleranceMode(*screens);
      break;
    case kItemRawLogging:
      m_host->RunRawLoggingDialog();
      break;
    case kItemOutputRate:
      RunOutputRateMenu();
      break;
    case kItemResetRtk:
      driver->ResetRtk();
      break;
    case kItemGlonassBias:
      m_host->RunGlonassBias();
      break;
    case kItemMountpoint:
      m_host->RunMountpointDialog();
      m_nLinkQueryCounter = 0;
      break;
    case kItemLBand:
      m_host->RunLBandDialog();
      m_host->SaveSettings();
      break;
    case kItemLBandStatus:
      m_host->RunLinkInfo(0x200);
      break;
    case kItemHpStatus:
      m_host->RunLinkInfo(0x20);
      break;
    case kItemServiceStatus:
      m_host->RunLinkInfo(0x800);
      break;
    case kItemSeed: {
      G2DataPosGeod seed;
      if (m_host->RunSeedDialog(seedDeviations, seed) && StillConnected()) m_pDriver->SetSeedPosition(seed, 1);
      break;
    }
    case kItemSeedLast:
      driver->SetSeedPosition(G2DataPosGeod(), 2);
      break;
    case kItemSeedReset:
      driver->SetSeedPosition(G2DataPosGeod(), 3);
      break;
    case kItemStaticInitOff:
    case kItemStaticInitOn:
      m_bStaticInit = m_bStaticInit == 1 ? 0 : 1;
      driver->SetStaticInit(m_bStaticInit);
      break;
    case kItemConsole:
      m_host->RunCommandConsole();
      break;
    case kItemHandheldUtility:
      m_bConnected = false;
      m_host->RunHandheldGnssUtility();
      m_bConnected = m_pDriver != nullptr;
      break;
    case kItemResetDevicePort:
      m_host->SetWaitCursor(true);
      driver->ResetDevicePort();
      m_host->SetWaitCursor(false);
      m_host->Prompt().Tell(PromptKind::Information, CLoadStr(text::DevicePortReset), CLoadStr(text::TaskMenuTitle));
      break;
    case kItemDisconnect:
      Disconnect(0);
      m_nLinkQueryCounter = 0;
      break;
    default:
      break;
  }
}

void G2::RunOutputRateMenu() {
  GnssMenu menu;
  menu.title = CLoadStr(text::TaskOutputRate);
  const std::uint32_t mask = m_Config.m_Model.outputRateMask;
  const int current = m_pDriver->OutputRate();
  for (const auto& [id, name] : {std::pair{1, "1 Hz"}, std::pair{2, "2 Hz"}, std::pair{4, "5 Hz"}})
    if ((mask & std::uint32_t(id)) != 0)
      menu.items.push_back({id, QString::fromLatin1(name), id == current ? kIconChosenRate : kIconOtherRate});
  IGnssConfigScreens* screens = m_host->ConfigScreens();
  const int chosen = screens ? screens->RunMenu(menu) : -1;
  if (chosen < 0 || !StillConnected()) return;
  m_host->SetWaitCursor(true);
  m_pDriver->SetOutputRate(chosen);
  m_host->SetWaitCursor(false);
}
