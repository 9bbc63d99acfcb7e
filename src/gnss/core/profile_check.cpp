// Checking the working profile against its model row, the configuration sheet and the tolerance notes.

#include "data/raw_file.h"
#include "gnss/core/gnss_config.h"
#include "gnss/core/gnss_data.h"
#include "gnss/core/texts.h"
#include "platform/base/format.h"
#include "units/survey_utility.h"

namespace {

constexpr int kIconChosen = 594;
constexpr int kIconOther = 561;

bool Outside(std::uint32_t value, std::uint32_t mask) { return (value & ~mask) != 0; }

/// The first of positions 0..`last` that the choice string offers, or `current` when none does.
int FirstOffered(const std::string& choice, int current, int last) {
  if (CGPSConfig::IsFlagSet(choice, current)) return current;
  for (int i = 0; i <= last; ++i)
    if (CGPSConfig::IsFlagSet(choice, i)) return i;
  return current;
}

bool IsRoverOrDemo(int role) { return role == kRoleRover || role == kRoleDemo; }

/// The model row names its service solutions from the best down: the lowest code takes the third name.
const QString& ServiceName(const std::array<QString, 3>& names, int type, int lowest, int middle) {
  return type == lowest ? names[2] : type == middle ? names[1] : names[0];
}

}  // namespace

QString GnssSolutionText(int type, int shortForm, const structG2Model& model) {
  switch (type) {
    case kSolutionNone:
      return CLoadStr(shortForm ? text::SolutionNoneShort : text::SolutionNone);
    case kSolutionManual:
      return QStringLiteral("Manual");
    case kSolutionAutonomous:
      return CLoadStr(shortForm ? text::SolutionAutonomousShort : text::SolutionAutonomous);
    case kSolutionOverAge:
      return CLoadStr(text::SolutionOverAge);
    case kSolutionDgps:
      return CLoadStr(text::SolutionDgps);
    case kSolutionSbas:
      return CLoadStr(text::SolutionSbas);
    case kSolutionWideArea:
      return CLoadStr(text::SolutionWideArea);
    case kSolutionLBand1:
    case kSolutionLBand2:
    case kSolutionLBand3:
      return ServiceName(model.solutionNames1, type, kSolutionLBand1, kSolutionLBand2);
    case kSolutionRtkFloat:
      return CLoadStr(text::SolutionRtkFloat);
    case kSolutionPpp1:
    case kSolutionPpp2:
    case kSolutionPpp3:
      return ServiceName(model.solutionNames2, type, kSolutionPpp1, kSolutionPpp2);
    case kSolutionRtkFixed:
      return CLoadStr(text::SolutionRtkFixed);
    default:
      return CLoadStr(text::SolutionInvalid);
  }
}

void CGPSConfig::ValidateProfile() {
  structProfileG2& p = m_Profile;
  const structG2Model& m = m_Model;
  if (m.features2[1] == 0 && InstrumentKind() == kRoleRover) p.ReferenceID = -1;
  p.GNSSPort = FirstOffered(m.receiverPorts, p.GNSSPort, 3);
  p.CorrectionFlow = FirstOffered(m.flowChoice, p.CorrectionFlow, 7);
  if (m.postProcessing == 0 && !IsViewDebug() && p.Tolerance >= 0 && p.Tolerance < 3)
    p.tolerances[std::size_t(p.Tolerance)].PostProcess = 0;
  for (structToleranceG2& mode : p.tolerances) {
    if (p.GNSSMode == kRoleReference) {
      mode.Solution = kSolutionAutonomous;
    } else if (Outside(std::uint32_t(mode.Solution), m.solutionMask)) {
      mode.Solution = (m.solutionMask & kSolutionRtkFixed)   ? kSolutionRtkFixed
                      : (m.solutionMask & kSolutionRtkFloat) ? kSolutionRtkFloat
                      : (m.solutionMask & kSolutionDgps)     ? kSolutionDgps
                                                             : kSolutionAutonomous;
    }
  }
  if (const structG2Antenna* antenna = FindAntenna();
      antenna && antenna->make != 0 && antenna->make != GetMakeCode(p.GNSSModel)) {
    const structG2Antenna& user = m_antennas.front();
    p.AntennaModel = user.name;
    p.AntennaDesc = user.measuringPoint;
    const auto lock = LockAntenna();
    p.AntennaAPCL1 = p.AntennaAPCL2 = p.AntennaARPHorz = p.AntennaARPVert = 0;
    p.AntennaHeight = 0;
  }
  if (Outside(std::uint32_t(p.CorrectionMode), m.correctionModes)) p.CorrectionMode = 1;
  if (p.CorrectionMode == 4 && Outside(std::uint32_t(p.RadioModel), m.radioModels)) p.CorrectionMode = 1;
  if (Outside(std::uint32_t(p.MobileMode), m.mobileModes)) {
    p.MobileMode = 1;
    for (const int mode : {2, 4, 8})
      if (m.mobileModes & std::uint32_t(mode)) p.MobileMode = mode;
  }
}

GnssMenu CGPSConfig::ConfigurationMenu(const IGnssConfigScreens& screens) const {
  const int role = m_Profile.GNSSMode;
  GnssMenu menu;
  menu.title = CLoadStr(text::GnssConfigurationTitle);
  menu.alternativeRightCaption = true;
  menu.helpPage = role == kRoleReference ? QStringLiteral("gps_configuration_reference_.htm")
                                         : QStringLiteral("gps_configuration_rover_.htm");
  if (role != kRoleDemo && !screens.IsReceiverActive()) menu.items.push_back({0, CLoadStr(text::ReceiverItem)});
  if (IsRoverOrDemo(role)) {
    for (int mode = 0; mode < 3; ++mode)
      menu.items.push_back({mode + 1, CLoadStr(text::EditToleranceItem) + QStringLiteral("\n[") +
                                          m_Profile.tolerances[std::size_t(mode)].Desc + u']'});
    const int selected = m_Profile.Tolerance >= 0 && m_Profile.Tolerance < 3 ? m_Profile.Tolerance : 0;
    menu.items.push_back(
        {4, QSprintf(text::SelectToleranceModeItem, m_Profile.tolerances[std::size_t(selected)].Desc)});
  }
  if (role == kRoleReference) menu.items.push_back({5, CLoadStr(text::ReferenceStationItem)});
  menu.items.push_back({6, CLoadStr(text::AntennaItem)});
  if (IsRoverOrDemo(role)) menu.items.push_back({7, CLoadStr(text::AutoRecordItem)});
  if (screens.IsViewDebug()) menu.items.push_back({8, QStringLiteral("Modem (Debug Only)")});
  for (GnssMenuItem& item : menu.items) {
    const GnssScreen opens = item.id == 0                   ? GnssScreen::ReceiverPage
                             : item.id >= 1 && item.id <= 3 ? GnssScreen::TolerancePage
                             : item.id == 5                 ? GnssScreen::ReferencePage
                             : item.id == 6                 ? GnssScreen::AntennaPage
                             : item.id == 7                 ? GnssScreen::AutoRecordPage
                             : item.id == 8                 ? GnssScreen::LinkPage
                                                            : GnssScreen::TolerancePage;
    if (item.id != 4) item.enabled = screens.HasScreen(opens);
  }
  return menu;
}

void CGPSConfig::RunConfigurationSheet(IGnssConfigScreens& screens) {
  ValidateProfile();
  for (;;) {
    const int chosen = screens.RunMenu(ConfigurationMenu(screens));
    if (chosen < 0) return;
    bool receiverConnected = false;
    switch (chosen) {
      case 0: {
        const bool wasActive = screens.IsReceiverActive();
        RunReceiverPage(screens);
        receiverConnected = !wasActive && screens.IsReceiverActive();
        break;
      }
      case 1:
      case 2:
      case 3:
        if (screens.IsAdminMode()) RunTolerancePage(screens, chosen - 1);
        break;
      case 4:
        ChooseToleranceMode(screens);
        break;
      case 5:
        if (screens.IsAdminMode()) RunReferencePage(screens);
        break;
      case 6:
        RunAntennaPage(screens);
        break;
      case 7:
        RunAutoRecordPage(screens);
        break;
      case 8:
        PromptLinkSettings(screens);
        break;
      default:
        break;
    }
    ValidateAndSave(screens);
    if (receiverConnected) return;
  }
}

void CGPSConfig::ValidateAndSave(IGnssConfigScreens& screens) {
  ValidateProfile();
  screens.SaveSettings();
}

void CGPSConfig::PromptLinkSettings(IGnssConfigScreens& screens) {
  if (m_linkPageOpen) return;
  m_linkPageOpen = true;
  ValidateProfile();
  screens.RunLinkPage();
  m_linkPageOpen = false;
}

void CGPSConfig::RunTolerancePage(IGnssConfigScreens& screens, int mode) {
  screens.RunTolerancePage(mode);
  ValidateAndSave(screens);
  screens.ApplyTolerances();
}

void CGPSConfig::RunReferencePage(IGnssConfigScreens& screens) {
  screens.RunReferencePage();
  ValidateAndSave(screens);
}

void CGPSConfig::RunAntennaPage(IGnssConfigScreens& screens, int mode) {
  screens.RunAntennaPage(mode);
  ValidateAndSave(screens);
}

void CGPSConfig::RunAutoRecordPage(IGnssConfigScreens& screens) {
  screens.RunAutoRecordPage();
  ValidateAndSave(screens);
}

void CGPSConfig::ChooseToleranceMode(IGnssConfigScreens& screens) {
  GnssMenu menu;
  menu.title = CLoadStr(text::ToleranceModesTitle);
  menu.helpPage = QStringLiteral("Tolerance_Modes.htm");
  for (int mode = 0; mode < 3; ++mode)
    menu.items.push_back(
        {mode, m_Profile.tolerances[std::size_t(mode)].Desc, mode == m_Profile.Tolerance ? kIconChosen : kIconOther});
  const int chosen = screens.RunMenu(menu);
  if (chosen < 0 || chosen > 2) return;
  m_Profile.Tolerance = chosen;
  screens.SaveSettings();
  screens.ApplyTolerances();
}

std::optional<GnssScreen> CGPSConfig::LinkDeviceScreen(int linkKind) const {
  if (linkKind == 32 || linkKind == 256) return GnssScreen::RadioPage;
  if (linkKind != 4) return std::nullopt;
  static constexpr std::uint32_t kSelfTuningModels[] = {0x30004,  0x30008,  0x100040,   0x100080,  0x100100,
                                                        0x100200, 0x200001, 0x40000008, 0x80010002};
  const int radio = m_Profile.RadioModel;
  bool uhf = radio == 2 || radio == 8 || radio == 0x800 || radio == 0x800000 || radio == 0x2000000 ||
             (radio == 0x2000 && m_Profile.correctionPort.Port != 2);
  for (const std::uint32_t code : kSelfTuningModels) uhf = uhf || m_Profile.GNSSModel == code;
  return uhf ? GnssScreen::UhfRadioDialog : GnssScreen::RadioPage;
}

void CGPSConfig::OpenLinkDeviceDialog(IGnssConfigScreens& screens, int linkKind) {
  const std::optional<GnssScreen> screen = LinkDeviceScreen(linkKind);
  if (screen == GnssScreen::UhfRadioDialog)
    screens.RunUhfRadioDialog();
  else if (screen == GnssScreen::RadioPage)
    screens.RunRadioPage(linkKind);
}

QStringList CGPSConfig::TakeToleranceNotes(const CSurveyUtility* units) {
  const int selected = m_Profile.Tolerance >= 0 && m_Profile.Tolerance < 3 ? m_Profile.Tolerance : 0;
  const structToleranceG2& t = m_Profile.tolerances[std::size_t(selected)];
  const auto distance = [units](double metres) {
    return units ? units->FormatDistance(units->ConvertDistance(metres, units::kMetre, units->GetDistanceUnit(false)))
                       .toStdString()
                 : Sprintf("%.3f", metres);
  };
  QString realTime = QStringLiteral("GNSS Profile Tolerance RT: Not Active");
  if (t.RealTime == 1) {
    const std::string reference = m_Profile.ReferenceID == -1 ? "Any" : Sprintf("%04d", m_Profile.ReferenceID);
    realTime = QString::fromStdString(
        Sprintf("GNSS Profile Tolerance RT: Obs=%d,Solution=%s,Elev=%d,PDOP=%.1f,SVs=%d,RefID=%s,StdDevH=%s,StdDevV=%s",
                t.Observations, GnssSolutionText(t.Solution, 1, m_Model).toStdString(), t.SVMask, t.PDOP, t.SVs,
                reference, distance(t.StdDevHorz), distance(t.StdDevVert)));
  }
  QString postProcessing = QStringLiteral("GNSS Profile Tolerance PP: Not Active");
  if (t.PostProcess == 1) {
    static constexpr const char* kUsages[] = {"Always", "Auto Start", "Manual Start"};
    const char* usage = t.PPUsage >= 0 && t.PPUsage < 3 ? kUsages[t.PPUsage] : "";
    postProcessing = QString::fromStdString(
        Sprintf("GNSS Profile Tolerance PP: Usage=%s,TimeLessThan5SV=%d,TimeLessThan6SV=%d,TimeLessThan7SV=%d,"
                "TimeLessThan8SV=%d,Time8OrMoreSV=%d",
                usage, t.PPTime4SV, t.PPTime5SV, t.PPTime6SV, t.PPTime7SV, t.PPTime8SV));
  }
  if (realTime == m_strLastToleranceRT && postProcessing == m_strLastTolerancePP) return {};
  m_strLastToleranceRT = realTime;
  m_strLastTolerancePP = postProcessing;
  return {realTime, postProcessing};
}

void CGPSConfig::ForgetToleranceNotes() {
  m_strLastToleranceRT.clear();
  m_strLastTolerancePP.clear();
}

int CGPSConfig::WriteToleranceNotes(CTDSRaw& raw, const CSurveyUtility* units) {
  int ok = 1;
  for (const QString& note : TakeToleranceNotes(units)) ok &= raw.WriteNote(note) ? 1 : 0;
  if (ok == 0) ForgetToleranceNotes();
  return ok;
}
