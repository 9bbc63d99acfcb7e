#include "gnss/drivers/gnss_manager.h"

#include "coordsys/coordsys_library.h"
#include "coordsys/texts.h"
#include "gnss/core/texts.h"
#include "gnss/drivers/texts.h"
#include "instruments/frame_assembler.h"
#include "instruments/texts.h"
#include "platform/base/clock_sleeps.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"
#include "platform/devices/pseudo_terminal.h"
#include "platform/survey/computations.h"
#include "simulator/nmea_receiver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class ScriptPrompt : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told.push_back(message); }
  bool Ask(const QString& question, const QString&) override {
    asked.push_back(question);
    return false;
  }
  QStringList told, asked;
};

class UtmSetup : public ICoordSysSetup {
 public:
  [[nodiscard]] QString GetCoordSys() const override { return system; }
  [[nodiscard]] QString GetGeoidModelName() const override { return CLoadStr(text::NoGeoidModel); }
  bool RunSelectionDialog(const QString&) override { return false; }
  QString system = "UTM83-11";
};

/// The application as the manager sees it, recording what it is asked to show.
class FakeApplication : public IGnssHost {
 public:
  bool RunWaitDlg(const QString&, const QString&, const std::function<void(int)>& start, bool) override {
    ended.Reset();
    error.clear();
    start(1);
    ended.Wait();
    return error.isEmpty();
  }
  void SetWaitMessage(int, const QString&) override {}
  void SetWaitResult(int, const QString& text) override { results.push_back(text); }
  void SetWaitError(int, const QString& text) override {
    std::lock_guard lock(mutex);
    if (error.isEmpty()) error = text;
  }
  void FailWaitDlg(int run, const QString& text) override {
    if (!text.isEmpty()) SetWaitError(run, text);
    ended.Set();
  }
  void SaveSettings() override { savedOnScreensThread.push_back(QThread::currentThread() == qApp->thread()); }
  void WriteRawNote(const QString& text) override { notes.push_back(text); }
  IUserPrompt& Prompt() override { return prompt; }
  ICoordSysSetup* CoordSysSetup() override { return &setup; }
  bool ShowInfoWithCheck(const QString&, const QString&, const QString&) override { return true; }
  void SetWaitCursor(bool) override {}
  [[nodiscard]] int InstrumentKind() const override { return 4; }
  void SetObservationMode(int mode) override { observationMode = mode; }
  void ShowObservationToolbar(bool on) override { observationShown = on; }
  void ShowGnssReading(const G2Data& data) override { readings.push_back(data); }
  void ResetControlBar() override {}
  void RefreshControlBar() override {}
  void PostBarNotice(const QString& title, const QString& text, bool, bool) override {
    std::lock_guard lock(mutex);
    notices.push_back(title);
    noticeTexts.push_back(text);
  }
  [[nodiscard]] bool IsSatelliteButtonChecked() const override { return false; }
  void SetPanButtonChecked(bool checked) override { panChecked = checked; }
  [[nodiscard]] int MeasurePressCount() const override { return 1; }
  [[nodiscard]] bool MeasureModeUnconfirmed() const override { return false; }
  void ApplyModeTarget() override {}
  bool PickBluetoothDevice(structPortSettings&) override { return false; }
  void RunRawLoggingDialog() override {}
  IGnssConfigScreens* ConfigScreens() override { return screens; }
  void RunMeasureDialog(int mode) override { measureModes.push_back(mode); }
  [[nodiscard]] bool HasCheckPoint() const override { return false; }
  void StartCheckPointPick() override { ++checkPicks; }
  void RunReferenceFromKnownPoint() override {}
  void RunReferenceFromOwnPosition(int) override {}
  void RunInstrumentSelection() override { ++instrumentSelections; }
  void RunReceiverInfo() override {}
  void RunLinkInfo(int) override {}
  void RunPositionInfo() override {}
  void RunGlonassBias() override {}
  void RunMountpointDialog() override {}
  void RunLBandDialog() override {}
  bool RunSeedDialog(int withDeviations, G2DataPosGeod&) override {
    seedDialogs.push_back(withDeviations);
    return false;
  }
  void RunCommandConsole() override {}
  bool RunHandheldGnssUtility() override { return false; }
  [[nodiscard]] int HandheldKind() const override { return 0; }
  [[nodiscard]] QString NextPointName() const override { return QString("P%1").arg(stored.size() + 1); }
  [[nodiscard]] QString TopoDescription() const override { return "Kerb"; }
  [[nodiscard]] bool TopoFeatureIsLine() const override { return true; }
  bool StoreMeasuredPoint(const Pnt& point, int type, const std::function<bool(const Pnt&)>& writeRecords) override {
    if (!writeRecords(point)) return false;
    stored.push_back(point);
    types.push_back(type);
    return true;
  }
  bool WriteGnssStatistics(const Pnt&, double, double, int fixTime, const G2DataStatistics&) override {
    fixTimes.push_back(fixTime);
    return true;
  }
  void AddToLinework(const Pnt&) override { ++lineworkPoints; }
  [[nodiscard]] double ToProjectDistance(double metres) const override { return metres; }
  void PlaySound(int) override {}
  void ToProjectCoordinates(double& north, double& east, double&) override {
    if (quarterTurn) std::swap(north, east), east = -east;  // a local frame turned a quarter circle
  }
  bool quarterTurn = false;
  void SetCurrentPosition(double north, double east, double, double speed, double course) override {
    arrows.push_back({north, east, speed, course});
  }
  void CenterOnPoint(double north, double east, double) override { centres.push_back({north, east, 0, 0}); }
  void RefreshMap() override {}
  void RedrawMap() override {}

  IGnssConfigScreens* screens = nullptr;
  std::vector<int> seedDialogs;
  struct Arrow {
    double north, east, speed, course;
  };
  std::mutex mutex;
  Event ended{Event::Reset::Manual};
  QString error;
  ScriptPrompt prompt;
  UtmSetup setup;
  int observationMode = 0;
  bool observationShown = true;
  bool panChecked = false;
  int checkPicks = 0;
  int instrumentSelections = 0;
  int lineworkPoints = 0;
  std::vector<Pnt> stored;
  std::vector<bool> savedOnScreensThread;
  std::vector<int> types, fixTimes;
  std::vector<int> measureModes;
  std::vector<G2Data> readings;
  std::vector<Arrow> arrows, centres;
  QStringList notices, noticeTexts, notes;
  std::vector<QString> results;
};

/// A program folder with empty dictionaries, and the program clock sped up.
/// The task menus as the user sees them: each menu shown is kept, and the next choice of `choices` is taken
/// (closed when none is left).
class MenuScreens : public IGnssConfigScreens {
 public:
  int RunMenu(const GnssMenu& menu) override {
    menus.push_back(menu);
    if (choices.empty()) return -1;
    const int choice = choices.front();
    choices.erase(choices.begin());
    return choice;
  }
  void RunReceiverPage() override {}
  void RunTolerancePage(int) override {}
  void RunReferencePage() override {}
  void RunAntennaPage(int) override {}
  void RunAutoRecordPage() override {}
  void RunLinkPage() override {}
  void RunModemPage() override {}
  void RunUhfRadioDialog() override {}
  void RunRadioPage(int) override {}
  [[nodiscard]] bool IsReceiverActive() const override { return true; }
  bool IsAdminMode() override { return true; }
  [[nodiscard]] bool IsViewDebug() const override { return false; }
  void SaveSettings() override {}
  void ApplyTolerances() override {}

  std::vector<GnssMenu> menus;
  std::vector<int> choices;
};

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetSpeed(50);  // fast, yet slow enough that a loaded machine still delivers the receiver's epochs in time
    qputenv("QUENTERLODE_HOME", home.path().toUtf8());
    QDir().mkpath(home.filePath("mapping"));
    coordsys::CCoordSysLibrary::Instance().CreateMissingDictionaries(home.filePath("mapping"));
    ASSERT_EQ(coordsys::CCoordSysLibrary::Instance().SetDictionaryFolder(home.filePath("mapping")), 0);
  }
  void TearDown() override {
    PortMap::Shared().Set(3, {});
    qunsetenv("QUENTERLODE_HOME");
    Clock::SetSpeed(1);
  }
  /// The receiver on port 3, an NMEA rover at 9600 baud.
  static structProfileG2& NmeaRoverOnPort3(G2& g2) {
    structProfileG2& profile = g2.Config().m_Profile;
    profile.GNSSModel = 0x400001;
    profile.GNSSMode = kRoleRover;
    profile.port.Port = 3;
    profile.port.Baud = 9600;
    return profile;
  }
  /// The same, recording every epoch automatically (by time, at no interval).
  static void RecordingEveryEpoch(G2& g2) {
    structProfileG2& profile = NmeaRoverOnPort3(g2);
    profile.AutoRecordMode = 2;
    profile.AutoRecordTime = 0;
  }
  QTemporaryDir home;
  FakeApplication app;
};

/// A simulated receiver on a pseudo-terminal, sending an epoch every 3 ms of real time.
class ReceiverOnTerminal {
 public:
  ReceiverOnTerminal() {
    m_peer.Open();
    PortMap::Shared().Set(3, m_peer.SlavePath());
    m_receiver.SetCorrectionsAssumed(true);
    m_thread = std::thread([this] {
      while (!m_stop) {
        const QByteArray epoch = m_receiver.NextEpoch(1.0);
        m_peer.Write(epoch.constData(), std::size_t(epoch.size()));
        ++m_sent;
        std::this_thread::sleep_for(3ms);
      }
    });
  }
  ~ReceiverOnTerminal() { Stop(); }
  /// Sends no more; the fix time of the last epoch sent (one second apart from 17:00:01).
  QDateTime Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC).addSecs(m_sent);
  }

 private:
  PseudoTerminal m_peer;
  simulator::NmeaReceiver m_receiver{
      {{34.05, -117.2, 350, 0}, {34.06, -117.2, 350, 0}}, 1.0, QDateTime(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC)};
  std::atomic<bool> m_stop{false};
  int m_sent = 0;  ///< the sender's thread only, until it is joined
  std::thread m_thread;
};

/// Connects `g2`, set to record every epoch, and starts its automatic recording; then silences `receiver`
/// and handles the track notices, which set `tracked`, until the latest epoch is the last one sent, whose time
/// goes to `last`. Asserts.
void RecordUntilSilent(G2& g2, const FakeApplication& app, ReceiverOnTerminal& receiver, Event& tracked,
                       QDateTime& last) {
  QObject::connect(
      &g2, &G2::SetTrackNotice, &g2, [&] { tracked.Set(); }, Qt::DirectConnection);
  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  g2.OnMeasureButton(kGnssMeasureAutoRecord);
  last = receiver.Stop();
  G2Data data;
  while (!g2.GetLatestData(data) || data.position.time != last) {
    ASSERT_TRUE(tracked.Wait(1h));
    g2.OnSetTrackNotice();
  }
}

TEST(DriverFactory, TableRowsAndCodesWithoutADriver) {
  using C = ReceiverDriverClass;
  const struct {
    std::uint32_t code;
    std::optional<C> driver;
  } cases[] = {
      {0x400001, C::NMEA},       {0x200002, C::NMEA},      {0x200004, std::nullopt}, {0x20008, std::nullopt},
      {0x40002, C::Hemisphere2}, {0x800005, C::Novatel5},  {0x800002, C::Novatel3},  {0x80010002, C::Ridaz2},
      {0x80010001, C::Geomax},   {0x1000008, C::Novatel3}, {0x80110002, C::TBD900},  {0x10001, C::Altus},
      {0x80080002, C::CHC},      {0x40000008, C::Ordvik},  {0x5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DriverClassOfModel(c.code), c.driver) << std::hex << c.code;
}

TEST(DriverFactory, EachDriverIsMadeForItsModelsAndCutsFramesItsWay) {
  const struct {
    std::uint32_t code;
    FrameMode framing;
  } made[] = {{0x400001, FrameMode::PrintableLines},
              {0x100200, FrameMode::RawChunks},
              {0x40001, FrameMode::PrintableLines},
              {0x40002, FrameMode::BinLines},
              {0x40004, FrameMode::BinLines}};
  for (const auto& c : made) {
    CGPSConfig config;
    config.m_Profile.GNSSModel = c.code;
    const std::unique_ptr<G2Base> driver = MakeReceiverDriver(c.code, &config, nullptr);
    ASSERT_TRUE(driver) << std::hex << c.code;
    EXPECT_EQ(driver->ModelCode(), c.code);
    EXPECT_EQ(driver->Framing().mode, static_cast<int>(c.framing)) << std::hex << c.code;
  }
  EXPECT_FALSE(MakeReceiverDriver(0x5, nullptr, nullptr));
}

TEST_F(Manager, ConnectsAnNmeaRoverAndFollowsItsPositions) {
  ReceiverOnTerminal receiver;
  // What the receive thread reaches is made before the manager, whose end stops that thread.
  std::atomic<int> tracks{0};
  Event tracked;
  G2 g2(&app);
  NmeaRoverOnPort3(g2);
  QObject::connect(
      &g2, &G2::SetTrackNotice, &g2,
      [&] {
        ++tracks;
        tracked.Set();
      },
      Qt::DirectConnection);

  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  EXPECT_EQ(app.observationMode, 3);
  ASSERT_TRUE(tracked.Wait(1h));
  std::this_thread::sleep_for(30ms);  // more epochs: still one notice pending
  EXPECT_EQ(tracks, 1);
  g2.OnSetTrackNotice();
  ASSERT_EQ(app.readings.size(), 1u);
  ASSERT_EQ(app.arrows.size(), 1u);
  EXPECT_NEAR(app.arrows[0].east, 481560, 1000);  // 117.2 W lies 0.2 degrees west of the zone's meridian
  ASSERT_TRUE(tracked.Wait(1h));
  EXPECT_EQ(tracks, 2);

  EXPECT_EQ(g2.GetBarSolutionText(), CLoadStr(text::SolutionRtkFixed));
  EXPECT_EQ(g2.IsMeasureAllowed(), 1);
  EXPECT_EQ(g2.IsReceiverActive(), 1);
  EXPECT_NE(g2.GetSatelliteCountText(), "0");
  EXPECT_TRUE(g2.GetDopText().startsWith("PDOP\n"));

  // A station that differs from the profile's is reported once for each new pair.
  g2.Config().m_Profile.CorrectionMode = 2;
  g2.Config().m_Profile.ReferenceID = 7;
  G2Data data;
  data.correction.stationId = "12";
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 0);
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 1);
  data.correction.stationId = "7";
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 1);
  data.correction.stationId = "12";
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 0);
  // Ids beyond an int, as a receiver's text may hold, are taken at the nearer end of its range: the same
  // station stays silent, the other end is a new one.
  data.correction.stationId = "99999999999";
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 0);
  data.correction.stationId = "2147483647";
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 1);
  data.correction.stationId = "-1e12";
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 0);
  g2.Config().m_Profile.ReferenceID = -1;
  EXPECT_EQ(g2.CheckReferenceStation(1, data), 1);

  // The task menu of a plain NMEA rover.
  const auto texts = [&] {
    QStringList list;
    for (const GnssMenuItem& item : g2.BuildTaskMenu().items) list << item.text;
    return list;
  };
  const QString tolerance = QSprintf(text::TaskToleranceMode, g2.Config().m_Profile.tolerances[0].Desc);
  EXPECT_EQ(texts(), QStringList({CLoadStr(text::TaskConfiguration), CLoadStr(text::TaskReceiverInfo),
                                  CLoadStr(text::TaskLinkSettings), CLoadStr(text::TaskLinkInfo),
                                  CLoadStr(text::TaskPositionInfo), CLoadStr(text::TaskAntenna), tolerance,
                                  CLoadStr(text::MenuDisconnect)}));
  g2.Config().m_Profile.GNSSMode = kRoleReference;
  EXPECT_EQ(texts(), QStringList({CLoadStr(text::TaskConfiguration), CLoadStr(text::TaskReceiverInfo),
                                  CLoadStr(text::TaskLinkSettings), CLoadStr(text::TaskLinkInfo),
                                  CLoadStr(text::TaskPositionInfo), CLoadStr(text::MenuDisconnect)}));
  EXPECT_EQ(g2.BuildTaskMenu().helpPage, "select_gps_task.htm");
  g2.Config().m_Profile.GNSSMode = kRoleRover;

  g2.OnMeasureButton(kGnssMeasurePoint);
  g2.OnMeasureButton(kGnssMeasureCheck);  // no check point yet: picking one starts instead
  EXPECT_EQ(app.measureModes, std::vector<int>{kGnssMeasurePoint});
  EXPECT_EQ(app.checkPicks, 1);

  EXPECT_EQ(g2.Disconnect(0), 1);
  EXPECT_EQ(g2.Driver(), nullptr);
  EXPECT_FALSE(g2.IsConnected());
  EXPECT_FALSE(app.observationShown);
  EXPECT_EQ(g2.GetBarSolutionText(), "");
  EXPECT_EQ(g2.GetDopText(), CLoadStr(text::NoDop));
}

// The port opening's worker finds the receiver's rate and keeps it in the profile: the settings that hold it
// are written on the screens' thread, where a failure to write them can be told, never on the worker.
TEST_F(Manager, TheRateFoundByTheConnectsWorkerIsSavedOnTheScreensThread) {
  ReceiverOnTerminal receiver;
  G2 g2(&app);
  NmeaRoverOnPort3(g2).port.Baud = 0;  // searched for
  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  QCoreApplication::sendPostedEvents(&g2);
  EXPECT_NE(g2.Config().m_Profile.port.Baud, 0);
  ASSERT_FALSE(app.savedOnScreensThread.empty());
  EXPECT_EQ(std::count(app.savedOnScreensThread.begin(), app.savedOnScreensThread.end(), false), 0);
  g2.Disconnect(0);
}

TEST_F(Manager, TheCoordinateSystemCheckWaitsOutABusyConversionAndThenSaysWhatIsWrong) {
  app.setup.system = "UTM83-18";  // 75 W: the receiver at 117.2 W lies far outside it
  ReceiverOnTerminal receiver;
  Event tracked;
  G2 g2(&app);
  NmeaRoverOnPort3(g2);
  QObject::connect(
      &g2, &G2::SetTrackNotice, &g2, [&] { tracked.Set(); }, Qt::DirectConnection);
  const auto notices = [&] {
    std::lock_guard lock(app.mutex);
    return std::pair(app.notices, app.noticeTexts);
  };

  // Another conversion holds the lock through the first positions.
  std::unique_lock conversion(g2.Position().ConvertMutex());
  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  for (int epoch = 0; epoch < 3; ++epoch) {
    ASSERT_TRUE(tracked.Wait(10min));
    g2.OnSetTrackNotice();
  }
  EXPECT_TRUE(notices().first.isEmpty()) << notices().second.join('|').toStdString();

  conversion.unlock();
  ASSERT_TRUE(tracked.Wait(10min));
  g2.OnSetTrackNotice();
  ASSERT_TRUE(tracked.Wait(10min));  // a position taken wholly after the lock was given back
  const auto [titles, texts] = notices();
  EXPECT_EQ(titles, QStringList{CLoadStr(text::CoordinateSystemTitle)});
  EXPECT_EQ(texts, QStringList{CLoadStr(text::OutsideCoordinateSystem)});
  EXPECT_EQ(g2.Disconnect(0), 1);
}

TEST_F(Manager, AStationOtherThanTheProfilesIsToldOnTheScreensThreadOnceForEachNewPair) {
  ReceiverOnTerminal receiver;  // its corrected epochs come from station 42
  Event checked;
  G2 g2(&app);
  structProfileG2& profile = NmeaRoverOnPort3(g2);
  profile.CorrectionMode = 2;
  profile.ReferenceID = 7;
  QObject::connect(
      &g2, &G2::ReferenceCheckNotice, &g2, [&] { checked.Set(); }, Qt::DirectConnection);
  // The check posted by the next position runs here, on this thread, as the screens' events do.
  const auto nextCheck = [&] {
    ASSERT_TRUE(checked.Wait(10min));
    QCoreApplication::processEvents();
  };
  const auto notices = [&] {
    std::lock_guard lock(app.mutex);
    return std::pair(app.notices, app.noticeTexts);
  };
  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  g2.Driver()->SetLinkState(kLinkStarted);

  nextCheck();
  nextCheck();
  const QString first = QSprintf(text::ReferenceStationMismatch, 42, 7);
  EXPECT_EQ(notices().first, QStringList{CLoadStr(text::ReferenceStationTitle)});
  EXPECT_EQ(notices().second, QStringList{first});
  // The link page changes the profile while positions keep coming.
  profile.ReferenceID = 42;
  nextCheck();
  nextCheck();
  EXPECT_EQ(notices().second, QStringList{first});
  profile.ReferenceID = 9;
  nextCheck();
  EXPECT_EQ(notices().second, QStringList({first, QSprintf(text::ReferenceStationMismatch, 42, 9)}));
  EXPECT_EQ(g2.Disconnect(0), 1);
}

TEST_F(Manager, AutomaticRecordingWhileWalkingEveryFiveMetres) {
  ReceiverOnTerminal receiver;
  Event notice;
  G2 g2(&app);
  structProfileG2& profile = NmeaRoverOnPort3(g2);
  profile.AutoRecordMode = 1;
  profile.AutoRecordDistance = 5.0;
  profile.tolerances[std::size_t(profile.Tolerance)].Solution = kSolutionRtkFixed;
  QObject::connect(
      &g2, &G2::AutoRecordNotice, &g2, [&] { notice.Set(); }, Qt::DirectConnection);
  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  g2.OnMeasureButton(kGnssMeasureAutoRecord);
  EXPECT_EQ(g2.m_bAutoRecord, 1);
  while (app.stored.size() < 4) {
    ASSERT_TRUE(notice.Wait(1h));
    g2.OnAutoRecordNotice();
  }
  g2.OnMeasureButton(kGnssMeasureAutoRecord);  // the next press ends it
  EXPECT_EQ(g2.m_bAutoRecord, 0);
  EXPECT_EQ(g2.m_bFirstAutoPoint, 0);
  g2.Disconnect(0);
  EXPECT_EQ(app.stored[0].name, "P1");
  EXPECT_EQ(app.stored[3].name, "P4");
  EXPECT_EQ(app.stored[0].description, "Kerb");
  EXPECT_EQ(app.types, std::vector<int>(4, 2));
  EXPECT_EQ(app.lineworkPoints, 4);
  ASSERT_EQ(app.fixTimes.size(), 4u);
  EXPECT_GE(app.fixTimes[0], 170000);  // the walk starts at 17:00 UTC
  for (std::size_t k = 1; k < app.stored.size(); ++k) {
    const double spacing = dist(app.stored[k - 1], app.stored[k]);
    // The handler reads the latest epoch, which may lie a few metres further on when the screen was busy.
    EXPECT_GE(spacing, 5.0) << k;
  }
}

TEST_F(Manager, EachEpochReachesTheMeasureDialogAndAutomaticRecordingOnce) {
  ReceiverOnTerminal receiver;
  Event tracked;
  G2 g2(&app);
  RecordingEveryEpoch(g2);
  // The receiver goes silent; wait until its last epoch is the latest.
  QDateTime last;
  ASSERT_NO_FATAL_FAILURE(RecordUntilSilent(g2, app, receiver, tracked, last));
  // A second notice for the epoch that the first one's reading had: nothing more is recorded or measured.
  // The receive thread may still be testing the system on that epoch; holding the conversion lock waits
  // for it, so that no conversion below finds the lock busy.
  const std::size_t stored = app.stored.size();
  {
    std::lock_guard converting(g2.Position().ConvertMutex());
    g2.OnAutoRecordNotice();
    g2.OnAutoRecordNotice();
  }
  EXPECT_EQ(app.stored.size(), stored + 1);
  G2Data epoch;
  EXPECT_EQ(g2.TakeMeasureEpoch(epoch), 1);
  EXPECT_EQ(epoch.position.time, last);
  EXPECT_EQ(g2.TakeMeasureEpoch(epoch), 0);
  g2.Disconnect(0);
}

// A notice sent while recording may reach the screen's thread only after the press that ends the recording:
// it records nothing then.
TEST_F(Manager, ANoticeHandledAfterTheRecordingEndedRecordsNothing) {
  ReceiverOnTerminal receiver;
  Event tracked;
  G2 g2(&app);
  RecordingEveryEpoch(g2);
  QDateTime last;
  ASSERT_NO_FATAL_FAILURE(RecordUntilSilent(g2, app, receiver, tracked, last));
  g2.OnMeasureButton(kGnssMeasureAutoRecord);  // the press that ends it
  ASSERT_EQ(g2.m_bAutoRecord, 0);
  const std::size_t stored = app.stored.size();
  {
    std::lock_guard converting(g2.Position().ConvertMutex());
    g2.OnAutoRecordNotice();
  }
  EXPECT_EQ(app.stored.size(), stored) << "a point recorded after the recording ended";
  g2.Disconnect(0);
}

TEST_F(Manager, AnHourAtTwentyHertzCountsNoEpochTwiceAndKeepsItsListsToOneEpoch) {
  // A rover walking north at 1 m/s for an hour, an epoch every 0.05 s, sent as fast as the terminal takes it.
  constexpr int kEpochs = 3600 * 20;
  const QDateTime start(QDate(2026, 6, 15), QTime(17, 0), Qt::UTC);
  simulator::NmeaReceiver receiver({{34.05, -117.2, 350, 0}, {34.10, -117.2, 350, 0}}, 1.0, start);
  receiver.SetCorrectionsAssumed(true);
  PseudoTerminal peer;
  peer.Open();
  PortMap::Shared().Set(3, peer.SlavePath());
  Event notice;
  G2 g2(&app);
  RecordingEveryEpoch(g2);
  for (auto signal : {&G2::AutoRecordNotice, &G2::SetTrackNotice})
    QObject::connect(
        &g2, signal, &g2, [&] { notice.Set(); }, Qt::DirectConnection);
  std::atomic<bool> sent{false}, stop{false};
  std::thread sender([&] {
    for (int k = 0; k < kEpochs && !stop; ++k) {
      const QByteArray epoch = receiver.NextEpoch(0.05);
      if (!peer.Write(epoch.constData(), std::size_t(epoch.size()))) break;
    }
    sent = true;
    notice.Set();
  });
  // The driver finds the receiver talking; the first epochs go by before recording starts. The port is
  // emptied as it opens, and on a loaded machine the flood's next whole sentence can come later than a reply
  // time-out of the fast clock: the driver connects with the clock at real speed, its fixed pauses passing at
  // once.
  Clock::SetSpeed(1);
  SetClockSleepsPassAtOnce(true);
  const int connected = g2.Connect();
  SetClockSleepsPassAtOnce(false);
  Clock::SetSpeed(50);
  if (connected == 1) g2.OnMeasureButton(kGnssMeasureAutoRecord);
  if (connected != 1) {
    stop = true;
    sender.join();
  }
  ASSERT_EQ(connected, 1) << app.error.toStdString();
  const QDateTime last = start.addMSecs(qint64(kEpochs) * 50);
  std::vector<double> measured;  // latitudes, degrees
  QDateTime lastMeasured;
  int satellites = -1;
  bool listsGrew = false;
  // The screen's thread: each notice handled as the program does, and the measure path asking after each,
  // until the measure path has had the hour's last epoch. The guard only keeps a broken driver from hanging.
  const auto guard = std::chrono::steady_clock::now() + 120s;
  while (!sent || lastMeasured != last) {
    if (!sent) {
      ASSERT_TRUE(notice.Wait(1h));
    } else {
      ASSERT_LT(std::chrono::steady_clock::now(), guard) << "the last epoch never came";
    }
    g2.OnAutoRecordNotice();
    g2.OnSetTrackNotice();
    G2Data epoch;
    if (g2.TakeMeasureEpoch(epoch) == 1) {
      measured.push_back(epoch.position.geodetic.latitude);
      lastMeasured = epoch.position.time;
      const int count = epoch.satellites.GetCount();
      // The epochs before the first whole satellite series have none yet.
      if (satellites <= 0) satellites = count;
      listsGrew = listsGrew || count > satellites;
    }
  }
  sender.join();
  g2.Disconnect(0);

  // Fix times are whole seconds; the walk tells the epochs apart. Every epoch the measure path took lies
  // north of the one before, and the last is the hour's last.
  ASSERT_FALSE(measured.empty());
  for (std::size_t k = 1; k < measured.size(); ++k) ASSERT_LT(measured[k - 1], measured[k]) << k;
  EXPECT_EQ(lastMeasured, last);
  // Automatic recording stored each epoch at most once: each point lies north of the one before.
  ASSERT_GT(app.stored.size(), 1u);
  for (std::size_t k = 1; k < app.stored.size(); ++k)
    ASSERT_GT(app.stored[k].northing, app.stored[k - 1].northing) << k;
  EXPECT_LE(app.stored.size(), std::size_t(kEpochs));
  // A satellite series replaces the last: the published list never holds more than one epoch's satellites.
  EXPECT_GT(satellites, 0);
  EXPECT_FALSE(listsGrew);
}

TEST_F(Manager, ModelsWithoutADriverDoNotConnect) {
  G2 g2(&app);
  g2.Config().m_Profile.GNSSModel = 0x20001;  // a make whose protocol isn't built
  EXPECT_EQ(g2.Connect(), 0);
  EXPECT_EQ(app.prompt.told.value(0), CLoadStr(text::ProtocolNotSupported));
  EXPECT_FALSE(app.observationShown);
  EXPECT_EQ(g2.Driver(), nullptr);
  g2.Config().m_Profile.GNSSModel = 0x200004;  // no class at all
  EXPECT_EQ(g2.Connect(), 0);
  EXPECT_EQ(app.prompt.told.size(), 1u);
  EXPECT_EQ(g2.Disconnect(0), 1);
  g2.RunTaskMenu();  // no receiver: the instrument selection instead
  EXPECT_EQ(app.instrumentSelections, 1);
}

TEST_F(Manager, TaskMenuOffersTheLBandGroupsTheOutputRatesAndTogglesStaticInitialisation) {
  ReceiverOnTerminal receiver;
  MenuScreens screens;
  app.screens = &screens;
  G2 g2(&app);
  NmeaRoverOnPort3(g2);
  ASSERT_EQ(g2.Connect(), 1) << app.error.toStdString();
  // A loaded machine that holds the receiver back would turn the menu into the instrument selection.
  g2.Driver()->Port().EnableInactivityReport(0);
  structG2Model& model = g2.Config().m_Model;
  structProfileG2& profile = g2.Config().m_Profile;
  const auto ids = [&] {
    std::vector<int> list;
    for (const GnssMenuItem& item : g2.BuildTaskMenu().items) list.push_back(item.id);
    return list;
  };
  // Both L-band groups of a receiver with the precise-point service running, and three output rates.
  model.correctionModes = 0x200 | 0x20;
  model.outputRateMask = 1 | 2 | 4;
  profile.GNSSModel = 0x800008;
  profile.OmniStarMode = 4;
  g2.Driver()->EditLBandConfig().pppMode = 1;
  EXPECT_EQ(ids(), (std::vector<int>{9, 0, 8, 1, 2, 10, 3, 25, 21, 14, 5, 21, 22, 5, 6, 11}));
  // The second group's seed opens the dialog with deviations only when the first group is not offered.
  screens.choices = {5};
  g2.RunTaskMenu();
  model.correctionModes = 0x20;
  screens.choices = {5};
  g2.RunTaskMenu();
  EXPECT_EQ(app.seedDialogs, (std::vector<int>{0, 1}));
  // Static initialisation: on at first, chosen once it is off and the entry offers it again.
  EXPECT_EQ(ids(), (std::vector<int>{9, 0, 8, 1, 2, 10, 3, 25, 21, 22, 5, 6, 11}));
  screens.choices = {6};
  g2.RunTaskMenu();
  EXPECT_EQ(g2.m_bStaticInit, 0);
  const GnssMenu menu = g2.BuildTaskMenu();
  EXPECT_EQ(menu.items[11].id, 7);
  EXPECT_EQ(menu.items[11].text, CLoadStr(text::TaskStaticInitOff));
  // A reference receiver has no antenna, tolerance, output-rate or L-band entries.
  profile.GNSSMode = kRoleReference;
  EXPECT_EQ(ids(), (std::vector<int>{9, 0, 8, 1, 2, 11}));
  profile.GNSSMode = kRoleRover;
  // The output-rate submenu lists the rates of the model's mask; one the mask lacks is not offered.
  model.outputRateMask = 1 | 4;
  screens.menus.clear();
  screens.choices = {25, -1};
  g2.RunTaskMenu();
  ASSERT_EQ(screens.menus.size(), 2u);
  const GnssMenu& rates = screens.menus[1];
  EXPECT_EQ(rates.title, CLoadStr(text::TaskOutputRate));
  ASSERT_EQ(rates.items.size(), 2u);
  EXPECT_EQ(rates.items[0].text, "1 Hz");
  EXPECT_EQ(rates.items[1].id, 4);
  EXPECT_EQ(rates.items[1].text, "5 Hz");
  EXPECT_EQ(g2.Disconnect(0), 1);
}

TEST_F(Manager, TrackSpeedAndCourseFromTheLastTwoPositions) {
  G2 g2(&app);
  QString error;
  ASSERT_TRUE(g2.Position().SetProjection("UTM83-11", CLoadStr(text::NoGeoidModel), error));
  G2Data data;
  data.position.solutionType = kSolutionRtkFixed;
  data.position.geodetic = {34.05, -117.2, 350, 0, 0, 0};
  Clock::SetSpeed(1e-9);  // the tick stands still during each update
  const std::uint32_t first = Clock::TickCount();
  g2.UpdateTrack(data);
  g2.UpdateTrack(data);  // no time passed: no speed, and the previous point stays
  Clock::SetSpeed(1e6);
  std::this_thread::sleep_for(1ms);
  Clock::SetSpeed(1e-9);
  const std::uint32_t second = Clock::TickCount();
  data.position.geodetic.latitude += 3 / 110922.0;
  g2.UpdateTrack(data);
  data.position.speed = 2.5;  // the receiver's own speed is kept, course unknown
  g2.UpdateTrack(data);
  ASSERT_EQ(app.arrows.size(), 4u);
  EXPECT_EQ(app.arrows[0].speed, 0);
  EXPECT_EQ(app.arrows[1].speed, 0);
  Pnt a, b;
  a.northing = app.arrows[0].north, a.easting = app.arrows[0].east;
  b.northing = app.arrows[2].north, b.easting = app.arrows[2].east;
  EXPECT_NEAR(app.arrows[2].speed, dist(a, b) / ((second - first) * 0.001), 1e-9);
  EXPECT_NEAR(app.arrows[2].course, azm(a, b), 1e-9);
  EXPECT_NEAR(dist(a, b), 3, 0.01);
  EXPECT_EQ(app.arrows[3].speed, 2.5);
  EXPECT_EQ(app.arrows[3].course, kGnssUnknown);
  // In a local frame turned a quarter circle the course turns with the arrow's positions.
  app.quarterTurn = true;
  data.position.speed = kGnssUnknown;
  Clock::SetSpeed(1e6);
  std::this_thread::sleep_for(1ms);
  Clock::SetSpeed(1e-9);
  g2.UpdateTrack(data);
  Clock::SetSpeed(1e6);
  std::this_thread::sleep_for(1ms);
  Clock::SetSpeed(1e-9);
  data.position.geodetic.latitude += 3 / 110922.0;
  g2.UpdateTrack(data);
  ASSERT_EQ(app.arrows.size(), 6u);
  Pnt c, d;
  c.northing = app.arrows[4].north, c.easting = app.arrows[4].east;
  d.northing = app.arrows[5].north, d.easting = app.arrows[5].east;
  EXPECT_NEAR(app.arrows[5].course, azm(c, d), 1e-6);
  app.quarterTurn = false;
  // No position: the bar shows it, the arrow stays.
  data.position.solutionType = kSolutionNone;
  g2.UpdateTrack(data);
  EXPECT_EQ(app.arrows.size(), 6u);
  EXPECT_EQ(app.readings.size(), 7u);
  Clock::SetSpeed(1000);
}

TEST_F(Manager, PanButtonDoublePressFollowsAndSinglePressPansOnce) {
  G2 g2(&app);
  Clock::SetSpeed(1e-9);
  g2.OnPanButton();
  EXPECT_EQ(g2.m_bAutoPan, 0);
  g2.OnPanButton();  // within 749 ms
  EXPECT_EQ(g2.m_bAutoPan, 1);
  EXPECT_TRUE(app.panChecked);
  Clock::SetSpeed(1e6);
  std::this_thread::sleep_for(1ms);
  Clock::SetSpeed(1e-9);
  g2.OnPanButton();
  EXPECT_EQ(g2.m_bAutoPan, 0);
  EXPECT_FALSE(app.panChecked);
  Clock::SetSpeed(1000);
}

TEST(ManagerTexts, SolutionsCodesDopOrderAndGpsTime) {
  G2 g2;
  EXPECT_EQ(g2.GetSolutionText(4, 1), "Manual");
  EXPECT_EQ(g2.GetSolutionText(4, 0), "Manual");
  EXPECT_EQ(g2.GetSolutionText(1, 0), CLoadStr(text::SolutionInvalid));
  EXPECT_EQ(g2.GetSolutionText(8, 1), CLoadStr(text::SolutionAutonomousShort));
  const struct {
    int type, code;
  } codes[] = {{8, 2}, {16, 2}, {32, 6}, {128, 6}, {64, 7}, {2048, 3}, {0x8000, 4}, {2, 0}, {1, 0}};
  for (const auto& c : codes) EXPECT_EQ(g2.GetSolutionCode(c.type), c.code) << c.type;
  const QDateTime time(QDate(2026, 6, 15), QTime(17, 0, 0), Qt::UTC);  // a Monday
  EXPECT_EQ(G2::GpsWeekOfDate(time), 2423);
  EXPECT_EQ(G2::GpsSecondsOfWeek(time), 86400 + 17 * 3600);
  EXPECT_EQ(g2.GetDopText(), CLoadStr(text::NoDop));
  EXPECT_EQ(g2.GetSatelliteCountText(), "0");
  EXPECT_EQ(g2.IsMeasureAllowed(), 1);
  EXPECT_EQ(g2.Disconnect(0), 1);
}

}  // namespace
