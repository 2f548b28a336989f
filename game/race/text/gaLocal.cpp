/*
 * Turns a text number and variant into a string by scanning the table that the current language
 * selects. The text getters all end in textVariant, where findEntry searches and found replaces a
 * miss with a log line and the unknown text. countVariants calls findEntry directly, so a miss
 * there is silent. Font names come from a separate list that ignores the language. Construction
 * runs checkIds over the English table, so that table must be properly ended before an object is
 * made.
 */
#include "game/race/text/gaLocal.h"

#include "core/text/enLog.h"

namespace
{
struct Font
{
    std::int32_t id;
    const char* bank;
};

constexpr Font kFonts[gaLocal::kFontCount] = {
    {1, "fonts/Arial/Arial_12"},       {2, "fonts/Arial/Arial_16"},       {3, "fonts/Arial/Arial_24"},
    {4, "fonts/Arial/Arial_16_test"},  {5, "fonts/ArialItalic/Arial_18"}, {6, "fonts/ArialItalic/Arial_24"},
    {7, "fonts/ArialItalic/Arial_30"}, {8, "fonts/Arial/Arial_24_test"},  {9, "fonts/ArialItalic/Arial_48_centered"},
};

constexpr int kEnglish = 0;
} // namespace

gaLocal& gaLocal::instance()
{
    // Allocated once and not deleted, so the texts stay usable while other static objects are
    // destroyed at exit.
    static gaLocal* local = new gaLocal;
    return *local;
}

gaLocal::gaLocal() : gaLocal(gaLocalTables::compiled()) {}

gaLocal::gaLocal(const gaLocalTables::Set& tables) : m_tables(tables) { checkIds(); }

const gaLocalEntry* gaLocal::currentTable() const
{
    // Bounds the index before it reaches the array, because setLanguage stores any value: 6 or -1
    // reads table 0.
    const bool known = m_language > kEnglish && m_language < gaLocalTables::kLanguageCount;
    return m_tables[static_cast<std::size_t>(known ? m_language : kEnglish)];
}

const gaLocalEntry* gaLocal::findEntry(std::int32_t id, std::int32_t variant) const
{
    for (const gaLocalEntry* entry = currentTable(); entry->id != gaLocalEntry::kEnd; ++entry)
    {
        if (entry->id == id && entry->variant == variant)
            return entry;
    }
    return nullptr;
}

const char* gaLocal::found(const gaLocalEntry* entry, std::int32_t id) const
{
    if (entry != nullptr)
        return entry->text;
    logPrintf("gaLocal: Can't find id [%d]\n", id);
    return kUnknown;
}

void gaLocal::getTextVariant(std::int32_t id, std::int32_t variant, enName& out)
{
    out = enName(textVariant(id, variant));
}

void gaLocal::getText(std::int32_t id, enName& out) { getTextVariant(id, 0, out); }

std::int32_t gaLocal::countVariants(std::int32_t id)
{
    const gaLocalEntry* entry = findEntry(id, 0);
    std::int32_t count = 0;
    // Counts neighbours, not matching entries in the whole table; the end entry's different id
    // stops the walk.
    for (; entry != nullptr && entry->id == id; ++entry)
        ++count;
    return count;
}

const char* gaLocal::textVariant(std::int32_t id, std::int32_t variant) { return found(findEntry(id, variant), id); }

const char* gaLocal::text(std::int32_t id) { return textVariant(id, 0); }

const char* gaLocal::fontName(std::int32_t fontId)
{
    for (const Font& font : kFonts)
    {
        if (font.id == fontId)
            return font.bank;
    }
    logPrintf("gaLocal: Can't find fontID [%d]\n", fontId);
    return kUnknown;
}

void gaLocal::setLanguage(std::int32_t language) { m_language = language; }

// Only the English table is checked: the others follow it, and a pair given
// twice there is harmless (the first copy is found).
void gaLocal::checkIds() const
{
    logPrintf("gaLocal: Checking...\n");
    std::int32_t largest = 0;
    const gaLocalEntry* table = m_tables[kEnglish];
    for (const gaLocalEntry* entry = table; entry->id != gaLocalEntry::kEnd; ++entry)
    {
        // Negative ids other than the end mark are left out of both the duplicate check and the
        // maximum.
        if (entry->id < 0)
            continue;
        // Looking at later entries alone logs a pair given twice once; given three times, it is
        // logged three times.
        for (const gaLocalEntry* later = entry + 1; later->id != gaLocalEntry::kEnd; ++later)
        {
            if (later->id == entry->id && later->variant == entry->variant)
                logPrintf("gaLocal: The id [%d] is used more than once.\n", entry->id);
        }
        if (entry->id > largest)
            largest = entry->id;
    }
    logPrintf("gaLocal: Max used [%d]\n", largest);
}
