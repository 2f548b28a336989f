/*
 * Writes the broker's contents to the debug log as readable text. For each entry that is not
 * empty, a header with its marks is followed by its value on the same line, and longer values
 * continue on further lines. Entries are read through findEntry, so dumping creates none. The
 * level counts and the save-file names come last.
 */
#include "core/broker/enBroker.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlWriter.h"

#include <cstdio>

namespace
{
constexpr std::int32_t kGlobalLevel = 0;
constexpr std::int32_t kSceneLevel = 1;

// A name may have no text; the empty string keeps a null pointer from reaching a %s.
const char* brokerDumpTextOf(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "";
}

const char* trueFalse(bool value)
{
    return value ? "T" : "F";
}

void dumpHeader(const enXmlData& entry)
{
    // Sixteen bytes hold the longest result: the lowest 32-bit number takes 11 characters and the
    // closing zero.
    char level[16];
    if (entry.getLevel() == kGlobalLevel)
        std::snprintf(level, sizeof level, "GLOBAL");
    else if (entry.getLevel() == kSceneLevel)
        std::snprintf(level, sizeof level, "SCENE ");
    else
        std::snprintf(level, sizeof level, "%7d", entry.getLevel());
    // There is no line break at the end, so the value logged next continues this line.
    logPrintf("[Rev=%d] [ID=%s] [Save: S=%s, O=%s, PS=%s] [SaveFile=%s] ", entry.getRevision(), level,
              trueFalse(entry.getFlag(enXmlData::kSaveFlag)), trueFalse(entry.getFlag(enXmlData::kOptionsFlag)),
              trueFalse(entry.getFlag(enXmlData::kPlayerStateFlag)), brokerDumpTextOf(entry.getSaveFile()));
}

void dumpMatrix(const char* name, const geF44m& m)
{
    logPrintf("%-20s (Matrix)    = ", name);
    // All four rows go on one line: a space follows each of the first three and the line break
    // follows the last.
    for (int row = 0; row < 4; ++row)
        logPrintf("[%.2f %.2f %.2f %.2f]%s", m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3], row < 3 ? " " : "\n");
}

void dumpStringList(const char* name, const enStringList* list)
{
    logPrintf("%-20s (StringList)\n", name);
    // The block lasts until the function returns, so the strings are logged within it and the
    // heading before it.
    const enLogBlock block;
    // A missing list logs the same as an empty one, the heading alone.
    if (list == nullptr)
        return;
    for (const enString& text : *list)
        logPrintf("\"%s\"\n", text.getText() != nullptr ? text.getText() : "");
}

void dumpXmlData(const char* name, const enParams* params)
{
    logPrintf("%-20s (xmlData)\n", name);
    if (params == nullptr)
        return;
    // The parameter set may give no element; only the heading is logged then.
    if (const std::unique_ptr<enXmlElement> element = params->writeParams())
        xmlWriteElement(*element);
}

void dumpValue(const enXmlData& entry)
{
    // Names are padded to 20 characters but never cut: "Display/Size" gets 8 spaces, while a
    // longer name pushes its value to the right. Numbers are rounded to two decimals, so 0.004
    // shows as 0.00.
    const char* name = brokerDumpTextOf(entry.getName());
    switch (entry.getType())
    {
    case enXmlData::kBool:
        logPrintf("%-20s (Bool)      = %s\n", name, entry.getBool() ? "True" : "False");
        break;
    case enXmlData::kFloat:
        logPrintf("%-20s (Float)     = %.2f\n", name, entry.getFloat());
        break;
    case enXmlData::kInt:
        logPrintf("%-20s (Int)       = %d\n", name, entry.getInt());
        break;
    case enXmlData::kMatrix:
        dumpMatrix(name, entry.getMatrix());
        break;
    case enXmlData::kString:
        logPrintf("%-20s (String)    = \"%s\"\n", name, brokerDumpTextOf(entry.getString()));
        break;
    case enXmlData::kVector4:
    {
        const geF4v& v = entry.getVector4();
        logPrintf("%-20s (nuVector4) = %.2f,%.2f,%.2f,%.2f\n", name, v.x, v.y, v.z, v.w);
        break;
    }
    case enXmlData::kVector3:
    {
        const geF3v& v = entry.getVector3();
        logPrintf("%-20s (nuVector3) = %.2f,%.2f,%.2f\n", name, v.x, v.y, v.z);
        break;
    }
    case enXmlData::kVector2:
    {
        const geF2v& v = entry.getVector2();
        logPrintf("%-20s (nuVector2) = %.2f,%.2f\n", name, v.x, v.y);
        break;
    }
    case enXmlData::kMarkerListName:
        logPrintf("%-20s (MarkerListName)    = \"%s\"\n", name, brokerDumpTextOf(entry.getMarkerListName()));
        break;
    case enXmlData::kStringList:
        dumpStringList(name, entry.getStringList());
        break;
    case enXmlData::kXmlData:
        // Any class: the broker's "unspecified" request.
        dumpXmlData(name, entry.getXmlData());
        break;
    case enXmlData::kXmlFilename:
        logPrintf("%-20s (XmlFilename)    = \"%s\"\n", name, brokerDumpTextOf(entry.getXmlFilename()));
        break;
    default:
        // Empty entries never get here from dump, which skips them; this line shows a type the
        // switch does not know.
        logPrintf("%s (?)\n", name);
        break;
    }
}
}

void enBroker::dump() const
{
    // The entries sit in pages, which have no capacity of their own: both
    // figures are the number of ids the store covers.
    const int count = getEntryCount();
    logPrintf("enBroker(Size %d Capacity %d)\n", count, count);
    {
        // The inner braces end this block before the save-file list is logged, which gets a block
        // of its own.
        const enLogBlock block;
        int global = 0;
        int scene = 0;
        int user = 0;
        for (int id = 0; id < count; ++id)
        {
            // Every id below the count has an entry to read, so the pointer is never null here.
            const enXmlData& entry = *findEntry(id);
            if (entry.isEmpty())
                continue;
            dumpHeader(entry);
            dumpValue(entry);
            // Any level other than 0 or 1 counts as user. Levels 0, 1, 1 and 7 give 1 global, 2
            // scene and 1 user, 4 in total.
            if (entry.getLevel() == kGlobalLevel)
                ++global;
            else if (entry.getLevel() == kSceneLevel)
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
    }
    logPrintf("enBroker FilenamesList Num entries =%d\n", static_cast<int>(m_saveFiles.size()));
    const enLogBlock block;
    for (const enName& saveFile : m_saveFiles)
        logPrintf("%s\n", brokerDumpTextOf(saveFile));
}
