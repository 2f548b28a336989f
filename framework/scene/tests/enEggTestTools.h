#pragma once

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/tests/enEntityTestTools.h"

#include <memory>
#include <string>
#include <vector>

// A behaviour with two Float parameters whose class defaults are Speed 1
// and Radius 2. Every start writes "<entity name>" to the shared journal,
// so tests see the order in which hatching made entities.
class MoverAI : public enAI
{
public:
    static constexpr const char* kClass = "Mover";

    MoverAI() : enAI(enName(kClass)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<MoverAI>(); }

    std::unique_ptr<enXmlElement> writeParams() const override
    {
        auto element = std::make_unique<enXmlElement>(getClassName());
        enParamNode node(element.get());
        node.setFloat("Speed", speed);
        node.setFloat("Radius", radius);
        return element;
    }

    void readParams(enEntity*, const enXmlElement& params) override
    {
        const enParamNode node(&params);
        node.getFloat("Speed", speed);
        node.getFloat("Radius", radius);
    }

    void start(enEntity& entity) override { starts().push_back(entity.getName().getText()); }

    static std::vector<std::string>& starts()
    {
        static std::vector<std::string> journal;
        return journal;
    }

    float speed = 1.0f;
    float radius = 2.0f;
};

// Every test starts and ends with no entities, no egg lists and a registry
// that holds only the Mover prototype.
class EggTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        resetEggs();
        enAIList::instance().registerPrototype(std::make_unique<MoverAI>());
    }

    void TearDown() override
    {
        resetEggs();
        EntityTest::TearDown();
    }

    static void resetEggs()
    {
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        MoverAI::starts().clear();
    }

    enEggListManager& eggLists = enEggListManager::instance();
};
