#include "gnss/ui/lband_dialog.h"

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/drivers/texts.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "ui/combo.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kTreeId = 2578;
constexpr int kSubscriptionVbs = 2, kSubscriptionHp = 4;
constexpr int kUserSatellite = 1;
const char* const kUserBands[] = {"User1", "User2", "User3"};
const DistanceFormat kFromMetres{0, units::kMetre, 0, -1};

/// The rate code that family B adds to a beam's frequency in its list value.
int RateCode(int rate) { return rate == 600 ? 1 : rate == 1200 ? 2 : 0; }

/// The user band of that key, or null.
G2DataLBandBeamConfig* UserBand(G2DataLBandConfig& config, const char* key) {
  for (int k = 0; k < config.beams.GetCount(); ++k)
    if (G2DataLBandBeamConfig* beam = config.beams.GetAt(k); beam->beamId.contains(QLatin1String(key))) return beam;
  return nullptr;
}

QString Megahertz(double hertz) { return hertz == 0 ? QString() : QSprintf("%.4f MHz", hertz * 0.000001); }

}  // namespace

CGPSDlgLBand::CGPSDlgLBand(G2& manager, CSurveyUtility& units, std::function<void()> saveSettings, QWidget* parent)
    : CKWDialog(parent),
      m_manager(manager),
      m_units(units),
      m_saveSettings(std::move(saveSettings)),
      m_tree(new COptionTree) {
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(1, 1, 1, 1);
  m_tree->setParent(Body());
  column->addWidget(m_tree, 1);
}

CGPSDlgLBand::~CGPSDlgLBand() { delete m_tree; }

G2DataLBandConfig* CGPSDlgLBand::Config() const {
  G2Base* driver = m_manager.Driver();
  return driver ? &driver->EditLBandConfig() : nullptr;
}

void CGPSDlgLBand::OnInitDialog() {
  m_title = CLoadStr(text::LBandDialogTitle);
  QString help;
  m_family = LBandFamilyOfModel(m_manager.Config().m_Profile.GNSSModel);
  bool read = false;
  if (m_family != LBandFamily::None) {
    m_title = CLoadStr(m_family == LBandFamily::Beams      ? text::LBandBeamsTitle
                       : m_family == LBandFamily::OmniStar ? text::TaskLBandHp
                                                           : text::LBandCorvanelTitle);
    G2Base* driver = m_manager.Driver();
    read = driver && driver->RunConfigurationTask(kTaskQueryLBand, m_title);
    help = m_family == LBandFamily::Corvanel ? QStringLiteral("GPS_BrevinCorvanelSetup.htm")
                                             : QStringLiteral("gps_lband_configuration.htm");
  }
  SetTitle(m_title);
  SetHelpTopic(help);
  UpdateButtons();
  if (!read || !m_tree->Create(kShadedMargin | kShadedCategories, kTreeId)) {
    EndDialog(IdCancel);
    return;
  }
  m_tree->SetNotify(true, this);
  BuildTree();
}

void CGPSDlgLBand::ClearItems() {
  m_enabled = m_beam = m_seedMode = m_frequency = m_userRate = m_source = m_lumex = m_dovrekin = m_figureOfMerit =
      m_satellite = m_mountpoint = m_datumMode = nullptr;
  m_code = m_userFrequency = m_satelliteId = m_satelliteFrequency = nullptr;
  m_vbs = m_hp = m_autoConnect = nullptr;
  m_userBands.fill(nullptr);
  m_distances.fill(nullptr);
  m_stations.fill(nullptr);
  m_datum.fill(nullptr);
}

COptionTreeItem* CGPSDlgLBand::AddRoot(const QString& label) {
  auto* root = m_tree->Insert(new COptionTreeItemStatic, nullptr, label);
  root->CreateStaticItem(0);
  return root;
}

COptionTreeItemComboBox* CGPSDlgLBand::AddList(COptionTreeItem* root, const QString& label) {
  auto* list = m_tree->Insert(new COptionTreeItemComboBox, root, label);
  list->CreateComboItem();
  return list;
}

COptionTreeItemComboBox* CGPSDlgLBand::AddOnOff(COptionTreeItem* root, const QString& label, int value) {
  auto* list = AddList(root, label);
  list->AddItem(CLoadStr(text::LBandOn), 1);
  list->AddItem(CLoadStr(text::LBandOff), 0);
  list->SelectByData(value, true);
  return list;
}

COptionTreeItemEdit* CGPSDlgLBand::AddEdit(COptionTreeItem* root, const QString& label, const QString& shown,
                                           int options) {
  auto* edit = m_tree->Insert(new COptionTreeItemEdit, root, label);
  edit->CreateEditItem(options);
  edit->SetEditText(shown);
  return edit;
}

COptionTreeItemStatic* CGPSDlgLBand::AddStatic(COptionTreeItem* root, const QString& label, const QString& shown) {
  auto* item = m_tree->Insert(new COptionTreeItemStatic, root, label);
  item->CreateStaticItem(0);
  item->SetStaticText(shown);
  return item;
}

COptionTreeItemCheckBox* CGPSDlgLBand::AddCheck(COptionTreeItem* root, const QString& label, bool checked) {
  auto* check = m_tree->Insert(new COptionTreeItemCheckBox, root, label);
  check->CreateCheckBoxItem(checked, kShowCheck);
  return check;
}

void CGPSDlgLBand::BuildTree() {
  m_tree->hide();
  m_tree->DeleteAllItems();
  ClearItems();
  if (G2DataLBandConfig* config = Config()) {
    switch (m_family) {
      case LBandFamily::Beams:
        BuildBeams(*config);
        break;
      case LBandFamily::OmniStar:
        BuildOmniStar(*config);
        break;
      case LBandFamily::Corvanel:
        BuildCorvanel(*config);
        break;
      case LBandFamily::None:
        break;
    }
  }
  UpdateVisibility();
  m_tree->ExpandAllItems();
  m_tree->show();
  m_tree->NotifyUpdate();
}

void CGPSDlgLBand::BuildBeams(G2DataLBandConfig& config) {
  COptionTreeItem* service = AddRoot(CLoadStr(text::LBandRoot));
  m_enabled = AddOnOff(service, CLoadStr(text::LBandEnabled), config.pppMode);
  AddStatic(service, CLoadStr(text::LBandUserId), config.userId);
  m_code = AddEdit(service, CLoadStr(text::LBandAccessCode), config.accessText, 0);
  AddStatic(service, CLoadStr(text::LBandAccessFile), config.accessFile);
  m_beam = AddList(service, CLoadStr(text::LBandBeam));
  for (int k = 0; k < config.beams.GetCount(); ++k) {
    const G2DataLBandBeamConfig& beam = *config.beams.GetAt(k);
    if (beam.beamId.contains(u"LBAS1|"))
      m_beam->AddItem(QSprintf("%.4f MHz (%s)", beam.frequency * 0.000001, beam.name), k);
    else if (beam.beamId.contains(u"User"))
      m_beam->AddItem(beam.beamId, k);
  }
  m_beam->SelectByData(std::intptr_t(std::llround(config.frequency)), true);
  for (std::size_t band = 0; band < m_userBands.size(); ++band) {
    const G2DataLBandBeamConfig* user = UserBand(config, kUserBands[band]);
    m_userBands[band] = AddEdit(service, QStringLiteral("Band - ") + QLatin1String(kUserBands[band]),
                                Megahertz(user ? user->frequency : 0), 0);
  }

  COptionTreeItem* seeding = AddRoot(CLoadStr(text::LBandSeeding));
  m_seedMode = AddList(seeding, CLoadStr(text::LBandSeedMode));
  m_seedMode->AddItem(CLoadStr(text::LBandAutoSeedNone), 0);
  m_seedMode->AddItem(CLoadStr(text::LBandAutoSeedDgps), 1);
  m_seedMode->AddItem(CLoadStr(text::LBandAutoSeedRtk), 2);
  m_seedMode->AddItem(CLoadStr(text::LBandAutoSeedBoth), 3);
  m_seedMode->SelectByData(config.pppAutoSeed, true);

  COptionTreeItem* distances = AddRoot(CLoadStr(text::LBandDistances));
  const Text labels[] = {text::LBandDistance1, text::LBandDistance2, text::LBandDistance3};
  for (std::size_t k = 0; k < m_distances.size(); ++k) m_distances[k] = AddEdit(distances, CLoadStr(labels[k]), {}, 0);
  RefreshTexts();
}

void CGPSDlgLBand::BuildOmniStar(G2DataLBandConfig& config) {
  const structProfileG2& profile = m_manager.Config().m_Profile;
  COptionTreeItem* service = AddRoot(CLoadStr(text::LBandRoot));
  m_enabled = AddOnOff(service, CLoadStr(text::LBandEnabled), config.pppMode);
  AddStatic(service, QStringLiteral("OmniSTAR ID"), config.userId);
  m_frequency = AddList(service, QStringLiteral("Frequency (MHz)"));
  for (const G2DataLBandBeamConfig& beam : config.beams.Items())
    m_frequency->AddItem(QSprintf("%.4f (%s)", beam.frequency * 0.000001, beam.name),
                         std::intptr_t(std::llround(OmniStarBeamValue(beam.frequency, beam.baudRate))));
  m_frequency->AddItem(QStringLiteral("Auto Select"), 0);
  m_frequency->AddItem(QStringLiteral("User Defined"), 1);
  const double shown = config.frequency > 1.0 ? config.frequency + RateCode(config.baudRate) : config.frequency;
  const auto value = std::intptr_t(std::llround(shown));
  m_frequency->SelectByData(m_frequency->Combo()->HasData(value) ? value : 1, true);
  m_userFrequency =
      AddEdit(service, QStringLiteral("User Frequency (MHz)"), QSprintf("%.4f", config.frequency2 * 0.000001), 0);
  m_userRate = AddList(service, QStringLiteral("Data Rate"));
  m_userRate->AddItem(QStringLiteral("1200"), 1200);
  m_userRate->AddItem(QStringLiteral("600"), 600);
  m_userRate->SelectByData(config.baudRate2, true);
  m_vbs = AddCheck(service, QStringLiteral("VBS"), (profile.OmniStarMode & kSubscriptionVbs) != 0);
  m_hp = AddCheck(service, QStringLiteral("HP"), (profile.OmniStarMode & kSubscriptionHp) != 0);

  COptionTreeItem* masks = AddRoot(QStringLiteral("HP Reference Masks"));
  for (std::size_t k = 0; k < m_stations.size(); ++k) {
    const int station = profile.Omnistar[k];
    m_stations[k] = AddEdit(masks, QSprintf("Station %d", int(k + 1)),
                            station == 0 ? QString() : QString::number(station), kDigitsOnly);
  }
}

void CGPSDlgLBand::BuildCorvanel(G2DataLBandConfig& config) {
  const structProfileG2& profile = m_manager.Config().m_Profile;
  COptionTreeItem* general = AddRoot(QStringLiteral("General"));
  m_enabled = AddOnOff(general, CLoadStr(text::LBandEnabled), config.pppMode);
  m_source = AddList(general, QStringLiteral("Source"));
  m_source->AddItem(QStringLiteral("Corvanel"), 0);
  m_source->AddItem(QStringLiteral("Corvanel Over IP"), 1);
  m_source->SelectByData(config.ipFallback, true);
  m_autoConnect = AddCheck(general, QStringLiteral("Auto connect to KZ-IP"), profile.LBandSourceAutoSwitch != 0);
  m_lumex = AddOnOff(general, QStringLiteral("Lumex"), config.lbandSetting1);
  m_dovrekin = AddOnOff(general, QStringLiteral("Dovrekin"), config.dovrekinEnabled);
  m_figureOfMerit = AddList(general, QStringLiteral("Dovrekin FOM"));
  for (int merit = 1; merit <= 255; ++merit) m_figureOfMerit->AddItem(QString::number(merit), merit);
  m_figureOfMerit->SelectByData(config.dovrekinValue, true);

  COptionTreeItem* corvanel = AddRoot(QStringLiteral("Corvanel"));
  m_satellite = AddList(corvanel, CLoadStr(text::ServiceLevel));
  m_satellite->AddItem(CLoadStr(text::LBandSatelliteAuto), 0);
  m_satellite->AddItem(CLoadStr(text::LBandSatelliteUser), kUserSatellite);
  G2Data data;
  if (m_manager.GetLatestData(data) == 1)
    for (const G2DataLBandSatellite& satellite : data.lband.satellites)
      if (satellite.status > 0) m_satellite->AddItem(QSprintf(text::LBandSatelliteNumber, satellite.id), satellite.id);
  m_satellite->SelectByData(profile.LBandChannelSelection, true);
  m_satelliteId =
      AddEdit(corvanel, CLoadStr(text::LBandUserSatelliteId), QString::number(profile.LBandUserDefSatID), kDigitsOnly);
  m_satelliteFrequency = AddEdit(corvanel, CLoadStr(text::LBandUserSatelliteFrequency),
                                 QSprintf("%.0f", profile.LBandUserDefSatFreq), kDigitsOnly);

  COptionTreeItem* overIp = AddRoot(QStringLiteral("Corvanel Over IP"));
  const auto availability = [](int available) {
    return available == 1 ? QStringLiteral("Available") : QStringLiteral("Not Available");
  };
  AddStatic(overIp, QStringLiteral("Primary Caster"), availability(config.lbandSetting2));
  AddStatic(overIp, QStringLiteral("Backup Caster"), availability(config.lbandSetting3));
  m_mountpoint = AddList(overIp, QStringLiteral("Mountpoint"));
  for (const auto& [name, value] :
       {std::pair{"KZGNSSCOMPACT.1", 0}, {"KZGNSS.1", 2}, {"KZGNSS.15", 4}, {"KZGNSS.60", 6}})
    m_mountpoint->AddItem(QString::fromLatin1(name), value);
  m_mountpoint->Combo()->SelectDataOrFirst(profile.LBandSourceMP);

  COptionTreeItem* datum = AddRoot(CLoadStr(text::LBandDatum));
  m_datumMode = AddList(datum, CLoadStr(text::LBandDatumMode));
  m_datumMode->AddItem(CLoadStr(text::LBandDatumOff), 0);
  m_datumMode->AddItem(CLoadStr(text::LBandDatumUser), 2);
  m_datumMode->AddItem(CLoadStr(text::LBandDatumItrf), 3);
  m_datumMode->AddItem(QStringLiteral("GDA94"), 4);
  m_datumMode->SelectByData(profile.LBandDatumTransMode, true);
  const Text labels[] = {text::LBandDatumX,      text::LBandDatumY,      text::LBandDatumZ,
                         text::LBandDatumRx,     text::LBandDatumRy,     text::LBandDatumRz,
                         text::LBandDatumScale,  text::LBandDatumYear,   text::LBandDatumXRate,
                         text::LBandDatumYRate,  text::LBandDatumZRate,  text::LBandDatumRxRate,
                         text::LBandDatumRyRate, text::LBandDatumRzRate, text::LBandDatumScaleRate};
  constexpr std::size_t kYear = 7;
  for (std::size_t k = 0; k < m_datum.size(); ++k)
    m_datum[k] = AddEdit(datum, CLoadStr(labels[k]), {}, k == kYear ? kDigitsOnly : 0);
  FillDatumValues();
}

void CGPSDlgLBand::FillDatumValues() {
  if (m_family != LBandFamily::Corvanel || !m_datum[0]) return;
  const std::optional<LBandDatumValues> values =
      LBandDatumOfMode(m_manager.Config().m_Profile.LBandDatumTransMode, m_manager.Config().m_Profile);
  if (values) {
    constexpr std::size_t kYear = 7;
    for (std::size_t k = 0; k < m_datum.size(); ++k)
      m_datum[k]->SetEditText(k == kYear ? QString::number(int((*values)[k])) : QSprintf("%.4f", (*values)[k]));
  }
  UpdateVisibility();
}

void CGPSDlgLBand::UpdateVisibility() {
  if (m_family == LBandFamily::OmniStar && m_frequency) {
    const bool user = m_frequency->GetSelectedData() == kUserSatellite;
    m_userFrequency->SetHidden(!user);
    m_userRate->SetHidden(!user);
  }
  if (m_family == LBandFamily::Corvanel && m_source) {
    m_autoConnect->SetHidden(m_source->GetSelectedData() != 0);
    const bool user = m_satellite->GetSelectedData() == kUserSatellite;
    m_satelliteId->SetHidden(!user);
    m_satelliteFrequency->SetHidden(!user);
    m_figureOfMerit->SetHidden(m_dovrekin->GetSelectedData() == 0);
    const std::intptr_t mode = m_datumMode->GetSelectedData();
    for (COptionTreeItemEdit* edit : m_datum) {
      edit->SetHidden(mode == 0);
      edit->SetReadOnly(mode != 2);
    }
  }
  m_tree->UpdatedItems();
}

void CGPSDlgLBand::RefreshTexts() {
  G2DataLBandConfig* config = Config();
  if (m_family != LBandFamily::Beams || !config) return;
  for (std::size_t band = 0; band < m_userBands.size(); ++band)
    if (const G2DataLBandBeamConfig* user = UserBand(*config, kUserBands[band]))
      m_userBands[band]->SetEditText(Megahertz(user->frequency));
  const double offsets[] = {config->datumOffsetX, config->datumOffsetY, config->datumOffsetZ};
  for (std::size_t k = 0; k < m_distances.size(); ++k)
    m_distances[k]->SetEditText(m_units.FormatDistance(offsets[k], kFromMetres));
}

bool CGPSDlgLBand::ApplyTree() {
  G2DataLBandConfig* config = Config();
  if (!config) return true;
  bool read = true;
  structProfileG2& profile = m_manager.Config().m_Profile;
  if (m_enabled) config->pppMode = int(m_enabled->GetSelectedData());
  switch (m_family) {
    case LBandFamily::Beams: {
      if (m_code) {
        config->accessText = m_code->GetEditText().toUpper();
        m_code->SetEditText(config->accessText);
      }
      if (m_beam && m_beam->GetSelectedData() >= 0) config->frequency = double(m_beam->GetSelectedData());
      if (m_seedMode) config->pppAutoSeed = int(m_seedMode->GetSelectedData());
      double* offsets[] = {&config->datumOffsetX, &config->datumOffsetY, &config->datumOffsetZ};
      // An offset that does not read keeps the one in force; its message has been shown.
      for (std::size_t k = 0; k < m_distances.size(); ++k) {
        if (!m_distances[k]) continue;
        if (const auto offset =
                m_units.ParseDistance(m_distances[k]->GetEditText(), 0, units::kMetre, true, nullptr, true, true))
          *offsets[k] = *offset;
        else
          read = false;
      }
      for (std::size_t band = 0; band < m_userBands.size(); ++band)
        if (G2DataLBandBeamConfig* user = UserBand(*config, kUserBands[band]); user && m_userBands[band])
          if (const std::optional<double> megahertz = CSurveyUtility::ParseNumber(m_userBands[band]->GetEditText()))
            user->frequency = *megahertz * 1000000.0;
      break;
    }
    case LBandFamily::OmniStar: {
      if (m_frequency)
        SplitOmniStarBeamValue(double(m_frequency->GetSelectedData()), config->frequency, config->baudRate);
      if (m_userFrequency)
        if (const std::optional<double> megahertz = CSurveyUtility::ParseNumber(m_userFrequency->GetEditText()))
          config->frequency2 = *megahertz * 1000000.0;
      if (m_userRate) config->baudRate2 = int(m_userRate->GetSelectedData());
      const auto setBit = [&profile](COptionTreeItemCheckBox* check, int bit) {
        if (check)
          profile.OmniStarMode = check->GetCheck() ? (profile.OmniStarMode | bit) : (profile.OmniStarMode & ~bit);
      };
      setBit(m_vbs, kSubscriptionVbs);
      setBit(m_hp, kSubscriptionHp);
      for (std::size_t k = 0; k < m_stations.size(); ++k)
        if (m_stations[k]) {
          // An empty field is no station; a number too long for one keeps the station stored.
          if (m_stations[k]->GetEditText().trimmed().isEmpty())
            profile.Omnistar[k] = 0;
          else if (const std::optional<int> station = m_stations[k]->GetEditInt())
            profile.Omnistar[k] = *station;
        }
      if (m_saveSettings) m_saveSettings();
      break;
    }
    case LBandFamily::Corvanel: {
      if (m_source) config->ipFallback = int(m_source->GetSelectedData());
      if (m_lumex) config->lbandSetting1 = int(m_lumex->GetSelectedData());
      if (m_dovrekin) config->dovrekinEnabled = int(m_dovrekin->GetSelectedData());
      if (m_figureOfMerit) config->dovrekinValue = int(m_figureOfMerit->GetSelectedData());
      if (m_autoConnect) profile.LBandSourceAutoSwitch = m_autoConnect->GetCheck() ? 1 : 0;
      if (m_satellite) profile.LBandChannelSelection = int(m_satellite->GetSelectedData());
      // An id that is no number is kept as none, which the user satellite's check refuses.
      if (m_satelliteId) profile.LBandUserDefSatID = m_satelliteId->GetEditInt().value_or(kLowestUserSatellite - 1);
      // A frequency that is no number is kept as not a number, which the user satellite's check refuses.
      if (m_satelliteFrequency)
        profile.LBandUserDefSatFreq = CSurveyUtility::ParseNumber(m_satelliteFrequency->GetEditText())
                                          .value_or(std::numeric_limits<double>::quiet_NaN());
      if (m_mountpoint) profile.LBandSourceMP = int(m_mountpoint->GetSelectedData());
      if (profile.LBandDatumTransMode == 2 && m_datum[0]) {
        // A value that is no number keeps the one stored.
        LBandDatumValues typed = *LBandDatumOfMode(2, profile);
        for (std::size_t k = 0; k < m_datum.size(); ++k)
          typed[k] = CSurveyUtility::ParseNumber(m_datum[k]->GetEditText()).value_or(typed[k]);
        StoreLBandDatum(typed, profile);
      }
      if (m_datumMode) profile.LBandDatumTransMode = int(m_datumMode->GetSelectedData());
      break;
    }
    case LBandFamily::None:
      break;
  }
  return read;
}

COptionTreeItem* CGPSDlgLBand::Item(const QString& label) const {
  for (COptionTreeItem* root = m_tree->GetRootItem()->GetChild(); root; root = root->GetSibling())
    for (COptionTreeItem* item = root->GetChild(); item; item = item->GetSibling())
      if (item->GetLabelText() == label) return item;
  return nullptr;
}

void CGPSDlgLBand::OnOwnMessage() {
  if (m_family == LBandFamily::Beams || m_family == LBandFamily::OmniStar) {
    ApplyTree();
    RefreshTexts();
  }
  m_tree->NotifyUpdate();
}

long CGPSDlgLBand::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  if (code != kItemChanged || !item) return 0;
  switch (m_family) {
    case LBandFamily::Beams: {
      const bool typed = std::find(m_userBands.begin(), m_userBands.end(), item) != m_userBands.end() ||
                         std::find(m_distances.begin(), m_distances.end(), item) != m_distances.end();
      // Applied once the edit has finished committing.
      if (typed) QTimer::singleShot(0, this, &CGPSDlgLBand::OnOwnMessage);
      break;
    }
    case LBandFamily::OmniStar:
      if (item == m_frequency) {
        UpdateVisibility();
        m_tree->NotifyUpdate();
      }
      break;
    case LBandFamily::Corvanel:
      if (item == m_satellite || item == m_datumMode) {
        ApplyTree();
        if (item == m_datumMode)
          FillDatumValues();
        else
          UpdateVisibility();
        m_tree->NotifyUpdate();
      } else if (item == m_source || item == m_dovrekin) {
        UpdateVisibility();
        m_tree->NotifyUpdate();
      }
      break;
    case LBandFamily::None:
      break;
  }
  return 0;
}

bool CGPSDlgLBand::ValidateUserSatellite() {
  if (m_family != LBandFamily::Corvanel) return true;
  const structProfileG2& profile = m_manager.Config().m_Profile;
  const UserSatelliteProblem problem = CheckUserSatellite(profile.LBandUserDefSatID, profile.LBandUserDefSatFreq);
  if (problem == UserSatelliteProblem::None) return true;
  const QString message =
      problem == UserSatelliteProblem::Frequency
          ? QSprintf(text::ValueOutsideRange, kLowestUserSatelliteFrequency, kHighestUserSatelliteFrequency)
          : QSprintf(text::LBandSatelliteIdRange, kLowestUserSatellite, kHighestUserSatellite);
  CPrompt prompt(m_title, 4, this);
  if (prompt.AskYesNo(message + QLatin1Char('\n') + CLoadStr(text::LBandCorrectQuestion)) != 1) return true;
  COptionTreeItemEdit* offending = problem == UserSatelliteProblem::Frequency ? m_satelliteFrequency : m_satelliteId;
  if (offending) {
    m_tree->EnsureVisible(offending);
    m_tree->SelectItems(nullptr, false);
    offending->Select();
    m_tree->SetFocusedItem(offending);
    m_tree->setFocus();
  }
  return false;
}

void CGPSDlgLBand::OnOK() {
  if (!ApplyTree() || !ValidateUserSatellite()) return;
  G2Base* driver = m_manager.Driver();
  if (driver && driver->RunConfigurationTask(kTaskConfigureLBand, m_title)) CKWDialog::OnOK();
}
