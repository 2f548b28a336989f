#pragma once

#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

// The frontend's widget tests: a screen entity with a 2D part, optionally a
// text button in slot 0, and the widget under test in slot 2 (where
// screens look for a button), its parameters read from an element the test
// fills.
class gaFrontendWidgetTest : public gaFrontendTestWorld
{
public:
    using Fill = std::function<void(enParamNode&)>;

protected:
    template <class Widget>
    static Widget* addWidget(enEntity* entity, const Fill& fill = {})
    {
        auto widget = std::make_unique<Widget>();
        Widget* raw = widget.get();
        enXmlElement element{enName(Widget::kClassName)};
        enParamNode node(&element);
        if (fill)
            fill(node);
        raw->readParams(entity, element);
        entity->setAI(2, std::move(widget));
        return raw;
    }

    // A screen entity at (x, y) with a 2D part and, when asked, a text button.
    static enEntity* makeWidgetEntity(const char* name, bool withFace = true, float x = 100.0f, float y = 200.0f)
    {
        enEntity* entity = makeScreenEntity(name);
        entity->set2d(std::make_unique<en2d>());
        entity->get2d()->matrix.m[3][0] = x;
        entity->get2d()->matrix.m[3][1] = y;
        if (withFace)
            entity->setAI(0, std::make_unique<enUITextButtonAI>());
        return entity;
    }

    static enUITextButtonAI& face(const enEntity* entity) { return *static_cast<enUITextButtonAI*>(entity->getAI(0)); }
    static const geF4v& colourOf(const enEntity* entity) { return entity->get2d()->colour; }
    static bool shown(const enEntity* entity) { return (entity->get2d()->flags & en2d::kVisible) != 0; }

    void setStringList(const char* key, std::initializer_list<const char*> texts)
    {
        enStringList list;
        for (const char* text : texts)
            list.emplace_back(text);
        broker.setStringList(enName(key), std::move(list));
    }
    std::string stringOf(const char* key)
    {
        const char* text = broker.getString(enName(key)).getText();
        return text ? text : "";
    }
    std::int32_t intOf(const char* key) { return broker.getInt(enName(key)); }
};

// Two colours equal to float precision, shown as four numbers on failure.
#define EXPECT_COLOUR(got, r, g, b, a)                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        const geF4v& seen = (got);                                                                                     \
        EXPECT_FLOAT_EQ(seen.x, (r));                                                                                  \
        EXPECT_FLOAT_EQ(seen.y, (g));                                                                                  \
        EXPECT_FLOAT_EQ(seen.z, (b));                                                                                  \
        EXPECT_FLOAT_EQ(seen.w, (a));                                                                                  \
    } while (false)
