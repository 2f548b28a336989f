#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>

// Shows the frame that a broker Int names, redrawing only when it changes.
class enUIMultiImageAI : public enAI
{
public:
    static constexpr const char* kClassName = "enUIMultiImageAI";

    enUIMultiImageAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // Clears the 2D part and shows the frame alone.
    void showFrame(enEntity& entity, std::int32_t frame);
    // The update's check, also while editors are open.
    void refresh(enEntity& entity);

private:
    enName m_imageKey;
    std::int32_t m_lastFrame = -1;
};
