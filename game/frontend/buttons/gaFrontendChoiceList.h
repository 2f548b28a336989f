#pragma once

#include "core/broker/enXmlData.h"
#include "core/text/enName.h"

#include <cstdint>
#include <string>

class enParamNode;

// A choice among the texts of a broker StringList, as a multistate button
// and a popup hold it: the list's key, the Int key of the chosen index and
// the String key that receives the chosen text. A key of "Null" is none:
// it reads as absent (no list, index 0) and is never written. Steps play
// "Frontend/Browse" when they move and "Frontend/ButtonDisabled" at an end.
// An empty list never moves. Main thread only.
struct gaFrontendChoiceList
{
    enName listKey;
    enName valueKey;
    enName textKey;

    // The three keys as parameters: "StringList*", "Value*", "CurrentText*".
    void readKeys(const enParamNode& node);
    void writeKeys(enParamNode& node) const;

    // None when the key names no StringList.
    const enStringList* list() const;
    std::int32_t value() const;
    void setValue(std::int32_t value) const;
    // The entry at the index, or null outside the list or without one.
    const char* entry(std::int32_t index) const;

    // One choice on, when there is a next one; nothing without a list.
    void next() const;
    // One choice back, unless the value is below 1; with onlyInsideList a
    // value past the end does not move either. Nothing without a list.
    void previous(bool onlyInsideList) const;
    // The text key takes the chosen entry, or the empty text.
    void refresh() const;
    // An entry as a list draws it: without one trailing "*", which marks an
    // entry drawn faded; marked tells whether there was one.
    static std::string withoutMark(const char* text, bool& marked);
};
