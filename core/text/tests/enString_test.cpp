/*
 * Checks enString mostly through tables in which a row gives a starting text, a call and what must
 * come out of it. A null pointer in a row stands for a null string, and show() turns that into
 * "<null>", so a null result is told apart from an empty one. Searches have their own table
 * because they return indexes, while the edits share runEdits. The last tests cover ownership
 * after copying and moving, and writing into an allocated buffer.
 */
#include "core/text/enString.h"

#include "core/text/tests/formatBoundCases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kEnd = enString::kEnd;

// Null-safe view of a string's text for comparisons: "<null>" for null.
std::string show(const enString& s)
{
    return s.isNull() ? "<null>" : s.getText();
}

// The range bounds where a match may start, with to exclusive, not where it ends. "bc" starts at 1
// and 4 in "abcabc": to = 4 leaves only 1, while the range 2 to 5 still finds 4 although that
// match ends at 6.
TEST(enString, FindAndFindLastSearchTheClampedRange)
{
    struct Case
    {
        const char* name;
        const char* text; // null: a null string
        const char* pattern;
        int from;
        int to;
        // Results of find and findLast, -1 for no match; they are equal when a single start lies
        // in the range.
        int first;
        int last;
    };
    // The INT_MIN and INT_MAX rows are there because arithmetic on bounds not yet clamped could
    // overflow. An empty pattern matches at any allowed start, so the range 1 to 4 gives 1 and 3.
    const Case cases[] = {
        {"whole text", "abcabc", "bc", 0, kEnd, 1, 4},
        {"from skips the first", "abcabc", "bc", 2, kEnd, 4, 4},
        {"to hides the second start", "abcabc", "bc", 0, 4, 1, 1},
        {"match may run past to", "abcabc", "bc", 2, 5, 4, 4},
        {"no start inside the range", "abcabc", "bc", 2, 4, -1, -1},
        {"negative from clamps to 0", "abcabc", "ab", -5, 2, 0, 0},
        {"to beyond the length clamps", "abcabc", "abc", 0, 100, 0, 3},
        {"match stops at the string's end", "abcabc", "cx", 0, kEnd, -1, -1},
        {"pattern longer than the text", "abc", "abcd", 0, kEnd, -1, -1},
        {"last character", "abcabc", "c", 5, kEnd, 5, 5},
        {"from at the length is empty", "abcabc", "c", 6, kEnd, -1, -1},
        {"from after to is empty", "abcabc", "a", 4, 2, -1, -1},
        {"lowest to is empty", "abcabc", "a", 0, INT_MIN, -1, -1},
        {"lowest from and to are empty", "abcabc", "a", INT_MIN, INT_MIN, -1, -1},
        {"lowest from clamps to 0", "abcabc", "a", INT_MIN, kEnd, 0, 3},
        {"highest from is empty", "abcabc", "a", INT_MAX, INT_MAX, -1, -1},
        {"empty pattern matches at the range start or end", "abcabc", "", 1, 4, 1, 3},
        {"empty string contains nothing", "", "", 0, kEnd, -1, -1},
        {"null string", nullptr, "a", 0, kEnd, -1, -1},
        {"case-sensitive", "DataGX", "datagx", 0, kEnd, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const enString s(c.text);
        EXPECT_EQ(s.find(c.pattern, c.from, c.to), c.first);
        EXPECT_EQ(s.findLast(c.pattern, c.from, c.to), c.last);
    }
}

struct EditCase
{
    const char* name;
    const char* text; // null: a null string
    // Gets the string itself, so a case can chain calls or pass a pointer into the string's own
    // text.
    std::function<void(enString&)> edit;
    const char* expected; // null: the result is null
};

// Builds a new string for every row, so no row depends on an earlier one; the trace names the row,
// as they all fail at the same line.
void runEdits(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        enString s(c.text);
        c.edit(s);
        EXPECT_EQ(show(s), c.expected != nullptr ? c.expected : "<null>");
    }
}

TEST(enString, TrimsBlanksOnly)
{
    // The order shows in the result: on three blanks trimLeft leaves an empty text, and trimRight
    // then turns that into null.
    const auto trim = [](enString& s) { s.trimLeft(); s.trimRight(); };
    runEdits({
        {"three blanks become null", "   ", trim, nullptr},
        {"blanks around", "  ab  ", trim, "ab"},
        {"inner blanks stay", " a b ", trim, "a b"},
        {"tabs are not blanks", "\tab\t", trim, "\tab\t"},
        {"trimLeft of blanks leaves empty", "   ", [](enString& s) { s.trimLeft(); }, ""},
        {"trimRight of blanks gives null", "   ", [](enString& s) { s.trimRight(); }, nullptr},
        {"trimRight of empty gives null", "", [](enString& s) { s.trimRight(); }, nullptr},
        {"trimRight keeps leading blanks", "  a  ", [](enString& s) { s.trimRight(); }, "  a"},
        {"null stays null", nullptr, trim, nullptr},
    });
}

TEST(enString, StripsPathAndExtension)
{
    // A colon counts only when there is no backslash, so "x:\a:b" gives "a:b" and not "b".
    const auto stripPath = [](enString& s) { s.stripPath(); };
    // Cuts at the last dot wherever it stands, so "a.b\c" loses its file name too and becomes "a".
    const auto stripExtension = [](enString& s) { s.stripExtension(); };
    runEdits({
        {"after the last backslash", "c:\\game\\datagx\\car.gxm", stripPath, "car.gxm"},
        {"backslash wins over a later colon", "x:\\a:b", stripPath, "a:b"},
        {"after the last colon without backslash", "c:car.gxm", stripPath, "car.gxm"},
        {"slash is no separator", "data/car.gxm", stripPath, "data/car.gxm"},
        {"trailing backslash leaves empty", "data\\", stripPath, ""},
        {"from the last dot", "car.tar.gz", stripExtension, "car.tar"},
        {"dot in a folder name", "a.b\\c", stripExtension, "a"},
        {"no dot", "car", stripExtension, "car"},
        {"null path", nullptr, stripPath, nullptr},
    });
}

// erase takes a start and an exclusive end, not a count: erase(1, 3) turns "abcdef" into "adef",
// and -5 to 2 is clamped to 0 to 2. In the rows that pass the string's own text, the old
// characters must stay readable until the new text is built.
TEST(enString, InsertsErasesAndAppends)
{
    runEdits({
        {"insert beyond the end appends", "abc", [](enString& s) { s.insert(99, "X"); }, "abcX"},
        {"insert before the start prepends", "abc", [](enString& s) { s.insert(-3, "X"); }, "Xabc"},
        {"insert inside", "abc", [](enString& s) { s.insert(1, "XY"); }, "aXYbc"},
        {"insert into null copies", nullptr, [](enString& s) { s.insert(5, "X"); }, "X"},
        {"insert of null changes nothing", "abc", [](enString& s) { s.insert(1, nullptr); }, "abc"},
        {"erase a range", "abcdef", [](enString& s) { s.erase(1, 3); }, "adef"},
        {"erase from a negative index", "abcdef", [](enString& s) { s.erase(-5, 2); }, "cdef"},
        {"erase past the end", "abcdef", [](enString& s) { s.erase(4, 100); }, "abcd"},
        {"erase an empty range", "abcdef", [](enString& s) { s.erase(3, 3); }, "abcdef"},
        {"erase a reversed range", "abcdef", [](enString& s) { s.erase(4, 2); }, "abcdef"},
        {"erase beyond the text", "abcdef", [](enString& s) { s.erase(10, 20); }, "abcdef"},
        {"erase on null", nullptr, [](enString& s) { s.erase(0, 5); }, nullptr},
        {"append", "ab", [](enString& s) { s.append("cd"); }, "abcd"},
        {"append to null copies", nullptr, [](enString& s) { s.append("cd"); }, "cd"},
        {"append null to null stays null", nullptr, [](enString& s) { s.append(nullptr); }, nullptr},
        {"append itself", "ab", [](enString& s) { s.append(s.getText()); }, "abab"},
        {"insert part of itself", "abc", [](enString& s) { s.insert(0, s.getText() + 1); }, "bcabc"},
        {"assign part of itself", "abc", [](enString& s) { s.assign(s.getText() + 1); }, "bc"},
        {"assign null", "abc", [](enString& s) { s.assign(nullptr); }, nullptr},
        {"append a format", "t=", [](enString& s) { s.appendFormat("%d:%s", 7, "x"); }, "t=7:x"},
    });
}

// The characters @, [, ` and { sit directly beside A to Z and a to z in ASCII, so they catch a
// range check that is off by one; \xC9 stands for bytes above ASCII.
TEST(enString, ChangesCaseAndCharactersInPlace)
{
    runEdits({
        {"lower a range", "ABCDEF", [](enString& s) { s.toLower(1, 3); }, "AbcDEF"},
        {"lower with clamped bounds", "ABC", [](enString& s) { s.toLower(-2, 100); }, "abc"},
        {"upper the whole text", "a-z!Zq", [](enString& s) { s.toUpper(); }, "A-Z!ZQ"},
        {"only A to Z change", "\xC9@[`{", [](enString& s) { s.toLower(); s.toUpper(); }, "\xC9@[`{"},
        {"replace every occurrence", "a/b/c", [](enString& s) { s.replaceChar('/', '\\'); }, "a\\b\\c"},
        {"lower a null string", nullptr, [](enString& s) { s.toLower(); }, nullptr},
    });
}

TEST(enString, SplitCopiesTokensAndLeavesTheFirstToken)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
        // Splitting changes the source: "  one two " reads "one" afterwards, without its leading
        // blanks, and delimiters alone leave an empty text, not null.
        const char* left; // what the string reads afterwards
    };
    const Case cases[] = {
        {"runs of delimiters give no empty tokens", "a,b;;c", ",;", {"a", "b", "c"}, "a"},
        {"leading and trailing delimiters", "  one two ", " ", {"one", "two"}, "one"},
        {"no delimiter in the text", "whole", ",", {"whole"}, "whole"},
        {"delimiters only", ",,,", ",", {}, ""},
        {"empty text", "", ",", {}, ""},
        {"null string", nullptr, ",", {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enString s(c.text);
        std::vector<enString> tokens;
        // An entry put in beforehand shows that split appends to the vector and does not clear it,
        // hence the + 1 in the size and index below.
        tokens.emplace_back("kept");
        s.split(c.delimiters, tokens);

        ASSERT_EQ(tokens.size(), c.tokens.size() + 1);
        EXPECT_EQ(show(tokens[0]), "kept");
        for (std::size_t i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(show(tokens[i + 1]), c.tokens[i]);
        EXPECT_EQ(show(s), c.left != nullptr ? c.left : "<null>");
    }
}

TEST(enString, AppendFormatIsBoundedAt4095Characters)
{
    for (const FormatBoundCase& c : kFormatBoundCases)
    {
        SCOPED_TRACE(c.name);
        const std::string text(c.length, 'y');
        // The "<" already in the string does not count towards the limit, which holds for the
        // formatted piece: 4,096 characters add 4,095, so the whole text is 4,096 long.
        enString s("<");
        s.appendFormat("%s", text.c_str());
        EXPECT_EQ(show(s), "<" + text.substr(0, c.expected));
    }
}

TEST(enString, CopiesOwnTheirText)
{
    enString original("abc");
    enString copy(original);
    enString assigned;
    assigned = original;
    enString copied;
    copied.copy(original);
    // Changing the source after all three ways of copying shows whether one of them still shares
    // its buffer.
    original.toUpper();
    EXPECT_EQ(show(copy), "abc");
    EXPECT_EQ(show(assigned), "abc");
    EXPECT_EQ(show(copied), "abc");

    enString null;
    // Assigning a null string must drop the old "abc" and not leave it in place.
    copy = null;
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(copy.getLength(), 0);

    enString moved(std::move(original));
    EXPECT_EQ(show(moved), "ABC");
}

TEST(enString, AllocateGivesAnEmptyWritableBuffer)
{
    enString s("old");
    char* buffer = s.allocate(5);
    // The buffer must already be terminated here, before anything is written to it.
    EXPECT_EQ(show(s), "");
    // allocate(5) leaves room for five characters and the closing zero, hence the 6. The length
    // must then follow text written through the pointer, without the string being told.
    std::snprintf(buffer, 6, "%s", "12345");
    EXPECT_EQ(show(s), "12345");
    EXPECT_EQ(s.getLength(), 5);
}
}
