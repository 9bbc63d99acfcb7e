#pragma once

/// Blowfish encryption of byte buffers in place, for the encrypted form of the raw data file. The key is
/// the caller's: it comes from a setting, never from this code.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

struct blowfish_ctx;

class CBlowFish {
 public:
  enum Mode : int {
    ElectronicCodebook = 0,   ///< Each block of 8 bytes on its own.
    CipherBlockChaining = 1,  ///< Each block mixed with the one before, starting from the chaining block.
  };
  static constexpr int kBlockSize = 8;

  /// A key of 1 to 56 bytes; a longer one is cut to 56. The chaining block is the start of the chain for
  /// cipher block chaining (zeros when not given).
  CBlowFish(const QByteArray& key, const std::array<std::uint8_t, kBlockSize>& chain = {});
  ~CBlowFish();
  CBlowFish(const CBlowFish&) = delete;
  CBlowFish& operator=(const CBlowFish&) = delete;

  /// False when the key was empty or weak; then Encrypt and Decrypt refuse.
  [[nodiscard]] bool IsValid() const { return m_valid; }

  /// Encrypt or decrypt the buffer in place; false, leaving it untouched, when its length is not a
  /// multiple of 8, the mode is unknown or the key is not valid.
  bool Encrypt(QByteArray& buffer, int mode = ElectronicCodebook);
  bool Decrypt(QByteArray& buffer, int mode = ElectronicCodebook);

  /// Pads the buffer to a multiple of 8: 1 to 8 bytes, each holding their count. Returns the new length.
  static qsizetype Pad(QByteArray& buffer);
  /// Removes the padding that Pad added; returns the length before padding, or -1 (buffer untouched) when
  /// the buffer does not end in such padding.
  static qsizetype PadRemove(QByteArray& buffer);

  /// Text to the bytes that are encrypted, and back: UTF-8. Convert1 takes the bytes up to the first 0.
  [[nodiscard]] static QByteArray Convert2(const QString& text);
  [[nodiscard]] static QString Convert1(const QByteArray& bytes);

 private:
  std::unique_ptr<blowfish_ctx> m_context;
  std::array<std::uint8_t, kBlockSize> m_chain;
  bool m_valid = false;
};
