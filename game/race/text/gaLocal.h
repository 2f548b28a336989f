#pragma once

#include "behaviours/ui/enUILocalTexts.h"
#include "core/text/enName.h"
#include "game/race/text/gaLocalTables.h"

#include <cstdint>

// Every displayed text of the game by number and variant, in six languages,
// and the image-bank names of the fonts: screen titles and items, HUD
// messages, countdown, network messages, key names. One language is current;
// a pair its table lacks gives "GALOCAL UNKNOWN" and a log line, never the
// English text. Screens, UI elements and HUD widgets ask for a text by
// number; the UI elements reach it through enUILocalTexts, which the program
// fills with the one instance.
//
// Text numbers: 0 to 43 one per frontend screen (variant 0 its title), 44
// the credits of a translation (English has none), 45 to 50 spare, 51 to 57
// car makers, models and names (by car id), countries, stages and drivers
// (by driver id), 60 to 69 and 77 to 91 frontend labels (78 the race names by
// race id, 79 the class words "t1" to "t3" and 90 the ghost kinds, both in
// ghost file names, 82 the credits, "@@" their end), 100 a font test line,
// 101 to 103 and 501 to 505 font image banks, 200 to 213 the HUD, 300 the
// countdown, 400 network messages, 600 key names.
//
// Lookups walk the current table (at most 1134 entries) from its start;
// nothing is cached. Main thread only.
class gaLocal : public enUILocalTexts
{
public:
    static constexpr const char* kUnknown = "GALOCAL UNKNOWN";
    static constexpr int kFontCount = 9;

    // The one object, made on first use with the compiled tables.
    static gaLocal& instance();

    // Language 0, and the English table checked for pairs given twice (each
    // logged) and its largest id (logged).
    gaLocal();
    explicit gaLocal(const gaLocalTables::Set& tables);

    // The text of (id, variant) as an interned name.
    virtual void getTextVariant(std::int32_t id, std::int32_t variant, enName& out);
    // The same for variant 0.
    virtual void getText(std::int32_t id, enName& out);
    // How many entries of the id follow one another from (id, 0) on, that
    // one included; 0, without a log line, when (id, 0) is missing.
    virtual std::int32_t countVariants(std::int32_t id);
    // The text of (id, variant) in the current language.
    const char* textVariant(std::int32_t id, std::int32_t variant) override;
    // The same for variant 0.
    const char* text(std::int32_t id) override;
    // The image-bank name of a font id 1 to 9 (the same in every language).
    const char* fontName(std::int32_t fontId) override;
    // 0 English, 1 German, 2 French, 3 Italian, 4 Spanish, 5 Portuguese;
    // any other index reads the English table.
    virtual void setLanguage(std::int32_t language);

    std::int32_t getLanguage() const { return m_language; }

private:
    // The first entry of the current table with this id and variant, or null.
    const gaLocalEntry* findEntry(std::int32_t id, std::int32_t variant) const;
    const gaLocalEntry* currentTable() const;
    const char* found(const gaLocalEntry* entry, std::int32_t id) const;
    void checkIds() const;

    gaLocalTables::Set m_tables;
    std::int32_t m_language = 0;
};
