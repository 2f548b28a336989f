#pragma once

#include "framework/entities/enAI.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "framework/entities/enEntityManager.h"

#include <memory>
#include <string>

// A screen behaviour started on a screen entity beside a root, driven step by step
// the way the frontend's UI events reach it.
class gaAfterRaceScreenWorld : public gaFrontendTestWorld
{
protected:
    template <typename Screen> Screen& startScreen()
    {
        makeRootEntity(true);
        enEntity* entity = makeScreenEntity("Screen");
        entity->setAI(0, std::make_unique<Screen>()); // starts it
        m_screenEntity = entity;
        return *static_cast<Screen*>(entity->getAI(0));
    }

    // One step of the screen with this UI event.
    void step(std::int32_t event)
    {
        setEvent(event);
        m_screenEntity->getAI(0)->update(*m_screenEntity);
    }

    // A quiet step (arming the controller), then the event, then a quiet step
    // that carries out a change the event asked for; the scene it asked to
    // load, or "" when it asked for none.
    std::string press(std::int32_t event)
    {
        const std::size_t loadsBefore = waitingLoads();
        step(gaFrontendScreenController::kEventNone);
        step(event);
        step(gaFrontendScreenController::kEventNone);
        return waitingLoads() > loadsBefore ? requestedScene() : std::string();
    }

    static std::string sceneOf(std::int32_t screen) { return gaFrontendScreenNames::scenePath(screen); }

    enEntity* m_screenEntity = nullptr;
};
