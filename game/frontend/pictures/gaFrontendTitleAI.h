#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// A title picture shown while a broker Int holds its id, one of several
// titles sharing that Int. Applied as soon as its parameters are read.
class gaFrontendTitleAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendTitleAI";

    gaFrontendTitleAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

private:
    void apply(enEntity& entity) const;

    enName m_imageKey;
    std::int32_t m_imageId = 0;
};
