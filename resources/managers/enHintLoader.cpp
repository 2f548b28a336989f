/*
 * Requests resources ahead of use in two ways: from the models and image banks that live entities
 * name, and from a scene's hint file. For the hints, the scene name is checked, turned into a file
 * name and read line by line; each line gives a type and a bracketed name, and the type picks the
 * request made to the resource manager. A bad line is logged and skipped, while an absent hint
 * file is passed over silently.
 */
#include "resources/managers/enHintLoader.h"

#include <vector>

#include "core/files/enByteReader.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/text/enLog.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "render/model/wsDxModel.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/enTextLines.h"
#include "resources/managers/resources_local.h"

namespace
{
constexpr char kSceneExtension[] = ".xml";
constexpr char kHintExtension[] = ".hnt";

bool isBracket(char c)
{
    // Opening and closing brackets count alike, so the splitting does not check that they pair up.
    return c == '[' || c == ']';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The pieces between runs of brackets, empty ones dropped.
std::vector<std::string> splitAtBrackets(const std::string& line)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : line)
    {
        if (!isBracket(c))
        {
            piece.push_back(c);
            continue;
        }
        if (!piece.empty())
            pieces.push_back(piece);
        piece.clear();
    }
    // Keeps text after the last bracket, so "model [x" still gives two pieces.
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// The first word, lower-cased; empty when there is none.
std::string typeWord(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::string word;
    for (std::size_t i = start; i < text.size() && !isBlank(text[i]); ++i)
        word.push_back(enFilePath::lowerAscii(text[i]));
    return word;
}

// Requests the model and has it touch its textures, then requests the bank of each 2D run. An
// entity may have no model name or no 2D part, and that half is then skipped.
void preload(enResourceManager& resources, const enEntity& entity)
{
    const enName model = entity.get3d().getModelName();
    if (model != enName())
        if (wsDxModel* compiled = resources.getModel(model))
            compiled->touchTextures();
    if (const en2d* part = entity.get2d())
        for (const en2dRun& run : part->getRuns())
            if (run.imageBank != enName()) // a run without a bank draws nothing
                resources.getImageBank(run.imageBank);
}
} // namespace

void enHintLoader::preloadEntities()
{
    enEntityManager& manager = enEntityManager::instance();
    const auto walk = [this](const enEntityLink& head) {
        // The list is a ring that ends where it began, at the head, which is not itself visited.
        // Links without an owner and killed entities are passed over.
        for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
            if (const enEntity* entity = link->getOwner(); entity && !entity->isKilled())
                preload(m_resources, *entity);
    };
    for (int priority = enEntity::kHighestPriority; priority >= enEntity::kLowestPriority; --priority)
        walk(manager.getTickList(priority));
    // A scene's entities wait here until the next tick.
    walk(manager.getMakeList());
}

// Puts the root path in front and swaps the extension: "maps\a.xml" becomes the root path plus
// "maps\a.hnt". The search takes the last ".xml", matches case and drops whatever follows it.
// Without one, the result is false and path is left as it was.
bool enHintLoader::hintFileName(const char* scene, std::string& path)
{
    const std::string text = enDataFolders::instance().getRootPath() + withBackslashes(scene ? scene : "");
    const std::size_t cut = text.rfind(kSceneExtension);
    if (cut == std::string::npos)
        return false;
    path = text.substr(0, cut) + kHintExtension;
    return true;
}

void enHintLoader::loadSceneHints(enName scene)
{
    const char* name = nameText(scene);
    // The name becomes part of a file path, so it is checked before the path is built.
    if (!enFilePath::isSafeDataName(name))
    {
        logPrintf("enHintLoader: refused scene name [%s]\n", name);
        return;
    }
    std::string path;
    if (!hintFileName(name, path))
        return;
    const enByteFile file = enByteFile::readDataFile(path.c_str());
    if (!file.loaded())
        return; // most scenes have no hint file

    // The result is the number of the line that was too long for kLineBytes, or 0 when there was
    // none.
    const int tooLong = enTextLines::walk(file.data(), kLineBytes,
                                          [this](int number, const std::string& line) { parseLine(number, line); });
    if (tooLong != 0)
        logPrintf("Line %d too long in hint file - aborting HINT loading\n", tooLong);
}

bool enHintLoader::splitLine(const std::string& line, std::string& type, std::string& name)
{
    const std::vector<std::string> pieces = splitAtBrackets(line);
    // "Texture [wall]" gives "Texture " and "wall", so the type is "texture". An empty line gives
    // no pieces, and "model [x] " gives three because of its last blank; both are refused.
    if (pieces.size() != 2)
        return false;
    type = typeWord(pieces[0]);
    name = pieces[1];
    return true;
}

void enHintLoader::parseLine(int number, const std::string& line)
{
    std::string type;
    std::string text;
    if (!splitLine(line, type, text))
    {
        logPrintf("Parse error at line number %d in .hnt file - no [] around resource name?\n", number);
        return;
    }
    const enName name = normalisedName(text);
    if (type == "texture" || type == "fstexture")
    {
        // The prefix is cleared before the name is looked up, so one set earlier does not carry
        // over into the hint.
        m_resources.clearTexturePrefix();
        // A handle of 0 means none, and the second request is then not made. Its result is not
        // kept here.
        if (const std::uint32_t handle = m_resources.getTextureHandle(name, type == "texture"))
            m_resources.getTexture(handle);
    }
    else if (type == "image" || type == "imagebank")
    {
        if (const std::uint32_t handle = m_resources.getImageBankHandle(name))
            m_resources.getImageBankByHandle(handle);
    }
    else
    {
        // A type that is not recognised is logged, and its name is still tried as a model.
        if (type != "model")
            logPrintf("Parse error at line number %d in .hnt file - resource type not recognised\n", number);
        if (const std::uint32_t handle = m_resources.getModelHandle(name))
            m_resources.getModelByHandle(handle);
    }
}
