#include "gnss/sdk/notifications.h"
#include "gnss/sdk/requests.h"
#include "support/sdk_peer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace ZAR60UZI;
using sdk_peer::List;

namespace {

/// Writes down every operation called, with its values.
struct Recorder : MPIApiCallbacks {
  explicit Recorder(MPIApi* api) : MPIApiCallbacks(api) {}
  std::vector<std::string> calls;
  ExtendedPositionRecord position;
  TrafoHelmMoloRecord helmert;
  TrafoResidualEllipsRecord residuals;

  template <typename... T>
  void Note(const char* name, const T&... values) {
    std::ostringstream text;
    text << name;
    ((text << ' ' << values), ...);
    calls.push_back(text.str());
  }
  void OnExtendedPosition(const ExtendedPositionRecord& r) override {
    position = r;
    Note("ExtendedPosition");
  }
  void OnPosition(std::int32_t a, double b, std::int32_t c, double d, double e, double f) override {
    Note("Position", a, b, c, d, e, f);
  }
  void OnVelocity(std::int32_t a, double b, std::int32_t c, double d, double e, double f) override {
    Note("Velocity", a, b, c, d, e, f);
  }
  void OnSatellitesTracked(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override {
    Note("SatellitesTracked", a, b, c, d);
  }
  void OnSatellitesUsed(std::int32_t a, std::int32_t b, std::int32_t c) override { Note("SatellitesUsed", a, b, c); }
  void OnDop(double a, double b, double c) override { Note("Dop", a, b, c); }
  void OnDiagnostics(std::list<DiagnosticEntry> entries) override { Note("Diagnostics", entries.size()); }
  void OnCorrectionReceived(std::int32_t a) override { Note("CorrectionReceived", a); }
  void OnCorrectionRate(std::int32_t a) override { Note("CorrectionRate", a); }
  void OnBaseStatus(std::int32_t a) override { Note("BaseStatus", a); }
  void OnBaseline(double a) override { Note("Baseline", a); }
  void OnStorageStatus(std::int32_t a, std::int32_t b, const std::string& c, std::int32_t d) override {
    Note("StorageStatus", a, b, c, d);
  }
  void OnRadioCommandCompletion(std::int32_t a, MPI::Radio::RadioOperationResult b) override {
    Note("RadioCommandCompletion", a, b);
  }
  void OnPowerButton(bool a, double b) override { Note("PowerButton", a, b); }
  void OnPong() override { Note("Pong"); }
  void OnTrafoHelmmolo(const TrafoHelmMoloRecord& r) override {
    helmert = r;
    Note("TrafoHelmmolo");
  }
  void OnTrafoResidualEllips(const TrafoResidualEllipsRecord& r) override {
    residuals = r;
    Note("TrafoResidualEllips");
  }
  void OnInternalTemperatures(std::int8_t a, std::int8_t b, bool c) override {
    Note("InternalTemperatures", int(a), int(b), c);
  }
  void OnBluetoothConnection(bool a, std::string b, std::string c) override { Note("BluetoothConnection", a, b, c); }
  void OnNTripStatus(const NTRIPStatusValues& v) override { Note("NTripStatus", v.sourceTableReady, v.value3); }
  void OnExternalRadioType(std::int32_t a) override { Note("ExternalRadioType", a); }
};

/// A notification message as the frame layer hands it over.
MPI::MPIMessage Notification(const std::string& name, const std::shared_ptr<BListC>& arguments) {
  const std::string frame = sdk_peer::NotificationFrame(name, arguments);
  MPI::MPIMessage message;
  int end = 0;
  EXPECT_TRUE(message.ParseFrame(reinterpret_cast<const std::uint8_t*>(frame.data()), int(frame.size()), end));
  return message;
}

/// The calls that one notification causes with every observer on.
std::vector<std::string> Delivered(const std::string& name, const std::shared_ptr<BListC>& arguments,
                                   Recorder* keep = nullptr) {
  Recorder own(nullptr);
  Recorder& recorder = keep ? *keep : own;
  testing::internal::CaptureStdout();
  recorder.EnableCallback(-1, true);  // without an api: flags only
  testing::internal::GetCapturedStdout();
  DispatchNotification(recorder, Notification(name, arguments));
  return recorder.calls;
}

using Calls = std::vector<std::string>;

}  // namespace

TEST(MpiObservers, NamesAndBothNumberings) {
  EXPECT_EQ(CallbackIdOfName("obsPosition"), 3);
  EXPECT_EQ(CallbackIdOfName("pong"), 2);
  EXPECT_EQ(CallbackIdOfName("obsInternalTermperatures"), 49);
  EXPECT_EQ(CallbackIdOfName("obsInternalTemperatures"), 0);
  EXPECT_EQ(ObserverName(48), "obsExternalRadioType");
  EXPECT_EQ(ObserverName(38), "");
  EXPECT_EQ(ObserverTable().size(), 48U);
  // Each observer's row in the dispatch carries its observer id.
  for (const ObserverRow& row : ObserverTable()) {
    int rows = 0;
    for (const DispatchRow& d : DispatchTable())
      if (d.callbackId == row.callbackId) {
        ++rows;
        EXPECT_EQ(d.observerId, row.observerId) << row.name;
      }
    EXPECT_EQ(rows, 1) << row.name;
  }
  EXPECT_EQ(DispatchTable().size(), 48U);
}

TEST(MpiCallbacks, EnablingSendsOneSubscriptionPerObserverFlagFirst) {
  sdk_peer::TransmitPeer peer;
  MPIApi api(&peer);
  peer.SetOutput([&](const std::string& bytes) {
    api.OnBytesReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), int(bytes.size()));
  });
  MPIApiCallbacks callbacks(&api);
  for (std::uint32_t id = 0; id < 60; ++id) EXPECT_FALSE(callbacks.IsCallbackEnabled(id)) << id;
  callbacks.EnableCallback(-1, false);
  const auto removes = peer.Requests();
  ASSERT_EQ(removes.size(), 48U);
  EXPECT_EQ(removes.front().function, "obsPosition");
  EXPECT_EQ(removes.back().function, "obsExternalRadioType");
  EXPECT_EQ(removes.front().type, "rpc-callback-remove");
  EXPECT_EQ(removes.front().arguments, nullptr);
  peer.ClearRequests();
  callbacks.EnableCallback(49, true);
  callbacks.EnableCallback(-2, true);
  callbacks.EnableCallback(38, true);
  EXPECT_TRUE(peer.Requests().empty());
  callbacks.EnableCallback(8, true);
  callbacks.EnableCallback(8, true);
  EXPECT_EQ(peer.Functions(), (std::vector<std::string>{"obsCorrectionReceived", "obsCorrectionReceived"}));
  EXPECT_EQ(peer.Requests()[0].type, "rpc-callback-add");
  EXPECT_TRUE(callbacks.IsCallbackEnabled(8));
}

TEST(MpiCallbacks, AnUnansweredSubscriptionKeepsTheFlagAndSaysSo) {
  Clock::SetSpeed(100000);
  sdk_peer::TransmitPeer peer;
  peer.IgnoreSubscriptions(true);
  MPIApi api(&peer);
  MPIApiCallbacks callbacks(&api);
  testing::internal::CaptureStdout();
  callbacks.EnableCallback(5, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error activating the obsDopnotification.Error trying to enable callback.\n");
  Clock::SetSpeed(1);
  EXPECT_TRUE(callbacks.IsCallbackEnabled(5));
  testing::internal::CaptureStdout();
  callbacks.OnRadioCommandCompletion(1, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "RadioCommandCompletionCallback is empty!\n");
}

TEST(MpiDispatch, NotificationsReachTheirOperationOnlyWithAllTheirValues) {
  const struct {
    const char* what;
    const char* name;
    std::shared_ptr<BListC> arguments;
    Calls calls;
  } cases[] = {
      {"position", "obsPosition", List(1, 2.5, 3, 4.0, 5, 6.0), {"Position 1 2.5 3 4 5 6"}},
      {"position with five values", "obsPosition", List(1, 2.5, 3, 4.0, 5), {}},
      {"velocity", "obsVelocity", List(0, 0.0, 0, 0.0, -2.0, 0.0), {"Velocity 0 0 0 0 -2 0"}},
      {"satellites used", "obsSatellitesUsed", List(5, 4, 3), {"SatellitesUsed 5 4 3"}},
      {"tracked, first out of range", "obsSatellitesTracked", List(3, 1, 9, 8), {}},
      {"tracked", "obsSatellitesTracked", List(1, 2, 9, 8), {"SatellitesTracked 1 2 9 8"}},
      {"dop", "obsDop", List(0.8, 1.2, 2), {"Dop 0.8 1.2 2"}},
      {"dop with an int where a double belongs", "obsDop", List(1, 1, 1), {"Dop 1 1 1"}},
      {"dop with a text", "obsDop", List(1, "1", 1), {}},
      {"dop without arguments", "obsDop", nullptr, {}},
      {"diagnostics read nothing", "observerDiagnostics", List(1, 2), {"Diagnostics 0"}},
      {"correction received", "obsCorrectionReceived", List(0), {"CorrectionReceived 0"}},
      {"correction received out of range", "obsCorrectionReceived", List(3), {}},
      {"correction rate", "obsCorrectionRate", List(5), {"CorrectionRate 5"}},
      {"base status plus one", "obsBaseStatus", List(0), {"BaseStatus 1"}},
      {"base status 8", "obsBaseStatus", List(8), {"BaseStatus 9"}},
      {"base status 9", "obsBaseStatus", List(9), {}},
      {"baseline from an int", "obsBaseline", List(12), {"Baseline 12"}},
      {"storage status out of range", "obsStorageStatus", List(7, 36, "card", 5), {}},
      {"storage status", "obsStorageStatus", List(7, 35, "card", 5), {"StorageStatus 7 35 card 5"}},
      {"radio completion", "obsRadioCommandcompletion", List(7, 1), {"RadioCommandCompletion 7 1"}},
      {"radio completion out of range", "obsRadioCommandcompletion", List(7, 4), {}},
      {"power button", "obsPowerbutton", List(1, 0.5), {"PowerButton 1 0.5"}},
      {"pong with anything", "pong", List("x"), {"Pong"}},
      {"temperatures as signed bytes", "obsInternalTermperatures", List(-5, 200, 1), {"InternalTemperatures -5 -56 1"}},
      {"bluetooth", "obsBluetoothConnection", List(1, "name", "addr"), {"BluetoothConnection 1 name addr"}},
      {"ntrip status", "obsNTripStatus", List(0, 1, 0, 4, 1), {"NTripStatus 1 4"}},
      {"external radio type", "obsExternalRadioType", List(8), {"ExternalRadioType 8"}},
      {"battery charge has no operation", "obsBatteryCharge", List(1), {}},
      {"no observer", "obsSomethingElse", List(1), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Delivered(c.name, c.arguments), c.calls) << c.what;
}

TEST(MpiDispatch, ADisabledObserverAndAnApiWithoutCallbacksReceiveNothing) {
  Recorder recorder(nullptr);
  testing::internal::CaptureStdout();
  recorder.EnableCallback(8, true);  // obsCorrectionReceived, not obsCorrectionRate
  testing::internal::GetCapturedStdout();
  DispatchNotification(recorder, Notification("obsCorrectionRate", List(5)));
  EXPECT_TRUE(recorder.calls.empty());

  sdk_peer::TransmitPeer peer;
  MPIApi api(&peer);
  const std::string frame = sdk_peer::NotificationFrame("pong", nullptr);
  api.OnBytesReceived(reinterpret_cast<const std::uint8_t*>(frame.data()), int(frame.size()));
  EXPECT_EQ(api.Messager().BufferedBytes(), 0);
}

TEST(MpiNotificationRecords, ExtendedPositionReadsItsFirstNineArguments) {
  Recorder recorder(nullptr);
  EXPECT_EQ(Delivered("obsExtendedPosition", List(10, 20.5, 3, 0.8, -1.4, 100.25, 0.01, 0.01, 0.02, 99), &recorder),
            Calls{"ExtendedPosition"});
  const ExtendedPositionRecord& p = recorder.position;
  EXPECT_EQ(p.week, 10);
  EXPECT_EQ(p.timeOfWeek, 20.5);
  EXPECT_EQ(p.solutionKind, 3);
  EXPECT_EQ(p.latitude, 0.8);
  EXPECT_EQ(p.longitude, -1.4);
  EXPECT_EQ(p.height, 100.25);
  EXPECT_EQ(p.sigmaHeight, 0.02);
  EXPECT_EQ(Delivered("obsExtendedPosition", List(10, 20.5, 3, 0.8, -1.4, 100.25, 0.01, 0.01)), Calls{});
}

TEST(MpiNotificationRecords, TransformationTextsAndInterleavedResiduals) {
  const auto helmert = [](const std::string& name) {
    auto list = List(1, 2, name, 3, "short");
    for (int k = 5; k <= 9; ++k) list->AddInt(k);
    for (int k = 10; k <= 24; ++k) list->AddDouble(k + 0.5);
    list->AddInt(25);
    list->AddInt(26);
    return list;
  };
  Recorder recorder(nullptr);
  const std::string forty(40, 'N');
  EXPECT_EQ(Delivered("obsTrafoHelmmolo", helmert(forty), &recorder), Calls{"TrafoHelmmolo"});
  EXPECT_EQ(std::string(recorder.helmert.name2, 32), std::string(32, 'N'));
  EXPECT_EQ(std::string(recorder.helmert.name4, 32), std::string("short") + std::string(27, '\0'));
  EXPECT_EQ(recorder.helmert.param24, 24.5);
  EXPECT_EQ(recorder.helmert.item26, 26);

  auto residuals = List(0, 1, 2, 3);
  for (int k = 4; k <= 58; ++k) residuals->AddDouble(k);
  for (int k = 59; k <= 63; ++k) residuals->AddInt(k);
  ASSERT_EQ(residuals->Count(), 64);
  EXPECT_EQ(Delivered("obsTrafoResidualellips", residuals, &recorder), (Calls{"TrafoHelmmolo", "TrafoResidualEllips"}));
  const TrafoResidualEllipsRecord& r = recorder.residuals;
  EXPECT_EQ(r.param10, 10);
  EXPECT_EQ(r.residuals.residual1[0], 11);
  EXPECT_EQ(r.residuals.residual1[1], 14);
  EXPECT_EQ(r.residuals.residual3[15], 58);
  EXPECT_EQ(r.item63, 63);
}
