#include "monkey/monkey.h"

#include "app/application.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "app/topo_toolbars.h"
#include "coordsys/texts.h"
#include "data/stake_list.h"
#include "gnss/core/gnss_config.h"
#include "gnss/ui/gnss_bar.h"
#include "instruments/t2.h"
#include "map/model.h"
#include "map/ui/map_widget.h"
#include "map/view.h"
#include "monkey/odd_values.h"
#include "platform/widgets/button.h"
#include "platform/widgets/progress_window.h"
#include "platform/widgets/toolbar.h"
#include "settings/key_map.h"
#include "ui/dialog.h"
#include "ui/wait_window.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

/// The model code of the motorised instrument that the simulator plays.
constexpr std::uint32_t kSimulatedModel = 0x10001;
/// The scripted receiver's model: the newer Hemisphere with the radio and the modem behind its port C, and
/// logging to its own card.
constexpr std::uint32_t kReceiverModel = 0x40004;
constexpr int kReceiverPort = 3;
/// The coordinate system of the receiver's spot, for a project that has none.
constexpr char kReceiverSystem[] = "UTM83-11";
/// Steps between two draws of the instrument to work with.
constexpr long long kConnectEvery = 200;
/// Out of 100 actions on the map's window, or on the project's main menu: those that take one of the ways to
/// staking and the receiver.
constexpr int kWaysShare = 12;
/// Out of 100 actions on any other screen but a menu: those that back out of it, as a user who went the wrong
/// way.
constexpr int kBackOutShare = 4;
constexpr std::size_t kRecentKept = 12;
/// How soon a step that found the program at work looks again.
constexpr std::chrono::milliseconds kSettleCheck{5};
/// Steps that a progress window is left to run before it is decided on again.
constexpr int kProgressPatience = 200;

std::array<char, 600> g_lastAction{};

bool IsShown(const QWidget* widget) {
  return widget->isVisibleTo(widget->window()) && widget->window()->isVisible() && !widget->visibleRegion().isEmpty();
}

/// Makes the window the active one, as a tap on it would; without a display this needs the events run.
void Activate(QWidget& window) {
  if (window.isActiveWindow()) return;
  window.activateWindow();
  QCoreApplication::processEvents();
  if (!window.isActiveWindow()) QApplication::setActiveWindow(&window);
}

/// The shown, enabled widgets of type T inside `window` (and not inside another window).
template <class T>
QList<T*> Shown(QWidget& window) {
  QList<T*> shown;
  for (T* widget : window.findChildren<T*>())
    if (widget->isEnabled() && widget->window() == &window && IsShown(widget)) shown.append(widget);
  return shown;
}

bool IsProgress(const QWidget* window) {
  return qobject_cast<const CProgressWnd*>(window) || qobject_cast<const CWaitDlg*>(window);
}

/// The top screen when it shows how far a long operation has come, or such a window shown beside it.
QWidget* ProgressWindow() {
  QWidget* top = QApplication::activeModalWidget();
  if (top) return IsProgress(top) ? top : nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && IsProgress(window)) return window;
  return nullptr;
}

QString Shortened(const QString& text) {
  QString one = text;
  one.replace('\n', ' ').replace('\t', ' ');
  if (one.size() <= 60) return '"' + one + '"';
  return QStringLiteral("\"%1...\" (%2 characters)").arg(one.left(40)).arg(text.size());
}

QString WindowName(const QWidget& window) {
  QString name = QString::fromLatin1(window.metaObject()->className());
  if (const auto* dialog = qobject_cast<const CKWDialog*>(&window); dialog && !dialog->GetTitle().isEmpty())
    name += QStringLiteral(" \"%1\"").arg(dialog->GetTitle());
  return name;
}

/// The window's name in the count of screens: a long title (a file's name, a typed value) is cut short.
QString ScreenName(const QWidget& window) {
  QString name = QString::fromLatin1(window.metaObject()->className());
  if (const auto* dialog = qobject_cast<const CKWDialog*>(&window); dialog && !dialog->GetTitle().isEmpty())
    name += ' ' + Shortened(dialog->GetTitle().left(40));
  return name;
}

QString WidgetName(const QWidget& widget) {
  QString caption;
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) caption = button->text();
  if (caption.isEmpty()) caption = widget.toolTip();
  if (caption.isEmpty()) caption = widget.accessibleName();
  QString name = QString::fromLatin1(widget.metaObject()->className());
  if (!widget.objectName().isEmpty()) name += ' ' + widget.objectName();
  if (!caption.isEmpty()) name += ' ' + Shortened(caption);
  return name;
}

QPoint RandomPointIn(std::mt19937_64& random, const QRect& rect) {
  return {rect.left() + static_cast<int>(random() % std::max(1, rect.width())),
          rect.top() + static_cast<int>(random() % std::max(1, rect.height()))};
}

/// Types `text` key by key; a character beyond ASCII goes as the text of a key that has no code of its own,
/// as an input method sends it.
void TypeText(QWidget& field, const QString& text) {
  QPointer<QWidget> guard(&field);
  for (qsizetype at = 0; at < text.size() && guard; ++at) {
    const QChar c = text[at];
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
      QTest::keyClick(guard, c.toLatin1());
    } else {
      const qsizetype length = c.isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
      QTest::sendKeyEvent(QTest::Click, guard, Qt::Key_unknown, text.mid(at, length), Qt::NoModifier);
      at += length - 1;
    }
  }
}

void Wheel(QWidget& widget, QPoint at, int delta) {
  QWheelEvent event(at, widget.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace

const char* LastActionForReport() { return g_lastAction.data(); }

Monkey::Monkey(const Options& options) : m_options(options), m_random(options.seed), m_start(Clock::Now()) {
  if (!m_options.logFile.isEmpty()) {
    m_log.setFileName(m_options.logFile);
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      std::fprintf(stderr, "monkey: the log %s could not be written\n", qPrintable(m_options.logFile));
  }
  m_answered = Clock::Now().time_since_epoch().count();
  // The program is between two of the user's actions once its event loop has nothing left to do; a step
  // that falls inside its own work (a screen still being filled) waits for that, so that the next action
  // finds the same screen whatever the machine's speed.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_settled = true; });
  // Every screen is counted as it opens, also one that a single action opens and closes again.
  CKWDialog::SetOpenObserver([this](CKWDialog* dialog) { CountShown(ScreenName(*dialog)); });
  auto* heartbeat = new QTimer(this);
  connect(heartbeat, &QTimer::timeout, this, [this] { m_answered = Clock::Now().time_since_epoch().count(); });
  heartbeat->start(100);
}

void Monkey::Start() {
  m_stopped = false;
  m_nextConnect = m_step;
  if (m_scheduled) return;
  m_scheduled = true;
  QTimer::singleShot(m_options.pace, this, &Monkey::Step);
}

bool Monkey::TimeIsUp() const { return Clock::Now() - m_start >= m_options.length; }

QString Monkey::RecentActions() const {
  std::lock_guard lock(m_mutex);
  QStringList lines(m_recent.begin(), m_recent.end());
  return lines.join('\n');
}

Clock::TimePoint Monkey::LastAnswer() const { return Clock::TimePoint(Clock::Duration(m_answered.load())); }

const QWidget* Monkey::PartOf(const QWidget& widget) {
  const QWidget* window = widget.window();
  for (const QWidget* at = &widget; at && at != window; at = at->parentWidget())
    if (qobject_cast<const CKWToolbar*>(at) || qobject_cast<const QLMMapWidget*>(at)) return at;
  return nullptr;
}

void Monkey::OpenUrl(const QUrl& url) { Note(QStringLiteral("(help page %1 asked for)").arg(url.toString())); }

void Monkey::Step() {
  m_scheduled = false;
  if (m_stopped) return;
  m_scheduled = true;
  if (!m_settled) {
    QTimer::singleShot(kSettleCheck, this, &Monkey::Step);
    return;
  }
  m_settled = false;
  // The next step is due while this one may still be inside a screen that it opened.
  QTimer::singleShot(m_options.pace, this, &Monkey::Step);
  CQuenterlodeApp* app = CQuenterlodeApp::Instance();
  if (TimeIsUp()) {
    Note(QStringLiteral("time is up: the program is closed"));
    m_stopped = true;
    if (app) app->CloseApplication();
    return;
  }
  if (!app || app->IsClosing()) return;
  if (QWidget* progress = ProgressWindow()) {
    // The progress window of the monkey's own connect is left alone; a question asked meanwhile is answered.
    if (!m_connecting) ActOnProgress(*progress);
    return;
  }
  ++m_step;
  CountBarsShown();
  KeepInstrumentConnected();
  Act();
}

void Monkey::Note(const QString& action) {
  const QString line = QStringLiteral("#%1 %2").arg(m_step).arg(action);
  const QByteArray bytes = line.toUtf8();
  std::snprintf(g_lastAction.data(), g_lastAction.size(), "%s", bytes.constData());
  {
    std::lock_guard lock(m_mutex);
    m_recent.push_back(line);
    if (m_recent.size() > kRecentKept) m_recent.pop_front();
  }
  if (m_log.isOpen()) {
    m_log.write(bytes + '\n');
    m_log.flush();
  }
}

void Monkey::Log(const QString& line) {
  if (!m_log.isOpen()) return;
  m_log.write(line.toUtf8() + '\n');
  m_log.flush();
}

void Monkey::CountShown(const QString& screen) {
  ++m_reached[screen];
  Log(QStringLiteral("(%1 shows)").arg(screen));
}

void Monkey::CountBarsShown() {
  CQuenterlodeApp* app = CQuenterlodeApp::Instance();
  CMainFrame* frame = app ? app->GetFrame() : nullptr;
  QStringList shown;
  if (frame && frame->isVisible())
    for (const CKWToolbar* bar : frame->findChildren<CKWToolbar*>())
      if (bar->isVisible()) shown.append(QString::fromLatin1(bar->metaObject()->className()));
  shown.sort();
  shown.removeDuplicates();
  for (const QString& bar : shown)
    if (!m_barsShown.contains(bar)) CountShown(bar);
  m_barsShown = shown;
}

QStringList Monkey::ScreensReached() const {
  std::vector<std::pair<QString, int>> screens(m_reached.begin(), m_reached.end());
  std::stable_sort(screens.begin(), screens.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  QStringList lines;
  for (const auto& [screen, times] : screens) lines.append(QStringLiteral("%1 %2").arg(times, 6).arg(screen));
  return lines;
}

void Monkey::KeepInstrumentConnected() {
  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
  T2* station = app.GetT2();
  if (!station || m_connecting || m_step < m_nextConnect) return;
  if (app.GetDocument().GetProjectName().isEmpty()) return;
  // Only from the main menu or the map, where a user would go to the instrument screen or its bar.
  QWidget* top = QApplication::activeModalWidget();
  if (top && QString::fromLatin1(top->metaObject()->className()) != QLatin1String("CMenu1Dlg")) return;
  m_nextConnect = m_step + kConnectEvery;
  const auto wanted = static_cast<Instrument>(m_random() % Index(Instrument::Count));
  const bool receiver = app.Commands().gnssActive();
  const int kind = app.GetInstrumentKind();
  if (wanted == Instrument::TotalStation && station->isConnected && !receiver) return;
  if (wanted == Instrument::Rover && receiver && kind == kRoleRover) return;
  if (wanted == Instrument::Base && receiver && kind == kRoleReference) return;
  // What is connected goes first, as the instrument screen disconnects it before another connects.
  if (station->isConnected) {
    Note(QStringLiteral("disconnect the simulated total station"));
    station->Disconnect(0);
  }
  if (app.IsClosing()) return;
  if (app.Commands().gnssActive()) {
    Note(QStringLiteral("disconnect the receiver"));
    app.Commands().gnssConnect(0);
  }
  if (app.IsClosing()) return;
  ++m_connectTries[Index(wanted)];
  m_connecting = true;
  const bool connected = wanted == Instrument::TotalStation ? ConnectStation() : ConnectReceiver(wanted);
  m_connecting = false;
  if (connected) ++m_connections[Index(wanted)];
  Note(connected ? QStringLiteral("(it is connected)") : QStringLiteral("(it did not connect)"));
  if (app.IsClosing()) return;
  if (app.Commands().resetInstrumentBar) app.Commands().resetInstrumentBar();
  if (CMainFrame* frame = app.GetFrame()) frame->ShowBars();
}

bool Monkey::ConnectStation() {
  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
  T2* station = app.GetT2();
  Note(QStringLiteral("connect the simulated total station on port 1"));
  app.SetInstrumentKind(2);
  station->SelectModel(kSimulatedModel, 1);
  station->CurrentProfile().instrumentPort.Port = 1;
  return station->Connect() == 1;
}

bool Monkey::ConnectReceiver(Instrument role) {
  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
  const int mode = role == Instrument::Base ? kRoleReference : kRoleRover;
  Note(QStringLiteral("connect the scripted receiver on port %1 as a %2")
           .arg(kReceiverPort)
           .arg(role == Instrument::Base ? QStringLiteral("base") : QStringLiteral("rover")));
  // The role's first profile, or a new one where the screens have deleted them all, set to the receiver.
  CGPSConfig& config = app.GnssConfig();
  int profile = -1;
  for (int i = config.ProfileCount() - 1; i >= 0; --i)
    if (config.ProfileAt(i)->GNSSMode == mode) profile = i;
  if (profile >= 0)
    config.SelectProfile(profile);
  else
    config.AddProfile(role == Instrument::Base ? QStringLiteral("Base") : QStringLiteral("Rover"), mode);
  structProfileG2& p = config.m_Profile;
  p.GNSSMode = mode;
  p.GNSSModel = kReceiverModel;
  config.ReloadReceiverModel();
  p.port.Port = kReceiverPort;
  p.port.Baud = 115200;
  p.AntennaModel = QStringLiteral("User Defined");
  p.AntennaDesc = QStringLiteral("User Defined");
  p.AntennaHeight = 2.0;
  // Corrections through the receiver's radio; its modem and the handheld's internet link reach the caster.
  p.CorrectionMode = 4;
  p.RadioModel = 0x400000;
  p.CorrectionMsg = 2;
  p.MobileMode = 8;
  p.InternetAPN = QByteArrayLiteral("internet");
  p.InternetMode = 8;
  p.NTRIPIPAddress = QByteArrayLiteral("127.0.0.1");
  p.NTRIPPort = static_cast<std::uint16_t>(m_options.casterPort);
  // A project without a system takes the one of the receiver's spot.
  if (app.GetCoordSys().isEmpty()) {
    app.SetCoordSys(QString::fromLatin1(kReceiverSystem));
    app.SetGeoidModel(CLoadStr(text::NoGeoidEllipsoidHeights));
  }
  app.SetInstrumentKind(mode);
  return app.Commands().gnssConnect(1) == 1;
}

bool Monkey::TakeAWay(QWidget& window) {
  CQuenterlodeApp* app = CQuenterlodeApp::Instance();
  if (!app || app->GetDocument().GetProjectName().isEmpty()) return false;
  if (&window != app->GetFrame()) {
    // The project's main menu goes to the map with its Topo button.
    auto* menu = qobject_cast<CKWDialog*>(&window);
    if (!menu || QString::fromLatin1(window.metaObject()->className()) != QLatin1String("CMenu1Dlg") ||
        menu->GetTitle() != app->GetDocument().GetProjectName())
      return false;
    QAbstractButton* topo = menu->OkButton();
    if (!topo || !topo->isEnabled() || !IsShown(topo)) return false;
    Note(QStringLiteral("tap %1 on %2 for the map").arg(WidgetName(*topo), WindowName(window)));
    QTest::mouseClick(topo, Qt::LeftButton, {}, topo->rect().center());
    return true;
  }
  switch (m_random() % 4) {
    case 0:
      Note(QStringLiteral("tap Staking on the topo bar"));
      return app->Commands().RunCommand(CTopoToolbar3::kCmdStaking);
    case 1:
      Note(QStringLiteral("press the key that stakes the next point of the list"));
      return app->Commands().RunAction(KeyMapAction::StakePnt);
    case 2:
      return TapPointToStake();
    default:
      return TapReceiverBar();
  }
}

bool Monkey::TapPointToStake() {
  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
  CMainFrame* frame = app.GetFrame();
  auto* map = frame ? frame->findChild<QLMMapWidget*>(QStringLiteral("map")) : nullptr;
  if (!map || !IsShown(map)) return false;
  const StakingListQV& list = app.GetStakeList();
  Pnt point;
  if (!list.NextPointToStake(nullptr, &point)) return false;
  for (auto further = m_random() % 4; further > 0; --further) {
    const Pnt current = point;
    list.NextPointToStake(&current, &point);
  }
  QLMView& view = frame->MapView();
  const auto pixelOf = [&view, &point] {
    const auto origin = view.Model().Origin();
    return view.GetProjector()
        .ToPixels({point.easting - origin[0], point.northing - origin[1], point.elevation - origin[2]})
        .toPoint();
  };
  QPoint at = pixelOf();
  if (!map->rect().contains(at)) {
    // Off the map: the whole project is brought into view first, as the view bar's button does.
    Note(QStringLiteral("zoom to the whole project"));
    view.FitWorld();
    map->update();
    at = pixelOf();
    if (!map->rect().contains(at)) return false;
  }
  Note(QStringLiteral("tap the point to stake %1 at %2,%3 on the map").arg(point.name).arg(at.x()).arg(at.y()));
  QTest::mouseClick(map, Qt::LeftButton, {}, at);
  return true;
}

bool Monkey::TapReceiverBar() {
  CQuenterlodeApp& app = *CQuenterlodeApp::Instance();
  CMainFrame* frame = app.GetFrame();
  CKWToolbar* instrument = frame ? frame->BarIfMade(FrameBar::Instrument) : nullptr;
  auto* bar = instrument ? instrument->findChild<CGnssBar*>() : nullptr;
  if (!bar || !IsShown(bar)) return false;
  QList<CBtn*> buttons;
  for (const int command : {CGnssBar::kTaskButton, CGnssBar::kSatelliteButton, CGnssBar::kMeasureButton})
    if (CBtn* button = bar->Button(command); button && button->isEnabled() && IsShown(button)) buttons.append(button);
  CBtn* button = Pick(buttons);
  if (!button) return false;
  Note(QStringLiteral("tap %1 on the receiver's bar").arg(WidgetName(*button)));
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  return true;
}

void Monkey::Act() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    ActOnPopup(*popup);
    return;
  }
  QWidget* window = QApplication::activeModalWidget();
  if (!window) {
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup) windows.append(top);
    // The toolkit keeps its windows in no fixed order; the same windows make the same choice.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const QWidget* a, const QWidget* b) { return WindowName(*a) < WindowName(*b); });
    window = Pick(windows);
  }
  if (window) ActOn(*window);
}

void Monkey::ActOnProgress(QWidget& window) {
  // One that is still there after a while is decided on again, as a user would lose patience.
  if (m_progressSeen == &window && ++m_progressSteps % kProgressPatience != 0) return;
  if (m_progressSeen != &window) m_progressSteps = 0;
  m_progressSeen = &window;
  // The draw follows from the seed and the step that the window came in: a window that showed a moment
  // longer in another run changes no later choice.
  std::mt19937_64 draw(m_options.seed ^ (static_cast<std::uint64_t>(m_step) * 0x9e3779b97f4a7c15ull) ^
                       static_cast<std::uint64_t>(m_progressSteps));
  if (draw() % 3 != 0) {
    Note(QStringLiteral("(%1 left to run)").arg(WindowName(window)));
    return;
  }
  if (const QList<QAbstractButton*> buttons = Shown<QAbstractButton>(window); !buttons.isEmpty()) {
    QAbstractButton* cancel = buttons.front();
    Note(QStringLiteral("tap %1 on %2").arg(WidgetName(*cancel), WindowName(window)));
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
  } else {
    Note(QStringLiteral("key Esc on %1").arg(WindowName(window)));
    QTest::keyClick(&window, Qt::Key_Escape);
  }
}

void Monkey::ActOnPopup(QWidget& popup) {
  if (auto* menu = qobject_cast<QMenu*>(&popup)) {
    QList<QAction*> items;
    for (QAction* action : menu->actions())
      if (action->isEnabled() && action->isVisible() && !action->isSeparator()) items.append(action);
    if (QAction* item = Pick(items); item && m_random() % 8 != 0) {
      Note(QStringLiteral("choose %1 in the pop-up menu").arg(Shortened(item->text())));
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      return;
    }
  }
  static constexpr std::array<Qt::Key, 4> keys = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Down, Qt::Key_Up};
  const Qt::Key key = keys[m_random() % keys.size()];
  Note(QStringLiteral("key %1 in the pop-up %2").arg(QKeySequence(key).toString(), WindowName(popup)));
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == &popup ? focus : &popup, key);
}

void Monkey::ActOn(QWidget& window) {
  Activate(window);
  // On the map's window some actions take a way to staking and to the receiver's screens, which taps at
  // random find seldom.
  if (m_random() % 100 < kWaysShare && TakeAWay(window)) return;
  // Menus are left by their own buttons: Esc on a main menu closes the program.
  const bool menu = QString::fromLatin1(window.metaObject()->className()) == QLatin1String("CMenu1Dlg");
  if (qobject_cast<CKWDialog*>(&window) && !menu && m_random() % 100 < kBackOutShare) {
    Note(QStringLiteral("key Esc to back out of %1").arg(WindowName(window)));
    QTest::keyClick(&window, Qt::Key_Escape);
    return;
  }
  // Out of 100: taps, typing, list rows, list entries and tabs, gestures, keys, a new window size.
  const int roll = static_cast<int>(m_random() % 100);
  bool done = false;
  if (roll < 40)
    done = TapButton(window);
  else if (roll < 62)
    done = TypeValue(window);
  else if (roll < 72)
    done = ChooseRow(window);
  else if (roll < 80)
    done = TurnList(window);
  else if (roll < 90)
    done = Gesture(window);
  else if (roll < 98)
    done = PressKey(window);
  else
    done = Resize(window);
  if (!done && !TapButton(window)) PressKey(window);
}

bool Monkey::TapButton(QWidget& window) {
  QAbstractButton* button = PickByPart(Shown<QAbstractButton>(window));
  if (!button) return false;
  const QWidget* part = PartOf(*button);
  Note(QStringLiteral("tap %1 on %2%3")
           .arg(WidgetName(*button), part ? QString::fromLatin1(part->metaObject()->className()) + " on " : QString(),
                WindowName(window)));
  // A check box or a radio button takes taps on its mark.
  const bool marked = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
  const QPoint at = marked ? QPoint(button->height() / 2, button->height() / 2) : button->rect().center();
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
  return true;
}

bool Monkey::TypeValue(QWidget& window) {
  QList<QWidget*> fields;
  for (QLineEdit* edit : Shown<QLineEdit>(window))
    if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) fields.append(edit);
  for (QAbstractSpinBox* spin : Shown<QAbstractSpinBox>(window))
    if (!spin->isReadOnly()) fields.append(spin);
  for (QPlainTextEdit* text : Shown<QPlainTextEdit>(window))
    if (!text->isReadOnly()) fields.append(text);
  for (QTextEdit* text : Shown<QTextEdit>(window))
    if (!text->isReadOnly()) fields.append(text);
  QWidget* field = PickByPart(fields);
  if (!field) return false;
  const QString value = OddValue(m_random);
  const int finish = static_cast<int>(m_random() % 10);
  const bool tap = m_random() % 2;
  Note(QStringLiteral("type %1 into %2 on %3, then %4")
           .arg(Shortened(value), WidgetName(*field), WindowName(window),
                finish < 5   ? QStringLiteral("Tab")
                : finish < 8 ? QStringLiteral("Return")
                             : QStringLiteral("nothing")));
  QPointer<QWidget> guard(field);
  if (tap)
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
  else
    field->setFocus(Qt::MouseFocusReason);
  if (!guard || !guard->isVisible()) return true;  // the tap itself opened a screen or closed this one
  if (auto* edit = qobject_cast<QLineEdit*>(field)) {
    edit->selectAll();
    if (value.size() <= 40)
      TypeText(*edit, value);
    else
      edit->insert(value);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
    spin->selectAll();
    TypeText(*spin, value.left(40));
  } else {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    TypeText(*field, value.left(200));
  }
  if (!guard || !guard->isVisible()) return true;
  if (finish < 5)
    QTest::keyClick(guard, Qt::Key_Tab);
  else if (finish < 8)
    QTest::keyClick(guard, Qt::Key_Return);
  return true;
}

bool Monkey::ChooseRow(QWidget& window) {
  QList<QAbstractItemView*> views;
  for (QAbstractItemView* view : Shown<QAbstractItemView>(window))
    if (view->model() && view->model()->rowCount(view->rootIndex()) > 0) views.append(view);
  QAbstractItemView* view = PickByPart(views);
  if (!view) return false;
  const QAbstractItemModel& model = *view->model();
  const int rows = model.rowCount(view->rootIndex()), columns = std::max(1, model.columnCount(view->rootIndex()));
  const int row = static_cast<int>(m_random() % rows);
  const int column = static_cast<int>(m_random() % columns);
  const QModelIndex cell = model.index(row, column, view->rootIndex());
  const bool twice = m_random() % 4 == 0;
  view->scrollTo(cell);
  const QRect rect = view->visualRect(cell);
  if (rect.isEmpty()) return false;
  Note(QStringLiteral("%1 row %2, column %3 (%4) of %5 on %6")
           .arg(twice ? QStringLiteral("double-tap") : QStringLiteral("tap"))
           .arg(cell.row() + 1)
           .arg(cell.column() + 1)
           .arg(Shortened(cell.data().toString()), WidgetName(*view), WindowName(window)));
  if (twice)
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  else
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  return true;
}

bool Monkey::TurnList(QWidget& window) {
  QList<QWidget*> lists;
  for (QComboBox* combo : Shown<QComboBox>(window)) lists.append(combo);
  for (QTabBar* tabs : Shown<QTabBar>(window)) lists.append(tabs);
  for (QAbstractSlider* slider : Shown<QAbstractSlider>(window)) lists.append(slider);
  QWidget* list = PickByPart(lists);
  if (!list) return false;
  if (auto* tabs = qobject_cast<QTabBar*>(list)) {
    const int tab = static_cast<int>(m_random() % std::max(1, tabs->count()));
    Note(QStringLiteral("tap tab %1 (%2) on %3").arg(tab + 1).arg(Shortened(tabs->tabText(tab)), WindowName(window)));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    return true;
  }
  const Qt::Key key = m_random() % 2 ? Qt::Key_Down : Qt::Key_Up;
  const int times = 1 + static_cast<int>(m_random() % 3);
  Note(QStringLiteral("key %1 %2 times on %3 on %4")
           .arg(QKeySequence(key).toString())
           .arg(times)
           .arg(WidgetName(*list), WindowName(window)));
  list->setFocus(Qt::TabFocusReason);
  QPointer<QWidget> guard(list);
  for (int i = 0; i < times && guard && guard->isVisible(); ++i) QTest::keyClick(guard, key);
  return true;
}

bool Monkey::Gesture(QWidget& window) {
  QList<QWidget*> targets{&window};
  for (QWidget* widget : Shown<QWidget>(window))
    if (!qobject_cast<QAbstractButton*>(widget)) targets.append(widget);
  QWidget* target = PickByPart(targets);
  const QPoint from = RandomPointIn(m_random, target->rect()), to = RandomPointIn(m_random, target->rect());
  QPointer<QWidget> guard(target);
  switch (m_random() % 3) {
    case 0:
      Note(QStringLiteral("tap at %1,%2 on %3 on %4")
               .arg(from.x())
               .arg(from.y())
               .arg(WidgetName(*target), WindowName(window)));
      QTest::mouseClick(target, Qt::LeftButton, {}, from);
      break;
    case 1: {
      Note(QStringLiteral("drag from %1,%2 to %3,%4 on %5 on %6")
               .arg(from.x())
               .arg(from.y())
               .arg(to.x())
               .arg(to.y())
               .arg(WidgetName(*target), WindowName(window)));
      QTest::mousePress(target, Qt::LeftButton, {}, from);
      for (int part = 1; part <= 4 && guard; ++part) QTest::mouseMove(guard, from + (to - from) * part / 4);
      if (guard) QTest::mouseRelease(guard, Qt::LeftButton, {}, to);
      break;
    }
    default: {
      const int delta = m_random() % 2 ? 120 : -120;
      Note(QStringLiteral("wheel %1 at %2,%3 on %4 on %5")
               .arg(delta)
               .arg(from.x())
               .arg(from.y())
               .arg(WidgetName(*target), WindowName(window)));
      Wheel(*target, from, delta);
      break;
    }
  }
  return true;
}

bool Monkey::PressKey(QWidget& window) {
  // Escape backs out of a screen; the rest are keys a hardware keypad or a keyboard gives.
  static constexpr std::array<Qt::Key, 20> keys = {Qt::Key_Escape, Qt::Key_Escape,    Qt::Key_Return, Qt::Key_Enter,
                                                   Qt::Key_Tab,    Qt::Key_Backtab,   Qt::Key_Up,     Qt::Key_Down,
                                                   Qt::Key_Left,   Qt::Key_Right,     Qt::Key_PageUp, Qt::Key_PageDown,
                                                   Qt::Key_Space,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_F1,
                                                   Qt::Key_F2,     Qt::Key_F5,        Qt::Key_1,      Qt::Key_Home};
  const Qt::Key key = keys[m_random() % keys.size()];
  QWidget* focus = QApplication::focusWidget();
  QWidget* target = focus && focus->window() == &window ? focus : &window;
  Note(QStringLiteral("key %1 on %2 on %3").arg(QKeySequence(key).toString(), WidgetName(*target), WindowName(window)));
  QTest::keyClick(target, key);
  return true;
}

bool Monkey::Resize(QWidget&) {
  CQuenterlodeApp* app = CQuenterlodeApp::Instance();
  CMainFrame* frame = app ? app->GetFrame() : nullptr;
  if (!frame) return false;
  static constexpr std::array<QSize, 6> sizes = {QSize(320, 240), QSize(240, 320),  QSize(480, 640),
                                                 QSize(640, 480), QSize(1024, 640), QSize(800, 600)};
  const QSize size = sizes[m_random() % sizes.size()];
  Note(QStringLiteral("resize the window to %1 x %2").arg(size.width()).arg(size.height()));
  frame->resize(size);
  return true;
}
