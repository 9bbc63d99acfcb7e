#include "instruments/ui/instrument_dialogs.h"

#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "instruments/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <array>
#include <optional>

namespace {

/// One numeric field read and checked against its range; the first bad field takes the focus.
struct NumberCheck {
  CEditEx* field;
  const Text* label;
  double minimum;
  double maximum;
  double* into;
};

bool ReadNumbers(const QString& title, std::initializer_list<NumberCheck> checks) {
  std::vector<double> values;
  for (const NumberCheck& check : checks) {
    const std::optional<double> value = ReadDouble(check.field->text().trimmed());
    QString problem;
    if (!value) {
      problem = QSprintf(text::ValueUnreadable, CLoadStr(*check.label));
    } else if (!IsInRange(*value, check.minimum, check.maximum)) {
      problem = QSprintf(text::ValueOutOfRange, CLoadStr(*check.label), QString::number(check.minimum),
                         QString::number(check.maximum));
    }
    if (!problem.isEmpty()) {
      CPrompt(title, 4).ShowMessage(problem);
      check.field->setFocus();
      check.field->selectAll();
      return false;
    }
    values.push_back(*value);
  }
  std::size_t k = 0;
  for (const NumberCheck& check : checks) *check.into = values[k++];
  return true;
}

QString Number(double value, int decimals) { return QString::number(value, 'f', decimals); }

CComboEx* AddCombo(CForm* form, const Text& label) {
  auto* combo = new CComboEx;
  form->AddRow(CLoadStr(label), combo);
  return combo;
}

void FillPorts(CComboEx* combo, bool withNone) {
  if (withNone) combo->AddItem(CLoadStr(text::PortNone), 0);
  // Each number with the device it stands for on this machine, as the ports open it.
  for (int port = 1; port <= 10; ++port) combo->AddItem(PortMap::Shared().Label(port), port);
  combo->AddItem(CLoadStr(text::PortBluetooth), -1);
}

}  // namespace

// ---- Make, model and ports --------------------------------------------------------------------------------

std::vector<std::uint32_t> CT2CfgMakeDlg::Makes() {
  std::vector<std::uint32_t> makes;
  for (int bit = 16; bit < 32; ++bit) {
    const std::uint32_t make = std::uint32_t(1) << bit;
    if (!T2::GetMakeName(make).isEmpty() && !ModelsOfMake(make).empty()) makes.push_back(make);
  }
  return makes;
}

std::vector<std::uint32_t> CT2CfgMakeDlg::ModelsOfMake(std::uint32_t makeBit) {
  std::vector<std::uint32_t> models;
  for (std::uint32_t code = T2::GetNextModelCode(makeBit); code != 0xFFFFFFFF; code = T2::GetNextModelCode(code))
    models.push_back(code);
  return models;
}

CT2CfgMakeDlg::CT2CfgMakeDlg(T2& driver, QWidget* parent) : CKWDialog(parent), m_driver(driver) {
  SetTitle(CLoadStr(text::MakeDialogTitle));
  SetHelpTopic(QStringLiteral("Instrument_Make.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetExtraButton(CLoadStr(text::Connect));
  CForm* form = AddForm();
  m_make = AddCombo(form, text::Make);
  m_model = AddCombo(form, text::Model);
  m_port = AddCombo(form, text::InstrumentPort);
  m_baud = AddCombo(form, text::Baud);
  m_dataBits = AddCombo(form, text::DataBits);
  m_parity = AddCombo(form, text::Parity);
  m_bluetooth = form->AddText(text::BluetoothDevice, 100);
  m_radioPort = AddCombo(form, text::RadioPort);
  m_radioType = AddCombo(form, text::RadioType);
  m_channel = form->AddInteger(text::RadioChannel, 3);
  m_station = form->AddInteger(text::StationAddress, 5);
  m_remote = form->AddInteger(text::RemoteAddress, 5);
  for (int baud : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) m_baud->AddItem(QString::number(baud), baud);
  m_dataBits->AddItem(QStringLiteral("7"), 7);
  m_dataBits->AddItem(QStringLiteral("8"), 8);
  m_parity->AddItem(CLoadStr(text::ParityNone), 0);
  m_parity->AddItem(CLoadStr(text::ParityOdd), 1);
  m_parity->AddItem(CLoadStr(text::ParityEven), 2);
  FillPorts(m_port, false);
  FillPorts(m_radioPort, true);
  for (int type = kRadioAutomatic; type <= kRadioExpansion; ++type) m_radioType->AddItem(QString::number(type), type);
  connect(m_make, &QComboBox::activated, this, [this] {
    FillModels();
    ModelChosen();
  });
  connect(m_model, &QComboBox::activated, this, &CT2CfgMakeDlg::ModelChosen);
  connect(m_port, &QComboBox::activated, this, [this] { m_bluetooth->setEnabled(m_port->GetSelectedData() == -1); });
}

void CT2CfgMakeDlg::OnInitDialog() {
  m_saved = m_driver.CurrentProfile();
  m_savedModel = m_driver.GetModelCode();
  for (std::uint32_t make : Makes()) m_make->AddItem(T2::GetMakeName(make), std::intptr_t(make));
  m_make->SelectDataOrFirst(std::intptr_t(m_savedModel & 0xFFFF0000u));
  FillModels();
  m_model->SelectByData(std::intptr_t(m_savedModel), true);
  // A profile with no model yet takes the one shown, so that OK stores what the screen says.
  ModelChosen();
  ShowPorts();
}

void CT2CfgMakeDlg::FillModels() {
  m_model->clear();
  const auto make = std::uint32_t(m_make->GetSelectedData());
  for (std::uint32_t code : ModelsOfMake(make)) m_model->AddItem(T2::GetModelName(code), std::intptr_t(code));
  if (m_model->count() > 0) m_model->setCurrentIndex(0);
}

void CT2CfgMakeDlg::ModelChosen() {
  const auto code = std::uint32_t(m_model->GetSelectedData());
  if (m_model->GetSelectedData() < 0 || code == m_driver.GetModelCode()) return;
  if (m_driver.SelectModel(code, 1) != 1) return;
  // A new model starts from the line settings its table row gives.
  structPortSettings& port = m_driver.CurrentProfile().instrumentPort;
  port.Baud = int(m_driver.Model().baudRate);
  port.DataBits = int(m_driver.Model().dataBits);
  port.StopBits = int(m_driver.Model().stopBits);
  port.Parity = int(m_driver.Model().parity);
  // The line settings come from the model; what the user typed in the fields stays, for OK to store.
  const std::array<CEditEx*, 4> typedFields = {m_bluetooth, m_channel, m_station, m_remote};
  QStringList typed;
  for (CEditEx* field : typedFields) typed << field->text();
  const QStringList shown = m_shownTyped;
  ShowPorts();
  for (std::size_t k = 0; k < typedFields.size(); ++k)
    if (k < std::size_t(shown.size()) && typed[int(k)] != shown[int(k)]) typedFields[k]->SetText(typed[int(k)]);
}

void CT2CfgMakeDlg::ShowPorts() {
  const CProfileT2& profile = m_driver.CurrentProfile();
  m_port->SelectDataOrFirst(profile.instrumentPort.Port);
  m_baud->SelectByData(profile.instrumentPort.Baud, false);
  m_dataBits->SelectDataOrFirst(profile.instrumentPort.DataBits);
  m_parity->SelectDataOrFirst(profile.instrumentPort.Parity);
  m_bluetooth->SetText(profile.instrumentPort.BluetoothName);
  m_bluetooth->setEnabled(profile.instrumentPort.Port == -1);
  m_radioPort->SelectDataOrFirst(profile.radioPort.Port);
  CRadio radio = profile.radio;
  m_radioType->SelectDataOrFirst(radio.StoredConnection());
  m_channel->SetText(QString::number(radio.GetChannel()));
  m_station->SetText(QString::number(radio.GetStationAddress()));
  m_remote->SetText(QString::number(radio.GetRemoteAddress()));
  m_shownTyped = {m_bluetooth->text(), m_channel->text(), m_station->text(), m_remote->text()};
}

bool CT2CfgMakeDlg::ReadFields() {
  if (m_model->GetSelectedData() < 0) {
    CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(text::NoModel));
    return false;
  }
  double channel = 0, station = 0, remote = 0;
  if (!ReadNumbers(GetTitle(), {{m_channel, &text::RadioChannel, 0, 999, &channel},
                                {m_station, &text::StationAddress, 0, 65535, &station},
                                {m_remote, &text::RemoteAddress, 0, 65535, &remote}}))
    return false;
  CProfileT2& profile = m_driver.CurrentProfile();
  profile.instrumentPort.Port = int(m_port->GetSelectedData());
  profile.instrumentPort.Baud = int(m_baud->GetSelectedData());
  profile.instrumentPort.DataBits = int(m_dataBits->GetSelectedData());
  profile.instrumentPort.Parity = int(m_parity->GetSelectedData());
  profile.instrumentPort.BluetoothName = m_bluetooth->text().trimmed().left(100);
  profile.radioPort.Port = int(m_radioPort->GetSelectedData());
  profile.radio.SetConnection(unsigned(m_radioType->GetSelectedData()));
  profile.radio.SetChannel(int(channel));
  profile.radio.SetStationAddress(int(station));
  profile.radio.SetRemoteAddress(int(remote));
  return true;
}

void CT2CfgMakeDlg::OnOK() {
  if (!ReadFields()) return;
  m_driver.StoreCurrentProfile();
  CKWDialog::OnOK();
}

void CT2CfgMakeDlg::OnCancel() {
  if (m_driver.GetModelCode() != m_savedModel) m_driver.SelectModel(m_savedModel, 0);
  m_driver.CurrentProfile() = m_saved;
  m_driver.CurrentProfile().modelCode = m_savedModel;
  CKWDialog::OnCancel();
}

void CT2CfgMakeDlg::OnExtra() { Connect(); }

void CT2CfgMakeDlg::Connect() {
  if (!ReadFields()) return;
  m_driver.StoreCurrentProfile();
  if (m_driver.isConnected) m_driver.Disconnect(0);
  // The driver shows its own messages when the connect fails.
  if (m_driver.Connect() == 1) EndDialog(IdOk);
}

// ---- Distance measurement ---------------------------------------------------------------------------------

CT2CfgEDMDlg::CT2CfgEDMDlg(T2& driver, const CSurveyUtility* utility, QWidget* parent)
    : CKWDialog(parent), m_driver(driver), m_utility(utility) {
  SetTitle(CLoadStr(text::EdmDialogTitle));
  SetHelpTopic(QStringLiteral("Instrument_EDM.htm"));
  CForm* form = AddForm();
  m_edmMode = AddCombo(form, text::EdmMode);
  m_timeout = form->AddInteger(text::EdmTimeout, 4);
  m_minimum = form->AddDistance(text::DistanceMinimum);
  m_maximum = form->AddDistance(text::DistanceMaximum);
  m_offsetForesight = form->AddText(text::PrismOffsetForesight, 12);
  m_offsetBacksight = form->AddText(text::PrismOffsetBacksight, 12);
  m_offsetReflectorless = form->AddText(text::PrismOffsetReflectorless, 12);
  if (m_driver.HasGuideLight()) {
    m_guideLight = AddCombo(form, text::GuideLightLevel);
    for (int level = 0; level <= 3; ++level) m_guideLight->AddItem(QString::number(level), level);
  }
  m_toleranceHorizontal = form->AddText(text::PageToleranceHorizontal, 12);
  m_toleranceVertical = form->AddText(text::PageToleranceVertical, 12);
  m_toleranceDistance = form->AddDistance(text::PageToleranceDistance);
}

void CT2CfgEDMDlg::OnInitDialog() {
  const CProfileT2& profile = m_driver.CurrentProfile();
  for (int index = 0; index < 15; ++index)
    if (const QString name = m_driver.GetEdmModeName(index); !name.isEmpty()) m_edmMode->AddItem(name, index);
  m_edmMode->SelectDataOrFirst(profile.edmModeIndex);
  m_timeout->SetText(QString::number(profile.EDMTimeOut < 1 ? 0 : profile.EDMTimeOut));
  const auto shown = [this](double metres) { return m_utility ? m_utility->ConvertDistance(metres, 1, 0) : metres; };
  m_minimum->SetText(Number(shown(profile.EDMDistMin), 3));
  m_maximum->SetText(Number(shown(profile.EDMDistMax), 3));
  m_offsetForesight->SetText(Number(profile.PrismOffsetFS * 1000, 1));
  m_offsetBacksight->SetText(Number(profile.PrismOffsetBS * 1000, 1));
  m_offsetReflectorless->SetText(Number(profile.PrismOffsetRL * 1000, 1));
  if (m_guideLight) m_guideLight->SelectDataOrFirst(profile.EGLLevel);
  m_toleranceHorizontal->SetText(Number(profile.ToleranceHorzAngle, 1));
  m_toleranceVertical->SetText(Number(profile.ToleranceVertAngle, 1));
  m_toleranceDistance->SetText(Number(shown(profile.ToleranceDistance), 3));
}

void CT2CfgEDMDlg::OnOK() {
  double timeout = 0, minimum = 0, maximum = 0, foresight = 0, backsight = 0, reflectorless = 0;
  double horizontal = 0, vertical = 0, distance = 0;
  if (!ReadNumbers(GetTitle(), {{m_timeout, &text::EdmTimeout, 0, 999, &timeout},
                                {m_minimum, &text::DistanceMinimum, 0, 1e7, &minimum},
                                {m_maximum, &text::DistanceMaximum, 0, 1e7, &maximum},
                                {m_offsetForesight, &text::PrismOffsetForesight, -1000, 1000, &foresight},
                                {m_offsetBacksight, &text::PrismOffsetBacksight, -1000, 1000, &backsight},
                                {m_offsetReflectorless, &text::PrismOffsetReflectorless, -1000, 1000, &reflectorless},
                                {m_toleranceHorizontal, &text::PageToleranceHorizontal, 0, 3600, &horizontal},
                                {m_toleranceVertical, &text::PageToleranceVertical, 0, 3600, &vertical},
                                {m_toleranceDistance, &text::PageToleranceDistance, 0, 1000, &distance}}))
    return;
  if (minimum > maximum) {
    CPrompt(GetTitle(), 4)
        .ShowMessage(
            QSprintf(text::ValueOutOfRange, CLoadStr(text::DistanceMinimum), QStringLiteral("0"), m_maximum->text()));
    m_minimum->setFocus();
    return;
  }
  const auto metres = [this](double value) { return m_utility ? m_utility->ConvertDistance(value, 0, 1) : value; };
  CProfileT2& profile = m_driver.CurrentProfile();
  if (m_edmMode->GetSelectedData() >= 0) profile.edmModeIndex = int(m_edmMode->GetSelectedData());
  profile.EDMTimeOut = timeout < 1 ? -1 : int(timeout);
  profile.EDMDistMin = metres(minimum);
  profile.EDMDistMax = metres(maximum);
  profile.PrismOffsetFS = foresight / 1000;
  profile.PrismOffsetBS = backsight / 1000;
  profile.PrismOffsetRL = reflectorless / 1000;
  profile.ToleranceHorzAngle = horizontal;
  profile.ToleranceVertAngle = vertical;
  profile.ToleranceDistance = metres(distance);
  if (m_guideLight && m_guideLight->GetSelectedData() != profile.EGLLevel)
    m_driver.SetGuideLightLevel(int(m_guideLight->GetSelectedData()));
  m_driver.StoreCurrentProfile();
  CKWDialog::OnOK();
}

// ---- Prism search -----------------------------------------------------------------------------------------

CT2CfgSearchDlg::CT2CfgSearchDlg(T2& driver, QWidget* parent) : CKWDialog(parent), m_driver(driver) {
  SetTitle(CLoadStr(text::SearchDialogTitle));
  SetHelpTopic(QStringLiteral("Instrument_Search.htm"));
  CForm* form = AddForm();
  m_mode = AddCombo(form, text::SearchMode);
  m_horizontalRange = form->AddAngle(text::SearchHorizontalRange);
  m_verticalRange = form->AddAngle(text::SearchVerticalRange);
  m_horizontalCentre = form->AddAngle(text::SearchHorizontalCentre);
  m_verticalCentre = form->AddAngle(text::SearchVerticalCentre);
  m_automatic = form->AddCheck(text::SearchAutomatic);
}

void CT2CfgSearchDlg::OnInitDialog() {
  const structSearchSettings& search = m_driver.CurrentProfile().search;
  for (int bit = 0; bit < 31; ++bit)
    if (m_driver.HasSearchOption(1 << bit) && m_driver.Model().searchOptions & (1 << bit))
      m_mode->AddItem(QSprintf(text::SearchOptionPrefix, bit + 1), 1 << bit);
  m_mode->SelectDataOrFirst(search.mode);
  m_horizontalRange->SetText(Number(search.horizontalRange, 4));
  m_verticalRange->SetText(Number(search.verticalRange, 4));
  m_horizontalCentre->SetText(Number(search.horizontalCentre, 4));
  m_verticalCentre->SetText(Number(search.verticalCentre, 4));
  m_automatic->setChecked(search.automatic == 1);
}

void CT2CfgSearchDlg::OnOK() {
  structSearchSettings search = m_driver.CurrentProfile().search;
  if (!ReadNumbers(GetTitle(), {{m_horizontalRange, &text::SearchHorizontalRange, 0, 360, &search.horizontalRange},
                                {m_verticalRange, &text::SearchVerticalRange, 0, 180, &search.verticalRange},
                                {m_horizontalCentre, &text::SearchHorizontalCentre, 0, 360, &search.horizontalCentre},
                                {m_verticalCentre, &text::SearchVerticalCentre, 0, 360, &search.verticalCentre}}))
    return;
  if (m_mode->GetSelectedData() >= 0) search.mode = int(m_mode->GetSelectedData());
  search.automatic = m_automatic->isChecked() ? 1 : 0;
  m_driver.CurrentProfile().search = search;
  m_driver.StoreCurrentProfile();
  CKWDialog::OnOK();
}

// ---- The level --------------------------------------------------------------------------------------------

namespace {

std::mutex g_levelLock;
CT2LevelBaseDlg* g_openLevel = nullptr;

}  // namespace

CT2LevelBaseDlg::CT2LevelBaseDlg(QWidget* parent) : CKWDialog(parent) {
  // Connected once here, so that the status thread's notice carries nothing of its own to the screen.
  connect(
      this, &CT2LevelBaseDlg::TiltPosted, this, [this] { OnTiltMessage(); }, Qt::QueuedConnection);
}

CT2LevelBaseDlg::~CT2LevelBaseDlg() {
  std::lock_guard lock(g_levelLock);
  if (g_openLevel == this) g_openLevel = nullptr;
}

void CT2LevelBaseDlg::NotifyTilt() {
  std::lock_guard lock(g_levelLock);
  // A notice to a window that is destroyed before it runs is dropped.
  if (g_openLevel) emit g_openLevel->TiltPosted();
}

void CT2LevelBaseDlg::showEvent(QShowEvent* event) {
  {
    std::lock_guard lock(g_levelLock);
    g_openLevel = this;
  }
  CKWDialog::showEvent(event);
}

void CT2LevelBaseDlg::hideEvent(QHideEvent* event) {
  {
    std::lock_guard lock(g_levelLock);
    if (g_openLevel == this) g_openLevel = nullptr;
  }
  CKWDialog::hideEvent(event);
}

/// The circular bubble with its two vials, drawn from the bubble logic.
class CLevelBubbleView : public QWidget {
 public:
  explicit CLevelBubbleView(CLevelBubbleLogic& logic, QWidget* parent = nullptr) : QWidget(parent), m_logic(logic) {
    setMinimumSize(120, 120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height()) - 24;
    const int radius = side / 2;
    const QPoint centre(width() / 2 - 8, height() / 2 - 8);
    painter.setPen(QPen(palette().text().color(), 2));
    painter.drawEllipse(centre, radius, radius);
    painter.drawEllipse(centre, radius / 4, radius / 4);
    // The vials: one below the circle, one at its right.
    painter.drawRect(centre.x() - radius, centre.y() + radius + 6, 2 * radius, 10);
    painter.drawRect(centre.x() + radius + 6, centre.y() - radius, 10, 2 * radius);
    // The bubble and the vial marks are placed in the circle and vials drawn here: the circle's edge at
    // its radius and the vials' eight divisions each way within its length.
    m_logic.SetGeometry(0.15, 1.0 / 15, radius, std::max(1, radius / 9), 1);
    int x = 0, y = 0, vialY = 0, vialX = 0;
    if (!m_logic.ComputeBubble(x, y, vialY, vialX)) return;
    const bool usable = m_logic.IsReadingUsable();
    painter.setBrush(usable ? QColor(0, 160, 0) : QColor(200, 0, 0));
    const int bubble = std::max(6, radius / 5);
    painter.drawEllipse(centre + QPoint(x, y), bubble, bubble);
    painter.drawEllipse(QPoint(centre.x() + vialX, centre.y() + radius + 11), 5, 5);
    painter.drawEllipse(QPoint(centre.x() + radius + 11, centre.y() + vialY), 5, 5);
  }

 private:
  CLevelBubbleLogic& m_logic;
};

CT2LevelDlg::CT2LevelDlg(T2& driver, QWidget* parent)
    : CT2LevelBaseDlg(parent), m_driver(driver), m_logic(driver, App().GetHiDpi().Scale()) {
  SetTitle(CLoadStr(text::LevelDialogTitle));
  SetHelpTopic(QStringLiteral("Instrument_Level.htm"));
  CForm* form = m_form = AddForm();
  m_view = new CLevelBubbleView(m_logic);
  m_view->setObjectName(QStringLiteral("levelBubble"));
  form->AddRow({}, m_view);
  // Without a usable reading both tilt texts say the same: it is told once, in the text of the form.
  m_levelNote = form->AddNote(QString());
  m_tiltX = form->AddValue(text::TiltFirstAxis);
  m_tiltY = form->AddValue(text::TiltSecondAxis);
  // The intensities are offered only for a model that has a laser plummet and whose driver can set its
  // intensity; elsewhere a choice here would send nothing.
  if (m_driver.HasLaserPlummet() && m_driver.GetLaserPlummetMaximum() == 100) {
    m_plummet = AddCombo(form, text::LaserPlummet);
    for (int percent : {100, 80, 60, 40, 20}) m_plummet->AddItem(QStringLiteral("%1 %").arg(percent), percent);
    m_plummet->AddItem(CLoadStr(text::PlummetOff), 0);
    connect(m_plummet, &QComboBox::activated, this, [this] {
      if (m_driver.isConnected) m_driver.SetLaserPlummetIntensity(int(m_plummet->GetSelectedData()));
    });
  }
  m_division = AddCombo(form, text::LevelDivision);
  for (int division : {20, 30, 60}) m_division->AddItem(QString::number(division), division);
  m_tolerance = AddCombo(form, text::LevelTolerance);
  for (int tolerance : {2, 3, 4, 6}) m_tolerance->AddItem(QString::number(tolerance), tolerance);
  m_checkLevel = form->AddCheck(text::CheckLevel);
}

void CT2LevelDlg::OnInitDialog() {
  CProfileT2& profile = m_driver.CurrentProfile();
  m_division->SelectDataOrFirst(profile.GetLevelSecDiv());
  m_tolerance->SelectByData(std::intptr_t(profile.GetLevelTolerance() + 0.5), false);
  m_checkLevel->setChecked(profile.GetCheckLevel() == 1);
  if (m_driver.isConnected) m_driver.SetLevelMode(1);
  if (m_plummet) {
    const int percent = m_driver.isConnected ? m_driver.GetLaserPlummetIntensity() : -1;
    m_plummet->SelectByData(percent < 0 ? 0 : percent, false);
  }
  OnTiltMessage();
}

void CT2LevelDlg::OnTiltMessage() {
  m_logic.ReadLevel();
  QString tiltY, tiltX;
  if (m_logic.GetTiltTexts(tiltY, tiltX)) {
    m_tiltX->setText(tiltX);
    m_tiltY->setText(tiltY);
  }
  const bool usable = m_logic.IsReadingUsable();
  m_levelNote->setText(usable ? QString() : tiltX);
  m_form->SetRowVisible(m_levelNote, !usable);
  m_form->SetRowVisible(m_tiltX, usable);
  m_form->SetRowVisible(m_tiltY, usable);
  m_view->update();
}

void CT2LevelDlg::Close(int result) {
  if (m_driver.isConnected) m_driver.SetLevelMode(2);
  EndDialog(result);
}

void CT2LevelDlg::OnOK() {
  CProfileT2& profile = m_driver.CurrentProfile();
  profile.SetLevelSecDiv(int(m_division->GetSelectedData()));
  profile.SetLevelTolerance(double(m_tolerance->GetSelectedData()));
  profile.SetCheckLevel(m_checkLevel->isChecked() ? 1 : 0);
  m_driver.StoreCurrentProfile();
  Close(IdOk);
}

void CT2LevelDlg::OnCancel() { Close(IdCancel); }

// ---- Turning ----------------------------------------------------------------------------------------------

CT2SetAngleDlg::CT2SetAngleDlg(T2& driver, const CSurveyUtility* utility, QWidget* parent)
    : CKWDialog(parent), m_driver(driver), m_utility(utility) {
  SetTitle(CLoadStr(text::SetAngleTitle));
  SetHelpTopic(QStringLiteral("Instrument_SetAngle.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::TurnButton));
  SetExtraButton(CLoadStr(text::SetCircleButton));
  CForm* form = AddForm();
  m_horizontal = form->AddAngle(text::HorizontalAngle);
  m_zenith = form->AddAngle(text::ZenithAngle);
}

void CT2SetAngleDlg::OnInitDialog() {
  const auto shown = [this](double degrees) {
    return m_utility ? m_utility->FormatAngle(degrees, 2, 0, 0, -1) : Number(degrees, 4);
  };
  const TrackReading last = T2::LastPublishedReading();
  m_horizontal->SetText(shown(IsDefined(last.horizontalAngle) ? last.horizontalAngle : 0.0));
  m_zenith->SetText(shown(IsDefined(last.zenith) ? last.zenith : 90.0));
  if (CBtn* turn = OkButton()) turn->setEnabled(m_driver.IsMotorised() != 0);
  if (CBtn* set = ExtraButton()) set->setEnabled(m_driver.CanSetAngle() != 0);
}

bool CT2SetAngleDlg::ReadAngles(double& horizontal, double& zenith) {
  const auto read = [this](CEditEx* field, const Text& label, double& into) {
    std::optional<double> value;
    if (m_utility) {
      value = m_utility->ParseAngle(field->text(), 0, 0, false, nullptr, false, true, true);
    } else {
      value = ReadDouble(field->text().trimmed());
    }
    if (!value) {
      CPrompt(GetTitle(), 4).ShowMessage(QSprintf(text::ValueUnreadable, CLoadStr(label)));
      field->setFocus();
      return false;
    }
    into = *value;
    return true;
  };
  return read(m_horizontal, text::HorizontalAngle, horizontal) && read(m_zenith, text::ZenithAngle, zenith);
}

void CT2SetAngleDlg::OnOK() {
  double horizontal = 0, zenith = 0;
  if (!ReadAngles(horizontal, zenith)) return;
  m_driver.isBusy = 1;
  const int turned = m_driver.TurnToAngles(horizontal, zenith, 1);
  m_driver.isBusy = 0;
  if (turned != 1) {
    CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(text::TurnFailed));
    return;
  }
  CKWDialog::OnOK();
}

void CT2SetAngleDlg::OnExtra() {
  double horizontal = 0, zenith = 0;
  if (!ReadAngles(horizontal, zenith)) return;
  if (m_driver.SetAngle(horizontal) != 1) {
    CPrompt(GetTitle(), 4).ShowMessage(CLoadStr(text::SetCircleFailed));
    return;
  }
  EndDialog(IdExtra);
}

CT2JoystickDlg::CT2JoystickDlg(T2& driver, QWidget* parent) : CKWDialog(parent), m_driver(driver) {
  SetTitle(CLoadStr(text::JoystickTitle));
  SetHelpTopic(QStringLiteral("Instrument_Joystick.htm"));
  SetButtonMode(ButtonMode::Back);
  CForm* form = AddForm();
  m_speedBox = AddCombo(form, text::JoystickSpeed);
  for (int speed = 0; speed <= 3; ++speed) m_speedBox->AddItem(QString::number(speed), speed);
  connect(m_speedBox, &QComboBox::activated, this, [this] { m_speed = int(m_speedBox->GetSelectedData()); });
  const struct {
    int arrow;
    const Text* caption;
  } arrows[] = {{kUp, &text::JoystickUp},
                {kLeft, &text::JoystickLeft},
                {kRight, &text::JoystickRight},
                {kDown, &text::JoystickDown}};
  for (const auto& entry : arrows) {
    auto* button = new CBtn;
    button->Initialize(entry.arrow, 0, CLoadStr(*entry.caption), CBtn::Align::IconBeside, 32);
    button->setToolTip(CLoadStr(*entry.caption));
    form->AddRow({}, button);
    connect(button, &QAbstractButton::pressed, this, [this, arrow = entry.arrow] { Press(arrow); });
    connect(button, &QAbstractButton::released, this, &CT2JoystickDlg::Release);
  }
}

CT2JoystickDlg::~CT2JoystickDlg() { Release(); }

void CT2JoystickDlg::OnInitDialog() { m_speedBox->SelectDataOrFirst(m_speed); }

void CT2JoystickDlg::Press(int arrow) {
  if (m_speed == 0) return;
  m_turning = true;
  m_driver.Jog(arrow, m_speed);
}

void CT2JoystickDlg::Release() {
  if (!m_turning) return;
  m_turning = false;
  m_driver.Jog(kStop, 0);
}

void CT2JoystickDlg::OnCancel() {
  Release();
  CKWDialog::OnCancel();
}

// ---- The instrument's distance settings ---------------------------------------------------------------

namespace {

/// The settings by the names the instrument's record gives them.
constexpr const char* kSettingNames[CT2SettingDlg::kSettingCount] = {"Do3", "Dn3", "Dn1", "Dn0", "Dn4", "Do4", "Do6"};
constexpr int kNoticeRead = 0;
constexpr int kNoticeWrite = 1;

int* SettingOf(structInstrumentSettings& settings, int index) {
  int* fields[CT2SettingDlg::kSettingCount] = {&settings.Do3, &settings.Dn3, &settings.Dn1, &settings.Dn0,
                                               &settings.Dn4, &settings.Do4, &settings.Do6};
  return fields[index];
}

}  // namespace

CT2SettingDlg::CT2SettingDlg(T2& driver, QWidget* parent) : CKWDialog(parent), m_driver(driver) {
  SetTitle(CLoadStr(text::SettingsTitle));
  SetHelpTopic(QStringLiteral("Instrument_Distance_Settings.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  CForm* form = AddForm();
  m_temperature = form->AddText(text::SettingsTemperature);
  m_pressure = form->AddText(text::SettingsPressure);
  form->AddNote(CLoadStr(text::SettingsCodesNote));
  for (int index = 0; index < kSettingCount; ++index)
    m_settings[std::size_t(index)] =
        form->AddText(QSprintf(text::SettingsCode, QString::fromLatin1(kSettingNames[index])));
}

void CT2SettingDlg::OnInitDialog() {
  m_shown = m_driver.instrumentSettings;
  Show(m_shown);
  // The exchange runs once the page is on the screen, so that its progress window shows above it.
  QMetaObject::invokeMethod(
      this, [this] { OnNotice(kNoticeRead); }, Qt::QueuedConnection);
}

void CT2SettingDlg::Show(const structInstrumentSettings& settings) {
  m_temperature->SetText(Number(settings.temperature, 0));
  m_pressure->SetText(Number(settings.pressure, 0));
  structInstrumentSettings copy = settings;
  for (int index = 0; index < kSettingCount; ++index)
    m_settings[std::size_t(index)]->SetText(QString::number(*SettingOf(copy, index)));
}

bool CT2SettingDlg::Read(structInstrumentSettings& settings) {
  const auto refuse = [this](CEditEx* field, const QString& name) {
    CPrompt(CLoadStr(text::SettingsTitle), 4, this).ShowMessage(QSprintf(text::SettingsBadValue, name));
    field->setFocus();
    field->selectAll();
    return false;
  };
  const std::optional<double> temperature = ReadDouble(m_temperature->text().trimmed());
  if (!temperature) return refuse(m_temperature, CLoadStr(text::SettingsTemperature));
  const std::optional<double> pressure = ReadDouble(m_pressure->text().trimmed());
  if (!pressure) return refuse(m_pressure, CLoadStr(text::SettingsPressure));
  settings.temperature = *temperature;
  settings.pressure = *pressure;
  for (int index = 0; index < kSettingCount; ++index) {
    CEditEx* field = m_settings[std::size_t(index)];
    const std::optional<int> value = ReadInt(field->text());
    if (!value) return refuse(field, QSprintf(text::SettingsCode, QString::fromLatin1(kSettingNames[index])));
    *SettingOf(settings, index) = *value;
  }
  return true;
}

void CT2SettingDlg::OnNotice(int kind) {
  if (kind == kNoticeRead) {
    m_driver.ShowProgress(0, 0, CLoadStr(text::SettingsTitle), CLoadStr(text::SettingsReading));
    m_shown = m_driver.GetInstrumentSettings();
    m_driver.HideProgress();
    Show(m_shown);
    return;
  }
  structInstrumentSettings settings = m_shown;
  if (!Read(settings)) return;
  m_driver.ShowProgress(0, 0, CLoadStr(text::SettingsTitle), CLoadStr(text::SettingsWriting));
  const bool taken = m_driver.SetInstrumentSettings(settings);
  m_driver.HideProgress();
  m_shown = m_driver.instrumentSettings;
  if (!taken) {
    Show(m_shown);
    CPrompt(CLoadStr(text::SettingsTitle), 4, this).ShowMessage(CLoadStr(text::SettingsNotTaken));
    return;
  }
  CKWDialog::OnOK();
}

void CT2SettingDlg::OnOK() { OnNotice(kNoticeWrite); }
