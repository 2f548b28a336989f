/*
 * Moves a chosen index through a list of texts, with list, index and text all living in the broker
 * and only their keys held here. next() and previous() read the index, check it against the list,
 * write the new one, play a sound and then call refresh(), which copies the chosen entry to the
 * text key. Since nothing is cached, a change made to the broker elsewhere is seen by the next
 * call.
 */
#include "game/frontend/buttons/gaFrontendChoiceList.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "game/frontend/buttons/gaFrontendButtonLook.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kBrowseSound;
constexpr const char* kRefusedSound = "Frontend/ButtonDisabled";
constexpr const char* kChoiceListListKey = "StringList*";
constexpr const char* kValueKey = "Value*";
constexpr const char* kTextKey = "CurrentText*";
}

void gaFrontendChoiceList::readKeys(const enParamNode& node)
{
    node.getString(kChoiceListListKey, listKey);
    node.getString(kValueKey, valueKey);
    node.getString(kTextKey, textKey);
}

void gaFrontendChoiceList::writeKeys(enParamNode& node) const
{
    node.setString(kChoiceListListKey, listKey);
    node.setString(kValueKey, valueKey);
    node.setString(kTextKey, textKey);
}

const enStringList* gaFrontendChoiceList::list() const
{
    return listKey == enName() ? nullptr : enBroker::instance().getStringList(listKey);
}

std::int32_t gaFrontendChoiceList::value() const
{
    return valueKey == enName() ? 0 : enBroker::instance().getInt(valueKey);
}

// Const because the broker changes and the keys do not.
void gaFrontendChoiceList::setValue(std::int32_t value) const
{
    if (valueKey != enName())
        enBroker::instance().setInt(valueKey, value);
}

const char* gaFrontendChoiceList::entry(std::int32_t index) const
{
    const enStringList* choices = list();
    if (!choices || index < 0 || static_cast<std::size_t>(index) >= choices->size())
        return nullptr;
    // An entry without text becomes the empty text, so that null keeps meaning no list or an index
    // outside it.
    const char* text = (*choices)[static_cast<std::size_t>(index)].getText();
    return text ? text : "";
}

void gaFrontendChoiceList::next() const
{
    const enStringList* choices = list();
    if (!choices)
        return;
    const std::int32_t current = value();
    // Unsigned, so that a negative value never moves; and an empty list has
    // no last entry to stop at, so it never moves either.
    if (!choices->empty() && static_cast<std::uint32_t>(current) < choices->size() - 1)
    {
        // With three entries, 0 and 1 move on and 2 is refused. The value is written before
        // refresh(), which reads it back from the broker.
        setValue(current + 1);
        gaFrontendButtonLook::playSound(kBrowseSound);
        refresh();
    }
    else
    {
        gaFrontendButtonLook::playSound(kRefusedSound);
    }
}

void gaFrontendChoiceList::previous(bool onlyInsideList) const
{
    const enStringList* choices = list();
    if (!choices)
        return;
    const std::int32_t current = value();
    if (current < 1)
    {
        gaFrontendButtonLook::playSound(kRefusedSound);
        return;
    }
    // Tests the target, not the current value: with three entries, 3 steps back to 2, while 4
    // stays where it is without a sound.
    if (onlyInsideList && static_cast<std::size_t>(current - 1) >= choices->size())
        return;
    setValue(current - 1);
    gaFrontendButtonLook::playSound(kBrowseSound);
    refresh();
}

void gaFrontendChoiceList::refresh() const
{
    if (textKey == enName())
        return;
    // The entry is copied whole, so a trailing "*" reaches the text key too; withoutMark() is what
    // removes it.
    const char* text = entry(value());
    enBroker::instance().setString(textKey, enName(text ? text : ""));
}

std::string gaFrontendChoiceList::withoutMark(const char* text, bool& marked)
{
    std::string shown(text ? text : "");
    // Takes off a single mark: "A**" becomes "A*" with marked true. Null and empty text give an
    // empty string and marked false.
    marked = !shown.empty() && shown.back() == '*';
    if (marked)
        shown.pop_back();
    return shown;
}
