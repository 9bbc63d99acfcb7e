#include "map/ui/view_control_bar.h"

#include "map/ui/texts.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"

namespace {
constexpr int kLargeMachine = 1947;
}

CViewControlDlg::CViewControlDlg(QLMView& view, IViewControlFrame& frame, QWidget* parent)
    : CKWToolbar(parent), m_view(view), m_frame(frame) {
  SetHelpTopic("View_Control.htm");
  InitButtons();
}

CBtn* CViewControlDlg::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CViewControlDlg::InitButtons() {
  if (m_initialised) return;
  const bool large = m_view.Host().MachineType() == kLargeMachine;
  const struct {
    int id;
    int icon;
    Text caption;
    bool toggle;
  } buttons[] = {{kNextPage, 2653, text::ViewNextPage, false},
                 {kObservations, 424, text::ViewObservations, true},
                 {kReset, 690, text::ViewReset, false},
                 {kZoom, 683, text::ViewZoom, true},
                 {kZoomWindow, 689, text::ViewZoomWindow, true},
                 {kPrevious, 2799, text::ViewPrevious, false},
                 {kPan, 402, text::ViewPan, true},
                 {kOrbit, large ? 691 : 716, large ? text::ViewOrbitLarge : text::ViewOrbit, true},
                 {kMapSettings, 3033, text::ViewMapSettings, false},
                 {kSurfaces, 3035, text::ViewSurfaces, false},
                 {kBackgrounds, 3034, text::ViewBackgrounds, false},
                 {kHelp, 592, text::ViewHelp, false},
                 {k3DControl, 691, text::View3DControl, false},
                 {kFullColour, 692, text::ViewFullColour, true}};
  for (const auto& b : buttons) {
    auto* button = new CBtn(this);
    button->Initialize(b.id, b.icon, CLoadStr(b.caption), CBtn::Align::Centred, 32);
    button->setCheckable(b.toggle);
    connect(button, &CBtn::Command, this, &CViewControlDlg::OnCommand);
    m_buttons[b.id] = button;
    m_captions[b.id] = button->text();
    m_icons[b.id] = b.icon;
  }
  m_buttons[kObservations]->SetDisabledIcon(3217);
  m_buttons[kHelp]->SetDisabledIcon(3220);
  ShowButtonPage();
  m_initialised = 1;
}

void CViewControlDlg::ShowButtonPage() {
  m_buttons[kFullColour]->hide();
  if (m_view.Host().MachineType() == kLargeMachine) return;
  const bool first = m_page == 0;
  m_icons[kNextPage] = first ? 2653 : 516;
  for (int id : {kObservations, kReset, kZoom, kZoomWindow, kPrevious, kPan}) m_buttons[id]->setVisible(first);
  for (int id : {kOrbit, kMapSettings, kSurfaces, kBackgrounds, kHelp, k3DControl}) m_buttons[id]->setVisible(!first);
  // The page's form depends on which buttons it shows.
  FitCaptions();
}

void CViewControlDlg::SetFullColour(int state) {
  if (state == m_fullColour) return;
  m_fullColour = state;
  m_view.SetFullColour(state, 1);
}

void CViewControlDlg::SetMode(int mode, int on) {
  switch (mode) {
    case kZoomMode:
      m_frame.SetZoomMode(on);
      break;
    case kZoomWindowMode:
      m_frame.SetZoomWindowMode(on);
      break;
    case kPanMode:
      m_frame.SetPanMode(on);
      break;
    default:
      break;
  }
}

void CViewControlDlg::ToggleMode(int mode) {
  if (m_mode == mode) {
    m_mode = kNone;
    SetMode(mode, 0);
  } else {
    m_mode = mode;
    SetMode(mode, 1);
  }
  // Zoom, zoom window and pan stand in for the orbit for a while; when they end it comes back.
  if (m_mode == kNone && m_orbitOn) m_frame.SetOrbitMode(1);
  ShowButtonPage();
  Refresh();
}

void CViewControlDlg::OnCommand(int id) {
  switch (id) {
    case kNextPage:
      m_page = 1 - m_page;
      ShowButtonPage();
      break;
    case kReset:
      m_frame.ZoomExtents();
      m_mode = kNone;
      m_orbitOn = 0;
      ShowButtonPage();
      Refresh();
      break;
    case kZoom:
      ToggleMode(kZoomMode);
      break;
    case kZoomWindow:
      ToggleMode(kZoomWindowMode);
      break;
    case kPan:
      ToggleMode(kPanMode);
      break;
    case kOrbit: {
      const int state = m_buttons[kOrbit]->GetCheck() ? 1 : 0;
      m_orbitOn = state;
      if (state || m_mode == kOrbitMode) m_mode = state ? kOrbitMode : kNone;
      m_frame.SetOrbitMode(state);
      Refresh();
      break;
    }
    case kPrevious:
      m_frame.RestorePreviousCamera();
      break;
    case kFullColour:
      m_fullColour = m_fullColour ? 0 : 1;
      m_view.SetFullColour(m_fullColour, 1);
      m_view.Update(0);
      break;
    case kBackgrounds:
      m_frame.OpenBackgroundManager();
      break;
    case kSurfaces:
      m_frame.OpenSurfaceManager();
      break;
    case kMapSettings:
      m_frame.OpenMapSettings();
      break;
    case k3DControl:
      m_frame.Show3DControlBar();
      break;
    case kHelp:
      Help();
      break;
    case kObservations:
      m_frame.ShowObservationToolbar(m_buttons[kObservations]->GetCheck());
      break;
    default:
      break;
  }
}

void CViewControlDlg::Help() {
  const int kind = m_view.Host().InstrumentKind();
  int instrument = -1;
  if (m_frame.InstrumentBarVisible()) {
    if (kind == 2 || kind == 3 || kind == 256) instrument = 1;
    if (kind == 4 || kind == 16 || kind == 32) instrument = 2;
  }
  const int types[3] = {0, instrument, m_frame.CurrentBarType()};
  const Text labels[3] = {text::HelpMap, text::HelpInstrument, text::HelpBar};
  std::vector<std::pair<int, QString>> items;
  for (int i = 0; i < 3; ++i)
    if (types[i] >= 0 && m_frame.HasBarHelp(types[i])) items.emplace_back(i + 1, CLoadStr(labels[i]));
  items.emplace_back(0, CLoadStr(text::HelpClose));
  CBtn* button = m_buttons[kHelp];
  const int chosen = m_frame.ChooseFromMenu(items, button->mapToGlobal(button->rect().bottomRight()));
  if (chosen >= 1 && chosen <= 3) m_frame.ShowBarHelp(types[chosen - 1]);
}

void CViewControlDlg::Refresh() {
  if (!m_initialised) return;
  m_buttons[kFullColour]->SetCheck(m_fullColour == 0);
  m_buttons[kZoom]->SetCheck(m_mode == kZoomMode);
  m_buttons[kZoomWindow]->SetCheck(m_mode == kZoomWindowMode);
  m_buttons[kPan]->SetCheck(m_mode == kPanMode);
  m_buttons[kOrbit]->SetCheck(m_mode == kOrbitMode);
  bool anyHelp = false;
  for (int type : {0, 1, 2, m_frame.CurrentBarType()})
    if (type >= 0 && m_frame.HasBarHelp(type)) anyHelp = true;
  m_buttons[kHelp]->setEnabled(anyHelp);
  m_buttons[kBackgrounds]->setEnabled(m_frame.HasBackgroundManager());
  m_buttons[kSurfaces]->setEnabled(m_frame.HasSurfaceManager());
  m_buttons[k3DControl]->setEnabled(m_frame.Has3DCtrlBar());
  const int kind = m_view.Host().InstrumentKind();
  const bool noInstrument = kind == 1 || kind == 64;
  m_buttons[kObservations]->setEnabled(!noInstrument);
  if (noInstrument && m_frame.ObservationToolbarShown()) m_frame.ShowObservationToolbar(false);
  m_buttons[kObservations]->SetCheck(m_frame.ObservationToolbarShown());
}

bool CViewControlDlg::PreTranslateKey(const QKeyEvent& key) {
  if (!m_initialised || m_mode == kNone || key.type() != QEvent::KeyPress) return false;
  switch (key.key()) {
    case Qt::Key_Left:
      if (m_mode == kZoomMode || m_mode == kPanMode) m_view.PanStep(1, 0, 0);
      if (m_mode == kOrbitMode) m_view.OrbitStep(1, 0);
      break;
    case Qt::Key_Right:
      if (m_mode == kZoomMode || m_mode == kPanMode) m_view.PanStep(-1, 0, 0);
      if (m_mode == kOrbitMode) m_view.OrbitStep(-1, 0);
      break;
    case Qt::Key_Up:
      if (m_mode == kZoomMode) m_view.ZoomStep(1, 0);
      if (m_mode == kPanMode) m_view.PanStep(0, -1, 0);
      if (m_mode == kOrbitMode) m_view.OrbitStep(0, -1);
      break;
    case Qt::Key_Down:
      if (m_mode == kZoomMode) m_view.ZoomStep(-1, 0);
      if (m_mode == kPanMode) m_view.PanStep(0, 1, 0);
      if (m_mode == kOrbitMode) m_view.OrbitStep(0, 1);
      break;
    case Qt::Key_Escape:
      if (m_mode == kZoomMode || m_mode == kPanMode || m_mode == kZoomWindowMode) ToggleMode(m_mode);
      break;
    default:
      break;
  }
  // Keys do not reach other windows while a camera mode is on.
  return true;
}

void CViewControlDlg::Layout() {
  if (m_view.Host().MachineType() == kLargeMachine) return;
  // The seven buttons of a page share the bar's width.
  const int w = width() / 7 - 1;
  const int h = height();
  int x = 1;
  m_buttons[kNextPage]->setGeometry(x, 0, w, h);
  x += w + 1;
  m_buttons[kObservations]->setGeometry(x, 0, w, h);
  m_buttons[kOrbit]->setGeometry(x, 0, w, h);
  const int afterOrbit = x + w + 1;
  x = afterOrbit;
  for (int id : {kReset, kZoom, kZoomWindow, kPrevious}) {
    m_buttons[id]->setGeometry(x, 0, w, h);
    x += w + 1;
  }
  m_buttons[kPan]->setGeometry(x, 0, std::max(w, width() - x), h);
  const int share = (width() - afterOrbit) / 5 - 1;
  x = afterOrbit;
  for (int id : {kMapSettings, kSurfaces, kBackgrounds, kHelp, k3DControl}) {
    m_buttons[id]->setGeometry(x, 0, share, h);
    x += share + 1;
  }
  FitCaptions();
}

void CViewControlDlg::FitCaptions() {
  // Each button first takes the form its own width allows: its caption beside its picture, the caption alone
  // (the picture gave way), or the picture alone (the caption went to the tooltip).
  int captionsAlone = 0, picturesAlone = 0;
  for (const auto& [id, caption] : m_captions) {
    CBtn& button = *m_buttons[id];
    button.SetIcon(m_icons[id]);
    FitCaption(button, caption);
    // A caption that fits alone on one line may still stand beside the picture on two.
    if (const qsizetype blank = caption.indexOf(u' ');
        blank > 0 && !button.text().isEmpty() && !button.IconShown() && !button.text().contains(u'\n')) {
      button.SetCaption(caption.left(blank) + u'\n' + caption.mid(blank + 1));
      if (!button.IconShown()) button.SetCaption(caption);
    }
    if (!button.isVisibleTo(this)) continue;
    if (button.text().isEmpty())
      ++picturesAlone;
    else if (!button.IconShown())
      ++captionsAlone;
  }
  // Then the shown page reads alike. One picture among words reads well, several break the row: where more
  // than one button can show no caption every button shows its picture alone. Where a caption had to drop its
  // picture, no button shows a picture beside its caption.
  for (const auto& [id, caption] : m_captions) {
    CBtn& button = *m_buttons[id];
    if (button.text().isEmpty()) continue;
    if (picturesAlone > 1 && HasIcon(button.IconId())) {
      button.SetCaption(QString());
      button.setToolTip(caption);
    } else if (captionsAlone > 0) {
      FitCaption(button, caption);
      button.SetIcon(0);
    }
  }
  int lines = 1;
  for (const auto& [id, caption] : m_captions)
    if (m_buttons[id]->isVisibleTo(this))
      lines = std::max(lines, static_cast<int>(m_buttons[id]->text().count(u'\n')) + 1);
  if (lines != m_captionLines) {
    m_captionLines = lines;
    updateGeometry();
  }
}

QSize CViewControlDlg::sizeHint() const {
  const CHiDpi& dpi = CHiDpi::Program();
  const auto found = m_buttons.find(kReset);
  const QFontMetrics metrics(found == m_buttons.end() ? font() : found->second->font());
  const int captions = m_captionLines * metrics.lineSpacing() + dpi.ScaleY(4);
  return {dpi.ScaleX(400), std::max(minimumHeight(), captions)};
}

void CViewControlDlg::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  Layout();
}

void CViewControlDlg::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}
