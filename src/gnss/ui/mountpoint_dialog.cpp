#include "gnss/ui/mountpoint_dialog.h"

#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "ui/combo.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

/// Bottom-button icons of the dialog.
constexpr int kIconConnect = 594;
constexpr int kIconConnectDisabled = 628;
constexpr int kIconCancel = 595;
constexpr int kIconCancelDisabled = 3153;

const Text* const kHeaders[CGPSDlgNTRIP::kColumns] = {
    &text::MountpointColumn, &text::IdentifierColumn,  &text::FormatColumn,         &text::FormatDetailsColumn,
    &text::CarrierColumn,    &text::NavSystemColumn,   &text::NetworkColumn,        &text::CountryColumn,
    &text::LatitudeColumn,   &text::LongitudeColumn,   &text::NmeaColumn,           &text::SolutionColumn,
    &text::GeneratorColumn,  &text::CompressionColumn, &text::AuthenticationColumn, &text::FeeColumn,
    &text::BitrateColumn,    &text::MiscColumn,
};

QString CarrierText(int carrier) {
  switch (carrier) {
    case 0:
      return QStringLiteral("DGPS");
    case 1:
      return QStringLiteral("RTK L1");
    case 2:
      return QStringLiteral("RTK L1&L2");
    default:
      return {};
  }
}

QString AuthenticationText(const QString& code) {
  if (code == u"N") return QStringLiteral("None");
  if (code == u"B") return QStringLiteral("Basic");
  if (code == u"D") return QStringLiteral("Digest");
  return code;
}

QString FeeText(const QString& code) {
  if (code == u"Y") return QStringLiteral("Yes");
  if (code == u"N") return QStringLiteral("No");
  return code;
}

}  // namespace

bool IsUsableMountpointName(const QString& name) {
  if (name.isEmpty() || name.size() > kMountpointNameLength) return false;
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control || c == u'"') return false;
  return true;
}

QString MountpointCell(const G2DataNTRIPMountpoint& r, int column, CSurveyUtility& units) {
  switch (column) {
    case 0:
      return r.mountpoint;
    case 1:
      return r.identifier;
    case 2:
      return r.format;
    case 3:
      return r.formatDetails;
    case 4:
      return CarrierText(r.carrier);
    case 5:
      return r.navSystem;
    case 6:
      return r.network;
    case 7:
      return r.country;
    case 8:
      return r.latitude == 0 ? QString() : units.FormatAngle(r.latitude, 0, 6, 9, -1);
    case 9:
      return r.longitude == 0 ? QString() : units.FormatAngle(r.longitude, 0, 6, 10, -1);
    case 10:
      return r.nmea == 0 ? CLoadStr(text::NmeaNotSent) : r.nmea == 1 ? CLoadStr(text::NmeaSent) : QString();
    case 11:
      return r.solution == 0 ? CLoadStr(text::SingleBase) : r.solution == 1 ? CLoadStr(text::NetworkColumn) : QString();
    case 12:
      return r.generator;
    case 13:
      return r.compression;
    case 14:
      return AuthenticationText(r.authentication);
    case 15:
      return FeeText(r.fee);
    case 16:
      return r.bitrate;
    case 17:
      return r.misc;
    default:
      return {};
  }
}

// ---- The source over the manager ----------------------------------------------------------------------

bool G2MountpointSource::OffersSourceTableChoice() {
  G2Base* driver = m_manager.Driver();
  return driver && driver->OffersSourceTableChoice(0) == 1;
}

bool G2MountpointSource::FetchSourceTable(int answer) {
  G2Base* driver = m_manager.Driver();
  if (!driver) return false;
  driver->SetSourceTableAnswer(answer);
  return driver->RunConfigurationTask(kTaskSourceTable, QString());
}

const G2DataNTRIPSourcetable& G2MountpointSource::SourceTable() {
  G2Base* driver = m_manager.Driver();
  return driver ? driver->SourceTable() : m_empty;
}

const structProfileG2& G2MountpointSource::Profile() { return m_manager.Config().m_Profile; }

GnssChoiceList G2MountpointSource::Formats() { return m_manager.Config().FillCorrectionFormats(); }

bool G2MountpointSource::RequireFix(int sendPosition) { return m_manager.RequireFix(sendPosition) == 1; }

void G2MountpointSource::StoreMountpoint(const QByteArray& name, int format, int sendPosition) {
  if (G2Base* driver = m_manager.Driver()) driver->StoreSelectedMountpoint(name, format, sendPosition);
}

bool G2MountpointSource::ConnectMountpoint() {
  G2Base* driver = m_manager.Driver();
  return driver && driver->RunConfigurationTask(kTaskConnectMountpoint, QString());
}

// ---- The dialog ---------------------------------------------------------------------------------------

CGPSDlgNTRIP::CGPSDlgNTRIP(IMountpointSource& source, QWidget* parent) : CKWDialog(parent), m_source(source) {
  auto* column = new QVBoxLayout(Body());
  m_grid = new CGridCtrl;
  m_grid->setAccessibleName(CLoadStr(text::NtripMountpointTitle));
  column->addWidget(m_grid, 1);
  m_question = new QLabel;
  m_question->setWordWrap(true);
  column->addWidget(m_question);
  auto* choices = new QGridLayout;
  m_formatLabel = new QLabel(CLoadStr(text::CorrectionFormatLabel));
  m_format = new CComboEx;
  m_formatLabel->setBuddy(m_format);
  m_sendLabel = new QLabel(CLoadStr(text::SendPositionLabel));
  m_send = new CComboEx;
  m_sendLabel->setBuddy(m_send);
  choices->addWidget(m_formatLabel, 0, 0);
  choices->addWidget(m_format, 0, 1);
  choices->addWidget(m_sendLabel, 1, 0);
  choices->addWidget(m_send, 1, 1);
  column->addLayout(choices);
  column->addStretch(0);
  // A double tap on a mountpoint chooses it, as OK does.
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && m_step == 0) OnOK();
  });
}

CGPSDlgNTRIP::~CGPSDlgNTRIP() = default;

void CGPSDlgNTRIP::OnInitDialog() {
  SetTitle(CLoadStr(text::NtripMountpointTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::NtripConnect), kIconConnect, kIconConnectDisabled);
  SetCancelButton(GetDefaultRightCaption(), kIconCancel, kIconCancelDisabled);
  UpdateButtons();
  m_step = 0;
  for (QWidget* part : std::initializer_list<QWidget*>{m_question, m_format, m_send, m_formatLabel, m_sendLabel})
    part->hide();
  if (!FetchSourceTable()) {
    EndDialog(IdCancel);
    return;
  }
  FillGrid();
}

bool CGPSDlgNTRIP::FetchSourceTable() {
  int answer = 1;
  if (m_source.OffersSourceTableChoice()) {
    CPrompt prompt(GetTitle(), 4, this);
    answer = prompt.AskYesNo(CLoadStr(text::SourceTableChoice), true) == 1 ? 1 : 0;
  }
  return m_source.FetchSourceTable(answer);
}

void CGPSDlgNTRIP::FillGrid() {
  QStringList headers;
  for (const Text* header : kHeaders) headers << CLoadStr(*header);
  m_grid->SetColumns(headers);
  m_grid->SetListMode(true);
  const G2DataNTRIPSourcetable& table = m_source.SourceTable();
  // A caster's table may list thousands of mountpoints: the rows are drawn as they show.
  m_grid->SetVirtualRows(table.GetCount(), [this](int row, int column) {
    const G2DataNTRIPMountpoint* record = m_source.SourceTable().GetAt(row - 1);
    return record ? MountpointCell(*record, column, m_source.Units()) : QString();
  });
  const QString stored = QString::fromLatin1(m_source.Profile().NTRIPCasterMountpoint);
  int preselect = 1;
  for (int i = 0; i < table.GetCount(); ++i)
    if (table.GetAt(i)->mountpoint == stored) preselect = i + 1;
  if (table.GetCount() > 0) {
    m_grid->SetSelectedRow(preselect);
    m_grid->scrollTo(m_grid->model()->index(preselect - 1, 0));
  }
  m_grid->AutoSizeColumns();
}

void CGPSDlgNTRIP::OnOK() {
  if (m_step == 0) {
    const int row = m_grid->GetSelectedRow();
    if (row < 1) return;
    const G2DataNTRIPMountpoint* record = m_source.SourceTable().GetAt(row - 1);
    if (!record) return;
    if (!IsUsableMountpointName(record->mountpoint)) {
      CPrompt prompt(GetTitle(), 4, this);
      prompt.ShowMessage(CLoadStr(text::BadMountpointName));
      return;
    }
    m_chosen = record;
    ShowConfirmation(*record);
    return;
  }
  if (!m_chosen) return;
  const bool connected = ConnectMountpoint(m_chosen->mountpoint, static_cast<int>(m_format->GetSelectedData()),
                                           static_cast<int>(m_send->GetSelectedData()));
  // The link page closes as connected only when it is.
  EndDialog(connected ? IdOk : IdCancel);
}

void CGPSDlgNTRIP::ShowConfirmation(const G2DataNTRIPMountpoint& record) {
  m_step = 1;
  m_grid->hide();
  for (QWidget* part : std::initializer_list<QWidget*>{m_question, m_format, m_send, m_formatLabel, m_sendLabel})
    part->show();
  m_question->setText(QSprintf(text::ConfirmMountpoint, record.mountpoint));
  m_format->clear();
  const GnssChoiceList formats = m_source.Formats();
  for (const GnssChoice& choice : formats.items)
    m_format->AddItem(choice.name, static_cast<std::intptr_t>(choice.data));
  // A format the model does not list stays unselected: the profile's format is taken then.
  m_format->setCurrentIndex(-1);
  if (m_format->HasData(record.formatMask)) m_format->SelectByData(record.formatMask, true);
  m_send->clear();
  m_send->AddItem(CLoadStr(text::Yes), 1);
  m_send->AddItem(CLoadStr(text::No), 0);
  m_send->SelectByData(record.nmea, true);
}

bool CGPSDlgNTRIP::ConnectMountpoint(const QString& name, int format, int sendPosition) {
  const QByteArray narrow = name.toLatin1();
  if (!m_source.RequireFix(sendPosition)) return false;
  if (m_format->currentIndex() < 0) format = m_source.Profile().CorrectionMsg;
  m_source.StoreMountpoint(narrow, format, sendPosition);
  return m_source.ConnectMountpoint();
}
