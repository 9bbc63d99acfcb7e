#include "gnss/ui/link_info.h"

#include "gnss/drivers/texts.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/theme.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kLinkSbas = 16;
constexpr int kLinkOmniStar = 32;
constexpr int kLinkLBand = 512;
constexpr int kLinkService = 2048;
constexpr std::uint32_t kMakeAltus = 0x10000;
constexpr std::uint32_t kMakeHemisphere = 0x40000;
constexpr std::uint32_t kMakeNovAtel = 0x800000;
/// `OmniStarMode` bit of the HP service.
constexpr int kHpService = 4;
constexpr int kIconOk = 594;
constexpr int kIconOkDisabled = 628;

QString Number(int value) { return QSprintf("%d", value); }
QString NumberOrBlank(int value) { return value == 0 ? QString() : Number(value); }
QString Date(const QDateTime& value) { return CSurveyUtility::FormatDate(value); }
/// The service dates are shown only when later than the start of 1999.
QString ServiceDate(const QDateTime& value) {
  return value.isValid() && value > QDateTime(QDate(1999, 1, 1), QTime(0, 0), Qt::UTC) ? Date(value) : QString();
}

}  // namespace

CGPSDlgLinkInfo::CGPSDlgLinkInfo(ILinkInfoSource& source, QWidget* parent) : CKWDialog(parent), m_source(source) {
  SetButtonMode(ButtonMode::OkOnly);
  m_grid = new CGridCtrl;
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(m_grid);
  m_timer = new QTimer(this);
  m_timer->setSingleShot(true);
  // The first refresh comes shortly after opening, the following ones every second.
  connect(m_timer, &QTimer::timeout, this, [this] {
    Refresh();
    m_timer->start(kTickMs);
  });
}

int CGPSDlgLinkInfo::DoModal(int linkKind) {
  m_linkKind = linkKind;
  return CKWDialog::DoModal();
}

void CGPSDlgLinkInfo::OnInitDialog() {
  switch (m_linkKind) {
    case kLinkOmniStar:
      SetTitle(QStringLiteral("OmniSTAR Status"));
      SetHelpTopic(QStringLiteral("GPS_Correction_Information.htm"));
      break;
    case kLinkLBand:
      SetTitle(CLoadStr(text::LBandStatusTitle));
      SetHelpTopic(QStringLiteral("GPS_Correction_Information.htm"));
      break;
    case kLinkService:
      SetTitle(CLoadStr(text::TaskServiceStatus));
      SetHelpTopic(QStringLiteral("GPS_BrevinCorvanelStatus.htm"));
      break;
    default:
      SetTitle(CLoadStr(text::LinkStatusTitle));
      SetHelpTopic(QStringLiteral("GPS_Correction_Information.htm"));
      break;
  }
  SetOkButton(GetDefaultOkText(), kIconOk, kIconOkDisabled);
  UpdateButtons();
  SetMainGrid(m_grid);
  m_timer->start(kFirstTickMs);
}

void CGPSDlgLinkInfo::OnOK() {
  m_timer->stop();
  CKWDialog::OnOK();
}

void CGPSDlgLinkInfo::SetCell(int row, const QString& text, bool noValue) {
  const QString shown = text.isEmpty() && noValue ? CLoadStr(text::LinkNoValue) : text;
  if (m_grid->GetItemText(row, 1) == shown) return;
  ++m_writes;
  m_grid->SetItemText(row, 1, shown);
}

void CGPSDlgLinkInfo::Refresh() {
  m_source.QueryStatus(m_linkKind);
  if (!m_source.GetLatestData(m_data) || m_data.valid != 1) return;

  if (m_firstFill) {
    // The rows are decided once: a later change of the driver's mask or of the profile shows at the next
    // opening.
    m_mask = m_source.LinkInfoMask();
    m_make = m_source.ModelCode() & 0xFFFF0000u;
    m_hpService = (m_source.OmniStarMode() & kHpService) != 0;
    m_grid->DeleteAllRows();
    m_grid->SetColumns({QString(), QString()});
    m_grid->horizontalHeader()->hide();
    m_grid->SetListMode(false);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setShowGrid(true);
  }
  const std::vector<Row> rows = Rows(m_data);
  if (m_firstFill) {
    for (const Row& row : rows) {
      const int added = m_grid->InsertRow({row.label, QString()});
      // A group's header row takes the colour of the grid's fixed cells.
      if (row.header)
        for (int column = 0; column < 2; ++column) m_grid->SetItemColors(added, column, QColor(), theme::kSurface);
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].header) SetCell(int(i) + 1, rows[i].value, rows[i].noValue);
  if (m_firstFill) {
    m_grid->setColumnWidth(0, CHiDpi::Program().ScaleX(120));
    m_grid->setColumnWidth(1, CHiDpi::Program().ScaleX(5));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_firstFill = false;
  }
}

std::vector<CGPSDlgLinkInfo::Row> CGPSDlgLinkInfo::Rows(const G2Data& data) const {
  switch (m_linkKind) {
    case kLinkOmniStar:
    case kLinkLBand:
      return LBandRows(data);
    case kLinkService:
      return ServiceRows(data);
    default:
      return LinkRows(data);
  }
}

std::vector<CGPSDlgLinkInfo::Row> CGPSDlgLinkInfo::LinkRows(const G2Data& data) const {
  const G2DataCorrection& c = data.correction;
  const G2DataRadio& r = data.radio;
  CSurveyUtility& units = m_source.Units();
  const int mask = m_mask;
  std::vector<Row> rows;
  const auto header = [&](int bits, const QString& label) {
    if (mask & bits) rows.push_back({label, true, false, {}});
  };
  const auto row = [&](int bit, const QString& label, const QString& value, bool noValue) {
    if (mask & bit) rows.push_back({label, false, noValue, value});
  };

  header(0x1F, CLoadStr(text::LinkCorrectionsHeader));
  row(kLinkFormat, CLoadStr(text::LinkFormatRow), c.format, true);
  row(kLinkMessageCount, CLoadStr(text::LinkMessagesRow), NumberOrBlank(c.messageCount), true);
  row(kLinkAge, CLoadStr(text::LinkAgeRow), c.age == -1.0 ? QString() : QSprintf(text::LinkAgeValue, c.age), true);
  row(kLinkQuality, CLoadStr(text::LinkQualityRow), c.linkQuality == 0 ? QString() : QSprintf("%d%%", c.linkQuality),
      true);
  row(kLinkStatus, CLoadStr(text::LinkStatusRow), c.statusText, false);

  header(0x60, CLoadStr(text::LinkStationHeader));
  row(kLinkStationId, CLoadStr(text::LinkStationIdRow), c.stationId, true);
  if (m_linkKind != kLinkSbas) {
    const G2DataPosGeod& base = c.basePosition;
    const bool none = base.latitude == 0 && base.longitude == 0 && base.height == 0;
    const DistanceFormat fromMetres{0, units::kMetre, 0, -1};
    row(kLinkBasePosition, CLoadStr(text::LinkLatitudeRow),
        none ? QString() : units.FormatAngle(base.latitude, 0, units::kDegrees, units::kLatitude, -1), true);
    row(kLinkBasePosition, CLoadStr(text::LinkLongitudeRow),
        none ? QString() : units.FormatAngle(base.longitude, 0, units::kDegrees, units::kLongitude, -1), true);
    row(kLinkBasePosition, CLoadStr(text::LinkHeightRow),
        none ? QString() : units.FormatDistance(base.height, fromMetres), true);
  }

  header(0xFF80, QStringLiteral("Radio"));
  row(kLinkRadioText1, r.label1, r.text1, false);
  row(kLinkRadioText2, r.label2, r.text2, false);
  row(kLinkRadioFrequency, CLoadStr(text::LinkRadioFrequency), QSprintf("%.5f MHz", r.frequency * 0.000001), false);
  row(kLinkChannelSpacing, CLoadStr(text::LinkChannelSpacing), QSprintf("%.2f kHz", r.channelSpacing * 0.001), false);
  row(kLinkLevel1, CLoadStr(text::LinkLevel1), QSprintf("%.0f dBm", r.level1Dbm), false);
  row(kLinkLevel2, CLoadStr(text::LinkLevel2), QSprintf("%.0f dBm", r.level2Dbm), false);
  row(kLinkPower, CLoadStr(text::LinkPower), QSprintf("%.0f mW", r.power), false);
  row(kLinkChannel, CLoadStr(text::LinkChannel), Number(r.channel), false);
  row(kLinkProtocol, CLoadStr(text::LinkProtocol), r.protocol, false);
  return rows;
}

// The L-band record's fields by what the rows call them: the service identifier, the receiver's serial
// number and the basic subscription are the three service texts; the basic subscription expires at the
// subscription start date, the HP subscription (the fourth service text) at its end date; the two HP texts
// are the fifth and sixth service texts, its value the beam count and its twelve counters the beam
// frequencies; the HP status is the service status, its byte and message counts the three L-band values.
std::vector<CGPSDlgLinkInfo::Row> CGPSDlgLinkInfo::LBandRows(const G2Data& data) const {
  const G2DataLBand& l = data.lband;
  const bool omniStar = m_linkKind == kLinkOmniStar;
  const bool hemisphere = m_make == kMakeHemisphere;
  const bool ownCarrier = m_make == kMakeAltus || m_make == kMakeNovAtel;
  const bool hp = omniStar && m_hpService;
  std::vector<Row> rows;
  const auto row = [&](bool present, const QString& label, const QString& value, bool noValue) {
    if (present) rows.push_back({label, false, noValue, value});
  };

  row(true, CLoadStr(text::LBandAssigned),
      std::trunc(l.frequency) == 0 ? QStringLiteral("Auto")
                                   : QSprintf(text::LBandFrequencyValue, l.frequency * 0.000001),
      false);
  row(true, CLoadStr(text::LBandTracked), QSprintf(text::LBandTrackedValue, l.trackedFrequency * 0.000001), false);
  row(true, CLoadStr(text::LBandDataRate), QSprintf(text::LBandRateValue, l.baudRate), false);
  row(true, CLoadStr(ownCarrier ? text::LBandCarrierToNoise : text::LBandSignal),
      ownCarrier ? QSprintf(text::LBandCarrierValue, l.cn0) : QSprintf("%.0f", l.cn0), true);
  row(true, CLoadStr(text::LBandTracking), l.trackingStatus, true);
  row(ownCarrier, CLoadStr(text::LBandLockTime), QSprintf(text::LBandSecondsValue, l.lockTime), false);
  row(true, CLoadStr(text::LBandService), l.serviceName, true);
  row(omniStar, CLoadStr(text::LBandSerial), l.serviceTexts[1], false);
  row(omniStar && hemisphere, CLoadStr(text::LBandServiceId), l.serviceTexts[0], true);
  row(omniStar && hemisphere, CLoadStr(text::LBandBasicSubscription), l.serviceTexts[2], true);
  row(omniStar && hemisphere, CLoadStr(text::LBandServiceStart), Date(l.serviceTermStart), true);
  row(omniStar && hemisphere, CLoadStr(text::LBandServiceEnd), Date(l.subscriptionStart), false);
  row(omniStar && !hemisphere, CLoadStr(text::LBandSubscription), l.serviceTexts[2], true);
  row(omniStar && !hemisphere, CLoadStr(text::LBandSubscriptionEnd), Date(l.subscriptionStart), false);
  row(hp && !hemisphere, CLoadStr(text::LBandHpSubscription), l.serviceText4, false);
  row(hp && !hemisphere, CLoadStr(text::LBandHpSubscriptionEnd), Date(l.subscriptionEnd), false);
  row(hp && !hemisphere, CLoadStr(text::LBandHpText1), l.serviceText5, false);
  row(hp && !hemisphere, CLoadStr(text::LBandHpText2), l.serviceText6, false);
  row(hp && !hemisphere, CLoadStr(text::LBandHpValue), Number(l.beamCount), false);
  for (int i = 0; i < 12; ++i)
    row(hp, QSprintf(text::LBandHpCounter, i + 1), NumberOrBlank(l.beamFrequency[std::size_t(i)]), false);
  row(hp && hemisphere, CLoadStr(text::LBandHpState), l.serviceText5, false);
  row(hp && hemisphere, CLoadStr(text::LBandHpAccess), l.serviceText6, false);
  row(hp && hemisphere, CLoadStr(text::LBandHpSubscriptionText), l.serviceText4, false);
  row(hp && !hemisphere, CLoadStr(text::LBandHpStatus), l.serviceStatus, false);
  row(hp && !hemisphere, CLoadStr(text::LBandBytes), Number(l.lbandValues[0]), false);
  row(hp && !hemisphere, CLoadStr(text::LBandGoodMessages), Number(l.lbandValues[1]), false);
  row(hp && !hemisphere, CLoadStr(text::LBandBadMessages), Number(l.lbandValues[2]), false);
  // The block's four values fill the four rows above; this last row has none of its own.
  row(hp && !hemisphere, CLoadStr(text::LBandDecoder), QString(), false);
  row(m_linkKind == kLinkLBand, CLoadStr(text::LBandHpServiceStatus), l.serviceStatus, true);
  row(m_linkKind == kLinkLBand, CLoadStr(text::LBandServiceEnd), Date(l.subscriptionEnd), true);
  row(m_make == kMakeAltus, CLoadStr(text::LBandSeedAge), QSprintf(text::LBandSecondsValue, l.pppSeedAge), false);
  QString seed;
  switch (l.pppSeedType) {
    case 0:
      seed = CLoadStr(text::LBandNotSeeded);
      break;
    case 1:
      seed = CLoadStr(text::LBandSeedManual);
      break;
    case 2:
      seed = CLoadStr(text::LBandSeedDgps);
      break;
    case 3:
      seed = CLoadStr(text::LBandSeedFixed);
      break;
    default:
      break;
  }
  row(m_make == kMakeAltus, CLoadStr(text::LBandSeedState), seed, false);
  return rows;
}

// The service record's fields by what the rows call them: the level is the fourth L-band value, the two
// service values and the value pair the L-band reals; the first to fifth service texts are the accuracy,
// term type, state, area and network; the two dates the term's start and end.
std::vector<CGPSDlgLinkInfo::Row> CGPSDlgLinkInfo::ServiceRows(const G2Data& data) const {
  const G2DataLBand& l = data.lband;
  const QString enabled = l.serviceTermType.isEmpty() ? QString()
                          : l.serviceEnabled != 0     ? CLoadStr(text::ServiceEnabled)
                                                      : CLoadStr(text::ServiceDisabled);
  return {
      {CLoadStr(text::ServiceLevel), false, true,
       l.lbandValue4 == 0 ? QString() : QSprintf(text::ServiceLevelValue, l.lbandValue4)},
      {CLoadStr(text::LBandService), false, true, l.serviceName},
      {CLoadStr(text::ServiceValue1), false, false, QSprintf(text::ServiceValueFormat, l.lbandReals[0])},
      {CLoadStr(text::ServiceValue2), false, false, QSprintf(text::ServiceValueFormat, l.lbandReals[1])},
      {CLoadStr(text::LBandSignal), false, false, QSprintf(text::ServiceCarrierValue, l.cn0)},
      {CLoadStr(text::ServiceTracking), false, true, l.trackingStatus},
      {CLoadStr(text::ServiceState), false, true, l.serviceState},
      {CLoadStr(text::ServiceAccuracy), false, true, l.serviceAccuracy},
      {CLoadStr(text::ServiceTermType), false, true, l.serviceTermType},
      {CLoadStr(text::ServiceEnabledRow), false, true, enabled},
      {CLoadStr(text::ServiceArea), false, true, l.serviceArea},
      {CLoadStr(text::ServiceNet), false, true, l.serviceNet},
      {CLoadStr(text::LBandServiceStart), false, true, ServiceDate(l.serviceTermStart)},
      {CLoadStr(text::ServiceTermEnd), false, true, ServiceDate(l.serviceTermEnd)},
      {CLoadStr(text::ServiceStatusRow), false, true, l.serviceStatus},
      {CLoadStr(text::ServiceValues), false, true,
       l.lbandReals2[1] == 0 ? QString() : QSprintf(text::ServicePairValue, l.lbandReals2[0], l.lbandReals2[1])},
  };
}
