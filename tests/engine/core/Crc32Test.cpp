/*
 * Checks eng::Crc32 against its well-known check value, whole and in two pieces.
 */
#include "engine/core/Crc32.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(Crc32Test, KnownValues) {
    EXPECT_EQ(eng::Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(eng::Crc32(Bytes("")), 0u);
}

// The first piece's result goes in as the second argument.
TEST(Crc32Test, ContinuesAcrossPieces) {
    EXPECT_EQ(eng::Crc32(Bytes("6789"), eng::Crc32(Bytes("12345"))), 0xCBF43926u);
}

}  // namespace
