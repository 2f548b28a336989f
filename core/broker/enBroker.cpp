/*
 * Carries out the broker's work on whole entries: lookup, clearing, copying between brokers, the
 * save-file list and the built-in values. Paths become indexes through their name ids, so two
 * brokers agree on where a path lives and a merge needs no text comparison. Operations that walk
 * the store visit only pages already made and skip empty entries.
 */
#include "core/broker/enBroker.h"

#include "core/files/enFilePath.h"

#include <cassert>
#include <cstring>

namespace
{
constexpr const char* kAnyClass = "unspecified";

const char* textOf(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "";
}
}

enBroker& enBroker::instance()
{
    // Never destroyed: parameter sets in it must not outlive, at exit, the
    // objects their destructors may reach.
    static enBroker* const broker = new enBroker;
    return *broker;
}

enBroker::~enBroker()
{
    clear();
}

const enXmlData* enBroker::findEntry(int id) const
{
    // A negative id is refused before the cast, which would turn it into a huge index.
    return id < 0 ? nullptr : m_entries.find(static_cast<std::size_t>(id));
}

enParams* enBroker::getXmlData(enName path, const char* className)
{
    // The lookup makes the entry if it is missing, even when the answer is null.
    enParams* params = entry(path).getXmlData();
    if (params == nullptr || className == nullptr)
        return nullptr;
    const char* own = params->getClassName().getText();
    if (enFilePath::equalsIgnoringCase(className, kAnyClass) || (own != nullptr && std::strcmp(own, className) == 0))
        return params;
    return nullptr;
}

const enString& enBroker::getStringText(const char* path)
{
    const char* text = getString(enName(path)).getText();
    // The text is copied into a member, so a caller that needs two texts at once must copy the
    // first.
    m_stringText.assign(text);
    return m_stringText;
}

void enBroker::setStringText(const char* path, const char* value)
{
    setString(enName(path), enName(value));
}

void enBroker::clearEntry(enName path)
{
    const std::int32_t id = path.getId();
    if (id <= 0 || static_cast<std::size_t>(id) >= m_entries.size())
        return;
    // An entry whose page was never made is empty already.
    if (enXmlData* found = m_entries.findMade(static_cast<std::size_t>(id)))
        found->clear();
}

void enBroker::clear()
{
    m_entries.clear();
}

void enBroker::merge(const enBroker& other)
{
    if (&other == this)
        return;
    // Adding entries here cannot disturb the walk, because the other broker is a different object.
    // Entries that are empty there leave ours as they are.
    other.m_entries.forEachMade([&](const enXmlData& source) {
        if (!source.isEmpty())
            entry(source.getName()).copyFrom(source);
    });
}

void enBroker::assign(const enBroker& other)
{
    // Clearing ourselves first would leave nothing to copy.
    if (&other == this)
        return;
    // Only the entries are replaced: the save-file list is neither cleared nor copied.
    clear();
    merge(other);
}

bool enBroker::isSameSaveFile(enName a, enName b)
{
    return a == b || enFilePath::equalsIgnoringCase(textOf(a), textOf(b));
}

void enBroker::addSaveFile(enName saveFile)
{
    // A linear search keeps the order of first adding, and the capitals first given are the ones
    // kept.
    for (enName listed : m_saveFiles)
    {
        if (isSameSaveFile(listed, saveFile))
            return;
    }
    m_saveFiles.push_back(saveFile);
}

void enBroker::collectSaveFiles()
{
    m_entries.forEachMade([&](const enXmlData& e) {
        if (!e.isEmpty())
            addSaveFile(e.getSaveFile());
    });
}

void enBroker::renameSaveFile(enName oldName, enName newName)
{
    // If the new name differs from a listed one only in capitals, the list stays unchanged, yet
    // the entries still take the new spelling.
    addSaveFile(newName);
    m_entries.forEachMade([&](enXmlData& e) {
        if (!e.isEmpty() && isSameSaveFile(e.getSaveFile(), oldName))
            e.setSaveFile(newName);
    });
}

void enBroker::setDefaults()
{
    // These eight paths are overwritten if present; other entries stay, so a caller wanting only
    // the defaults clears first.
    setBool(enName("DebugWindow/Enabled"), true);
    setString(enName("Display/Size"), enName("640x480"));
    setBool(enName("Display/Windowed"), true);
    setString(enName("Game/StartScene"), enName("NoScene"));
    setString(enName("Game/Title"), enName("NoTitle"));
    setBool(enName("Menues/Enabled"), true);
    setBool(enName("Scene/HatchEggsOnLoad"), true);
    setBool(enName("Scene/ResetSceneOnLoad"), true);
}
