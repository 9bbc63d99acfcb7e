#pragma once
/// Turns the byte stream of an instrument or receiver into frames: one reply line, one binary message, one
/// acknowledgement byte. How a frame is recognised is the frame mode, chosen by the owner of the port to
/// suit the protocol; total stations use modes 2 and 4, receivers most of the others.
#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

/// The ways a frame is recognised. Values are those that owners store and pass.
enum class FrameMode : int {
  RawChunks = 1,         ///< every read is one frame (not assembled here)
  PrintableLines = 2,    ///< bytes 20-7E kept, a terminator ends the line
  RawLines = 4,          ///< every byte kept, the terminator too
  SingleBytes = 8,       ///< each byte is a frame
  StxEtxBlocks = 16,     ///< 02 ... 03 blocks with a length byte, and single ACK or NAK
  PromptLines = 32,      ///< lines ended by CR or ">", and "$@" blocks (at a line's start) of 8 to 1999 bytes
  CaretBlocks = 64,      ///< "^" blocks
  LinesAndBinary = 128,  ///< text lines and AA 44 12 binary messages
  BracketBlocks = 256,   ///< text lines and "[...B]" blocks with a length
  DollarLfLines = 512,   ///< LF lines and "$$" blocks with the length in byte 4
  StrictBinary = 1024,   ///< text lines and AA 44 12 messages, strict
  SyncBlocks = 2048,     ///< 55 AB blocks
  BinLines = 4096,       ///< printable lines and "$BIN" messages
  DollarBlocks = 8192,   ///< "$$" blocks only, the length in byte 5
  HashBlocks = 16384,    ///< "#" blocks, AA 44 12 messages and CR LF lines
};

class FrameAssembler {
 public:
  static constexpr std::size_t kCapacity = 2000;

  void SetMode(int mode) {
    if (mode != m_mode) m_resync = false;
    m_mode = mode;
  }
  [[nodiscard]] int Mode() const { return m_mode; }
  /// At most 7 characters are kept and the first 4 count; a zero byte ends them early.
  void SetTerminators(const QByteArray& terminators);
  [[nodiscard]] QByteArray Terminators() const { return m_terminators; }

  /// Adds one byte; true when it completes a frame, which `Frame` then holds until `NextFrame` or `Discard`.
  bool Add(std::uint8_t c);
  [[nodiscard]] QByteArray Frame() const {
    return QByteArray(m_buffer.data(), static_cast<qsizetype>(m_frame ? m_frame : m_held));
  }
  [[nodiscard]] std::size_t Held() const { return m_held; }
  /// Drops the frame that `Add` completed and goes on with the bytes held after it: a "$$" block can be
  /// found whole only once bytes beyond it have come, and a broken block gives way to one that began inside
  /// it. True when those bytes hold a complete frame as well, which `Frame` then holds.
  bool NextFrame();
  /// Drops the partial frame. The binary-block state goes with it, so that a cut block can't keep text
  /// lines from completing afterwards; that the stream lost its step at a dropped block stays until the
  /// next block begins.
  void Discard() {
    m_held = 0;
    m_frame = 0;
    m_binaryBlock = false;
  }

 private:
  [[nodiscard]] bool IsTerminator(std::uint8_t c) const;
  [[nodiscard]] std::uint8_t At(std::size_t k) const { return static_cast<std::uint8_t>(m_buffer[k]); }
  [[nodiscard]] unsigned Word(std::size_t k) const { return At(k) | (unsigned(At(k + 1)) << 8); }
  /// False when the buffer is full: the byte is dropped and the frame, whatever ends it, is an overrun.
  bool Store(std::uint8_t c);
  /// Takes back a byte that `Store` kept; a dropped byte leaves the full buffer as it is.
  void Unstore(bool stored) {
    if (stored) --m_held;
  }
  void MoveTailToFront(std::size_t count);
  /// The AA 44 12 binary message rule; `strictLengths` refuses a header or message length of 0.
  [[nodiscard]] bool BinaryComplete(bool strictLengths) const;

  bool Add16(std::uint8_t c);
  bool Add32(std::uint8_t c);
  bool Add64(std::uint8_t c);
  bool Add128(std::uint8_t c);
  bool Add256(std::uint8_t c);
  bool Add512(std::uint8_t c);
  bool Add1024(std::uint8_t c);
  bool Add2048(std::uint8_t c);
  bool Add4096(std::uint8_t c);
  bool Add8192(std::uint8_t c);
  /// Mode 8192 on the bytes held: the frame they begin with, when it is complete.
  bool Find8192();
  /// Drops the first `count` bytes held.
  void DropFront(std::size_t count) { MoveTailToFront(m_held - count); }
  /// The first "$$" at or after `from`; `m_held` when there is none.
  [[nodiscard]] std::size_t FindDollars(std::size_t from) const;
  bool Complete(std::size_t length) {
    m_frame = length;
    return true;
  }
  bool Add16384(std::uint8_t c);

  int m_mode = 2;
  QByteArray m_terminators = "\r";
  std::array<char, kCapacity> m_buffer{};
  std::size_t m_held = 0;
  std::size_t m_frame = 0;     ///< a complete frame's length when bytes after it are held; 0 otherwise
  bool m_binaryBlock = false;  ///< mode 32: inside a "$@" block
  bool m_resync = false;       ///< mode 32: a block was dropped and no block has begun since
};
