#pragma once

#include "core/broker/enParamNode.h"
#include "core/broker/enParams.h"
#include "core/xml/enXmlElement.h"

#include <memory>

// For tests: two small parameter sets. enTestParams writes its one Int
// parameter "Speed" as a "Value" child of a "Params" element and counts its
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
        enParamNode(element.get()).setInt("Speed", speed);
        return element;
    }

    void readParams(const enXmlElement* element) override
    {
        enParamNode(element).getInt("Speed", speed);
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
