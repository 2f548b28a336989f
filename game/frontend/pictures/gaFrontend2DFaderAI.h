#pragma once

#include "framework/entities/enAI.h"

// A registered 2D fader that nothing switches on: inactive from its
// construction, and an inactive fader changes nothing. Kept so that scenes
// naming it load.
class gaFrontend2DFaderAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontend2DFaderAI";

    gaFrontend2DFaderAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;

    bool isActive() const { return m_active; }

private:
    bool m_active = false; // nothing sets it
};
