#include "gnss/sdk/frames.h"

#include "gnss/sdk/element_coding.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace ZAR60UZI::MPI {

namespace {

/// The counter and the queue are shared by the requesting threads and the receive thread.
struct Sequences {
  std::mutex lock;
  std::uint8_t next = 0;
  std::deque<std::uint8_t> queue;
};

Sequences& SharedSequences() {
  static Sequences sequences;
  return sequences;
}

/// States of the frame search.
enum ParseState : std::int32_t {
  kSeekMarker = 1,
  kSecondMarkerByte,
  kKindByte,
  kHeaderByte3,
  kHeaderByte4,
  kSequenceByte,
  kHeaderByte6,
  kLengthHigh,
  kLengthLow,
  kHeaderCrcHigh,
  kHeaderCrcLow,
  kPayloadByte,
  kPayloadCrcHigh,
  kPayloadCrcLow,
  kFrameDone,
};

void PutCrc(std::string& frame, std::uint16_t value) {
  frame += char(value >> 8);
  frame += char(value & 0xFF);
}

}  // namespace

std::uint16_t CrcX25::Of(const std::uint8_t* bytes, std::size_t count) {
  CrcX25 crc;
  crc.Reset();
  crc.Update(bytes, count);
  crc.Finish();
  return crc.Value();
}

std::uint8_t NextSequence() {
  Sequences& s = SharedSequences();
  const std::lock_guard lock(s.lock);
  const std::uint8_t number = s.next++;
  s.queue.push_back(number);
  return number;
}

void TakeQueuedSequence() {
  Sequences& s = SharedSequences();
  const std::lock_guard lock(s.lock);
  if (!s.queue.empty()) s.queue.pop_front();
}

void ClearSequenceQueue() {
  Sequences& s = SharedSequences();
  const std::lock_guard lock(s.lock);
  s.queue.clear();
}

std::size_t QueuedSequences() {
  Sequences& s = SharedSequences();
  const std::lock_guard lock(s.lock);
  return s.queue.size();
}

void SetSequenceCounter(std::uint8_t next) {
  Sequences& s = SharedSequences();
  const std::lock_guard lock(s.lock);
  s.next = next;
}

void MPIMessage::BuildFrame() {
  CEBMLEncoder encoder;
  encoder.WriteElement(content.get());
  const std::string& body = encoder.GetBytes();
  const auto length = std::uint16_t(body.size());
  frame.clear();
  frame.reserve(body.size() + kFrameOverhead);
  frame += char(kFirstMarker);
  frame += char(kSecondMarker);
  frame += char(kind);
  frame += '\0';
  frame += '\0';
  frame += char(sequence);
  frame += '\0';
  frame += char(length >> 8);
  frame += char(length & 0xFF);
  PutCrc(frame, CrcX25::Of(reinterpret_cast<const std::uint8_t*>(frame.data()), 9));
  frame += body;
  PutCrc(frame, CrcX25::Of(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

bool MPIMessage::ParseFrame(const std::uint8_t* data, int length, int& end) {
  if (parsePos >= length) return false;
  while (!complete && parsePos < length) {
    currentByte = data[parsePos];
    const std::uint8_t c = currentByte;
    switch (parseState) {
      case kSeekMarker:
        SeekMarker(c);
        break;
      case kSecondMarkerByte:
        if (c != kSecondMarker) {
          SeekMarker(c);  // a 0x09 here may begin the real frame
          break;
        }
        crc.Update(c);
        parseState = kKindByte;
        break;
      case kKindByte:
        if (c != kFrameNotice && c != kFrameRequest && c != kFrameResponse) {
          SeekMarker(c);
          break;
        }
        crc.Update(c);
        kind = c;
        parseState = kHeaderByte3;
        break;
      case kHeaderByte3:
        crc.Update(c);
        parseState = kHeaderByte4;
        break;
      case kHeaderByte4:
        crc.Update(c);
        parseState = kSequenceByte;
        break;
      case kSequenceByte:
        crc.Update(c);
        if (kind == kFrameResponse) sequence = c;
        parseState = kHeaderByte6;
        break;
      case kHeaderByte6:
        crc.Update(c);
        parseState = kLengthHigh;
        break;
      case kLengthHigh:
        crc.Update(c);
        payloadCount = 0;
        payloadLength = std::uint16_t(c << 8);
        parseState = kLengthLow;
        break;
      case kLengthLow:
        crc.Update(c);
        crc.Finish();
        payloadLength = std::uint16_t(payloadLength | c);
        parseState = kHeaderCrcHigh;
        break;
      case kHeaderCrcHigh:
        receivedCrc = std::uint16_t(c << 8);
        parseState = kHeaderCrcLow;
        break;
      case kHeaderCrcLow:
        receivedCrc = std::uint16_t(receivedCrc | c);
        // Every payload is a dictionary: a header announcing none is not a frame's.
        if (receivedCrc == crc.Value() && payloadLength > 0) {
          crc.Reset();
          payloadCount = 0;
          payload.clear();
          payload.reserve(payloadLength);
          payloadAt = -1;
          parseState = kPayloadByte;
        } else {
          parseState = kSeekMarker;
        }
        break;
      case kPayloadByte: {
        // The payload's bytes at hand go in one piece; a payload that is all at hand stays where it is.
        const int take = std::min(int(payloadLength - payloadCount), length - parsePos);
        if (payloadCount == 0 && take == payloadLength)
          payloadAt = parsePos;
        else
          payload.append(reinterpret_cast<const char*>(data + parsePos), std::size_t(take));
        crc.Update(data + parsePos, std::size_t(take));
        payloadCount = std::uint16_t(payloadCount + take);
        parsePos += take - 1;
        if (payloadCount == payloadLength) {
          crc.Finish();
          parseState = kPayloadCrcHigh;
        }
        break;
      }
      case kPayloadCrcHigh:
        receivedCrc = std::uint16_t(c << 8);
        parseState = kPayloadCrcLow;
        break;
      case kPayloadCrcLow:
        receivedCrc = std::uint16_t(receivedCrc | c);
        if (receivedCrc == crc.Value()) {
          frameEnd = parsePos;
          parseState = kFrameDone;
        } else {
          payload.clear();
          payloadAt = -1;
          parseState = kSeekMarker;
        }
        break;
      case kFrameDone:
      default:
        complete = true;
        continue;  // the byte is not used
    }
    ++parsePos;
  }
  if (parseState != kFrameDone) return false;
  end = frameEnd;
  if (kind == kFrameResponse) TakeQueuedSequence();
  DecodePayload(data);
  ResetParser();
  return true;
}

void MPIMessage::SeekMarker(std::uint8_t c) {
  parseState = kSeekMarker;
  if (c != kFirstMarker) return;
  frameStart = parsePos;
  payloadLength = 0;
  sequence = 0;  // the message before it has been routed
  crc.Reset();
  crc.Update(c);
  parseState = kSecondMarkerByte;
}

void MPIMessage::DecodePayload(const std::uint8_t* data) {
  CEBMLDecoder decoder;
  std::unique_ptr<BElementC> element(
      payloadAt >= 0 ? decoder.Decode(data + payloadAt, payloadLength)
                     : decoder.Decode(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
  if (!AsDictionary(element.get())) {
    content.reset();
    type = kMessageNone;
    functionId = 0;
    return;
  }
  // The decoded tree is the message's own: nothing else holds it, so it needs no copy.
  content.reset(static_cast<BDictionaryC*>(element.release()));
  ClassifyType();
  functionId = 0;
  if (type == kRpcCallback) ResolveCallbackId();
}

void MPIMessage::ResetParser() {
  frameStart = frameEnd = parsePos = 0;
  receivedCrc = 0;
  payloadLength = 0;
  currentByte = 0;
  payloadCount = 0;
  crc.Reset();
  parseState = kSeekMarker;
  payload.clear();
  payloadAt = -1;
  complete = false;
  kind = 0;
}

void MPIMessage::RestartSearch() {
  ResetParser();
  sequence = 0;
}

std::shared_ptr<MPIMessage> MPIMessage::Clone() const {
  auto copy = std::make_shared<MPIMessage>();
  copy->functionId = functionId;
  copy->type = type;
  copy->frame = frame;
  copy->sequence = sequence;
  if (content) copy->content.reset(static_cast<BDictionaryC*>(content->Clone()));
  return copy;
}

}  // namespace ZAR60UZI::MPI

namespace ZAR60UZI {

void IOBuffer::Allocate(int size) {
  data.reset();
  capacity = 0;
  length = start = 0;
  if (size > 0) {
    data = std::make_unique<std::uint8_t[]>(std::size_t(size));
    capacity = size;
  }
}

bool IOBuffer::Append(const std::uint8_t* bytes, int count) {
  if (count < 0 || length + count > capacity) return false;
  if (start + length + count > capacity) {
    std::memmove(data.get(), data.get() + start, std::size_t(length));
    start = 0;
  }
  if (count > 0) std::memcpy(data.get() + start + length, bytes, std::size_t(count));
  length += count;
  return true;
}

void IOBuffer::Consume(int count) {
  if (count <= 0) return;
  if (count >= length) {
    Clear();
    return;
  }
  start += count;
  length -= count;
}

}  // namespace ZAR60UZI
