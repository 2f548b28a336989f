/*
 * Writes a readable listing of the broker to the log. dump walks the entries by id; for each one
 * in use dumpHeader begins a line with revision, level, save flags and save file, and dumpValue
 * finishes it according to the value's type. Entries are counted by level on the way, and the
 * totals and the list of save files follow. Each opened log block has to be closed again.
 */
#include "core/enBroker.h"

#include "core/enLog.h"
#include "core/enXmlElement.h"
#include "core/enXmlWriter.h"

#include <cstdio>

namespace
{

constexpr std::int32_t kGlobalLevel = 0;

const char* flagText(const enXmlData& entry, enXmlData::Flag flag)
{
    return entry.getFlag(flag) ? "T" : "F";
}

// Stands in for a null text, which must not reach a %s format.
const char* nameText(enName name)
{
    const char* text = name.getText();
    return text ? text : "?";
}

void dumpHeader(const enXmlData& entry)
{
    // Room for the widest case: an int takes at most 11 characters, plus the terminator.
    char level[16];
    if (entry.getLevel() == kGlobalLevel)
        std::snprintf(level, sizeof level, "GLOBAL");
    else if (entry.getLevel() == enXmlData::kSceneLevel)
        std::snprintf(level, sizeof level, "SCENE ");
    else
        std::snprintf(level, sizeof level, "%7d", entry.getLevel());
    // Ends without a newline on purpose, so that the value lands on the same line; dumpValue must
    // therefore be called next.
    logPrintf("[Rev=%d] [ID=%s] [Save: S=%s, O=%s, PS=%s] [SaveFile=%s] ", entry.getRevision(), level,
              flagText(entry, enXmlData::kSaveFlag), flagText(entry, enXmlData::kOptionsFlag),
              flagText(entry, enXmlData::kPlayerStateFlag), nameText(entry.getSaveFile()));
}

void dumpValue(const enXmlData& entry)
{
    const char* name = nameText(entry.getName());
    // Each case has to end the line the header began. A new value type needs a case here, or it is
    // listed by name with a question mark only.
    switch (entry.getType())
    {
    case enXmlData::kBool:
        logPrintf("%-20s (Bool)      = %s\n", name, entry.getBool() ? "True" : "False");
        break;
    case enXmlData::kFloat:
        logPrintf("%-20s (Float)     = %.2f\n", name, static_cast<double>(entry.getFloat()));
        break;
    case enXmlData::kInt:
        logPrintf("%-20s (Int)       = %d\n", name, entry.getInt());
        break;
    case enXmlData::kMatrix:
    {
        logPrintf("%-20s (Matrix)    = ", name);
        const geF44m& m = entry.getMatrix();
        // The four rows share one line: a space follows rows 0 to 2, and the newline comes after
        // row 3.
        for (int row = 0; row < 4; ++row)
            logPrintf("[%.2f %.2f %.2f %.2f]%s", static_cast<double>(m.m[row][0]), static_cast<double>(m.m[row][1]),
                      static_cast<double>(m.m[row][2]), static_cast<double>(m.m[row][3]), row < 3 ? " " : "\n");
        break;
    }
    case enXmlData::kString:
        logPrintf("%-20s (String)    = \"%s\"\n", name, nameText(entry.getString()));
        break;
    case enXmlData::kVector4:
    {
        const geF4v& v = entry.getVector4();
        logPrintf("%-20s (nuVector4) = %.2f,%.2f,%.2f,%.2f\n", name, static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z), static_cast<double>(v.w));
        break;
    }
    case enXmlData::kVector3:
    {
        const geF3v& v = entry.getVector3();
        logPrintf("%-20s (nuVector3) = %.2f,%.2f,%.2f\n", name, static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
        break;
    }
    case enXmlData::kVector2:
    {
        const geF2v& v = entry.getVector2();
        logPrintf("%-20s (nuVector2) = %.2f,%.2f\n", name, static_cast<double>(v.x), static_cast<double>(v.y));
        break;
    }
    case enXmlData::kMarkerListName:
        logPrintf("%-20s (MarkerListName)    = \"%s\"\n", name, nameText(entry.getMarkerListName()));
        break;
    case enXmlData::kStringList:
        logPrintf("%-20s (StringList)\n", name);
        logOpenBlock();
        // With a null list the block is still opened and closed, so the log shows an empty list
        // and the nesting stays balanced.
        if (const enStringList* list = entry.getStringList())
        {
            // A string without text prints as an empty pair of quotes, unlike the "?" used for
            // names.
            for (const enString& text : *list)
                logPrintf("\"%s\"\n", text.getText() ? text.getText() : "");
        }
        logCloseBlock();
        break;
    case enXmlData::kXmlData:
        logPrintf("%-20s (xmlData)\n", name);
        if (const enParams* params = entry.getXmlData())
        {
            // writeParams returns a temporary tree that is freed at the end of this if. When there
            // are no parameters, or no element comes back, only the title line is printed.
            if (const std::unique_ptr<enXmlElement> element = params->writeParams())
                xmlWriteElement(*element);
        }
        break;
    case enXmlData::kXmlFilename:
        logPrintf("%-20s (XmlFilename)    = \"%s\"\n", name, nameText(entry.getXmlFilename()));
        break;
    default:
        logPrintf("%s (?)\n", name);
        break;
    }
}

} // namespace

void enBroker::dump() const
{
    logPrintf("enBroker(Size %d Capacity %d)\n", getEntryCount(), getEntryCount());
    logOpenBlock();
    int global = 0;
    int scene = 0;
    int user = 0;
    for (int id = 0; id < getEntryCount(); ++id)
    {
        const enXmlData* entry = findEntry(id);
        // Unused ids are neither printed nor counted, so the total at the end can be smaller than
        // the size in the first line.
        if (!entry || entry->isEmpty())
            continue;
        dumpHeader(*entry);
        dumpValue(*entry);
        // The user count takes any level that is neither global nor scene. Entries at global,
        // scene, 3 and global level give 2, 1 and 1, with a total of 4.
        if (entry->getLevel() == kGlobalLevel)
            ++global;
        else if (entry->getLevel() == enXmlData::kSceneLevel)
            ++scene;
        else
            ++user;
    }
    logPrintf("\n");
    logPrintf("NUM BROKER ENTRIES: GLOBAL [%d]\n", global);
    logPrintf("NUM BROKER ENTRIES: SCENE  [%d]\n", scene);
    logPrintf("NUM BROKER ENTRIES: USER    [%d]\n", user);
    logPrintf("------------------------------------\n");
    logPrintf("NUM BROKER ENTRIES: TOTAL   [%d]\n", global + scene + user);
    logCloseBlock();

    logPrintf("enBroker FilenamesList Num entries =%d\n", static_cast<int>(m_saveFiles.size()));
    logOpenBlock();
    for (enName saveFile : m_saveFiles)
        logPrintf("%s\n", nameText(saveFile));
    logCloseBlock();
}
