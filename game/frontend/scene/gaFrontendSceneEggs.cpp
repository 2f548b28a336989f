#include "game/frontend/scene/gaFrontendSceneEggs.h"

#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"

namespace gaFrontendSceneEggs
{
enEgg& addEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, std::int32_t group)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name.c_str());
    egg.group = group;
    egg.tickPriority = tickPriority;
    egg.use2d = 1;
    return egg;
}

void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params)
{
    egg.slots[slot].name = enName(className);
    egg.slots[slot].setParams(std::move(params));
}

void addScreenEgg(enEggList& list, const char* className)
{
    enEgg& egg = addEgg(list, "Screen", kScreenTickPriority);
    egg.use2d = 0;
    egg.slots[kScreenSlot].name = enName(className);
}

std::unique_ptr<enXmlElement> buttonParams(std::int32_t id, std::int32_t up, std::int32_t down)
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendStandardButtonAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setInt("Up Path", up);
    node.setInt("Down Path", down);
    return element;
}

void addButtonColumn(enEggList& list, std::int32_t first, std::int32_t last)
{
    for (std::int32_t id = first; id <= last; ++id)
    {
        enEgg& egg = addEgg(list, "Button" + std::to_string(id), kButtonTickPriority);
        setSlot(egg, kButtonSlot, gaFrontendStandardButtonAI::kClassName,
                buttonParams(id, id > first ? id - 1 : 0, id < last ? id + 1 : 0));
    }
}

void addMultistate(enEggList& list, const std::string& name, std::int32_t id, const char* valueKey,
                   const char* listKey, std::int32_t up, std::int32_t down, std::int32_t group)
{
    enEgg& egg = addEgg(list, name, kButtonTickPriority, group);
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendMultistateAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setInt("Up Path", up);
    node.setInt("Down Path", down);
    node.setString("Value*", enName(valueKey));
    node.setString("StringList*", enName(listKey));
    setSlot(egg, kButtonSlot, gaFrontendMultistateAI::kClassName, std::move(element));
}
} // namespace gaFrontendSceneEggs
