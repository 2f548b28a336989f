/*
 * Joins the working directory with fixed folder names once, in the constructor, and hands out
 * pointers to the joined texts. Calls go through instance(), which prefers a replacement and
 * otherwise builds the shared object on first use. Pointers obtained from a replacement must not
 * be kept beyond its life.
 */
#include "core/files/enDataFolders.h"

#include "core/text/enLog.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* kGxFolderName = "datagx\\";

// Adds the separator between directory and folder itself, so "C:\game" and "datagame\" give
// "C:\game\datagame\", and an empty folder gives "C:\game\". Without a directory no separator is
// added, which keeps the path relative.
enString folderPath(const char* workingDirectory, const char* folder)
{
    if (workingDirectory == nullptr)
        return enString(folder);
    enString path(workingDirectory);
    path.append("\\");
    path.append(folder);
    return path;
}
}

enDataFolders& enDataFolders::instance()
{
    return s_replacement != nullptr ? *s_replacement : fromWorkingDirectory();
}

// Returning the previous pointer lets a caller put it back afterwards, so replacements can be
// nested.
enDataFolders* enDataFolders::replaceInstance(enDataFolders* folders)
{
    enDataFolders* const previous = s_replacement;
    s_replacement = folders;
    return previous;
}

enDataFolders& enDataFolders::fromWorkingDirectory()
{
    // Released from its unique_ptr so that no destructor runs at exit and late callers still find
    // the folders.
    static enDataFolders* const folders = readWorkingDirectory().release();
    return *folders;
}

std::unique_ptr<enDataFolders> enDataFolders::readWorkingDirectory()
{
    std::error_code error;
    const std::string directory = std::filesystem::current_path(error).string();
    if (error || directory.empty())
    {
        // An empty directory would root every folder at "\", the top of the file system.
        logPrintf("enDataFolders: Cannot read the working directory, using relative paths\n");
        return std::make_unique<enDataFolders>(nullptr);
    }
    return std::make_unique<enDataFolders>(directory.c_str());
}

enDataFolders::enDataFolders(const char* workingDirectory)
    : m_root(folderPath(workingDirectory, ""))
    , m_audio(folderPath(workingDirectory, "dataaudio\\"))
    , m_video(folderPath(workingDirectory, "datavideo\\"))
    , m_game(folderPath(workingDirectory, "datagame\\"))
    , m_gx(folderPath(workingDirectory, kGxFolderName))
    , m_scene(folderPath(workingDirectory, "datascene\\"))
{
}

enDataFolders::~enDataFolders() = default;

const char* enDataFolders::getRootPath() const
{
    return m_root.getText();
}

const char* enDataFolders::getAudioPath() const
{
    return m_audio.getText();
}

const char* enDataFolders::getVideoPath() const
{
    return m_video.getText();
}

const char* enDataFolders::getGamePath() const
{
    return m_game.getText();
}

const char* enDataFolders::getGxFolderName() const
{
    return kGxFolderName;
}

const char* enDataFolders::getGxPath() const
{
    return m_gx.getText();
}

const char* enDataFolders::getScenePath() const
{
    return m_scene.getText();
}
