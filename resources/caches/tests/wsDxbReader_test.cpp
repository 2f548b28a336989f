#include "resources/caches/wsDxbReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files/enByteReader.h"
#include "resources/images/enImageBank.h"
#include "resources/caches/wsDxbWriter.h"

namespace
{
// Texture handle h is named "fonts\tex<h>"; read back, "<folder>tex<h>" gives h again.
wsDxbWriter writer()
{
    return wsDxbWriter([](std::uint32_t handle) {
        return handle == 0 ? enName() : enName(("fonts\\tex" + std::to_string(handle)).c_str());
    });
}

class DxbFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bank.map[-3] = 1;
        bank.map[65] = 0;
        bank.map[300] = 7; // a frame the bank does not have
        enImageFrameList& first = bank.frames.emplace_back();
        enImageFramePart part;
        part.texture = 4;
        const float uv[6] = {0.0f, 0.625f, 0.46875f, 0.625f, 0.0f, 0.0f};
        const std::int32_t corners[6] = {-3, -20, 27, -20, -3, 0};
        std::memcpy(part.uv, uv, sizeof uv);
        std::memcpy(part.corners, corners, sizeof corners);
        first.add(part);
        part.texture = 0; // no name stored
        first.add(part);
        bank.frames.emplace_back(); // a frame without parts
    }

    std::unique_ptr<enImageBank> parse(const std::vector<std::uint8_t>& bytes, const std::string& folder = "")
    {
        enByteReader reader(bytes.data(), bytes.size());
        return wsDxbReader([this](enName name) {
                   asked.push_back(name.getText() ? name.getText() : "");
                   const std::string text = asked.back();
                   const std::size_t at = text.rfind("tex");
                   return at == std::string::npos ? 0u : std::uint32_t(std::stoul(text.substr(at + 3)));
               })
            .parse(reader, folder);
    }

    static void putInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
    }

    enImageBank bank;
    std::vector<std::string> asked;
};

TEST_F(DxbFile, RoundTripIsByteExact)
{
    const std::vector<std::uint8_t> bytes = writer().encode(bank);
    // Header, 3 map entries, 2 lists: 2 parts (one named "tex4"), 0 parts.
    ASSERT_EQ(bytes.size(), 4u * 3 + 3 * 8 + 4 + 4 + 2 * 52 + 4 + 4);
    enByteReader header(bytes.data(), bytes.size());
    EXPECT_EQ(header.i32(), 0xF001);
    EXPECT_EQ(header.i32(), 125);
    EXPECT_EQ(header.i32(), 3);
    EXPECT_EQ(header.i32(), -3) << "keys in order, widened with their sign";

    const std::unique_ptr<enImageBank> read = parse(bytes, "c:\\game\\datagx\\fonts\\");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"fonts\\tex4"})) << "the folder and the stored file name";
    EXPECT_EQ(read->map, bank.map);
    ASSERT_EQ(read->frames.size(), 2u);
    EXPECT_EQ(read->frames[0].parts()[0].texture, 4u);
    EXPECT_EQ(read->frames[0].parts()[1].texture, 0u);
    EXPECT_EQ(writer().encode(*read), bytes);
}

TEST_F(DxbFile, WrongMagicOrVersionIsRejected)
{
    for (const auto& [at, value] : {std::pair{0, 0xF002}, std::pair{4, 124}, std::pair{4, 126}})
    {
        SCOPED_TRACE(value);
        std::vector<std::uint8_t> bytes = writer().encode(bank);
        putInt(bytes, std::size_t(at), value);
        EXPECT_EQ(parse(bytes), nullptr);
    }
}

TEST_F(DxbFile, EveryTruncationReadsAsNothing)
{
    const std::vector<std::uint8_t> bytes = writer().encode(bank);
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(parse(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size))), nullptr);
    }
}

TEST_F(DxbFile, AbsurdCountsAndNameLengthsReadAsNothing)
{
    constexpr std::size_t kMapCount = 8;
    constexpr std::size_t kListCount = 12 + 3 * 8;
    constexpr std::size_t kPartCount = kListCount + 4;
    constexpr std::size_t kNameLength = kPartCount + 4 + 48;
    const struct
    {
        const char* name;
        std::size_t at;
        std::int32_t value;
    } cases[] = {
        {"map count beyond the file", kMapCount, 0x7FFFFFFF},
        {"negative map count", kMapCount, -1},
        {"list count beyond the file", kListCount, 1000000},
        {"part count beyond the file", kPartCount, 0x40000000},
        {"name length 2^31", kNameLength, std::int32_t(0x80000000u)},
        {"name length beyond the file", kNameLength, 5000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = writer().encode(bank);
        putInt(bytes, c.at, c.value);
        EXPECT_EQ(parse(bytes), nullptr);
    }
}

TEST(wsDxbReader, FolderIsThePathUpToItsLastSeparator)
{
    EXPECT_EQ(wsDxbReader::folderOf("c:\\game\\datagx\\fonts\\big.dxb"), "c:\\game\\datagx\\fonts\\");
    EXPECT_EQ(wsDxbReader::folderOf("/tmp/x\\datagx/big.dxb"), "\\tmp\\x\\datagx\\");
    EXPECT_EQ(wsDxbReader::folderOf("big.dxb"), "");
}
} // namespace
