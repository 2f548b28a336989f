#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

// Shows in the 2D part the first frame of the image bank that a broker
// index picks from a broker list of bank names; an index out of range
// picks the last bank.
class enUIValue2d : public enAI
{
public:
    static constexpr const char* kClassName = "enUIValue2d";

    enUIValue2d();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    enName m_indexKey;
    enName m_listKey;
};
