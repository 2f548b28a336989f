/*
 * Tests a registry kept in a text file: values go in through registryWriteText and come back
 * through RegistryKey. The fixture points KORLAN_REGISTRY at a separate file for each test, and
 * some tests read or write that file directly, to check its layout and its parsing apart from each
 * other. Results are told by RegistryStatus, and the tests also fix what happens to the caller's
 * buffer when a read fails. The last test covers how the environment chooses the path of the file.
 */
#include "platform/win32/Registry.h"

#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace win32 {
namespace {

constexpr const char* productKey = "SOFTWARE\\Tamsor\\Korlan";
constexpr std::size_t valueBuffer = 261;  // what the game and the launcher read into

// Points the registry at a fresh file in a folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("korlan-registry-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        // Neither the folder nor "sub" is created here. A test therefore starts without a store,
        // and the first registryWriteText has to make the missing folders itself.
        file_ = (folder_ / "sub" / "registry.txt").string();
        environment_.set("KORLAN_REGISTRY", file_.c_str());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string fileText() const
    {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const
    {
        // SetUp leaves the folders missing, and an ofstream does not create them.
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }

    testing::ScopedEnvironment environment_;
    std::filesystem::path folder_;
    std::string file_;
};

TEST_F(RegistryTest, ProductNameReadsBackAfterItIsWritten)
{
    ASSERT_EQ(registryWriteText(productKey, "Product Name", "Korlan"), RegistryStatus::Ok);
    RegistryKey key;
    ASSERT_EQ(key.open(productKey), RegistryStatus::Ok);
    char buffer[valueBuffer];
    ASSERT_EQ(key.readText("Product Name", buffer, sizeof buffer), RegistryStatus::Ok);
    EXPECT_STREQ(buffer, "Korlan");
}

TEST_F(RegistryTest, MissingStoreKeyOrValueIsNotFound)
{
    RegistryKey key;
    EXPECT_EQ(key.open(productKey), RegistryStatus::NotFound) << "no store at all";
    EXPECT_FALSE(key.isOpen());
    // The text is there to show that a read ending in NotFound leaves the buffer alone.
    char buffer[valueBuffer] = "unchanged";
    EXPECT_EQ(key.readText("Product Name", buffer, sizeof buffer), RegistryStatus::NotFound);

    // Writing a neighbouring key brings the file into being, so the next NotFound is about the key
    // and no longer about the store.
    ASSERT_EQ(registryWriteText("SOFTWARE\\Tamsor\\Other", "Language", "German"), RegistryStatus::Ok);
    EXPECT_EQ(key.open(productKey), RegistryStatus::NotFound) << "no such key";
    ASSERT_EQ(key.open("SOFTWARE\\Tamsor\\Other"), RegistryStatus::Ok);
    EXPECT_EQ(key.readText("InstDir", buffer, sizeof buffer), RegistryStatus::NotFound) << "no such value";
    EXPECT_STREQ(buffer, "unchanged");
    key.close();
    EXPECT_EQ(key.readText("Language", buffer, sizeof buffer), RegistryStatus::NotFound) << "a closed key reads nothing";
}

TEST_F(RegistryTest, TextMustFitWithItsTerminator)
{
    struct Case {
        std::size_t length;
        RegistryStatus status;
    };
    // The buffer of 261 bytes holds 260 characters and the terminator. A length of 260 is
    // therefore the last that fits, and 261 gives MoreData.
    for (const Case c : {Case{259, RegistryStatus::Ok}, Case{260, RegistryStatus::Ok}, Case{261, RegistryStatus::MoreData},
                         Case{300, RegistryStatus::MoreData}}) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        ASSERT_EQ(registryWriteText(productKey, "InstDir", text), RegistryStatus::Ok);
        RegistryKey key;
        ASSERT_EQ(key.open(productKey), RegistryStatus::Ok);
        char buffer[valueBuffer] = "old";
        EXPECT_EQ(key.readText("InstDir", buffer, sizeof buffer), c.status);
        // On MoreData the buffer becomes an empty string: neither "old" nor a shortened text is
        // left in it. This differs from NotFound, which does not touch the buffer.
        EXPECT_EQ(std::string(buffer), c.status == RegistryStatus::Ok ? text : std::string());
    }
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndWritesReplace)
{
    ASSERT_EQ(registryWriteText(productKey, "Language", "English"), RegistryStatus::Ok);
    // Key and name differ from the first write only in case, so this has to hit the same entry.
    // French takes the place of English, and the value stays ahead of InstDir.
    ASSERT_EQ(registryWriteText("software\\tamsor\\korlan", "LANGUAGE", "French"), RegistryStatus::Ok);
    ASSERT_EQ(registryWriteText(productKey, "InstDir", "/opt/korlan"), RegistryStatus::Ok);
    RegistryKey key;
    ASSERT_EQ(key.open("Software\\Tamsor\\KORLAN"), RegistryStatus::Ok);
    char buffer[valueBuffer];
    ASSERT_EQ(key.readText("language", buffer, sizeof buffer), RegistryStatus::Ok);
    EXPECT_STREQ(buffer, "French");
    EXPECT_EQ(fileText(), "; Korlan registry: keys under the current user\n"
                          "[SOFTWARE\\Tamsor\\Korlan]\n"
                          "Language=French\n"
                          "InstDir=/opt/korlan\n")
        << "one key, its first spelling kept, values in the order written";
}

TEST_F(RegistryTest, AwkwardTextsRoundTrip)
{
    // These names and texts hold characters that mean something in the file, such as the equals
    // sign, brackets, comment marks, backslashes and line breaks. An empty name is a value like
    // the others, and an empty text is found and not reported as missing.
    const std::pair<std::string, std::string> values[] = {
        {"a=b", "c=d"},       {"[bracket", "[x]"},   {";semi", "; not a comment"}, {"#hash", "#"},
        {"back\\slash", "C:\\Games\\Korlan\\"},   {"lines", "one\ntwo\r\nthree"}, {"", "default value"},
        {"empty", ""},
    };
    // Everything is written before anything is read, so an entry that damages its neighbours in
    // the file is noticed too.
    for (const auto& [name, text] : values)
        ASSERT_EQ(registryWriteText(productKey, name, text), RegistryStatus::Ok);
    RegistryKey key;
    ASSERT_EQ(key.open(productKey), RegistryStatus::Ok);
    for (const auto& [name, text] : values) {
        SCOPED_TRACE(name);
        char buffer[valueBuffer];
        ASSERT_EQ(key.readText(name, buffer, sizeof buffer), RegistryStatus::Ok);
        EXPECT_EQ(std::string(buffer), text);
    }
}

TEST_F(RegistryTest, HandWrittenFilesAreReadAndBadLinesSkipped)
{
    // The orphan line comes before any key and belongs to none. The line without an equals sign is
    // skipped, but the broken header also ends the current key: the Language line after it must
    // not be added to the Korlan key. The next good header starts a key again.
    writeFile("# made by hand\r\n"
              "orphan=before any key\r\n"
              "[SOFTWARE\\Tamsor\\Korlan]\r\n"
              "Product Name=Rally\r\n"
              "no equals sign\r\n"
              "[broken\r\n"
              "Language=lost under a broken key\r\n"
              "[SOFTWARE\\Tamsor\\Rally]\r\n"
              "Language=Italian\r\n");
    RegistryKey key;
    char buffer[valueBuffer];
    ASSERT_EQ(key.open(productKey), RegistryStatus::Ok);
    ASSERT_EQ(key.readText("Product Name", buffer, sizeof buffer), RegistryStatus::Ok);
    EXPECT_STREQ(buffer, "Rally") << "carriage returns of a Windows-edited file are dropped";
    EXPECT_EQ(key.readText("orphan", buffer, sizeof buffer), RegistryStatus::NotFound);
    EXPECT_EQ(key.readText("Language", buffer, sizeof buffer), RegistryStatus::NotFound);
    ASSERT_EQ(key.open("SOFTWARE\\Tamsor\\Rally"), RegistryStatus::Ok);
    ASSERT_EQ(key.readText("Language", buffer, sizeof buffer), RegistryStatus::Ok);
    EXPECT_STREQ(buffer, "Italian");
}

TEST_F(RegistryTest, AnUnreadableStoreIsNeverReplaced)
{
    // 2 << 20 is 2,097,152 bytes, twice the limit used in the next test.
    writeFile(std::string(2 << 20, 'x'));  // beyond what the registry reads
    EXPECT_EQ(registryWriteText(productKey, "Language", "English"), RegistryStatus::Failed);
    // A write that went ahead without having read the old content would lose it, so the refused
    // one has to leave the file at its full size.
    EXPECT_EQ(std::filesystem::file_size(file_), std::uintmax_t{2 << 20});
    EXPECT_EQ(registryWriteText("bad\nkey", "x", "y"), RegistryStatus::Failed);
}

TEST_F(RegistryTest, AStoreIsReadUpToItsLimitAndNoFurther)
{
    // 1,048,576 bytes. This repeats the limit the registry applies when it reads, so the two have
    // to change together.
    constexpr std::size_t limit = 1 << 20;
    const std::string head = "[SOFTWARE\\Tamsor\\Korlan]\nLanguage=Dutch\n";
    for (const std::size_t size : {limit - 1, limit, limit + 1}) {
        SCOPED_TRACE(size);
        // A comment line fills the store to the size.
        writeFile(head + ";" + std::string(size - head.size() - 2, 'c') + "\n");
        // The head, the semicolon, size - head.size() - 2 filler characters and the line break add
        // up to exactly size. This check guards the sum, since one byte decides the outcome.
        ASSERT_EQ(std::filesystem::file_size(file_), size);
        RegistryKey key;
        char buffer[valueBuffer] = "";
        if (size <= limit) {
            ASSERT_EQ(key.open(productKey), RegistryStatus::Ok);
            ASSERT_EQ(key.readText("Language", buffer, sizeof buffer), RegistryStatus::Ok);
            EXPECT_STREQ(buffer, "Dutch");
        } else {
            // To a reader, a store over the limit looks like one without the key, whereas a write
            // to such a store reports Failed.
            EXPECT_EQ(key.open(productKey), RegistryStatus::NotFound);
        }
    }
}

TEST(RegistryPath, ComesFromTheEnvironment)
{
    // A null pointer stands for a variable that is not set.
    struct Case {
        const char* name;
        const char* registry;
        const char* config;
        const char* home;
        const char* path;
    };
    // The cases run down the order of precedence: KORLAN_REGISTRY is taken as it is, then an
    // absolute XDG_CONFIG_HOME, then .config under HOME. With none of them the path is empty.
    const Case cases[] = {
        {"named file", "/tmp/r.txt", "/cfg", "/home/u", "/tmp/r.txt"},
        {"configuration folder", nullptr, "/cfg", "/home/u", "/cfg/korlan/registry.txt"},
        {"relative configuration folder is ignored", nullptr, "cfg", "/home/u", "/home/u/.config/korlan/registry.txt"},
        {"home", nullptr, nullptr, "/home/u", "/home/u/.config/korlan/registry.txt"},
        {"nowhere", nullptr, nullptr, nullptr, ""},
    };
    testing::ScopedEnvironment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are set in each round, because one left over from the case before
        // could decide the path.
        environment.set("KORLAN_REGISTRY", c.registry);
        environment.set("XDG_CONFIG_HOME", c.config);
        environment.set("HOME", c.home);
        EXPECT_EQ(registryFilePath(), c.path);
    }
}

}  // namespace
}  // namespace win32
