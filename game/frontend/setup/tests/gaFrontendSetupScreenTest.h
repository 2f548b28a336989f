#pragma once

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/files/enASyncFileQueue.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/text/gaLocal.h"

#include <string>

// Tests of the race set-up screens: the root stand-in that lets a change of
// screen load its scene, one screen entity, and ways to drive a screen
// behaviour a step at a time and see the change and the saves it asked for.
class gaFrontendSetupScreenTest : public gaFrontendTestWorld
{
protected:
    using Controller = gaFrontendScreenController;

    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        makeRootEntity(true);
        screen = makeScreenEntity("Screen");
        gaPlayerState::instance().resetForTests();
    }

    void TearDown() override
    {
        gaPlayerState::instance().resetForTests();
        gaFrontendTestWorld::TearDown();
    }

    // One update with the event; the first update of a screen arms it.
    void step(enAI& ai, std::int32_t event)
    {
        setEvent(event);
        ai.update(*screen);
    }
    // Start, then one quiet update that arms the controller.
    void open(enAI& ai)
    {
        ai.start(*screen);
        step(ai, Controller::kEventNone);
    }
    // Select on a control.
    void selectOn(enAI& ai, std::int32_t control)
    {
        enUIBrokerAccess::instance().setActive(control);
        broker.setBool(enName("UI/Enabled"), true);
        step(ai, Controller::kEventSelect);
    }
    // The scene the next quiet update loads, "" when none.
    std::string changeOf(enAI& ai)
    {
        const std::size_t before = waitingLoads();
        step(ai, Controller::kEventNone);
        return waitingLoads() > before ? requestedScene() : std::string();
    }
    static std::string sceneOf(std::int32_t screenId) { return gaFrontendScreenNames::scenePath(screenId); }

    // Saves waiting in the file queue; looking serves them.
    static std::size_t takeSaves()
    {
        const std::size_t saves = enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::writes);
        fileTest::drainFileQueue();
        return saves;
    }

    static std::string localText(std::int32_t id, std::int32_t variant)
    {
        return gaLocal::instance().textVariant(id, variant);
    }
    std::string stringOf(const char* key)
    {
        const char* value = broker.getString(enName(key)).getText();
        return value != nullptr ? value : "";
    }
    std::int32_t intOf(const char* key) { return broker.getInt(enName(key)); }
    bool boolOf(const char* key) { return broker.getBool(enName(key)); }

    // The entities "SureText" (a 2D line) and "SureChooser" (a started
    // popup in slot 1, after its caption, over the list and index keys, of the given id).
    // The popup in the slot of "SureChooser": scenes lay it out first or
    // behind a caption.
    gaFrontendPopupAI* makeSurePopup(const char* listKey, const char* indexKey, std::int32_t id, int slot = 1)
    {
        makeScreenEntity("SureText")->set2d(std::make_unique<en2d>());
        makeScreenEntity("SureTiles")->set2d(std::make_unique<en2d>());
        sureChooser = makeScreenEntity("SureChooser");
        sureChooser->set2d(std::make_unique<en2d>());
        auto popup = std::make_unique<gaFrontendPopupAI>();
        enXmlElement element{enName(gaFrontendPopupAI::kClassName)};
        enParamNode node(&element);
        node.setInt("Button ID", id);
        node.setString("StringList*", enName(listKey));
        node.setString("Value*", enName(indexKey));
        node.setInt("Height", 2);
        node.setString("Tiles", enName("SureTiles"));
        popup->readParams(sureChooser, element);
        gaFrontendPopupAI* raw = popup.get();
        sureChooser->setAI(slot, std::move(popup));
        raw->start(*sureChooser);
        return raw;
    }
    // Select on the popup, which opens it.
    void openPopup(gaFrontendPopupAI& popup, std::int32_t id)
    {
        enUIBrokerAccess::instance().setActive(id);
        setEvent(Controller::kEventSelect);
        popup.update(*sureChooser);
    }
    static bool isShown(const char* entity)
    {
        const enEntity* found = enEntityManager::instance().findEntity(enName(entity));
        return found != nullptr && found->get2d() != nullptr && (found->get2d()->flags & en2d::kVisible) != 0;
    }

    enEntity* screen = nullptr;
    enEntity* sureChooser = nullptr;
};
