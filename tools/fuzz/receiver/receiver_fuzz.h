#pragma once
// The parts of the receiver fuzzer, one for each driver: each takes the rest of the input after the byte that
// chose it.
#include <cstddef>
#include <cstdint>
#include <cstring>

class FrameAssembler;
class G2Base;

/// `Driver` told by hand which command it waits for the answer to, as if it had just sent it.
template <class Driver>
class FuzzedDriver : public Driver {
 public:
  using Driver::Driver;
  void Pending(const char* command) {
    std::memset(this->m_szLastCommand, 0, sizeof this->m_szLastCommand);
    std::strncpy(this->m_szLastCommand, command, sizeof this->m_szLastCommand - 1);
  }
};

void FuzzAltus(const std::uint8_t* data, std::size_t size);
void FuzzHemisphere(const std::uint8_t* data, std::size_t size);
void FuzzChc(const std::uint8_t* data, std::size_t size);
void FuzzGeomax(const std::uint8_t* data, std::size_t size);
void FuzzJavad(const std::uint8_t* data, std::size_t size);

/// Cuts `bytes` into frames with `assembler`, as the port does, and hands each to the driver's parser. With
/// `rest`, a frame cut off at the end is handed over too, as the port hands over whatever it holds when it stops.
void FeedFrames(G2Base& driver, FrameAssembler& assembler, const std::uint8_t* bytes, std::size_t size, bool rest);
