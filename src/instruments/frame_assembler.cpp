#include "instruments/frame_assembler.h"

#include <cstring>

void FrameAssembler::SetTerminators(const QByteArray& terminators) {
  const qsizetype zero = terminators.indexOf('\0');
  m_terminators = terminators.left(zero < 0 ? 7 : std::min<qsizetype>(zero, 7));
}

bool FrameAssembler::IsTerminator(std::uint8_t c) const {
  const qsizetype significant = std::min<qsizetype>(m_terminators.size(), 4);
  for (qsizetype i = 0; i < significant; ++i)
    if (static_cast<std::uint8_t>(m_terminators[i]) == c) return true;
  return false;
}

bool FrameAssembler::Store(std::uint8_t c) {
  // A full buffer keeps its bytes: the reader discards it before the next read.
  if (m_held >= kCapacity) return false;
  m_buffer[m_held++] = static_cast<char>(c);
  return true;
}

void FrameAssembler::MoveTailToFront(std::size_t count) {
  std::memmove(m_buffer.data(), m_buffer.data() + m_held - count, count);
  m_held = count;
}

bool FrameAssembler::BinaryComplete(bool strictLengths) const {
  if (m_held < 10) return false;
  const std::size_t header = At(3);
  const std::size_t message = Word(8);
  if (strictLengths && (header == 0 || message == 0)) return false;
  if (m_held < header) return false;
  return m_held == header + message + 4;
}

bool FrameAssembler::Add(std::uint8_t c) {
  switch (m_mode) {
    case 2:
      if (c >= 0x20 && c <= 0x7E) Store(c);
      return IsTerminator(c);
    case 4:
      Store(c);
      return IsTerminator(c);
    case 8:
      Store(c);
      return true;
    case 16:
      return Add16(c);
    case 32:
      return Add32(c);
    case 64:
      return Add64(c);
    case 128:
      return Add128(c);
    case 256:
      return Add256(c);
    case 512:
      return Add512(c);
    case 1024:
      return Add1024(c);
    case 2048:
      return Add2048(c);
    case 4096:
      return Add4096(c);
    case 8192:
      return Add8192(c);
    case 16384:
      return Add16384(c);
    default:
      return false;
  }
}

bool FrameAssembler::Add16(std::uint8_t c) {
  Store(c);
  const std::uint8_t first = At(0);
  if (first == 0x06 || first == 0x15) return true;
  if (first != 0x02) {
    Discard();
    return false;
  }
  if (c != 0x03 || m_held < 4) return false;
  const unsigned k = static_cast<unsigned>(m_held + 250) % 256;  // (held - 6) modulo 256
  if (k == At(3)) return true;
  if (k > At(3) && m_held >= 6) Discard();
  return false;
}

bool FrameAssembler::Add32(std::uint8_t c) {
  if (!m_binaryBlock) {
    if (c < 0x20 || c > 0x7F) return c == 0x0D;
    Store(c);
    // A block begins with the "$@" that starts a line; within a line the two characters are text. After a
    // dropped block its remaining bytes are no lines, whatever CR or ">" they hold, and the next "$@" wherever
    // it stands begins a block.
    if (m_held >= 2 && At(m_held - 2) == 0x24 && At(m_held - 1) == 0x40 && (m_held == 2 || m_resync)) {
      MoveTailToFront(2);
      m_binaryBlock = true;
      m_resync = false;
      return false;
    }
    return c == 0x3E;
  }
  Store(c);
  if (m_held < 8) return false;
  // A length shorter than the header or beyond what a frame can hold is no block: it is dropped at once.
  const std::size_t length = Word(6);
  if (length < 8 || length >= kCapacity) {
    Discard();
    m_resync = true;
    return false;
  }
  if (m_held == length) {
    m_binaryBlock = false;
    return true;
  }
  return false;
}

bool FrameAssembler::Add64(std::uint8_t c) {
  Store(c);
  if (At(0) != 0x5E) {
    Discard();
    return false;
  }
  if (m_held >= 3 && At(1) + At(2) != 0xFF) {
    Discard();
    return false;
  }
  return m_held >= 5 && m_held == std::size_t(At(3)) + 5;
}

bool FrameAssembler::Add128(std::uint8_t c) {
  bool synchronised = false;
  if (m_held >= 2 && c == 0x12 && At(m_held - 2) == 0xAA && At(m_held - 1) == 0x44) {
    MoveTailToFront(2);
    synchronised = true;
  }
  if (synchronised || (m_held >= 3 && At(0) == 0xAA && At(1) == 0x44 && At(2) == 0x12)) {
    Store(c);
    return m_held >= 4 && BinaryComplete(true);
  }
  if (c >= 0x20) Store(c);
  return IsTerminator(c);
}

bool FrameAssembler::Add256(std::uint8_t c) {
  const bool stored = Store(c);
  if (m_held >= 4 && At(0) == '[') {
    const void* found = std::memchr(m_buffer.data(), ']', m_held);
    if (found) {
      const std::size_t close = static_cast<const char*>(found) - m_buffer.data();
      if (close > 0 && At(close - 1) == 'B') {
        const std::size_t i = close + 1;
        if (m_held - i < 9) return false;
        return m_held == Word(i) + i + 5;
      }
    }
  }
  if (c < 0x20) Unstore(stored);
  return IsTerminator(c);
}

bool FrameAssembler::Add512(std::uint8_t c) {
  Store(c);
  if (m_held > 2 && At(m_held - 2) == '$' && At(m_held - 1) == '$') MoveTailToFront(2);
  if (m_held >= 2 && At(0) == '$' && At(1) == '$') {
    if (m_held < 9 || m_held < std::size_t(At(4)) + 9) return false;
  }
  return c == 0x0A;
}

bool FrameAssembler::Add1024(std::uint8_t c) {
  const bool stored = Store(c);
  if (At(0) == 0xAA) {
    if (m_held < 4) return false;
    if (At(1) != 0x44 || At(2) != 0x12) {
      Discard();
      return false;
    }
    return BinaryComplete(false);
  }
  if (c < 0x20) {
    if (m_held >= 4 && c == 0x12 && At(m_held - 3) == 0xAA && At(m_held - 2) == 0x44) {
      MoveTailToFront(3);
      return false;
    }
    if (!(c == 0x12 && m_held >= 4)) Unstore(stored);
  }
  return IsTerminator(c);
}

bool FrameAssembler::Add2048(std::uint8_t c) {
  Store(c);
  if (At(0) != 0x55 || (m_held >= 2 && At(1) != 0xAB)) {
    Discard();
    return false;
  }
  if (m_held < 3) return false;
  if (m_held == 5 && At(2) == 0x03 && At(3) == '$') return true;
  return m_held == std::size_t(At(2)) + 3;
}

bool FrameAssembler::Add4096(std::uint8_t c) {
  const bool stored = Store(c);
  if (m_held >= 4 && std::memcmp(m_buffer.data(), "$BIN", 4) == 0) {
    if (m_held < 8) return false;
    return m_held == Word(6) + 12;
  }
  if (c < 0x20 || c > 0x7E) Unstore(stored);
  return IsTerminator(c);
}

bool FrameAssembler::NextFrame() {
  if (m_frame == 0 || m_frame >= m_held) {
    Discard();
    return false;
  }
  DropFront(m_frame);
  m_frame = 0;
  return m_mode == 8192 && Find8192();
}

std::size_t FrameAssembler::FindDollars(std::size_t from) const {
  for (std::size_t k = from; k + 1 < m_held; ++k)
    if (At(k) == '$' && At(k + 1) == '$') return k;
  return m_held;
}

bool FrameAssembler::Add8192(std::uint8_t c) {
  Store(c);
  return Find8192();
}

// "$$", the identifier (2 bytes), the control byte, the data length n, n data bytes, the XOR of the bytes from
// the identifier to the data's end, then CR LF, which some output lacks. The data may hold "$$": within its
// length a block is read on. A block whose check byte is wrong was cut or damaged, and gives way to a "$$"
// inside it; without one it is handed over at the next LF, as the parsers have always had it.
bool FrameAssembler::Find8192() {
  for (;;) {
    if (m_held < 2 || At(0) != '$' || At(1) != '$') {
      // Bytes before a block are dropped; a '$' at the end may begin one.
      const std::size_t start = FindDollars(0);
      if (start < m_held) {
        DropFront(start);
        continue;
      }
      if (m_held > 0) DropFront(At(m_held - 1) == '$' ? m_held - 1 : m_held);
      return false;
    }
    if (m_held < 7) return false;
    const std::size_t check = 6 + std::size_t(At(5));
    if (m_held <= check) return false;
    std::uint8_t sum = 0;
    for (std::size_t k = 2; k < check; ++k) sum ^= At(k);
    const bool whole = sum == At(check);
    if (!whole) {
      const std::size_t inner = FindDollars(1);
      if (inner < m_held) {
        DropFront(inner);
        continue;
      }
      for (std::size_t k = check; k < m_held; ++k)
        if (At(k) == 0x0A) return Complete(k + 1);
      return false;
    }
    const std::size_t after = check + 1;
    if (after == m_held) return false;
    if (At(after) == 0x0A) return Complete(after + 1);
    if (At(after) != 0x0D) return Complete(after);
    if (after + 1 == m_held) return false;
    return Complete(At(after + 1) == 0x0A ? after + 2 : after + 1);
  }
}

bool FrameAssembler::Add16384(std::uint8_t c) {
  Store(c);
  if (m_held > 3 && At(m_held - 3) == '#' && At(m_held - 2) + At(m_held - 1) == 0xFF) MoveTailToFront(3);
  if (At(0) == '#') {
    if (m_held >= 3 && At(1) + At(2) != 0xFF) {
      Discard();
      return false;
    }
    return m_held >= 5 && m_held == std::size_t(At(3)) + 8;
  }
  if (m_held > 3 && At(m_held - 3) == 0xAA && At(m_held - 2) == 0x44 && At(m_held - 1) == 0x12) MoveTailToFront(3);
  if (m_held >= 4 && At(0) == 0xAA && At(1) == 0x44 && At(2) == 0x12) return BinaryComplete(true);
  if (m_held >= 2 && At(m_held - 2) == 0x0D && At(m_held - 1) == 0x0A) {
    for (std::size_t k = 0; k + 2 < m_held; ++k)
      if (At(k) < 0x20 || At(k) > 0x7E) return false;
    return true;
  }
  return false;
}
