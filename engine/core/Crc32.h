#pragma once
#include <cstdint>
#include <span>

namespace eng {

// IEEE CRC-32 (the zip / PNG one). Pass a previous result as seed to continue over more bytes.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t seed = 0);

}  // namespace eng
