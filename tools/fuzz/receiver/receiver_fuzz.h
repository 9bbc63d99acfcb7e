#pragma once
// The parts of the receiver fuzzer, one for each driver: each takes the rest of the input after the byte that
// chose it.
#include <cstddef>
#include <cstdint>

void FuzzAltus(const std::uint8_t* data, std::size_t size);
void FuzzHemisphere(const std::uint8_t* data, std::size_t size);
void FuzzChc(const std::uint8_t* data, std::size_t size);
void FuzzGeomax(const std::uint8_t* data, std::size_t size);
void FuzzJavad(const std::uint8_t* data, std::size_t size);
