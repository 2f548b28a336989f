#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

class enName;

// What the race set-up screens share: typed broker reads and writes by key
// text, localised texts, lists of texts, the player-state save, the time
// text and the split-screen choice of a target screen. Main thread only.
namespace gaFrontendScreenTools
{
std::int32_t getInt(const char* key);
void setInt(const char* key, std::int32_t value);
bool getBool(const char* key);
void setBool(const char* key, bool value);
float getFloat(const char* key);
void setFloat(const char* key, float value);
std::string getText(const char* key); // a String value, "" when none
void setText(const char* key, const std::string& value);

// Text (id, variant) of the current language.
std::string text(std::int32_t id, std::int32_t variant);
// The image bank of the current language's font number font.
enName fontBank(std::int32_t font);
// A status as a player reads it: a place with its suffix ("1ST"), nothing
// for none; "YES" or "NO".
std::string placeText(std::int32_t place);
std::string answerText(bool yes);
// A StringList of texts given as (id, variant) pairs.
void setTextList(const char* key, std::initializer_list<std::pair<std::int32_t, std::int32_t>> texts);
// Entries of a StringList, 0 when none.
std::int32_t listSize(const char* key);
// Entry index of the StringList under key written as a String under shownKey ("" past its end).
void showListEntry(const char* key, std::int32_t index, const char* shownKey);

// Saves the "PlayerState" group.
void savePlayerState();
// A grid row's cells 0 to count - 1 at x (i - selected) x spacing + 375, so
// the selected cell is centred: the Int keys of the printf format with the index.
void setButtonPositions(const char* format, std::int32_t count, std::int32_t selected, std::int32_t spacing = 111);
// splitScreen when "Frontend/SplitScreen" is true, else onePlayer.
std::int32_t bySplitScreen(std::int32_t splitScreen, std::int32_t onePlayer);
// Shows or hides the 2D part of the named entity; nothing when it is missing.
void show2d(const char* entity, bool visible);
// Moves the 2D part of the named entity to (x, y), with it the anchor of a
// label in its first slot, which would otherwise pin the part back; nothing
// when it is missing.
void place2d(const std::string& entity, float x, float y);
// The popup in any slot of the named entity has its list open; false when
// the entity or its popup is missing.
bool popupOpen(const char* entity);
} // namespace gaFrontendScreenTools
