#pragma once
/// The face through which the receiver library's client writes to its link.
#include <string>

namespace ZAR60UZI {

class ITransmit {
 public:
  virtual ~ITransmit() = default;
  /// Sends the bytes of `bytes` as they stand.
  virtual void Transmit(const std::string& bytes) = 0;
};

}  // namespace ZAR60UZI
