#pragma once

#include "core/text/enName.h"
#include "core/broker/enParams.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4v.h"

// A parameter set that exercises the typed value codec in broker entries of
// type XmlData: one Float, Bool, Matrix, Vector4 and String, written and
// read in two different orders. Registered by every world reset.
class xmlDataTest1 : public enParams
{
public:
    static constexpr const char* kClassName = "xmlDataTest1";

    xmlDataTest1();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(const enXmlElement* element) override;
    // readParams, telling whether the last value read ("v4Test") was found.
    bool readValues(const enXmlElement* element);

    float fTest = 1.234f;
    bool bTest = true;
    geF44m mTest = geF44m::identity;
    geF4v v4Test{1.0f, 2.0f, 3.0f, 4.0f};
    enName szTest;
};
