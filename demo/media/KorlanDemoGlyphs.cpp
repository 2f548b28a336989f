/*
 * Answers questions about the demo fonts from constant tables, without drawing or keeping state,
 * so calls may come in any order. The two questions about a character share one lookup, which
 * folds accents and case before it searches the glyph table, and they differ in what they make of
 * a miss. The question about a bank doesn't touch the glyphs: it compares names with the demo's
 * font lists.
 */
#include "demo/media/KorlanDemoGlyphs.h"

#include "demo/media/DemoFonts.h"
#include "demo/media/DemoMediaPaths.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
// An accented letter (192 to 255) is drawn as its plain letter.
constexpr const char* kPlainLetters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYPY";

// Rows top first, "#" inked; a character not listed is a solid block.
struct Glyph
{
    // A capital, digit or sign as it stands after folding; an entry for a lower-case letter or for
    // a code from 192 up would never be matched.
    char code;
    // Indexed as rows[y][x], so each string needs at least three characters.
    const char* rows[5];
};
constexpr Glyph kGlyphs[] = {
    {' ', {"...", "...", "...", "...", "..."}}, {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", "###", "..#", "###"}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}}, {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", "..#", "..#"}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}}, {'.', {"...", "...", "...", "...", ".#."}},
    {',', {"...", "...", "...", ".#.", "#.."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}}, {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'!', {".#.", ".#.", ".#.", "...", ".#."}}, {'?', {"##.", "..#", ".#.", "...", ".#."}},
    {'\'', {".#.", ".#.", "...", "...", "..."}}, {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
    {'(', {"..#", ".#.", ".#.", ".#.", "..#"}}, {')', {"#..", ".#.", ".#.", ".#.", "#.."}},
    {'&', {".#.", "#.#", ".#.", "#.#", ".##"}}, {';', {"...", ".#.", "...", ".#.", "#.."}},
    {'_', {"...", "...", "...", "...", "###"}}, {'*', {"#.#", ".#.", "###", ".#.", "#.#"}},
    {'+', {"...", ".#.", "###", ".#.", "..."}}, {'=', {"...", "###", "...", "###", "..."}},
    {'@', {"###", "#.#", "#.#", "#..", "###"}}, {'"', {"#.#", "#.#", "...", "...", "..."}},
    {'#', {"#.#", "###", "#.#", "###", "#.#"}}, {'<', {"..#", ".#.", "#..", ".#.", "..#"}},
    {'>', {"#..", ".#.", "..#", ".#.", "#.."}}, {'[', {"##.", "#..", "#..", "#..", "##."}},
    {']', {".##", "..#", "..#", "..#", ".##"}}, {'\\', {"#..", "#..", ".#.", "..#", "..#"}},
    {'\xB0', {".#.", "#.#", ".#.", "...", "..."}}, {'\xBA', {".#.", "#.#", ".#.", "...", "..."}},
    {'\xBF', {".#.", "...", ".#.", "#..", ".##"}}, {'\xA1', {".#.", "...", ".#.", ".#.", ".#."}},
};

// Returns a pointer into the constant table, valid for the whole run, or null when the folded
// character isn't listed.
const Glyph* findGlyph(char code)
{
    constexpr int kFirstAccented = 192;
    // Plain char may be signed, which would make accented letters negative and spoil both the
    // comparison and the index. Byte 233 (e acute) gives index 41, an "E"; the 64 plain letters
    // cover 192 to 255 exactly.
    const auto byte = static_cast<unsigned char>(code);
    if (byte >= kFirstAccented)
        code = kPlainLetters[byte - kFirstAccented];
    // Folding comes first because it can yield a lower-case letter: 215 becomes "x", then "X".
    // Bytes from 128 up skip toupper, so the locale can't alter signs such as 0xB0 before they are
    // compared.
    const char upper = static_cast<unsigned char>(code) < 128
                           ? static_cast<char>(std::toupper(static_cast<unsigned char>(code)))
                           : code;
    for (const Glyph& glyph : kGlyphs)
        if (glyph.code == upper)
            return &glyph;
    return nullptr;
}
} // namespace

bool KorlanDemoGlyphs::inked(char code, int dotX, int dotY)
{
    // Comes before the lookup, so it guards the row index and also keeps the solid block within 3
    // x 5 dots; the frame's spare column and row are never inked.
    if (dotX < 0 || dotY < 0 || dotX >= kDots[0] || dotY >= kDots[1])
        return false;
    const Glyph* glyph = findGlyph(code);
    return glyph == nullptr || glyph->rows[dotY][dotX] == '#';
}

bool KorlanDemoGlyphs::known(char code)
{
    // Tells a real glyph from the solid block. A space is known though none of its dots is inked,
    // and a lower-case or accented letter counts through its capital.
    return findGlyph(code) != nullptr;
}

int KorlanDemoGlyphs::fontDot(std::string_view bank)
{
    std::string name = demoLowered(bank);
    // Only the asked name has its slashes turned; the listed names are just lowered, so they must
    // be spelt with "/" to match.
    std::replace(name.begin(), name.end(), '\\', '/');
    for (const char* font : demoFontBanks())
        if (demoLowered(font) == name)
            return kDemoFontDot;
    // Searched second, so a name in both lists gets the common dot size. These fonts each carry
    // their own.
    for (const DemoLargeFont& font : demoLargeFonts())
        if (demoLowered(font.name) == name)
            return font.dot;
    return 0;
}
