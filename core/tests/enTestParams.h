#pragma once

#include "core/enParams.h"
#include "core/enXmlElement.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// For tests: two small parameter sets. enTestParams writes its one Int
// parameter "Speed" into a "Params" element and counts its
// living objects, so tests see prototypes and values created and destroyed.
class enTestParams : public enParams
{
public:
    enTestParams() : enParams(enName("TestParams")) { ++living; }
    enTestParams(const enTestParams& other) : enParams(other), speed(other.speed) { ++living; }
    ~enTestParams() override { --living; }

    std::unique_ptr<enParams> create() const override { return std::make_unique<enTestParams>(); }
    std::unique_ptr<enParams> clone() const override { return std::make_unique<enTestParams>(*this); }

    std::unique_ptr<enXmlElement> writeParams() const override
    {
        auto element = std::make_unique<enXmlElement>(enName("Params"));
        char text[16];
        std::snprintf(text, sizeof text, "%d", speed);
        element->addAttribute(enName("Speed"), enName(text));
        return element;
    }

    void readParams(const enXmlElement* element) override
    {
        if (element != nullptr && element->getAttributeCount() > 0)
            speed = std::atoi(element->getAttribute(0).value.getText());
    }

    int speed = 7;
    static inline int living = 0;
};

class enOtherTestParams : public enParams
{
public:
    enOtherTestParams() : enParams(enName("OtherTestParams")) {}
    std::unique_ptr<enParams> create() const override { return std::make_unique<enOtherTestParams>(); }
    std::unique_ptr<enParams> clone() const override { return std::make_unique<enOtherTestParams>(*this); }
};
