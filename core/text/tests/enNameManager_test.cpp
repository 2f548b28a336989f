#include "core/text/enNameManager.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
TEST(enNameManager, NullIsIdZeroAndANullTextGivesZero)
{
    enNameManager names;
    EXPECT_EQ(names.getCount(), 1);
    EXPECT_STREQ(names.getText(0), "Null");
    EXPECT_EQ(names.getId("Null"), 0);
    EXPECT_EQ(names.getId(nullptr), 0);
    EXPECT_EQ(names.getCount(), 1);
}

TEST(enNameManager, EmptyTextAndOtherCasesAreNamesOfTheirOwn)
{
    enNameManager names;
    const int empty = names.getId("");
    const int lower = names.getId("null");
    const int upper = names.getId("NULL");
    EXPECT_NE(empty, 0);
    EXPECT_NE(lower, 0);
    EXPECT_NE(upper, 0);
    EXPECT_NE(empty, lower);
    EXPECT_NE(lower, upper);
    EXPECT_STREQ(names.getText(empty), "");
    EXPECT_STREQ(names.getText(lower), "null");
}

TEST(enNameManager, IdsAreDenseInOrderOfFirstInterning)
{
    enNameManager names;
    const std::vector<std::pair<const char*, int>> steps = {
        {"Value", 1}, {"value", 2}, {"Value", 1}, {"Null", 0}, {"x", 3}, {"value", 2},
    };
    for (const auto& [text, id] : steps)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(names.getId(text), id);
    }
    EXPECT_EQ(names.getCount(), 4);
    EXPECT_STREQ(names.getText(3), "x");
}

// Texts of every length around the word sizes the lookup reads, each also
// given with bytes behind it (a zero ends the text there) and as a view into
// a longer text: each finds the one id of its text, and texts one byte apart
// stay apart.
TEST(enNameManager, SizedTextsFindTheirNameAtEveryLengthAndStopAtAZero)
{
    enNameManager names;
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t length = 0; length <= 20; ++length)
    {
        SCOPED_TRACE(length);
        const std::string text = source.substr(0, length);
        const int id = names.getId(text.c_str());
        EXPECT_EQ(names.getId(source.data(), length), id);
        EXPECT_STREQ(names.getText(id), text.c_str());

        for (std::size_t tail = 1; tail <= 9; ++tail)
        {
            std::string zeroed = text + '\0' + source.substr(0, tail);
            EXPECT_EQ(names.getId(zeroed.data(), zeroed.size()), id);
        }
        std::string changed = text + "!";
        changed[length / 2] = '#';
        const int other = names.getId(changed.data(), changed.size());
        EXPECT_NE(other, id);
        EXPECT_EQ(names.getId(changed.c_str()), other);
    }
}

// Many texts at once, with repeats inside one batch and across batches, a
// null view, zero bytes and texts long and short: the same ids, given in the
// same order, as one getId after another in a table of its own.
TEST(enNameManager, IdsOfManyTextsAtOnceAreThoseOfOneAfterAnother)
{
    std::vector<std::string> owned;
    for (int i = 0; i < 300; ++i)
    {
        owned.push_back("name" + std::to_string(i % 97));
        owned.push_back(std::string(static_cast<std::size_t>(i % 40), 'a' + static_cast<char>(i % 26)));
        owned.push_back(std::string("zero") + '\0' + std::to_string(i));
        owned.push_back("a rather long value of the kind that ends up in a record " + std::to_string(i % 13));
    }
    std::vector<std::string_view> texts(owned.begin(), owned.end());
    texts.insert(texts.begin() + 77, std::string_view());

    enNameManager batched;
    std::vector<std::int32_t> ids(texts.size(), -2);
    batched.getIds(texts.data(), texts.size(), ids.data());

    enNameManager single;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], single.getId(texts[i].data(), texts[i].size()));
    }
    EXPECT_EQ(batched.getCount(), single.getCount());
    EXPECT_EQ(ids[77], 0);
}

// Texts read a word at a time from the buffer they lie in, and then one by
// one through the other paths: every length a slot can hold and a little
// more, at the buffer's end and away from it, with bytes above 127 and zero
// bytes, name the same texts with the same ids.
TEST(enNameManager, TextsReadInTheirBufferAreTheSameNamesAsOneByOne)
{
    std::string buffer;
    for (int i = 0; i < 400; ++i)
        buffer += static_cast<char>(i % 7 == 3 ? 0 : 'A' + (i * 37) % 190);
    std::vector<std::string_view> texts;
    for (std::size_t length = 0; length <= 20; ++length)
    {
        for (std::size_t end : {length, std::size_t{40}, std::size_t{205}, buffer.size() - 9, buffer.size()})
            texts.emplace_back(buffer.data() + end - length, length);
    }

    enNameManager names;
    std::vector<std::int32_t> ids(texts.size(), -2);
    names.getIds(texts.data(), texts.size(), ids.data(), buffer.data() + buffer.size());
    const std::int32_t count = names.getCount();

    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        SCOPED_TRACE(i);
        const std::string_view text = texts[i];
        EXPECT_EQ(names.getId(text.data(), text.size()), ids[i]);
        const std::string cut(text.substr(0, text.find('\0')));
        EXPECT_EQ(names.getId(cut.c_str()), ids[i]);
        EXPECT_STREQ(names.getText(ids[i]), cut.c_str());
    }
    std::int32_t viaNoEnd = -2;
    names.getIds(texts.data() + 30, 1, &viaNoEnd);
    EXPECT_EQ(viaNoEnd, ids[30]);
    EXPECT_EQ(names.getCount(), count);
}

TEST(enNameManager, TextOutsideTheTableIsNull)
{
    enNameManager names;
    names.getId("a");
    EXPECT_EQ(names.getText(-1), nullptr);
    EXPECT_EQ(names.getText(names.getCount()), nullptr);
    EXPECT_NE(names.getText(names.getCount() - 1), nullptr);
}

TEST(enNameManager, TextPointersStayValidAsTheTableGrows)
{
    enNameManager names;
    enLogCapture capture;
    const int first = names.getId("first");
    const char* firstText = names.getText(first);

    // Past the array's reserve and past the first pool bucket.
    constexpr int kCount = 10000;
    std::string text;
    for (int i = 0; i < kCount; ++i)
    {
        text = "some/longer/broker/path/number/" + std::to_string(i);
        ASSERT_EQ(names.getId(text.c_str()), first + 1 + i);
    }
    EXPECT_EQ(capture.text(), "meBuckets::alloc(409600)\n");
    EXPECT_EQ(names.getText(first), firstText);
    EXPECT_STREQ(firstText, "first");
    EXPECT_EQ(names.getId("some/longer/broker/path/number/7"), first + 8);
    EXPECT_STREQ(names.getText(first + 8), "some/longer/broker/path/number/7");
}

TEST(enNameManager, ATextTooLongForABucketGivesZero)
{
    enNameManager names;
    const std::string huge(500000, 'x');
    EXPECT_EQ(names.getId(huge.c_str()), 0);
    EXPECT_EQ(names.getCount(), 1);
}

TEST(enNameMapS2I, HashesBytesAbove127AsNegativeCharacters)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::uint32_t hash; // PJW over signed characters
    };
    const Case cases[] = {
        {"empty", "", 0x0u},
        {"ascii", "Null", 0x55C2Cu},
        {"one high byte", "\xE9", 0x0FFFFF19u},           // unsigned would give 0xE9
        {"mixed, long", "Caf\xE9 \xFF\x80 longer text", 0x076FA714u}, // unsigned: 0x07B00814
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(enNameMapS2I::hash(c.text), c.hash);
        EXPECT_EQ(enNameMapS2I::getBucket(c.text), c.hash % 4001u);
    }
}

// Texts whose index hashes collide must still be told apart by every byte,
// short ones (kept whole in the index) and long ones alike.
TEST(enNameMapS2I, CollidingTextsOfOneLengthDifferingInAnyByteFindTheirOwnIds)
{
    constexpr std::uint32_t kSameIndexHash = 7;
    enNameMapS2I map;
    std::vector<std::vector<std::uint64_t>> pieces;
    std::int32_t nextId = 1;
    const auto add = [&](const std::string& text) {
        pieces.emplace_back((sizeof(enNameMapS2I::Record) + text.size() + 8) / 8);
        auto* record = new (pieces.back().data()) enNameMapS2I::Record;
        std::memcpy(record->getText(), text.c_str(), text.size() + 1);
        record->id = nextId++;
        record->hash = enNameMapS2I::hash(text.c_str());
        record->length = static_cast<std::uint32_t>(text.size());
        record->indexHash = kSameIndexHash;
        map.link(record);
        return record->id;
    };
    for (std::size_t length = 1; length <= 24; ++length)
    {
        const std::string base(length, 'a');
        const int baseId = add(base);
        for (std::size_t at = 0; at < length; ++at)
        {
            SCOPED_TRACE(testing::Message() << "length " << length << ", byte " << at);
            std::string changed = base;
            changed[at] = 'b';
            const int changedId = add(changed);
            EXPECT_EQ(map.find(base.data(), length, kSameIndexHash), baseId);
            EXPECT_EQ(map.find(changed.data(), length, kSameIndexHash), changedId);
            changed[at] = 'c';
            EXPECT_EQ(map.find(changed.data(), length, kSameIndexHash), enNameMapS2I::kAbsent);
        }
    }
    EXPECT_EQ(map.find("", 0, kSameIndexHash), enNameMapS2I::kAbsent);

    // Lengths past what a slot tells apart: only the records do.
    const std::string longest(300, 'a');
    const int id255 = add(longest.substr(0, 255));
    const int id300 = add(longest);
    EXPECT_EQ(map.find(longest.data(), 255, kSameIndexHash), id255);
    EXPECT_EQ(map.find(longest.data(), 300, kSameIndexHash), id300);
    EXPECT_EQ(map.find(longest.data(), 256, kSameIndexHash), enNameMapS2I::kAbsent);
}

TEST(enNameManager, DumpListsIdsThenNonEmptyBucketsWithNewestFirst)
{
    enNameManager names;
    names.getId("aq");
    names.getId("\xE9");
    names.getId("ba"); // same hash as "aq": bucket 1665

    enLogCapture capture;
    names.dump();
    EXPECT_EQ(capture.text(),
        "enNameManager:\n"
        "  enNameMapI2S:\n"
        "    [  0] [Null]\n"
        "    [  1] [aq]\n"
        "    [  2] [\xE9]\n"
        "    [  3] [ba]\n"
        "  enNameMapS2I:\n"
        "    [ 133] [ 1] [\xE9] \n" // the signed hash's bucket; unsigned would be 233
        "    [1665] [ 2] [ba] [aq] \n"
        "    [3189] [ 1] [Null] \n");
}

TEST(enNameManager, InstanceIsOneTableWithNullFirst)
{
    enNameManager& names = enNameManager::instance();
    EXPECT_EQ(&names, &enNameManager::instance());
    EXPECT_STREQ(names.getText(0), "Null");
    EXPECT_EQ(names.getId("Null"), 0);
}
}
