#include "platform/survey/blowfish.h"

#include <nettle/blowfish.h>

#include <algorithm>

CBlowFish::CBlowFish(const QByteArray& key, const std::array<std::uint8_t, kBlockSize>& chain)
    : m_context(std::make_unique<blowfish_ctx>()), m_chain(chain) {
  const auto length = std::min<qsizetype>(key.size(), BLOWFISH_MAX_KEY_SIZE);
  if (length > 0)
    m_valid = blowfish_set_key(m_context.get(), static_cast<size_t>(length),
                               reinterpret_cast<const std::uint8_t*>(key.constData())) != 0;
}

CBlowFish::~CBlowFish() = default;

bool CBlowFish::Encrypt(QByteArray& buffer, int mode) {
  if (!m_valid || buffer.size() % kBlockSize != 0 || (mode != ElectronicCodebook && mode != CipherBlockChaining))
    return false;
  auto* data = reinterpret_cast<std::uint8_t*>(buffer.data());
  std::array<std::uint8_t, kBlockSize> previous = m_chain;
  for (qsizetype at = 0; at < buffer.size(); at += kBlockSize) {
    std::uint8_t* block = data + at;
    if (mode == CipherBlockChaining)
      for (int i = 0; i < kBlockSize; ++i) block[i] ^= previous[i];
    blowfish_encrypt(m_context.get(), kBlockSize, block, block);
    std::copy(block, block + kBlockSize, previous.begin());
  }
  return true;
}

bool CBlowFish::Decrypt(QByteArray& buffer, int mode) {
  if (!m_valid || buffer.size() % kBlockSize != 0 || (mode != ElectronicCodebook && mode != CipherBlockChaining))
    return false;
  auto* data = reinterpret_cast<std::uint8_t*>(buffer.data());
  std::array<std::uint8_t, kBlockSize> previous = m_chain, cipher{};
  for (qsizetype at = 0; at < buffer.size(); at += kBlockSize) {
    std::uint8_t* block = data + at;
    std::copy(block, block + kBlockSize, cipher.begin());
    blowfish_decrypt(m_context.get(), kBlockSize, block, block);
    if (mode == CipherBlockChaining)
      for (int i = 0; i < kBlockSize; ++i) block[i] ^= previous[i];
    previous = cipher;
  }
  return true;
}

qsizetype CBlowFish::Pad(QByteArray& buffer) {
  const int count = kBlockSize - static_cast<int>(buffer.size() % kBlockSize);
  buffer.append(count, static_cast<char>(count));
  return buffer.size();
}

qsizetype CBlowFish::PadRemove(QByteArray& buffer) {
  if (buffer.isEmpty() || buffer.size() % kBlockSize != 0) return -1;
  const int count = static_cast<unsigned char>(buffer.back());
  if (count < 1 || count > kBlockSize) return -1;
  for (qsizetype i = buffer.size() - count; i < buffer.size(); ++i)
    if (static_cast<unsigned char>(buffer[i]) != count) return -1;
  buffer.chop(count);
  return buffer.size();
}

QByteArray CBlowFish::Convert2(const QString& text) { return text.toUtf8(); }

QString CBlowFish::Convert1(const QByteArray& bytes) {
  const qsizetype end = bytes.indexOf('\0');
  return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}
