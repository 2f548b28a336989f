#pragma once

#include "core/xml/enXmlElement.h"

#include <cstdint>
#include <memory>
#include <string>

class enEgg;
class enEggList;

// What the screens' scene writers share: eggs in group 0 (or a group of
// their own) with a 2D part, the screen behaviour's egg, standard buttons
// in the slot screens look in, and list widgets over an Int and its
// StringList.
namespace gaFrontendSceneEggs
{
constexpr std::int8_t kScreenTickPriority = 5;
constexpr std::int8_t kButtonTickPriority = 3;
constexpr int kScreenSlot = 0;
constexpr int kButtonSlot = 2; // where screens look for a control's button

enEgg& addEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, std::int32_t group = 0);
void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params);
// "Screen", the screen behaviour in slot 0, without a 2D part.
void addScreenEgg(enEggList& list, const char* className);
std::unique_ptr<enXmlElement> buttonParams(std::int32_t id, std::int32_t up, std::int32_t down);
// "Button<id>" for first to last, each leading down to the next and up to the one before.
void addButtonColumn(enEggList& list, std::int32_t first, std::int32_t last);
// A list widget over an Int and its StringList, in the button slot.
void addMultistate(enEggList& list, const std::string& name, std::int32_t id, const char* valueKey,
                   const char* listKey, std::int32_t up, std::int32_t down, std::int32_t group = 0);
} // namespace gaFrontendSceneEggs
