// Localised texts: lookups in the current language without an English
// fallback, the variant count, the font table, the check made at
// construction, the compiled tables' shape in every language, and a UI label
// and set-up's language reaching the texts through their seams.

#include "game/race/text/gaLocal.h"

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/tests/uiTestTools.h"
#include "core/broker/enParamNode.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "game/race/text/gaLocalLanguage.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kGerman = 1;
constexpr const char* kUnknown = "GALOCAL UNKNOWN";

using Pair = std::pair<std::int32_t, std::int32_t>;

// Collects a table into a map for comparison by pair. The first copy of a repeated pair is kept,
// matching what a lookup finds, and the later copies are reported through twice when the caller
// passes a list.
std::map<Pair, std::string> pairsOf(const gaLocalEntry* table, std::vector<Pair>* twice = nullptr)
{
    std::map<Pair, std::string> pairs;
    for (const gaLocalEntry* entry = table; entry->id != gaLocalEntry::kEnd; ++entry)
    {
        // emplace leaves an existing key alone and returns false in second, which marks a repeat.
        if (!pairs.emplace(Pair{entry->id, entry->variant}, entry->text).second && twice != nullptr)
            twice->push_back({entry->id, entry->variant});
    }
    return pairs;
}

// Counts raw entries, repeats included but not the end entry, so it can exceed the size of the map
// from pairsOf.
std::size_t entryCount(const gaLocalEntry* table)
{
    std::size_t count = 0;
    while (table[count].id != gaLocalEntry::kEnd)
        ++count;
    return count;
}

// Made quietly: the tests look at what happens after construction.
gaLocal makeLocal(const gaLocalTables::Set& tables = gaLocalTables::compiled())
{
    // Swallows the lines that the constructor's check logs; the capture ends when the function
    // returns.
    enLogCapture quiet;
    return gaLocal(tables);
}
} // namespace

TEST(gaLocal, EnglishTextsByNumberAndVariant)
{
    gaLocal local = makeLocal();
    // Capturing starts after construction, so the empty log expected below means that none of
    // these lookups missed.
    enLogCapture log;
    EXPECT_STREQ(local.textVariant(202, 0), "WRONG WAY");
    EXPECT_STREQ(local.textVariant(201, 1), "KPH");
    EXPECT_STREQ(local.text(201), "MPH");
    EXPECT_STREQ(local.textVariant(300, 3), "GO!");
    EXPECT_STREQ(local.textVariant(400, 3), "There are ") << "the trailing blank stays";
    EXPECT_STREQ(local.textVariant(11, 20), "ST");
    EXPECT_STREQ(local.text(502), "fonts/ArialItalic/Arial_24");
    EXPECT_EQ(log.text(), "");

    enName name;
    local.getTextVariant(79, 2, name);
    EXPECT_EQ(name, enName("t3"));
    local.getText(90, name);
    EXPECT_EQ(name, enName("sessionbest"));
}

// Covers both kinds of miss: a number whose variant 0 is absent from the German table, and a
// variant beyond those of a number that is present.
TEST(gaLocal, APairTheLanguageLacksIsUnknownWithoutFallingBackToEnglish)
{
    gaLocal local = makeLocal();
    local.setLanguage(kGerman);
    {
        enLogCapture log;
        EXPECT_STREQ(local.text(0), kUnknown);
        EXPECT_EQ(log.text(), "gaLocal: Can't find id [0]\n");
    }
    {
        enLogCapture log;
        enName name;
        local.getTextVariant(202, 7, name);
        EXPECT_EQ(name, enName(kUnknown));
        // The log line carries the number alone; the missing variant 7 isn't part of it.
        EXPECT_EQ(log.text(), "gaLocal: Can't find id [202]\n");
    }
    EXPECT_STRNE(local.text(202), "WRONG WAY") << "German words of its own";
    EXPECT_STREQ(local.textVariant(79, 0), "t1");
}

TEST(gaLocal, EveryIndexButTheFiveOthersReadsEnglish)
{
    gaLocal local = makeLocal();
    // 0 is English itself, 6 is the first index past the tables, and the rest lie further out or
    // below zero.
    for (std::int32_t language : {0, 6, 7, -1, 1000})
    {
        SCOPED_TRACE(language);
        local.setLanguage(language);
        // The index is kept as given even when it selects no table of its own; the fallback
        // happens at lookup.
        EXPECT_EQ(local.getLanguage(), language);
        EXPECT_STREQ(local.text(202), "WRONG WAY");
        // The translations lack (0, 0), so this text can come from the English table alone.
        EXPECT_STREQ(local.text(0), "TITLE SCREEN");
    }
    for (std::int32_t language = 1; language < gaLocalTables::kLanguageCount; ++language)
    {
        SCOPED_TRACE(language);
        local.setLanguage(language);
        // Compares against the table itself, so a language mapped to the wrong table would show
        // even where both have the pair.
        EXPECT_EQ(local.text(202), pairsOf(gaLocalTables::compiled()[language]).at({202, 0}));
        EXPECT_STRNE(local.text(202), "WRONG WAY");
    }
}

// Counting starts at the entry for variant 0 and runs on while the number stays the same, so the
// result depends on the order of the table.
TEST(gaLocal, VariantsAreCountedFromVariantZeroWhileTheNumberLasts)
{
    gaLocal local = makeLocal();
    enLogCapture log;
    EXPECT_EQ(local.countVariants(300), 6);
    EXPECT_EQ(local.countVariants(212), 11);
    EXPECT_EQ(local.countVariants(600), 123);
    EXPECT_EQ(local.countVariants(999), 0);
    // 44 exists in the translations but not in English, so the same call gives 0 here and 9 after
    // the switch to German.
    EXPECT_EQ(local.countVariants(44), 0);
    local.setLanguage(kGerman);
    EXPECT_EQ(local.countVariants(0), 0) << "German has no (0, 0)";
    EXPECT_EQ(local.countVariants(44), 9);
    EXPECT_EQ(log.text(), "") << "a missing number is counted silently";

    // The count stops where another number begins, wherever variant 0 stands.
    const gaLocalEntry table[] = {{3, 1, "b"}, {3, 0, "a"}, {3, 2, "c"}, {4, 0, "d"}, {3, 3, "e"},
                                  {gaLocalEntry::kEnd, 0, nullptr}};
    // The object copies the table pointers, not the entries, so the local array has to outlive it.
    gaLocal small = makeLocal({table, table, table, table, table, table});
    // The walk counts (3, 0) and (3, 2), then stops at 4. (3, 1) stands before the start and (3,
    // 3) after the break, so neither is counted.
    EXPECT_EQ(small.countVariants(3), 2);
}

TEST(gaLocal, FontsByIdInEveryLanguage)
{
    gaLocal local = makeLocal();
    for (std::int32_t language = 0; language < gaLocalTables::kLanguageCount; ++language)
    {
        // Font lookups don't read the current language, so the same names are expected throughout
        // the loop.
        local.setLanguage(language);
        EXPECT_STREQ(local.fontName(1), "fonts/Arial/Arial_12");
        EXPECT_STREQ(local.fontName(9), "fonts/ArialItalic/Arial_48_centered");
    }
    // 10 is just past the last font id and 0 just before the first.
    for (std::int32_t font : {10, 0, -1})
    {
        SCOPED_TRACE(font);
        enLogCapture log;
        EXPECT_STREQ(local.fontName(font), kUnknown);
        EXPECT_EQ(log.text(), "gaLocal: Can't find fontID [" + std::to_string(font) + "]\n");
    }
}

TEST(gaLocal, MakingItChecksTheEnglishTable)
{
    {
        enLogCapture log;
        // The default constructor runs inside the capture here, because the lines logged by its
        // check are what is being tested.
        gaLocal local;
        EXPECT_EQ(log.text(), "gaLocal: Checking...\ngaLocal: Max used [600]\n");
        EXPECT_EQ(local.getLanguage(), 0);
    }

    // An English pair twice gives one line, and every table finds its first copy.
    const gaLocalEntry english[] = {{5, 0, "first"}, {5, 1, "one"}, {7, 0, "seven"}, {5, 0, "second"},
                                    {-1, 0, "unnumbered"}, {gaLocalEntry::kEnd, 0, nullptr}};
    // Both (5, 0) and (9, 0) are repeated, to show that repeats outside English pass without a log
    // line.
    const gaLocalEntry other[] = {{5, 0, "erste"}, {5, 0, "zweite"}, {9, 0, "neun"}, {9, 0, "noch"},
                                  {gaLocalEntry::kEnd, 0, nullptr}};
    enLogCapture log;
    gaLocal local(gaLocalTables::Set{english, other, other, other, other, other});
    // The first (5, 0) meets the second one later in the table and is logged once. The entry with
    // id -1 is skipped, and 7 is the largest id left.
    EXPECT_EQ(log.text(), "gaLocal: Checking...\n"
                          "gaLocal: The id [5] is used more than once.\n"
                          "gaLocal: Max used [7]\n")
        << "a pair twice in another language is not checked";
    EXPECT_STREQ(local.text(5), "first");
    // Any index from 1 to 5 would do, as those five slots share one table.
    local.setLanguage(3);
    EXPECT_STREQ(local.text(5), "erste");
    EXPECT_STREQ(local.text(9), "neun");
}

// The shape every language shares, from the compiled data files.
TEST(gaLocal, TheCompiledTablesHaveTheShapeOfEveryLanguage)
{
    const gaLocalTables::Set& tables = gaLocalTables::compiled();
    std::vector<Pair> twice;
    const std::map<Pair, std::string> english = pairsOf(tables[0], &twice);
    // A clean English table matters beyond tidiness: the map keeps one copy of a repeated pair, so
    // later comparisons couldn't see the other.
    EXPECT_TRUE(twice.empty());
    std::set<std::int32_t> ids;
    for (const auto& [pair, text] : english)
        ids.insert(pair.first);
    // The set folds the variants of a number together, so this counts distinct numbers, not texts.
    EXPECT_EQ(ids.size(), 105u);
    // The set is ordered, so its last element is the largest number, the same 600 that
    // construction logs.
    EXPECT_EQ(*ids.rbegin(), 600);
    EXPECT_EQ(ids.count(44), 0u);
    EXPECT_EQ(ids.count(59), 1u) << "each country's description, shown on the loading screen";

    for (std::int32_t language = 0; language < gaLocalTables::kLanguageCount; ++language)
    {
        SCOPED_TRACE(language);
        const std::map<Pair, std::string> pairs = pairsOf(tables[language]);
        // Raw entries are counted, because lookups walk over repeats too.
        EXPECT_LE(entryCount(tables[language]), 1134u);
        auto has = [&](std::int32_t id, std::int32_t variant) { return pairs.count({id, variant}) != 0; };
        // The class words have to be identical in all languages, since they become part of ghost
        // file names.
        for (std::int32_t variant = 0; variant < 3; ++variant)
            EXPECT_EQ(pairs.at({79, variant}), english.at({79, variant}));
        EXPECT_EQ(pairs.at({90, 0}), "sessionbest");
        EXPECT_EQ(pairs.at({90, 1}), "bestever");
        EXPECT_EQ(pairs.at({90, 2}), "orvane");
        // These entries hold image-bank names instead of words, so a translation must not alter
        // them.
        for (std::int32_t id : {101, 102, 103, 501, 502, 503, 504, 505})
            EXPECT_EQ(pairs.at({id, 0}), english.at({id, 0})) << id;
        for (std::int32_t variant = 19; variant <= 29; ++variant)
            EXPECT_TRUE(has(11, variant)) << variant;
        for (std::int32_t variant = 0; variant <= 25; ++variant)
            EXPECT_TRUE(has(53, variant)) << variant;
        for (std::int32_t variant = 0; variant <= 29; ++variant)
            EXPECT_TRUE(has(57, variant)) << variant;
        for (std::int32_t variant = 0; variant <= 9; ++variant)
            EXPECT_TRUE(has(59, variant)) << "country " << variant;
        // The graphics options' choices, apart from the ghost menu's four.
        for (std::int32_t variant = 9; variant <= 16; ++variant)
            EXPECT_TRUE(has(91, variant)) << variant;
        // The gap at variant 4 is expected in all six tables, English included.
        EXPECT_FALSE(has(91, 4));
        // The checks below compare a translation with English; English itself has (0, 0) and would
        // fail them.
        if (language == 0)
            continue;

        // The others hold English's pairs but (0, 0) and (77, 0) to (77, 9), and 44 besides.
        for (const auto& [pair, text] : english)
        {
            // For number 77 the cut is at variant 9: a pair such as (77, 10), if English has it,
            // must be in the translation too.
            const bool lacked = pair == Pair{0, 0} || (pair.first == 77 && pair.second <= 9);
            EXPECT_EQ(has(pair.first, pair.second), !lacked) << pair.first << "/" << pair.second;
        }
        // The reverse direction: a translation may add pairs under 44, but no others that English
        // lacks.
        for (const auto& [pair, text] : pairs)
            EXPECT_TRUE(english.count(pair) != 0 || pair.first == 44) << pair.first << "/" << pair.second;
        for (std::int32_t variant = 0; variant <= 8; ++variant)
            EXPECT_TRUE(has(44, variant)) << variant;
    }
}

TEST(gaLocal, TheQuotedEnglishTextsStandAsQuoted)
{
    const std::map<Pair, std::string> english = pairsOf(gaLocalTables::compiled()[0]);
    const std::vector<std::pair<Pair, const char*>> quoted = {
        {{0, 0}, "TITLE SCREEN"}, {{1, 0}, "MAIN MENU"}, {{1, 1}, "ONE PLAYER"}, {{45, 0}, "INVALID TEXT!"},
        {{50, 0}, "INVALID TEXT!"}, {{200, 0}, "R"}, {{200, 1}, "N"}, {{200, 2}, "1"}, {{200, 10}, "9"},
        {{203, 0}, "OFF COURSE"}, {{204, 0}, "SPLIT TIME"}, {{205, 0}, "CHECK POINT"}, {{206, 0}, "RACE COMPLETE"},
        {{206, 1}, "TIME UP"}, {{210, 2}, "GPS"}, {{211, 1}, "CHALLENGE FAILED"}, {{211, 11}, "RECOVERING VEHICLE"},
        {{211, 16}, "RECOVERY IN 1 SECONDS"}, {{211, 17}, "CAR OUT OF BOUNDS"}, {{212, 0}, "DEFAULT CAMERA"},
        {{212, 10}, "REAR BUMPER CAMERA"}, {{300, 4}, "INVALID"}, {{300, 5}, "NETWORK WAIT"},
        {{400, 0}, "has connection problems"}, {{400, 2}, "has been disconnected and has left the game"},
        {{600, 0}, "ESCAPE"}, {{85, 3}, "YES"}, {{85, 4}, "NO"}, {{87, 13}, "MENU / PAUSE"}, {{87, 17}, "OR"},
        {{89, 2}, "STEERING WHEEL"}, {{30, 3}, "T3 (CUSTOM)"}, {{21, 3}, "NO ACTIVE GAMES"}, {{11, 1}, "--------"},
        {{66, 3}, "TAG"}, {{60, 1}, "LOADING..."}, {{9, 11}, "DISTANCE - "}, {{7, 19}, "N/M"}, {{43, 14},
        "YOU HAVE WON THE INVITATION EVENT"},
    };
    // at throws on a missing pair, so an absent text fails the test instead of being added as an
    // empty string.
    for (const auto& [pair, text] : quoted)
        EXPECT_EQ(english.at(pair), text) << pair.first << "/" << pair.second;
    EXPECT_EQ(english.at({82, 25}), "@@") << "the credits end";
}

// Accented characters must come through as single bytes, not as UTF-8 sequences.
TEST(gaLocal, TextsAreWindows1252Bytes)
{
    gaLocal local = makeLocal();
    local.setLanguage(kGerman);
    // Byte DC is the capital U with umlaut in Windows-1252.
    EXPECT_STREQ(local.text(1), "HAUPTMEN\xDC");
    local.setLanguage(4);
    // A1 is the inverted exclamation mark; the escape ends at Y, which isn't a hexadecimal digit.
    EXPECT_STREQ(local.textVariant(300, 3), "\xA1YA!");
    local.setLanguage(0);
    // The literal is split because the A after C7 is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    EXPECT_STREQ(local.textVariant(16, 3), "FRAN\xC7" "AIS");
}

namespace
{
class gaLocalLabelTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // UI elements read their texts through this installed pointer, so the tests use the
        // fixture's object, not the shared instance.
        enUILocalTexts::install(&local);
    }

    gaLocal local = makeLocal();
};
} // namespace

TEST_F(gaLocalLabelTest, AUILabelShowsItsTextInItsFont)
{
    // FontNo is given a text number here, not a font id from 1 to 9: text 101 is itself the name
    // of an image bank.
    constexpr std::int32_t kFontText = 101;
    enName bank;
    bank.setFromPath(local.text(kFontText));
    // The font is registered under the same bank name that the label will look up, before the
    // label is read or started.
    renderer.addFont(bank, 8, 10);
    enEntity* entity = makeEntity();
    enXmlElement element{enName(enUIText::kClassName)};
    enParamNode node(&element);
    node.setInt("FontNo", kFontText);
    node.setFloat("Scale", 1.0f);
    node.setInt("TextNo", 202);
    enUIText label;
    // The label goes through its usual order of parameters, start and update; the drawn text is
    // checked after the update.
    label.readParams(entity, element);
    label.start(*entity);
    label.update(*entity);
    EXPECT_EQ(textsOf(*entity->get2d()), std::vector<std::string>{"WRONG WAY"});
    // back() on an empty list would be undefined, so the test stops here if nothing was drawn.
    ASSERT_FALSE(entity->get2d()->getRuns().empty());
    EXPECT_EQ(entity->get2d()->getRuns().back().imageBank, bank);
}

TEST(gaLocalLanguage, SetUpsLanguageBecomesTheTextsLanguage)
{
    // This is the object gaLocalLanguage writes to; a locally made gaLocal wouldn't see the
    // change.
    gaLocal& local = gaLocal::instance();
    gaLocalLanguage language;
    language.setLanguage(2);
    EXPECT_EQ(local.getLanguage(), 2);
    EXPECT_STRNE(local.text(202), "WRONG WAY");
    // Besides checking the way back, this leaves the shared instance in English for later tests.
    language.setLanguage(0);
    EXPECT_STREQ(local.text(202), "WRONG WAY");
}
