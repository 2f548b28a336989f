#pragma once

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/tests/uiTestTools.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundManager.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/hud/gaHudWidget.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// HUD widget tests: an empty world and broker, the UI fakes, no queued
// sounds; widgets are placed on entities with a 2D part and, where asked, a
// text element in slot 0 that draws with font 1.
class gaHudTest : public UITest
{
protected:
    static constexpr int kHudWidgetSlot = 1;
    static constexpr std::int32_t kHudFont = 1;

    void SetUp() override
    {
        UITest::SetUp();
        enSoundManager::instance().reset();
        texts.fonts[kHudFont] = "HudFont";
        renderer.addFont(enUILocalTexts::get().textAsBank(kHudFont), 8, 10);
    }

    void TearDown() override
    {
        enSoundManager::instance().reset();
        UITest::TearDown();
    }

    // A widget of class W read from its parameters (Hud No and the given
    // ones) and put into slot 1 of a new entity, which starts it.
    template <class W>
    W& place(std::int32_t hud = 0, const std::function<void(enParamNode&)>& params = {}, bool withText = true,
        const geF3v& position = {}, bool with2d = true)
    {
        enEntity* entity = makeEntity(with2d);
        if (with2d)
        {
            entity->get2d()->matrix.m[3][0] = position.x;
            entity->get2d()->matrix.m[3][1] = position.y;
            entity->get2d()->matrix.m[3][2] = position.z;
        }
        if (withText)
        {
            auto text = std::make_unique<enUIText>();
            text->setFontNo(kHudFont);
            entity->setAI(gaHudWidget::kTextSlot, std::move(text));
        }
        auto widget = std::make_unique<W>();
        const std::unique_ptr<enXmlElement> element = widget->writeParams();
        enXmlElement fresh{element ? element->getTag() : widget->getClassName()};
        enParamNode node(&fresh);
        node.setInt(gaHudWidget::kHudNoKey, hud);
        if (params)
            params(node);
        // The class defaults after the given values: the first of a name wins.
        if (element)
            for (const enXmlElement* child = element->getFirstChild(); child; child = child->getNextSibling())
                fresh.appendChild(child->clone());
        widget->readParams(entity, fresh);
        W& placed = *widget;
        m_placed[&placed] = entity;
        entity->setAI(kHudWidgetSlot, std::move(widget));
        return placed;
    }

    enEntity& entityOf(const enAI& widget) { return *m_placed.at(&widget); }

    // Runs the widget's update, then its text element's, and gives the text
    // drawn (empty when none).
    std::string step(enAI& widget)
    {
        enEntity& entity = entityOf(widget);
        widget.update(entity);
        return drawn(entity);
    }

    static std::string drawn(enEntity& entity)
    {
        if (enAI* text = entity.getAI(gaHudWidget::kTextSlot))
            text->update(entity);
        std::string all;
        for (const std::string& run : textsOf(*entity.get2d()))
            all += run;
        return all;
    }

    static float alphaOf(enEntity& entity) { return entity.get2d()->colour.w; }

    // The car's output record, made when missing.
    static gaVehicleOutputData& output(std::int32_t car)
    {
        const enName path = gaHudWidget::indexedPath("Car%d", car);
        if (gaHudWidget::outputOf(car) == nullptr)
            enBroker::instance().setXmlData(path, std::make_unique<gaVehicleOutputData>());
        return *gaHudWidget::outputOf(car);
    }

    static void setCarInt(const char* suffix, std::int32_t car, std::int32_t value)
    {
        enBroker::instance().setInt(gaHudWidget::indexedPath((std::string("Race/Car%d/") + suffix).c_str(), car), value);
    }
    static void setCarFloat(const char* suffix, std::int32_t car, float value)
    {
        enBroker::instance().setFloat(gaHudWidget::indexedPath((std::string("Race/Car%d/") + suffix).c_str(), car), value);
    }
    static void setCarBool(const char* suffix, std::int32_t car, bool value)
    {
        enBroker::instance().setBool(gaHudWidget::indexedPath((std::string("Race/Car%d/") + suffix).c_str(), car), value);
    }
    static bool carBool(const char* suffix, std::int32_t car)
    {
        return enBroker::instance().getBool(gaHudWidget::indexedPath((std::string("Race/Car%d/") + suffix).c_str(), car));
    }

    static std::vector<std::string> soundsPlayed()
    {
        std::vector<std::string> names;
        for (const enSoundRequest& request : enSoundManager::instance().takeOneShots())
            names.push_back(request.sound.getText());
        return names;
    }

    std::map<const enAI*, enEntity*> m_placed;
};
