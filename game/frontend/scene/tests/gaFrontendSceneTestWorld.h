#pragma once
// A frontend world for the tests of a family of screen scenes (a class with
// addScreen(list, screen)): egg lists start and end empty, and a screen's scene
// is written into a list of its own; with readers of an egg's slots.

#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <cstdint>
#include <string>

template <class Family>
class gaFrontendSceneTestWorld : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        enEggListManager::instance().clear();
    }
    void TearDown() override
    {
        enEggListManager::instance().clear();
        gaFrontendTestWorld::TearDown();
    }

    enEggList& sceneOf(std::int32_t screen)
    {
        enEggList& list = *enEggListManager::instance().createList(enName(("Scene" + std::to_string(screen)).c_str()));
        Family::addScreen(list, screen);
        return list;
    }
    // -1 when the slot has no such Int.
    static std::int32_t intParam(const enEgg& egg, int slot, const char* key)
    {
        std::int32_t value = -1;
        if (const enXmlElement* params = egg.slots[slot].getParams())
            enParamNode(params).getInt(key, value);
        return value;
    }
    static std::string stringParam(const enEgg& egg, int slot, const char* key)
    {
        enName value;
        if (const enXmlElement* params = egg.slots[slot].getParams())
            enParamNode(params).getString(key, value);
        return value.getText() != nullptr ? value.getText() : "";
    }
    static std::string slotName(const enEgg& egg, int slot)
    {
        const char* text = egg.slots[slot].name.getText();
        return text != nullptr ? text : "";
    }
};
