#pragma once

#include "core/text/enName.h"
#include "core/broker/enParams.h"

// A parameter set of four String values, "szTestA" to "szTestD", for
// testing XmlData broker entries. Registered by every world reset.
class xmlDataTest2 : public enParams
{
public:
    static constexpr const char* kClassName = "xmlDataTest2";

    xmlDataTest2();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(const enXmlElement* element) override;
    // readParams, telling whether the last value read ("szTestD") was found.
    bool readValues(const enXmlElement* element);

    enName szTestA;
    enName szTestB;
    enName szTestC;
    enName szTestD;
};
