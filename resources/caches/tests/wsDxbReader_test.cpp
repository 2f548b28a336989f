/*
 * Encodes small image banks to bytes, reads them back and checks that the bank, the texture names
 * asked for and the bytes written again all agree. Other tests damage the encoded bytes, by
 * cutting them, overwriting a number at a known offset or replacing the name at the end, and
 * expect a null bank. Textures go through two callbacks: the writer turns a handle into a name,
 * the reader turns the name it rebuilt from folder and file name into a handle. The offsets used
 * for damage depend on the bank that SetUp() fills, so a change there has to be carried into them.
 */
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
    // Handle 0 gives an empty name, which is stored as a length of 0 with no characters.
    return wsDxbWriter([](std::uint32_t handle) {
        return handle == 0 ? enName() : enName(("fonts\\tex" + std::to_string(handle)).c_str());
    });
}

// The test framework makes a new fixture for each test, so the bank and the recorded names start
// afresh every time.
class DxbFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A negative key shows whether the narrow key keeps its sign when it is stored in 32 bits.
        bank.map[-3] = 1;
        bank.map[65] = 0;
        bank.map[300] = 7; // a frame the bank does not have
        enImageFrameList& first = bank.frames.emplace_back();
        enImageFramePart part;
        part.texture = 4;
        // Six floats and six 32-bit integers make the 48 bytes of a part that come before its name
        // length.
        const float uv[6] = {0.0f, 0.625f, 0.46875f, 0.625f, 0.0f, 0.0f};
        const std::int32_t corners[6] = {-3, -20, 27, -20, -3, 0};
        std::memcpy(part.uv, uv, sizeof uv);
        std::memcpy(part.corners, corners, sizeof corners);
        first.add(part);
        // The same part is changed and added a second time, so the list has to hold copies: the
        // round trip expects texture 4 in the first and 0 in the second.
        part.texture = 0; // no name stored
        first.add(part);
        bank.frames.emplace_back(); // a frame without parts
    }

    std::unique_ptr<enImageBank> parse(const std::vector<std::uint8_t>& bytes, const std::string& folder = "")
    {
        enByteReader reader(bytes.data(), bytes.size());
        // The lookup records the name and takes the number behind the last "tex" as the handle:
        // "fonts\tex4" has it at 6, so the text from 9 on, "4", gives 4. A name without "tex"
        // gives 0. The last match is used because a folder could hold the same letters.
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
        // Copied as bytes because the offset need not suit an int's alignment. The caller keeps at
        // + 4 within the vector; nothing checks it here.
        std::memcpy(bytes.data() + at, &value, 4);
    }

    enImageBank bank;
    // Names in the order they were looked up. It is not cleared between parse() calls of one test.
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

    // Of the whole path the last folder alone goes into the name, giving "fonts\tex4". The single
    // entry in asked also shows that the part without a name is not looked up.
    const std::unique_ptr<enImageBank> read = parse(bytes, "c:\\game\\datagx\\fonts\\");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"fonts\\tex4"})) << "the folder and the stored file name";
    // Includes key 300 with frame 7: a map entry that points past the two lists is kept, not
    // refused.
    EXPECT_EQ(read->map, bank.map);
    ASSERT_EQ(read->frames.size(), 2u);
    EXPECT_EQ(read->frames[0].parts()[0].texture, 4u);
    EXPECT_EQ(read->frames[0].parts()[1].texture, 0u);
    EXPECT_EQ(writer().encode(*read), bytes);
}

TEST_F(DxbFile, WrongMagicOrVersionIsRejected)
{
    // The magic is at offset 0 and the version at 4. Versions on both sides of 125 are tried, so a
    // newer file is refused as well as an older one.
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
    // Runs over every proper prefix, 0 to 155 of the 156 bytes. The last ones still hold the whole
    // first list and lack just the second list's part count.
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(parse(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size))), nullptr);
    }
}

TEST_F(DxbFile, AbsurdCountsAndNameLengthsReadAsNothing)
{
    constexpr std::size_t kMapCount = 8;
    // Behind the 12 bytes of header come three map entries of 8 bytes, which puts the list count
    // at 36 and the first part count at 40. The first part starts at 44, and its name length
    // follows 48 bytes later, at 92.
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
    // The large values also probe the arithmetic: 0x40000000 parts of 52 bytes come to 0 in 32
    // bits, so a size check done in that width would let them pass. 2^31 as a signed length is
    // negative.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = writer().encode(bank);
        putInt(bytes, c.at, c.value);
        EXPECT_EQ(parse(bytes), nullptr);
    }
}

TEST_F(DxbFile, TextureNamesReadBackWholeWhateverTheirDots)
{
    // Piece textures of a bank "Fonts/My.Font" and other spellings: the
    // name read back is the name written, also a name without a file
    // (ending in a separator).
    struct Case
    {
        const char* edge;
        const char* texture;
        const char* stored;
        const char* readBack;
    };
    // A file name with a dot is stored with one more dot at its end, so that cutting at the last
    // dot on reading gives back the whole name: "a.b.c" is stored as "a.b.c." and "end." as
    // "end..". The folder is not stored, so its dots do not count and the reading path supplies
    // it: "my.fonts\plain" comes back as "fonts\plain".
    const Case cases[] = {
        {"no dot", "fonts\\plain_000_001", "plain_000_001", "fonts\\plain_000_001"},
        {"a dotted bank", "fonts\\my.font_000_000", "my.font_000_000.", "fonts\\my.font_000_000"},
        {"two dots", "fonts\\a.b.c", "a.b.c.", "fonts\\a.b.c"},
        {"a trailing dot", "fonts\\end.", "end..", "fonts\\end."},
        {"a dotted folder", "my.fonts\\plain", "plain", "fonts\\plain"},
        {"forward separators", "fonts/sub/x.y", "x.y.", "fonts\\x.y"},
        {"a folder, no file: kept as it is", "fonts\\", ".", "fonts\\"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        enImageBank one;
        enImageFramePart part;
        part.texture = 9;
        one.frames.emplace_back().add(part);
        const wsDxbWriter named([&c](std::uint32_t handle) { return handle == 9 ? enName(c.texture) : enName(); });
        const std::vector<std::uint8_t> bytes = named.encode(one);
        // The bank has one list of one part, so the name is the last thing in the file and can be
        // compared from the end.
        const std::string stored(bytes.end() - static_cast<std::ptrdiff_t>(std::strlen(c.stored)), bytes.end());
        EXPECT_EQ(stored, c.stored);
        enByteReader reader(bytes.data(), bytes.size());
        std::vector<std::string> names;
        const std::unique_ptr<enImageBank> read = wsDxbReader([&names](enName name) {
                                                      names.push_back(name.getText());
                                                      // Whatever the name, the handle is 9 again, the one
                                                      // that the second writer below gives a name to.
                                                      return 9u;
                                                  }).parse(reader, "c:\\game\\datagx\\fonts\\");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(names, *c.readBack ? std::vector<std::string>{c.readBack} : std::vector<std::string>{});
        // Written again, the bank gives the same bytes: no folder is gained.
        const wsDxbWriter again([&](std::uint32_t handle) { return handle == 9 ? enName(c.readBack) : enName(); });
        EXPECT_EQ(again.encode(*read), bytes);
    }
}

TEST_F(DxbFile, CornersAndNamesTheWriterNeverStoresReadAsNothing)
{
    // A bank of one part named "n", its corners and name spoilt.
    const auto file = [](std::int32_t corner, const std::string& name) {
        enImageBank one;
        enImageFramePart part;
        part.texture = 1;
        part.corners[3] = corner;
        one.frames.emplace_back().add(part);
        std::vector<std::uint8_t> bytes = wsDxbWriter([](std::uint32_t) { return enName("fonts\\n"); }).encode(one);
        // Removes 4 bytes of length and 1 of name, then appends a new pair. The length always fits
        // the new name, so a refusal comes from the characters or the corner and not from a wrong
        // length.
        bytes.resize(bytes.size() - 5); // the length and the name "n"
        const auto length = static_cast<std::int32_t>(name.size());
        bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(&length),
                     reinterpret_cast<const std::uint8_t*>(&length) + 4);
        bytes.insert(bytes.end(), name.begin(), name.end());
        return bytes;
    };
    const struct
    {
        const char* edge;
        std::int32_t corner;
        // A std::string rather than a char pointer, because one name holds a zero byte and needs
        // its length of 3 given explicitly.
        std::string name;
        // Whether a bank is expected. The outermost values that fit in 16 bits, 32767 and -32768,
        // still read; one step further does not.
        bool read;
    } cases[] = {
        {"corner at the top of 16 bits", 32767, "n", true},
        {"corner at the bottom of 16 bits", -32768, "n", true},
        {"corner above 16 bits", 32768, "n", false},
        {"corner below 16 bits", -32769, "n", false},
        {"corner at the int limit", INT32_MAX, "n", false},
        {"name ending in a separator", 0, "cars\\", false},
        {"name holding a separator", 0, "cars\\n", false},
        {"name holding a forward separator", 0, "cars/n", false},
        {"name holding a zero byte", 0, std::string("n\0x", 3), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        EXPECT_EQ(parse(file(c.corner, c.name)) != nullptr, c.read);
    }
}

TEST(wsDxbReader, FolderIsThePathUpToItsLastSeparator)
{
    EXPECT_EQ(wsDxbReader::folderOf("c:\\game\\datagx\\fonts\\big.dxb"), "c:\\game\\datagx\\fonts\\");
    // Forward separators become backslashes along the whole path, not just at the cut. The last
    // separator stays, so a file name can be put straight behind the folder.
    EXPECT_EQ(wsDxbReader::folderOf("/tmp/x\\datagx/big.dxb"), "\\tmp\\x\\datagx\\");
    // Without a separator there is no folder, and the result is empty.
    EXPECT_EQ(wsDxbReader::folderOf("big.dxb"), "");
}
} // namespace
