/*
 * Holds crc32 to fixed check values and to zlib's function of the same name, and shows that a
 * checksum can be resumed across pieces.
 */
#include "core/files/enCrc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

TEST(crc32, CheckValueOfTheStandard)
{
    EXPECT_EQ(crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32("", 0), 0u);
    EXPECT_EQ(crc32("a", 1), 0xE8B7BE43u);
}

TEST(crc32, MatchesZlibOnRandomDataAndContinuesAcrossPieces)
{
    std::mt19937 random(1234);
    for (std::size_t length : {1u, 7u, 255u, 256u, 1000u, 65537u})
    {
        SCOPED_TRACE(length);
        std::vector<unsigned char> data(length);
        for (auto& byte : data)
            byte = static_cast<unsigned char>(random());
        const std::uint32_t whole = crc32(data.data(), data.size());
        EXPECT_EQ(whole, ::crc32(0L, data.data(), uInt(data.size())));
        // Length 1 cuts at 0, so the first piece is empty; length 1000 splits into 333 and 667
        // bytes.
        const std::size_t cut = length / 3;
        EXPECT_EQ(crc32(data.data() + cut, length - cut, crc32(data.data(), cut)), whole);
    }
}
