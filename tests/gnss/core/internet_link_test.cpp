#include "gnss/core/internet_link.h"

#include "gnss/core/texts.h"
#include "platform/base/format.h"
#include "platform/devices/tcp_stream.h"
#include "support/held_link_clock.h"
#include "support/loopback_caster.h"

#include <gtest/gtest.h>

#include <QTime>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// Runs the program's clock fast, so that the link's time-outs and pauses pass at once.
struct FastClock {
  FastClock() { Clock::SetSpeed(200); }
  ~FastClock() { Clock::SetSpeed(1); }
};

/// The driver side: collects routed bytes, errors and notices.
class Owner : public IInternetOwner {
 public:
  void WritePort(const char* bytes, int length) override { Add(bytes, length); }
  void ForwardCorrections(const char* bytes, int length) override { Add(bytes, length); }
  void ForwardServiceCorrections(const char*, int) override {}
  bool GetLatestData(G2Data& data) override {
    data.position.solutionType = kSolutionRtkFixed;
    data.position.geodetic.latitude = -12.3456789;
    data.position.geodetic.longitude = 151.2345678;
    data.position.geodetic.height = 50;
    return true;
  }
  void SetWaitError(const QString& text) override {
    {
      std::lock_guard lock(m_lock);
      errors.push_back(text);
    }
    if (onError) onError();
  }
  void PostNotice(const QString& title, const QString& text) override {
    std::lock_guard lock(m_lock);
    notices.push_back(title + ": " + text);
  }
  QByteArray Received() {
    std::lock_guard lock(m_lock);
    return received;
  }
  /// Waits (in real time, briefly) until `count` bytes have been routed.
  bool WaitFor(qsizetype count) {
    for (int k = 0; k < 2000 && Received().size() < count; ++k) std::this_thread::sleep_for(1ms);
    return Received().size() >= count;
  }
  std::vector<QString> errors, notices;
  /// Called on the link's worker after each error.
  std::function<void()> onError;

 private:
  void Add(const char* bytes, int length) {
    std::lock_guard lock(m_lock);
    received.append(bytes, length);
  }
  std::mutex m_lock;
  QByteArray received;
};

/// A held clock that counts the reads of every thread but the one that starts the link: once the link's
/// worker has read it a few times after the caster had its request, the worker is waiting for the reply and
/// its time-out counts from the time held.
class WatchedClock final : public ILinkClock {
 public:
  [[nodiscard]] Clock::TimePoint Now() const override {
    if (std::this_thread::get_id() != m_starter.load()) ++m_reads;
    return m_held.Now();
  }
  void Advance(Clock::Duration duration) { m_held.Advance(duration); }
  void IgnoreThisThread() { m_starter = std::this_thread::get_id(); }
  /// Waits (in real time, briefly) until the worker has read the clock `count` more times.
  bool WaitForReads(int count) const {
    const int until = m_reads.load() + count;
    for (int k = 0; k < 2000 && m_reads.load() < until; ++k) std::this_thread::sleep_for(1ms);
    return m_reads.load() >= until;
  }

 private:
  HeldLinkClock m_held;
  std::atomic<std::thread::id> m_starter;
  mutable std::atomic<int> m_reads{0};
};

QByteArray Stream(int size) {
  QByteArray bytes;
  for (int k = 0; k < size; ++k) bytes += char(k * 7 % 256);
  return bytes;
}

void AddCaster(G2Internet& link, int port, const char* mountpoint, int auth = kAuthBasic, int sendGga = 1) {
  link.AddNtripClient("127.0.0.1", port, mountpoint, "user", "pass", sendGga, 1.0, auth, 2, 1);
}

}  // namespace

TEST(InternetLinkTexts, RequestsLoginAndGga) {
  QByteArray request;
  ASSERT_TRUE(G2Internet::BuildGetRequest(kAuthBasic, "MP", "user", "pass", request));
  EXPECT_EQ(request,
            "GET /MP HTTP/1.0\r\nUser-Agent: NTRIP Zandrovelle\r\nAuthorization: Basic dXNlcjpwYXNz\r\n"
            "Accept: */*\r\nConnection: close\r\n\r\n");
  ASSERT_TRUE(G2Internet::BuildGetRequest(kAuthBasic, "MP", "user", "", request));
  EXPECT_TRUE(request.contains("Basic " + QByteArray("user:").toBase64()));
  EXPECT_FALSE(G2Internet::BuildGetRequest(kAuthNone, "MP\r\nX-Evil: 1", "", "", request));
  EXPECT_FALSE(G2Internet::BuildSourceRequest("MP", "pa\nss", request));
  ASSERT_TRUE(G2Internet::BuildSourceRequest("MP", "secret", request));
  EXPECT_EQ(request, "SOURCE secret /MP\r\nSource-Agent: NTRIP Zandrovelle\r\n\r\n");
  G2Internet link;
  ASSERT_TRUE(link.BuildFixedGetRequest("MP", request));
  EXPECT_TRUE(request.endsWith("Connection: close\r\nAuthorization: Basic " + QByteArray("Kray:Tindlemo").toBase64() +
                               "\r\n\r\n"));
  ASSERT_TRUE(link.BuildFixedSourceRequest("MP", request));
  EXPECT_TRUE(request.startsWith("SOURCE 7plm4okn /MP\r\n"));

  ASSERT_TRUE(G2Internet::BuildLoginSentence("me", "", request));
  EXPECT_TRUE(request.startsWith("$GPUID,me,*"));
  EXPECT_TRUE(request.endsWith("\r\n"));
  EXPECT_FALSE(G2Internet::BuildLoginSentence("me\r", "x", request));

  const QByteArray gga =
      G2Internet::BuildGGA(-12.3456789, 151.2345678, 50.1234, kSolutionRtkFixed, 1.3, "42", QTime(1, 2, 3));
  EXPECT_TRUE(gga.startsWith("$GPGGA,010203.00,1220.74073400,S,15114.07406800,E,4,06,2.0,50.123,M,0.000,M,1.3,0042*"))
      << gga.constData();
  const QByteArray noAge = G2Internet::BuildGGA(1, 2, 3, kSolutionRtkFloat, -1.0, "42", QTime(0, 0));
  EXPECT_TRUE(noAge.contains(",5,06,2.0,3.000,M,0.000,M,,*")) << noAge.constData();
}

TEST(InternetLinkTexts, DigestFollowsTheRfcExample) {
  G2Internet::DigestChallenge challenge;
  const std::string line =
      "realm=\"testrealm@host.com\", qop=\"auth,auth-int\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
      "algorithm=MD5, opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";
  ASSERT_TRUE(G2Internet::GetDigestParameter(line, "REALM", challenge.realm));
  ASSERT_TRUE(G2Internet::GetDigestParameter(line, "qop", challenge.qop));
  ASSERT_TRUE(G2Internet::GetDigestParameter(line, "nonce", challenge.nonce));
  ASSERT_TRUE(G2Internet::GetDigestParameter(line, "opaque", challenge.opaque));
  EXPECT_EQ(challenge.qop, "auth");
  const QByteArray authorization =
      G2Internet::DigestAuthorization(challenge, "dir/index.html", "Mufasa", "Circle Of Life", "0a4f113b");
  EXPECT_TRUE(authorization.contains("response=\"6629fae49393a05397450978507c4ef1\"")) << authorization.constData();
  EXPECT_TRUE(authorization.startsWith("Authorization: Digest username=\"Mufasa\", realm=\"testrealm@host.com\""));
  EXPECT_TRUE(authorization.endsWith(", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n"));
  challenge.nonce += "\x01";
  EXPECT_TRUE(G2Internet::DigestAuthorization(challenge, "dir", "u", "p").isEmpty());
}

TEST(InternetLinkTexts, AddressesAndSourceTableRecords) {
  EXPECT_EQ(G2Internet::IsDottedIPv4("10.0.0.1"), 1);
  for (const char* bad : {"1.2.3", "1.2.3.256", "a.b.c.d", "1..2.3", "", "1.2.3.4.5"})
    EXPECT_EQ(G2Internet::IsDottedIPv4(bad), 0) << bad;
  EXPECT_EQ(G2Internet::GetIPv4Octet("192.168.1.20", 3), 20);
  EXPECT_EQ(G2Internet::GetIPv4Octet("192.168.1.20", 4), 0);

  G2DataNTRIPMountpoint record;
  ASSERT_EQ(G2Internet::ParseStrRecord("STR;MP1;Sydney;RTCM 3.2;1004(1),1005(10);2;GPS+GLO;NET;AUS;-33.87;151.21;;0;"
                                       "sNTRIP;none;B;N;9600;misc text",
                                       record),
            1);
  EXPECT_EQ(record.mountpoint, "MP1");
  EXPECT_EQ(record.format, "RTCM 3.2");
  EXPECT_EQ(record.carrier, 2);
  EXPECT_DOUBLE_EQ(record.latitude, -33.87);
  EXPECT_EQ(record.nmea, 1);  // field 11 empty
  EXPECT_EQ(record.solution, 0);
  EXPECT_EQ(record.misc, "misc text");
  G2DataNTRIPMountpoint network;
  G2Internet::ParseStrRecord("STR;NET;x;RTCM3;;2;GPS;N;NZL;0;0;0;1;g;none;B;N;1;", network);
  EXPECT_EQ(network.nmea, 1);  // a network solution wants the position
  G2DataNTRIPMountpoint huge;
  G2Internet::ParseStrRecord("STR;MP3;x;RTCM3;;1e30;GPS;N;NZL;0;0;0;-7e25", huge);
  EXPECT_EQ(huge.carrier, 0);
  EXPECT_EQ(huge.solution, 0);
  G2DataNTRIPMountpoint missing;
  EXPECT_EQ(G2Internet::ParseStrRecord("STR;MP2;;", missing), 0);
  // A position that does not read whole and in range is none: it was 12.5, infinite or 95 degrees.
  const struct {
    const char* position;
    double latitude, longitude;
  } positions[] = {{"12.5abc;151.21", 0, 151.21},
                   {"inf;151.21", 0, 151.21},
                   {"95;151.21", 0, 151.21},
                   {"-33.87;nan", -33.87, 0},
                   {"-33.87;1 51", -33.87, 0}};
  for (const auto& [position, latitude, longitude] : positions) {
    G2DataNTRIPMountpoint bad;
    G2Internet::ParseStrRecord(QByteArray("STR;MP4;x;RTCM3;;2;GPS;N;AUS;") + position + ";0;0", bad);
    EXPECT_EQ(bad.latitude, latitude) << position;
    EXPECT_EQ(bad.longitude, longitude) << position;
  }
}

TEST(InternetLinkTexts, ChunksAreDecodedAcrossReceives) {
  ChunkedDecoder decoder;
  QByteArray out;
  const QByteArray stream = "5\r\nHello\r\n1A;ext=1\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n";
  for (const char c : stream) out += decoder.Feed(QByteArray(1, c));
  EXPECT_EQ(out, "Helloabcdefghijklmnopqrstuvwxyz");
  EXPECT_TRUE(decoder.Ended());
  decoder.Reset();
  EXPECT_EQ(decoder.Feed("3\r\nabc\r\n4\r\nde"), "abcde");
  EXPECT_EQ(decoder.Feed("fg\r\n"), "fg");
}

TEST(NtripClient, ConnectsRoutesBytesAndUploadsGga) {
  FastClock fast;
  // A blank line's bytes inside the stream are corrections like any others.
  const QByteArray corrections = Stream(2500).replace(100, 4, "\r\n\r\n");
  LoopbackCaster caster([&](const QByteArray&, int) {
    return LoopbackCaster::Answer{
        {"ICY 200 OK\r\n" + corrections.left(300), corrections.mid(300, 1000), corrections.mid(1300)}, true};
  });
  Owner owner;
  G2Internet link(&owner);
  link.m_nRouting = kRouteReceiverPort;
  AddCaster(link, caster.Port(), "MP");
  ASSERT_EQ(link.Start(kModeNtripClient), 1);
  ASSERT_TRUE(owner.WaitFor(corrections.size()));
  EXPECT_EQ(owner.Received(), corrections);
  const QByteArray request = caster.Requests().at(0);
  EXPECT_TRUE(request.startsWith("GET /MP HTTP/1.0\r\nUser-Agent: NTRIP Zandrovelle\r\n"));
  EXPECT_TRUE(request.contains("Authorization: Basic dXNlcjpwYXNz\r\n"));
  for (int k = 0; k < 2000 && !caster.Uploads().contains("\r\n"); ++k) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(caster.Uploads().contains(",1220.74073400,S,15114.07406800,E,4,06,")) << caster.Uploads().constData();
  EXPECT_EQ(link.IsConnected(), 1);
  EXPECT_EQ(link.Stop(), 1);
  EXPECT_EQ(link.IsConnected(), 0);
}

TEST(NtripClient, OnlyTheStatusLineSaysConnectedAndAnIcyHeaderIsOneLine) {
  using Verdict = CasterReply::Verdict;
  const struct {
    QByteArray reply;
    Verdict verdict;
    QByteArray stream;
  } cases[] = {
      {"ICY 200 OK\r\nab\r\n\r\ncd", Verdict::Connected, "ab\r\n\r\ncd"},
      {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\nab\r\n\r\ncd", Verdict::Connected, "ab\r\n\r\ncd"},
      {"HTTP/1.1 302 Found\r\nX-Status: 200 OK\r\nLocation: /x\r\n\r\nbody", Verdict::Failed, ""},
      {"HTTP/1.1 200 OK\r\nX-Note: HTTP 404 elsewhere\r\n\r\nab", Verdict::Connected, "ab"},
      // The status is the code that follows the protocol, not "200 OK" anywhere in the line.
      {"XHTTP/1.1 200 OKnot\r\n\r\nab", Verdict::Failed, ""},
      {"HTTP/1.1 2000 OK\r\n\r\nab", Verdict::Failed, ""},
      {"HTTP/1.1 302 Found 200 OK\r\n\r\nab", Verdict::Failed, ""},
      {"FTP 200 OK\r\n\r\nab", Verdict::Failed, ""},
      {"HTTP/1.0 200 Fine\r\n\r\nab", Verdict::Connected, "ab"},
      // Header lines ended by a line feed alone run to the blank line just the same.
      {"HTTP/1.1 200 OK\nServer: x\n\nab\n\ncd", Verdict::Connected, "ab\n\ncd"},
      {"HTTP/1.1 200 OK\r\nServer: x\n\r\nab", Verdict::Connected, "ab"},
      {"ICY 200 OK\nab\n\ncd", Verdict::Connected, "ab\n\ncd"},
  };
  for (const auto& [reply, verdict, stream] : cases) {
    const CasterReply parsed = ParseCasterReply(reply, false);
    EXPECT_EQ(parsed.verdict, verdict) << reply.constData();
    EXPECT_EQ(parsed.stream, stream) << reply.constData();
    EXPECT_TRUE(parsed.errors.empty()) << reply.constData();
  }
}

TEST(NtripClient, ChunkedHttpStreamReachesTheReceiverUnchanged) {
  FastClock fast;
  const QByteArray corrections = Stream(700);
  LoopbackCaster caster([&](const QByteArray&, int) {
    QByteArray body = "12C\r\n" + corrections.left(300) + "\r\n";
    return LoopbackCaster::Answer{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + body.left(100),
                                   body.mid(100), "190\r\n" + corrections.mid(300, 200), corrections.mid(500) + "\r\n"},
                                  true};
  });
  Owner owner;
  G2Internet link(&owner);
  link.m_nRouting = kRouteForward;
  AddCaster(link, caster.Port(), "MP", kAuthBasic, 0);
  ASSERT_EQ(link.Start(kModeNtripClient), 1);
  ASSERT_TRUE(owner.WaitFor(corrections.size()));
  EXPECT_EQ(owner.Received(), corrections);
}

TEST(NtripClient, UnknownMountpointAndHttpErrorsFail) {
  FastClock fast;
  const struct {
    const char* reply;
    Text expected;
  } cases[] = {{"SOURCETABLE 200 OK\r\nContent-Type: text/plain\r\n\r\nSTR;X;\r\nENDSOURCETABLE\r\n",
                text::NtripMountpointNotFound},
               {"HTTP/1.0 401 Unauthorized\r\n\r\n", text::NtripUnauthorized},
               {"HTTP/1.0 404 Not Found\r\n\r\n", text::NtripMountpointNotFound},
               {"HTTP/1.1 409 Conflict\r\n\r\n", text::NtripConflict},
               {"HTTP/1.1 503 Service Unavailable\r\n\r\n", text::NtripUnavailable}};
  for (const auto& [reply, expected] : cases) {
    LoopbackCaster caster([&](const QByteArray&, int) { return LoopbackCaster::Answer{{reply}, false}; });
    Owner owner;
    G2Internet link(&owner);
    link.m_nRouting = kRouteForward;
    AddCaster(link, caster.Port(), "MP");
    EXPECT_EQ(link.Start(kModeNtripClient), 0) << reply;
    ASSERT_FALSE(owner.errors.empty()) << reply;
    EXPECT_EQ(owner.errors.front(), CLoadStr(expected)) << reply;
    EXPECT_TRUE(owner.Received().isEmpty()) << reply;
  }
}

TEST(NtripClient, AReplyHeaderIsTakenUpToItsLengthLimitAndGivenUpOnBeyondIt) {
  FastClock fast;
  const QByteArray status = "HTTP/1.1 200 OK\r\n";
  // Header lines that fill the header to `size` bytes, its blank line included.
  const auto header = [&](qsizetype size) {
    const QByteArray line = "X-Pad: " + QByteArray(size - status.size() - 7 - 4, 'x') + "\r\n";
    return status + line + "\r\n";
  };
  ASSERT_EQ(header(kReplyHeaderBytes).size(), kReplyHeaderBytes);
  const struct {
    QByteArray reply;
    int started;
  } cases[] = {
      {header(kReplyHeaderBytes) + "RTCM", 1},
      {header(kReplyHeaderBytes + 1000).chopped(2) + "RTCM", 0},
  };
  for (const auto& [reply, started] : cases) {
    LoopbackCaster caster([&](const QByteArray&, int) { return LoopbackCaster::Answer{{reply}, true}; });
    Owner owner;
    G2Internet link(&owner);
    link.m_nRouting = kRouteForward;
    link.AddNtripClient("127.0.0.1", caster.Port(), "MP", "user", "pass", 0, 1.0, kAuthBasic, 1, 1);
    EXPECT_EQ(link.Start(kModeNtripClient), started) << reply.size();
    if (started == 1) {
      EXPECT_TRUE(owner.WaitFor(4));
    }
    link.Stop();
    EXPECT_EQ(owner.Received(), started == 1 ? QByteArray("RTCM") : QByteArray()) << reply.size();
  }
}

TEST(NtripClient, DigestChallengeIsAnsweredOnANewConnection) {
  FastClock fast;
  LoopbackCaster caster([](const QByteArray& request, int) {
    if (!request.contains("Authorization: Digest"))
      return LoopbackCaster::Answer{{"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"caster\", "
                                     "qop=\"auth,auth-int\", nonce=\"abc123\", algorithm=MD5\r\n\r\n"},
                                    false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", "RTCM"}, true};
  });
  Owner owner;
  G2Internet link(&owner);
  link.m_nRouting = kRouteForward;
  AddCaster(link, caster.Port(), "MP", kAuthDigest, 0);
  ASSERT_EQ(link.Start(kModeNtripClient), 1);
  EXPECT_TRUE(owner.errors.empty());
  const auto requests = caster.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].contains("Authorization"));
  EXPECT_TRUE(
      requests[1].contains("Authorization: Digest username=\"user\", realm=\"caster\", nonce=\"abc123\", "
                           "uri=\"/MP\", qop=auth, nc=00000001, cnonce=\""));
}

TEST(CasterReplies, AReplyCutAfterAnyByteReadsAsTheReplyInOnePiece) {
  const QByteArray challenge =
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"caster\", qop=\"auth\", nonce=\"abc123\", "
      "algorithm=MD5\r\n\r\n";
  const struct {
    int mode;
    int auth;
    QByteArray reply;  ///< to the first request; a second one (after a challenge) gets "ICY 200 OK"
    int started;
    QByteArray routed;
    QString error;
  } cases[] = {
      {kModeNtripClient, kAuthBasic, "ICY 200 OK\r\nRTCM", 1, "RTCM", {}},
      {kModeNtripClient,
       kAuthBasic,
       "HTTP/1.1 200 OK\r\nServer: caster\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nRTCM\r\n",
       1,
       "RTCM",
       {}},
      {kModeNtripClient,
       kAuthBasic,
       "SOURCETABLE 200 OK\r\nServer: caster\r\nContent-Type: text/plain\r\n\r\nSTR;MP1;x;RTCM 3.2;\r\n"
       "ENDSOURCETABLE\r\n",
       0,
       {},
       CLoadStr(text::NtripMountpointNotFound)},
      {kModeNtripClient,
       kAuthBasic,
       "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"caster\"\r\n\r\n",
       0,
       {},
       CLoadStr(text::NtripUnauthorized)},
      {kModeNtripClient, kAuthDigest, challenge, 1, "RTCM", {}},
      {kModeNtripClient, kAuthDigest, QByteArray(challenge).replace("\r\n", "\n"), 1, "RTCM", {}},
      {kModeNtripServer, kAuthNone, "ICY 200 OK\r\n", 1, {}, {}},
      {kModeNtripServer, kAuthNone, "OK\r\n", 1, {}, {}},
      {kModeNtripServer, kAuthNone, "OK\n", 1, {}, {}},
      {kModeNtripServer,
       kAuthNone,
       "ERROR - Bad Password\r\n",
       0,
       {},
       QSprintf(text::NtripSourceRefused, "Bad Password")},
      {kModeNtripServer,
       kAuthNone,
       "HTTP/1.1 401 Unauthorized\r\nServer: caster\r\n\r\n",
       0,
       {},
       QSprintf(text::NtripSourceRefused, "HTTP/1.1 401 Unauthorized")},
  };
  // The link's clock stands still: however the pieces come, no time-out cuts the reply short.
  HeldLinkClock clock;
  const auto run = [&clock](const auto& c, qsizetype cut) {
    const bool open = c.mode == kModeNtripServer || (c.started == 1 && c.auth != kAuthDigest);
    const std::string label =
        QByteArray(c.reply).replace("\r\n", "\\r\\n").toStdString() + " cut after byte " + std::to_string(cut);
    LoopbackCaster caster([&](const QByteArray& request, int) {
      if (request.contains("Authorization: Digest")) return LoopbackCaster::Answer{{"ICY 200 OK\r\n", "RTCM"}, true};
      if (cut == 0) return LoopbackCaster::Answer{{c.reply}, open};
      return LoopbackCaster::Answer{{c.reply.left(cut), c.reply.mid(cut)}, open};
    });
    Owner owner;
    G2Internet link(&owner);
    link.SetClock(&clock);
    link.m_nRouting = kRouteForward;
    if (c.mode == kModeNtripServer) {
      // A refused base waits for its next correction frame to ask again; the test ends it there.
      owner.onError = [&link] { link.RequestStop(); };
      link.SetNtripServer("127.0.0.1", caster.Port(), "MP", "secret");
    } else {
      link.AddNtripClient("127.0.0.1", caster.Port(), "MP", "user", "pass", 0, 1.0, c.auth, 1, 1);
    }
    EXPECT_EQ(link.Start(c.mode), c.started) << label;
    if (!c.routed.isEmpty()) {
      EXPECT_TRUE(owner.WaitFor(c.routed.size())) << label;
    }
    link.Stop();
    EXPECT_EQ(owner.Received(), c.routed) << label;
    EXPECT_EQ((owner.errors.empty() ? QString() : owner.errors.front()).toStdString(), c.error.toStdString()) << label;
    EXPECT_EQ(caster.Connections(), c.auth == kAuthDigest ? 2 : 1) << label;
  };
  // Cut 0 sends the reply in one piece. The cuts of a reply run a few at a time, each with its own caster.
  for (const auto& c : cases) {
    for (qsizetype first = 0; first < c.reply.size(); first += 8) {
      std::vector<std::thread> runs;
      for (qsizetype cut = first; cut < std::min(first + 8, c.reply.size()); ++cut)
        runs.emplace_back([&run, &c, cut] { run(c, cut); });
      for (std::thread& one : runs) one.join();
    }
  }
}

TEST(CasterReplies, AReplyThatNeverComesWholeEndsWithTheTimeOutsMessage) {
  const struct {
    int mode;
    QByteArray reply;
  } cases[] = {
      {kModeNtripServer, "ICY 200 O"},
      {kModeNtripClient, "ICY 200 O"},
      {kModeNtripClient, "HTTP/1.1 200 OK\r\nServer: caster\r\n"},
  };
  for (const auto& c : cases) {
    LoopbackCaster caster([&](const QByteArray&, int) { return LoopbackCaster::Answer{{c.reply}, true}; });
    Owner owner;
    WatchedClock clock;
    G2Internet link(&owner);
    link.SetClock(&clock);
    link.m_nRouting = kRouteForward;
    link.SetNtripServer("127.0.0.1", caster.Port(), "MP", "secret");
    // The reply's time-out is 21 s for a data interval of 1.5 s, the start's own 21.5 s.
    link.AddNtripClient("127.0.0.1", caster.Port(), "MP", "user", "pass", 0, 1.5, kAuthBasic, 1, 1);
    auto start = std::async(std::launch::async, [&] {
      clock.IgnoreThisThread();
      return link.Start(c.mode);
    });
    for (int k = 0; k < 2000 && caster.Requests().empty(); ++k) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(clock.WaitForReads(3)) << c.reply.constData();
    clock.Advance(c.mode == kModeNtripServer ? 20s : 21s);
    if (c.mode == kModeNtripClient) {
      // The client gives up on its one caster at the reply's time-out, before the start's wait ends.
      const bool ended = start.wait_for(10s) == std::future_status::ready;
      EXPECT_TRUE(ended) << c.reply.constData();
      if (!ended) clock.Advance(1min);
    }
    EXPECT_EQ(start.get(), 0) << c.reply.constData();
    link.Stop();
    ASSERT_FALSE(owner.errors.empty()) << c.reply.constData();
    EXPECT_EQ(owner.errors.front().toStdString(), CLoadStr(text::LinkStartTimedOut).toStdString())
        << c.reply.constData();
    EXPECT_TRUE(owner.Received().isEmpty()) << c.reply.constData();
  }
}

TEST(NtripClient, FailsOverAndReconnectsWithEveryByteOnceInOrder) {
  FastClock fast;
  const QByteArray corrections = Stream(900);
  // The first caster refuses everything; the second drops after its first block, then sends the rest.
  LoopbackCaster refusing([](const QByteArray&, int) {
    return LoopbackCaster::Answer{{"HTTP/1.0 503 x\r\n\r\n"}, false};
  });
  LoopbackCaster dropping([&](const QByteArray&, int connection) {
    if (connection == 1) return LoopbackCaster::Answer{{"ICY 200 OK\r\n", corrections.left(400)}, false};
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", corrections.mid(400)}, true};
  });
  Owner owner;
  G2Internet link(&owner);
  link.m_nRouting = kRouteForward;
  AddCaster(link, refusing.Port(), "FIRST", kAuthBasic, 0);
  AddCaster(link, dropping.Port(), "SECOND", kAuthBasic, 0);
  ASSERT_EQ(link.Start(kModeNtripClient), 1);
  ASSERT_TRUE(owner.WaitFor(corrections.size()));
  link.Stop();
  EXPECT_EQ(owner.Received(), corrections);
  EXPECT_EQ(dropping.Connections(), 2);
  EXPECT_EQ(link.m_nCurrentNtripClient, 1);
  ASSERT_FALSE(owner.notices.empty());
  EXPECT_TRUE(owner.notices.front().contains("FIRST")) << owner.notices.front().toStdString();
  EXPECT_TRUE(owner.notices.front().contains("SECOND"));
}

TEST(NtripClient, ACasterFallenSilentIsAskedAgainOnceTheLinksClockPassesTheTimeOut) {
  // The program's clock runs at real speed: only the link's own clock can pass the time-out in the test.
  LoopbackCaster caster([](const QByteArray&, int connection) {
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", connection == 1 ? "FIRST" : "AGAIN"}, true};
  });
  Owner owner;
  HeldLinkClock clock;
  G2Internet link(&owner);
  link.SetClock(&clock);
  link.m_nRouting = kRouteForward;
  AddCaster(link, caster.Port(), "MP", kAuthBasic, 0);
  ASSERT_EQ(link.Start(kModeNtripClient), 1);
  ASSERT_TRUE(owner.WaitFor(5));
  EXPECT_EQ(caster.Connections(), 1);
  // A data interval of one second: the stream may stay silent for 16 seconds.
  clock.Advance(16s);
  ASSERT_TRUE(owner.WaitFor(10)) << "the same caster asked again";
  EXPECT_EQ(owner.Received(), "FIRSTAGAIN");
  EXPECT_EQ(caster.Connections(), 2);
  EXPECT_EQ(caster.Requests().at(1), caster.Requests().at(0));
  EXPECT_EQ(link.Stop(), 1);
}

TEST(NtripClient, PausedBytesAreDroppedAndStartRefusesWhatItCannotDo) {
  FastClock fast;
  LoopbackCaster caster([](const QByteArray&, int) {
    return LoopbackCaster::Answer{{"ICY 200 OK\r\n", "first", "second"}, true};
  });
  Owner owner;
  G2Internet link(&owner);
  EXPECT_EQ(link.Stop(), 1);  // idle
  AddCaster(link, caster.Port(), "MP", kAuthBasic, 0);
  EXPECT_EQ(link.Start(kModeNtripClient), 0);  // no routing
  EXPECT_EQ(caster.Connections(), 0);
  link.m_nRouting = kRouteForward;
  link.GetNtripClient(0)->m_bEnabled = 0;
  EXPECT_EQ(link.Start(kModeNtripClient), 0);  // no enabled entry
  link.GetNtripClient(0)->m_bEnabled = 1;
  link.SetPaused(1);
  ASSERT_EQ(link.Start(kModeNtripClient), 1);  // starting clears the pause
  ASSERT_TRUE(owner.WaitFor(11));
  link.SetPaused(1);
  link.Stop();
  EXPECT_EQ(owner.Received(), "firstsecond");
}

TEST(NtripClient, SourceTableIsReadWholeOrNotAtAll) {
  FastClock fast;
  const QByteArray table =
      "SOURCETABLE 200 OK\r\nServer: caster\r\n\r\nCAS;caster;2101;x;y;0;AUS;0;0\r\n"
      "STR;MP1;Sydney;RTCM 3.2;1004;2;GPS;NET;AUS;-33.87;151.21;1;0;g;none;B;N;9600;\r\n"
      "STR;MP2;Perth;CMR+;;2;GPS;NET;AUS;-31.9;115.8;0;1;g;none;B;N;9600;\r\n"
      "ENDSOURCETABLE\r\n";
  LoopbackCaster whole([&](const QByteArray&, int) {
    return LoopbackCaster::Answer{{table.left(90), table.mid(90, 7), table.mid(97)}, false};
  });
  G2Internet link;
  G2DataNTRIPSourcetable list;
  ASSERT_EQ(link.DownloadSourceTable("127.0.0.1", whole.Port(), list), 1);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0)->mountpoint, "MP1");
  EXPECT_EQ(list.GetAt(1)->formatMask, kFormatCmr);
  EXPECT_EQ(list.GetAt(1)->nmea, 1);
  EXPECT_TRUE(whole.Requests().at(0).startsWith("GET / HTTP/1.0\r\n"));

  LoopbackCaster cut([&](const QByteArray&, int) { return LoopbackCaster::Answer{{table.left(200)}, false}; });
  EXPECT_EQ(link.DownloadSourceTable("127.0.0.1", cut.Port(), list), 0);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(NtripClient, ASourceTableWithoutEndOrBeyondAnyCastersSizeIsGivenUpOn) {
  const QByteArray head =
      "SOURCETABLE 200 OK\r\n\r\nSTR;MP1;Sydney;RTCM 3.2;1004;2;GPS;NET;AUS;-33.87;151.21;1;0;g;none;B;N;9600;\r\n";
  Owner owner;
  G2Internet link(&owner);
  G2DataNTRIPSourcetable list;
  // Larger than the limit: refused once that much has come, whatever follows (on the real clock, which
  // leaves the download all the time it needs).
  const QByteArray line = "STR;MP;x;RTCM 3.2;1004;2;GPS;NET;AUS;0;0;1;0;g;none;B;N;9600;\r\n";
  QByteArray big = head;
  while (big.size() <= kSourceTableBytes + line.size()) big += line;
  LoopbackCaster huge([&](const QByteArray&, int) {
    return LoopbackCaster::Answer{{big, "ENDSOURCETABLE\r\n"}, false};
  });
  EXPECT_EQ(link.DownloadSourceTable("127.0.0.1", huge.Port(), list), 0);
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_EQ(owner.errors.size(), 1u);
  EXPECT_EQ(owner.errors[0], QSprintf(text::SourceTableTooLarge, 16));

  // Open, and never ending its table: the wait ends at the time limit with a word of why.
  FastClock fast;
  LoopbackCaster open([&](const QByteArray&, int) { return LoopbackCaster::Answer{{head}, true}; });
  owner.errors.clear();
  EXPECT_EQ(link.DownloadSourceTable("127.0.0.1", open.Port(), list), 0);
  ASSERT_EQ(owner.errors.size(), 1u);
  EXPECT_EQ(owner.errors[0], QSprintf(text::SourceTableTooSlow, 60));

  // A stop (the wait window's Cancel) while the table comes ends the wait at once, without a word.
  owner.errors.clear();
  LoopbackCaster cancelled([&](const QByteArray&, int) {
    link.RequestStop();
    return LoopbackCaster::Answer{{head}, true};
  });
  EXPECT_EQ(link.DownloadSourceTable("127.0.0.1", cancelled.Port(), list), 0);
  EXPECT_TRUE(owner.errors.empty());
}

TEST(NetworkClient, LogsInTwiceAndRoutes) {
  FastClock fast;
  // The raw server's "request" is the login: it answers as soon as it has seen two sentences.
  LoopbackCaster server([](const QByteArray&, int) { return LoopbackCaster::Answer{{"RAWDATA"}, true}; });
  Owner owner;
  G2Internet link(&owner);
  link.m_nRouting = kRouteForward;
  link.SetNetworkClient("127.0.0.1", server.Port(), "me", "pw", 0);
  EXPECT_EQ(link.Start(kModeNetworkClient), 1);
  link.SetNetworkClient(nullptr, server.Port(), "bad\nuser", nullptr, 0);
  link.Stop();
  EXPECT_EQ(link.Start(kModeNetworkClient), 0);
  ASSERT_FALSE(owner.errors.empty());
  EXPECT_EQ(owner.errors.back(), CLoadStr(text::LinkValueRefused));
}
