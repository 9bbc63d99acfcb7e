#pragma once
/// The frame layer: every message travels as one frame.
///
/// | offset | bytes | value                                              |
/// |--------|-------|----------------------------------------------------|
/// | 0      | 1     | 0x09, first marker                                 |
/// | 1      | 1     | 0x17, second marker                                |
/// | 2      | 1     | frame kind: 2 sent, 3 a response, 1 taken like 2   |
/// | 3, 4   | 2     | 0 (not examined on receipt)                        |
/// | 5      | 1     | sequence number (read only from a response)        |
/// | 6      | 1     | 0 (not examined on receipt)                        |
/// | 7      | 2     | payload length N                                   |
/// | 9      | 2     | CRC-16/X-25 of bytes 0 to 8                        |
/// | 11     | N     | the root dictionary in the element coding          |
/// | 11 + N | 2     | CRC-16/X-25 of the payload                         |
///
/// Numbers are big-endian, CRCs too. `MPIMessage` is at once the outgoing request, the parser that
/// searches the received bytes for frames, and the response handed to a requester.
#include "gnss/sdk/elements.h"
#include "gnss/sdk/envelope.h"

#include <boost/crc.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ZAR60UZI::MPI {

/// CRC-16/X-25: polynomial 0x1021 reflected, register starting at 0xFFFF, the result inverted.
class CrcX25 {
 public:
  void Reset() { m_crc.reset(0xFFFF); }
  void Update(const std::uint8_t* bytes, std::size_t count) { m_crc.process_bytes(bytes, count); }
  void Update(std::uint8_t byte) { m_crc.process_byte(byte); }
  void Finish() { m_value = m_crc.checksum(); }
  /// The value at the last `Finish`.
  [[nodiscard]] std::uint16_t Value() const { return m_value; }

  /// The CRC of `count` bytes.
  [[nodiscard]] static std::uint16_t Of(const std::uint8_t* bytes, std::size_t count);

 private:
  boost::crc_optimal<16, 0x1021, 0xFFFF, 0xFFFF, true, true> m_crc;
  std::uint16_t m_value = 0;
};

/// Frame kinds.
enum FrameKind : std::uint8_t { kFrameNotice = 1, kFrameRequest = 2, kFrameResponse = 3 };

inline constexpr std::uint8_t kFirstMarker = 0x09;
inline constexpr std::uint8_t kSecondMarker = 0x17;
inline constexpr std::size_t kHeaderBytes = 11;
/// Header and payload CRC around the payload.
inline constexpr std::size_t kFrameOverhead = 13;

/// Takes the sequence number of the next request from the process-wide 8-bit counter (wrapping from 255
/// to 0) and appends it to the sequence-id queue.
[[nodiscard]] std::uint8_t NextSequence();
/// The sequence-id queue: requests append to it, responses take from it, a mismatch empties it.
void TakeQueuedSequence();
void ClearSequenceQueue();
[[nodiscard]] std::size_t QueuedSequences();
/// Sets the counter; for tests of the wrap.
void SetSequenceCounter(std::uint8_t next);

class MPIMessage {
 public:
  MPIMessage() { crc.Reset(); }

  // --- Frames ----------------------------------------------------------------------------------------------
  void AssignSequence() { sequence = NextSequence(); }
  /// Fills `frame` from `content`, `kind` and `sequence`.
  void BuildFrame();
  [[nodiscard]] const std::string& GetFrameBytes() const { return frame; }
  [[nodiscard]] std::uint8_t GetSequence() const { return sequence; }
  /// Continues the search over `data[0 .. length-1]` from `parsePos`; true when a frame has just been
  /// completed, whose last byte is `end`. The completed message (content, type, function id and sequence
  /// number; 0 for kinds 1 and 2) stays until the next frame begins.
  bool ParseFrame(const std::uint8_t* data, int length, int& end);
  /// Forgets a partial frame: the search starts again at the front of the input.
  void RestartSearch();
  /// A new message with this one's function id, type, frame, sequence number and a deep copy of its content.
  [[nodiscard]] std::shared_ptr<MPIMessage> Clone() const;

  // --- Envelope --------------------------------------------------------------------------------------------
  /// A request of `functionId` carrying `arguments`, which the message takes over (null: none).
  void SetRequest(BListC* arguments);
  /// A notification start (or stop) request for `observerName`.
  void SetCallbackRequest(const std::string& observerName, bool start);
  /// `type` from the "type" text; a missing or unknown text gives `kMessageNone`.
  void ClassifyType();
  /// `functionId` from the notification's "function" name; 0 for a name that is no observer's.
  void ResolveCallbackId();
  /// The "result" list of an rpc-result; null otherwise.
  [[nodiscard]] const BListC* GetResult() const;
  /// The "arguments" list; null when there is none.
  [[nodiscard]] const BListC* GetArguments() const;

  std::int32_t functionId = 0;
  std::int32_t type = kMessageNone;
  std::shared_ptr<BDictionaryC> content;
  std::string frame;

  // The parser's state.
  std::int32_t frameStart = 0;
  std::int32_t frameEnd = 0;
  std::int32_t parsePos = 0;
  std::uint16_t receivedCrc = 0;
  CrcX25 crc;
  std::uint16_t payloadLength = 0;
  std::uint8_t currentByte = 0;
  std::uint16_t payloadCount = 0;
  std::int32_t parseState = 1;
  std::string payload;
  /// Where the payload lies in the input when all of it came in one piece, so that it is decoded where it
  /// is; -1 when it was gathered in `payload`.
  std::int32_t payloadAt = -1;
  bool complete = false;
  std::uint8_t kind = 0;
  std::uint8_t sequence = 0;

 private:
  /// Decodes the payload (in `data` or in `payload`) into `content` and classifies it; an undecodable
  /// payload leaves no content and type 0.
  void DecodePayload(const std::uint8_t* data);
  void ResetParser();
  /// State 1: a first marker begins a frame, anything else is passed over.
  void SeekMarker(std::uint8_t c);
};

}  // namespace ZAR60UZI::MPI

namespace ZAR60UZI {

/// The received bytes not yet consumed. Consumed bytes leave the front at once; the ones behind them move
/// to the front of the storage only when new bytes need the room.
class IOBuffer {
 public:
  /// Releases the old bytes; for `size` > 0 makes room for `size`.
  void Allocate(int size);
  /// False, with nothing changed, when the bytes do not fit beside those held.
  bool Append(const std::uint8_t* bytes, int count);
  /// Removes the first `count` bytes (all, when more).
  void Consume(int count);
  void Clear() { length = start = 0; }
  /// The bytes held, `length` of them.
  [[nodiscard]] const std::uint8_t* Data() const { return data.get() + start; }

  std::unique_ptr<std::uint8_t[]> data;
  std::int32_t capacity = 0;
  std::int32_t length = 0;

 private:
  std::int32_t start = 0;  ///< where the bytes held begin in `data`
};

}  // namespace ZAR60UZI
