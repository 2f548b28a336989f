/*
 * Checks what saving the options leaves on disk: values flagged as options are written, others are
 * not, and a write-protected file is replaced all the same. Each pass prepares the file, saves,
 * serves the queue and then inspects the folder.
 */
#include "core/broker/enBroker.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/controllers/tests/gaControllerTestWorld.h"

#include <filesystem>

namespace
{
class gaOptionsFileTest : public gaControllerTestWorld
{
protected:
    // The value must also carry the options flag; setInt() alone leaves it out of the saved group.
    void flagged(const char* key, std::int32_t value)
    {
        broker.setInt(enName(key), value);
        broker.setOptionsFlag(enName(key), true);
    }
};

TEST_F(gaOptionsFileTest, WritesTheOptionsGroupOnlyEvenOverAReadOnlyFile)
{
    for (bool readOnly : {false, true})
    {
        SCOPED_TRACE(readOnly);
        const std::filesystem::path file = m_root / "DataGame" / "options.xml";
        // Rewritten before the protection is set, so both passes start from the same content.
        fileTest::writeAll(file, "<Broker/>\r\n");
        if (readOnly)
            std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        flagged("Controller/Car/Keyboard1/Accel/DirectInput", 30);
        broker.setInt(enName("Race/NotAnOption"), 4);
        const std::filesystem::path before = std::filesystem::current_path();

        saveOptionsFile();
        // The result is read only after the queue has been served.
        serveQueue();

        EXPECT_EQ(std::filesystem::current_path(), before);
        const std::string written = fileTest::readAll(file);
        EXPECT_NE(written.find("Controller/Car/Keyboard1/Accel/DirectInput"), std::string::npos);
        EXPECT_EQ(written.find("Race/NotAnOption"), std::string::npos);
        // A nested folder of either spelling would mean the relative path was applied twice.
        EXPECT_FALSE(std::filesystem::exists(m_root / "DataGame" / "datagame"));
        EXPECT_FALSE(std::filesystem::exists(m_root / "DataGame" / "DataGame"));
    }
}

} // namespace
