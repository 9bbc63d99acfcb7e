#include "gnss/ui/gnss_bar.h"

#include "gnss/core/texts.h"
#include "gnss/drivers/gnss_manager.h"
#include "gnss/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/menu_dialog.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The press of the measure button.
constexpr int kSoundPress = 2;

/// A caption of two lines ("PDOP" above its value) keeps both lines in view however short the bar makes its
/// buttons.
void KeepLinesInView(CBtn& button) {
  const int lines = static_cast<int>(button.text().count(u'\n')) + 1;
  const int needed = lines * button.fontMetrics().lineSpacing() + CHiDpi::Program().ScaleY(4);
  button.setMinimumHeight(std::max(button.minimumSizeHint().height(), needed));
}

}  // namespace

G2BarSource::G2BarSource(G2& manager, std::function<void(int)> playSound)
    : m_manager(manager), m_playSound(std::move(playSound)) {}
QString G2BarSource::BarSolutionText() { return m_manager.GetBarSolutionText(); }
bool G2BarSource::IsMeasureAllowed() { return m_manager.IsMeasureAllowed() != 0; }
bool G2BarSource::IsReceiverActive() { return m_manager.IsReceiverActive() != 0; }
bool G2BarSource::IsMeasuring() const { return m_manager.m_bMeasuring.load() != 0; }
bool G2BarSource::IsAutoPan() const { return m_manager.m_bAutoPan.load() != 0; }
QString G2BarSource::SatelliteCountText() { return m_manager.GetSatelliteCountText(); }
QString G2BarSource::DopText() { return m_manager.GetDopText(); }
void G2BarSource::NextDopIndex() { m_manager.NextDopIndex(); }
void G2BarSource::OnMeasureButton(int mode) { m_manager.OnMeasureButton(mode); }
void G2BarSource::OnPanButton() { m_manager.OnPanButton(); }
void G2BarSource::RunTaskMenu() { m_manager.RunTaskMenu(); }
void G2BarSource::PlaySound(int sound) {
  if (m_playSound) m_playSound(sound);
}

const std::vector<CGnssBar::ModeRow>& CGnssBar::Modes() {
  static const std::vector<ModeRow> modes = {
      {kBarModeMeasure, &text::GnssModeMeasure},
      {kBarModeStake, &text::GnssModeStake},
      {kBarModeCheck, &text::GnssModeCheck},
      {kBarModeAutoRecord, &text::GnssModeAutoRecord},
      {kBarModeOffset, &text::GnssModeOffset},
      {kBarModePair, &text::GnssModePair},
      {kBarModeReferenceKnown, &text::GnssModeReferenceKnown},
      {kBarModeReferenceHere, &text::GnssModeReferenceHere},
      {kBarModeReferenceAveraged, &text::GnssModeReferenceAveraged},
  };
  return modes;
}

int CGnssBar::DefaultMode(int /*instrumentKind*/) {
  // Both receiver kinds, the plain and the maker's library, start as a rover that measures points.
  return kBarModeMeasure;
}

CGnssBar::CGnssBar(IGnssBarSource& source, QWidget* parent) : CKWToolbar(parent), m_source(source) {
  SetHelpTopic(QStringLiteral("GNSS_Toolbar.htm"));
  // The bar docks beside the map, so its buttons stand one above the other, together at its top, one scaled
  // pixel apart; the rest of the column stays plain.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(CHiDpi::Program().ScaleY(1));
  const struct {
    int id;
    const Text* tip;
  } buttons[] = {
      {kMeasureButton, &text::GnssMeasureTip},
      {kModeButton, &text::GnssModeTip},
      {kSatelliteButton, &text::GnssSatellitesTip},
      {kDopButton, &text::GnssDopTip},
      {kPanButton, &text::GnssPanTip},
      {kTaskButton, &text::GnssTaskTip},
  };
  for (const auto& entry : buttons) {
    auto* button = new CBtn(this);
    // The pan button's tip is a sentence: as a caption it would widen the bar by half; its picture says it.
    // The satellite count is a bare number: a satellite beside it says what it counts.
    const bool pan = entry.id == kPanButton;
    const int picture = pan ? icon::FollowPosition.id : (entry.id == kSatelliteButton ? icon::Satellite.id : 0);
    button->Initialize(entry.id, picture, pan ? QString() : CLoadStr(*entry.tip),
                       pan ? CBtn::Align::Centred : CBtn::Align::IconBeside, 24);
    button->setToolTip(CLoadStr(*entry.tip));
    layout->addWidget(button, entry.id == kMeasureButton ? 2 : 1);
    m_buttons.push_back(button);
  }
  layout->addStretch(1);
  Button(kMeasureButton)->setCheckable(true);
  Button(kPanButton)->setCheckable(true);
  connect(Button(kMeasureButton), &CBtn::Command, this, &CGnssBar::OnMeasure);
  connect(Button(kModeButton), &CBtn::Command, this, &CGnssBar::ShowModeMenu);
  connect(Button(kSatelliteButton), &CBtn::Command, this, [this] { emit SkyPlotRequested(); });
  connect(Button(kDopButton), &CBtn::Command, this, [this] {
    m_source.NextDopIndex();
    Refresh();
  });
  connect(Button(kPanButton), &CBtn::Command, this, [this] {
    m_source.OnPanButton();
    Refresh();
  });
  connect(Button(kTaskButton), &CBtn::Command, this, [this] {
    m_source.RunTaskMenu();
    Refresh();
  });
  SetMeasureMode(kBarModeMeasure);
  Refresh();
}

CBtn* CGnssBar::Button(int command) const {
  for (CBtn* button : m_buttons)
    if (button->Id() == command) return button;
  return nullptr;
}

void CGnssBar::SetMeasureMode(int mode) {
  for (const ModeRow& row : Modes()) {
    if (row.mode != mode) continue;
    m_mode = mode;
    Button(kModeButton)->SetCaption(CLoadStr(*row.name));
    return;
  }
}

void CGnssBar::ResetForInstrument(int instrumentKind) {
  SetMeasureMode(DefaultMode(instrumentKind));
  Refresh();
}

void CGnssBar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  if (layout()) layout()->setSpacing(CHiDpi::Program().ScaleY(1));
}

void CGnssBar::Refresh() {
  CBtn* measure = Button(kMeasureButton);
  // With no link, or no data from it, the button says so rather than standing blank.
  const QString solution = m_source.BarSolutionText();
  measure->SetCaption(solution.isEmpty() ? CLoadStr(text::SolutionInvalid) : solution);
  measure->setEnabled(m_source.IsMeasureAllowed() && m_source.IsReceiverActive());
  measure->setChecked(m_source.IsMeasuring());
  Button(kSatelliteButton)->SetCaption(m_source.SatelliteCountText());
  Button(kDopButton)->SetCaption(m_source.DopText());
  for (CBtn* button : m_buttons) KeepLinesInView(*button);
  Button(kPanButton)->setChecked(m_source.IsAutoPan());
}

void CGnssBar::OnMeasure() {
  // The key map's Measure presses the button as a tap does: not while it is greyed.
  if (CBtn* measure = Button(kMeasureButton); !measure || !measure->isEnabled()) return;
  ++m_presses;
  m_source.PlaySound(kSoundPress);
  m_source.OnMeasureButton(m_mode);
  Refresh();
}

void CGnssBar::ShowModeMenu() {
  CMenu1Dlg menu;
  menu.SetTitle(CLoadStr(text::GnssModeTip));
  menu.SetHelpTopic(QStringLiteral("GNSS_Toolbar.htm"));
  for (const ModeRow& row : Modes())
    if (!modeOffered || modeOffered(row.mode)) menu.AddItem(CLoadStr(*row.name), row.mode, 0);
  if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen || menu.GetSelectedId() < 0) return;
  const int mode = static_cast<int>(menu.GetSelectedId());
  SetMeasureMode(mode);
  if (mode >= kBarModeMeasure && mode <= kBarModeReferenceAveraged && endCheckShot) endCheckShot();
}
