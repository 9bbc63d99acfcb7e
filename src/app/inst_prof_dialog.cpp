#include "app/inst_prof_dialog.h"

#include "app/application.h"
#include "app/main_frame.h"
#include "app/texts.h"

#include "gnss/core/gnss_config.h"
#include "instruments/t2.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "ui/combo.h"
#include "ui/prompt.h"
#include "ui/texts.h"

#include "platform/base/format.h"

#include <QGridLayout>
#include <QRadioButton>

namespace {

/// The demo record of the total-station driver.
constexpr std::uint32_t kDemoModel = 1;

const Text& KindCaption(int kind) {
  switch (kind) {
    case 2:
      return text::KindTotalStation;
    case 3:
      return text::KindTotalStationDemo;
    case 256:
      return text::KindLaserMeter;
    case 4:
      return text::KindGnssRover;
    case 16:
      return text::KindGnssReference;
    case 32:
      return text::KindGnssDemo;
    default:
      return text::KindNone;
  }
}

}  // namespace

CInstProfDlg::CInstProfDlg(CQuenterlodeApp& app, QWidget* parent) : CKWDialog(parent), m_app(app) {
  setObjectName(QStringLiteral("CInstProfDlg"));
}

void CInstProfDlg::OnInitDialog() {
  SetTitle(CLoadStr(text::InstrumentTitle));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::CloseButton), icon::Close.id);
  // The connect picture, greyed while there is nothing to connect.
  SetCancelButton(CLoadStr(text::InstrumentConnect), icon::InstrumentConnect.id, 0);
  SetHelpTopic(QStringLiteral("Select_Instrument.htm"));
  // The buttons were made with the dialog's own pictures before this screen named its own.
  UpdateButtons();

  // The screen is opened again and again from the main menu: its controls are made at the first opening.
  if (!m_profiles) MakeControls();
  RefreshKind(0);
  if (OkButton()) OkButton()->setFocus();
}

void CInstProfDlg::MakeControls() {
  // The kinds, then the profile list and its buttons below them, so that a narrow screen clips no caption; on
  // a low screen they scroll.
  auto* grid = new QGridLayout(AddScrolledRows());
  const int profileRow = static_cast<int>(kKinds.size());
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    auto* button = new QRadioButton(CLoadStr(KindCaption(kKinds[i])), Body());
    button->setObjectName(QStringLiteral("kind%1").arg(kKinds[i]));
    grid->addWidget(button, static_cast<int>(i), 0, 1, 3);
    connect(button, &QRadioButton::clicked, this, &CInstProfDlg::OnKindButton);
    m_kindButtons[i] = button;
  }
  m_profiles = new CComboEx(Body());
  m_profiles->setObjectName(QStringLiteral("profiles"));
  m_profiles->setMaxVisibleItems(12);
  grid->addWidget(m_profiles, profileRow, 0, 1, 3);
  connect(m_profiles, &CComboEx::SelectionChanged, this, [this](int) { OnProfileChanged(); });
  const auto button = [this, grid, profileRow](const Text& caption, int id, int column) {
    auto* made = new CBtn(Body());
    made->Initialize(id, 0, CLoadStr(caption));
    made->setObjectName(QStringLiteral("button%1").arg(id));
    grid->addWidget(made, profileRow + 1, column);
    return made;
  };
  m_new = button(text::ProfileNew, 1190, 0);
  m_delete = button(text::ProfileDelete, 1188, 1);
  m_configure = button(text::ProfileConfigure, 1184, 2);
  connect(m_new, &CBtn::clicked, this, &CInstProfDlg::OnNewProfile);
  connect(m_delete, &CBtn::clicked, this, &CInstProfDlg::OnDeleteProfile);
  connect(m_configure, &CBtn::clicked, this, &CInstProfDlg::OnConfigureProfile);
  grid->setRowStretch(profileRow + 2, 1);
}

void CInstProfDlg::RefreshKind(int refreshing) {
  m_refreshed = refreshing;
  const int kind = m_app.GetInstrumentKind();
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    // A group that allows no ticked button, so that kind 1 shows none.
    m_kindButtons[i]->setAutoExclusive(false);
    m_kindButtons[i]->setChecked(kKinds[i] == kind);
    m_kindButtons[i]->setAutoExclusive(true);
  }
  const QSignalBlocker quiet(m_profiles);
  m_profiles->clear();
  if (StationKind(kind) && m_app.GetT2()) {
    struct ComboList : IProfileList {
      CComboEx& combo;
      explicit ComboList(CComboEx& box) : combo(box) {}
      void Clear() override { combo.clear(); }
      void AddItem(const QString& name, int index) override { combo.AddItem(name, index); }
      void SelectByData(int index) override { combo.SelectByData(index, true); }
    } list(*m_profiles);
    m_app.GetT2()->FillProfileList(list, kind);
  } else if (GnssKind(kind)) {
    const GnssChoiceList list = m_app.GnssConfig().FillProfiles(kind);
    for (const GnssChoice& choice : list.items)
      m_profiles->AddItem(choice.name, static_cast<std::intptr_t>(choice.data));
    if (list.selected >= 0) m_profiles->setCurrentIndex(list.selected);
  }
  if (StationKind(kind)) OnProfileChanged();

  const bool filled = m_profiles->count() > 0;
  const bool canMake = kind == 2 || kind == 4 || kind == 16 || kind == 256;
  const bool listed = StationKind(kind) || GnssKind(kind);
  m_new->setEnabled(canMake);
  m_delete->setEnabled(canMake && filled);
  m_configure->setEnabled(listed && filled);
  m_profiles->setEnabled(listed && filled);
  UpdateConnectButton();
  m_refreshed = 1;
}

bool CInstProfDlg::IsInstrumentConnected() {
  const int kind = m_app.GetInstrumentKind();
  if (StationKind(kind)) return m_app.GetT2() && m_app.GetT2()->isConnected != 0;
  if (GnssKind(kind)) return m_app.Commands().gnssActive();
  if (kind == 3) {
    // The demo starts from the program's default targets.
    const AppSettings& settings = m_app.Settings();
    TargetIndexes defaults;
    defaults.foresight = settings.currentForesightIndex;
    defaults.backsight = settings.currentBacksightIndex;
    m_app.Targets().LoadCurrentIndexes(defaults, 1, defaults);
  }
  return false;
}

void CInstProfDlg::UpdateConnectButton() {
  CBtn* connectButton = CancelButton();
  if (!connectButton) return;
  const int kind = m_app.GetInstrumentKind();
  connectButton->setText(CLoadStr(IsInstrumentConnected() ? text::InstrumentDisconnect : text::InstrumentConnect));
  bool enabled = kind != 1;
  if (StationKind(kind) && m_profiles->count() == 0) enabled = false;
  // Receivers connect through the GNSS manager; without one they can only be chosen and configured.
  if (GnssKind(kind) && !m_app.Commands().gnssConnect) enabled = false;
  connectButton->setEnabled(enabled);
}

void CInstProfDlg::DisconnectAll() {
  if (T2* station = m_app.GetT2(); station && station->isConnected) station->Disconnect(0);
  if (m_app.Commands().gnssActive() && m_app.Commands().gnssConnect) m_app.Commands().gnssConnect(0);
}

void CInstProfDlg::OnKindButton() {
  DisconnectAll();
  int kind = 64;
  for (std::size_t i = 0; i + 1 < kKinds.size(); ++i) {
    const QRadioButton* button = m_kindButtons[i];
    if (button->isChecked() && button->isVisible() && button->isEnabled()) {
      kind = kKinds[i];
      break;
    }
  }
  m_app.SetInstrumentKind(kind);
  RefreshKind(1);
}

void CInstProfDlg::OnProfileChanged() {
  T2* station = m_app.GetT2();
  if (station && station->isConnected && m_refreshed == 1) station->Disconnect(0);
  if (m_app.Commands().gnssActive() && m_app.Commands().gnssConnect) m_app.Commands().gnssConnect(0);
  const int kind = m_app.GetInstrumentKind();
  if (m_profiles->currentIndex() >= 0) {
    const int index = static_cast<int>(m_profiles->GetSelectedData());
    if (StationKind(kind) && station) station->SelectProfile(index);
    if (GnssKind(kind)) m_app.GnssConfig().SelectProfile(index);
  }
  UpdateConnectButton();
}

void CInstProfDlg::OnNewProfile() {
  const QString title = CLoadStr(text::InstrumentTitle);
  while (true) {
    CPrompt ask(CLoadStr(text::NewProfileTitle), 4, this);
    ask.SetOkButton(CLoadStr(text::Create));
    if (ask.InputText(CLoadStr(text::NewProfilePrompt), CLoadStr(text::NewProfileDefault)) != 1) return;
    const QString name = ask.GetInputText();
    if (m_profiles->findText(name, Qt::MatchFixedString) < 0) {
      m_newName = name;
      break;
    }
    CPrompt taken(title, 4, this);
    taken.ShowMessage(CLoadStr(text::ProfileNameTaken));
  }
  CreateNamedProfile();
}

void CInstProfDlg::CreateNamedProfile() {
  if (m_newName.isEmpty()) {
    CPrompt prompt(CLoadStr(text::InstrumentTitle), 4, this);
    prompt.ShowMessage(CLoadStr(text::ProfileNameEmpty));
    return;
  }
  const int kind = m_app.GetInstrumentKind();
  if (StationKind(kind) && m_app.GetT2()) m_app.GetT2()->CreateProfile(m_newName, kind == 256 ? 1 : 0);
  if (GnssKind(kind)) m_app.GnssConfig().AddProfile(m_newName, kind);
  RefreshKind(1);
}

void CInstProfDlg::OnDeleteProfile() {
  const QString title = CLoadStr(text::InstrumentTitle);
  if (m_profiles->count() == 1) {
    CPrompt prompt(title, 4, this);
    prompt.ShowMessage(CLoadStr(text::ProfileLastOne));
    return;
  }
  CPrompt ask(title, 4, this);
  if (ask.AskYesNo(CLoadStr(text::ProfileDeleteQuestion)) != 1) return;
  const int kind = m_app.GetInstrumentKind();
  const int index = static_cast<int>(m_profiles->GetSelectedData());
  if (StationKind(kind) && m_app.GetT2()) m_app.GetT2()->DeleteProfile(index);
  if (kind == 4 || kind == 16) m_app.GnssConfig().DeleteProfile(index);
  RefreshKind(1);
}

void CInstProfDlg::OnConfigureProfile() {
  const int kind = m_app.GetInstrumentKind();
  if (StationKind(kind) || GnssKind(kind)) {
    if (GnssKind(kind) && m_app.Commands().gnssActive() && m_app.Commands().gnssConnect)
      m_app.Commands().gnssConnect(0);
    m_app.Commands().RunCommand(StationKind(kind) ? kCmdConfigureStationProfile : kCmdConfigureGnssProfile);
    if (IsInstrumentConnected()) {
      CloseKeepingSelection();
      return;
    }
  }
  RefreshKind(0);
}

void CInstProfDlg::OnOK() { CloseKeepingSelection(); }

void CInstProfDlg::CloseKeepingSelection() {
  m_app.SaveSettings();
  RefreshInstrumentBars();
  LogInstrumentSelection();
  EndDialog(IdCancel);
}

void CInstProfDlg::OnCancel() {
  m_app.OfferLastSetup();
  if (IsInstrumentConnected()) {
    DisconnectAll();
    RefreshKind(1);
  } else {
    m_app.SaveSettings();
    if (ConnectInstrument(1) == 1) {
      LogInstrumentSelection();
      EndDialog(IdOk);
    }
  }
  // Whatever came of it, the set-up markers follow the instrument.
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->DrawSetup();
}

int CInstProfDlg::ConnectInstrument(int connect) {
  if (connect == 0) {
    DisconnectAll();
    return 0;
  }
  if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().SetupForInstrumentKind();
  const int kind = m_app.GetInstrumentKind();
  int result = 0;
  T2* station = m_app.GetT2();
  if (kind == 1 || kind == 64) {
    result = 1;
  } else if (StationKind(kind) && station) {
    result = station->Connect();
  } else if (kind == 3 && station) {
    station->SelectModel(kDemoModel, 0);
    result = station->Connect();
  } else if (GnssKind(kind) && m_app.Commands().gnssConnect) {
    result = m_app.Commands().gnssConnect(1);
  }
  RefreshInstrumentBars();
  return result;
}

void CInstProfDlg::RefreshInstrumentBars() {
  const int kind = m_app.GetInstrumentKind();
  const bool instrument = kind == 2 || kind == 3 || kind == 256 || GnssKind(kind);
  if (instrument && m_app.Commands().resetInstrumentBar) m_app.Commands().resetInstrumentBar();
  if (CMainFrame* frame = m_app.GetFrame()) frame->ShowBars();
}

void CInstProfDlg::LogInstrumentSelection() {
  const int kind = m_app.GetInstrumentKind();
  QString type, profile, model;
  T2* station = m_app.GetT2();
  if (StationKind(kind) && station) {
    type = kind == 2 ? QStringLiteral("Total Station") : QStringLiteral("Disto");
    profile = station->CurrentProfile().name;
    model = T2::GetModelName(station->GetModelCode());
  } else if (kind == 3) {
    type = QStringLiteral("Total Station");
    profile = QStringLiteral("None");
    model = QStringLiteral("Demo");
  } else if (GnssKind(kind)) {
    type = QStringLiteral("GNSS");
    profile = m_app.GnssConfig().m_Profile.GNSSProfile;
    model = m_app.GnssConfig().m_Model.name;
  } else {
    return;
  }
  CTDSRaw& raw = m_app.RawFile();
  if (!raw.OpenRaw(1)) return;
  raw.WriteNote(QSprintf("Instrument Selected: Type=%s,Profile=%s,Model=%s", type, profile, model));
  raw.CloseRaw();
}
