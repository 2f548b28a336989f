#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

// Shows in the 3D part the model that a broker index picks from a broker
// list of model names, scaled; an index out of range picks the last model.
class enUIValue3d : public enAI
{
public:
    static constexpr const char* kClassName = "enUIValue3d";

    enUIValue3d();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    enName m_indexKey;
    enName m_listKey;
    float m_scale = 100.0f;
};
