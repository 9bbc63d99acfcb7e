#pragma once
/// The protocol engine between the request operations and the device port. A requester hands it a built
/// request and blocks until the matching response arrives or the time runs out; the receive thread feeds
/// it the received bytes, from which it cuts frames, hands responses to the waiting requester and passes
/// notifications to the dispatch. It has no thread of its own.
///
/// One request is served at a time: requests of several threads queue on the request lock, so that each
/// gets its own answer and each goes out once.
#include "gnss/sdk/frames.h"
#include "instruments/transmit.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>

class MPIApi;

namespace ZAR60UZI {

/// The client's protocol version, which the receiver must call compatible.
inline constexpr const char* MPIProtocolVersion = "1.0.29";
/// Bytes of the receive buffer.
inline constexpr int kInputCapacity = 16192;
/// Every request waits this long for its answer, in ms.
inline constexpr int kRequestTimeoutMs = 10000;

/// A diagnostic line of the client on the standard output stream, flushed.
void WriteDiagnostic(std::string_view text);

class MPIMessager {
 public:
  /// Notifications go to `api`'s callbacks; null drops them.
  explicit MPIMessager(MPIApi* api);
  virtual ~MPIMessager() = default;
  MPIMessager(const MPIMessager&) = delete;
  MPIMessager& operator=(const MPIMessager&) = delete;

  /// Where frames are written; null is refused with a warning.
  void SetTransmitter(ITransmit* transmitter);
  /// Sends `request` once and waits up to `timeoutMs` of program time for its response; empty when none
  /// came or there is no transmitter. The request gets its sequence number and frame even then.
  std::shared_ptr<MPI::MPIMessage> SendAndWait(MPI::MPIMessage& request, int timeoutMs);
  /// Ends the wait of a request and refuses every request after it, which then gets no response: the
  /// owner is going.
  void Abort();
  /// Received bytes, in any chunks. Bytes that overflow the buffer are dropped with all it held.
  void OnBytesReceived(const std::uint8_t* bytes, int count);
  /// The unconsumed received bytes; for tests.
  [[nodiscard]] int BufferedBytes() const { return input->length; }

 private:
  void ProcessInput();
  /// True when `message` is the response awaited.
  bool RouteMessage(const std::shared_ptr<MPI::MPIMessage>& message);
  /// Delivers a notification to `api`'s callbacks.
  static void DispatchNotification(MPIApi* api, const MPI::MPIMessage& message);

  ITransmit* transmitter = nullptr;
  std::shared_ptr<IOBuffer> input = std::make_shared<IOBuffer>();
  std::shared_ptr<MPI::MPIMessage> parser = std::make_shared<MPI::MPIMessage>();
  std::mutex lock;  ///< guards `waiting` and `response`
  bool waiting = false;
  std::shared_ptr<MPI::MPIMessage> response;
  std::condition_variable responseReady;
  std::atomic<std::uint8_t> expectedSequence{0};
  MPIApi* api = nullptr;
  bool aborted = false;    ///< under `lock`
  std::mutex requestLock;  ///< held by the one requester being served
  std::mutex receiveLock;  ///< held while received bytes are processed
};

}  // namespace ZAR60UZI
