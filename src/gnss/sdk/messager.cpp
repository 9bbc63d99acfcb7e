#include "gnss/sdk/messager.h"

#include "platform/base/clock.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace ZAR60UZI {

void WriteDiagnostic(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

MPIMessager::MPIMessager(MPIApi* owner) : api(owner) {
  if (!api) WriteDiagnostic("Empty reference to Api Wrapper\n");
  input->Allocate(kInputCapacity);
}

void MPIMessager::SetTransmitter(ITransmit* newTransmitter) {
  if (!newTransmitter) {
    WriteDiagnostic("WARNING: Api created with empty pointer to mpi transmitter.\n");
    return;
  }
  transmitter = newTransmitter;
}

std::shared_ptr<MPI::MPIMessage> MPIMessager::SendAndWait(MPI::MPIMessage& request, int timeoutMs) {
  request.AssignSequence();
  request.BuildFrame();
  if (!transmitter) return {};
  const std::lock_guard served(requestLock);
  const std::string bytes = request.GetFrameBytes();
  {
    const std::lock_guard guard(lock);
    if (aborted) return {};
    expectedSequence = request.GetSequence();
    response.reset();
    waiting = true;
  }
  // Sent outside the lock: a response handed over before the wait begins is found by it.
  transmitter->Transmit(bytes);
  std::unique_lock guard(lock);
  const Clock::TimePoint deadline = Clock::Now() + std::chrono::milliseconds(timeoutMs);
  while (!response && !aborted) {
    const Clock::TimePoint now = Clock::Now();
    if (now >= deadline) break;
    responseReady.wait_for(guard,
                           std::max(Clock::ToReal(deadline - now), Clock::Duration(std::chrono::milliseconds(1))));
  }
  std::shared_ptr<MPI::MPIMessage> result = std::move(response);
  response.reset();
  waiting = false;
  return result;
}

void MPIMessager::Abort() {
  {
    const std::lock_guard guard(lock);
    aborted = true;
  }
  responseReady.notify_all();
}

void MPIMessager::OnBytesReceived(const std::uint8_t* bytes, int count) {
  if (!bytes || count <= 0) return;
  const std::lock_guard receiving(receiveLock);
  if (!input->Append(bytes, count)) {
    input->Clear();
    parser->RestartSearch();
    return;
  }
  ProcessInput();
}

void MPIMessager::ProcessInput() {
  int end = 0;
  while (parser->ParseFrame(input->Data(), input->length, end)) {
    if (RouteMessage(parser)) {
      const std::lock_guard guard(lock);
      if (waiting) {
        response = parser->Clone();
        responseReady.notify_all();
      }
    }
    input->Consume(end + 1);
  }
}

bool MPIMessager::RouteMessage(const std::shared_ptr<MPI::MPIMessage>& message) {
  if (message->type == MPI::kMessageNone) return false;  // undecodable, or of no known type
  if (message->type == MPI::kRpcCallback) {
    if (api) DispatchNotification(api, *message);
    return false;
  }
  const std::uint8_t sequence = message->GetSequence();
  if (sequence != expectedSequence && sequence != 0) {
    WriteDiagnostic("<<< ERROR:::: MPI Request Sequence No " + std::to_string(int(sequence)) + "\n");
    WriteDiagnostic("Dropped mpi message and cleared sequence id que.\n");
    MPI::ClearSequenceQueue();
    return false;
  }
  return true;
}

}  // namespace ZAR60UZI
