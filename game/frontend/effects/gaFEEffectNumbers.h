#pragma once

#include "game/frontend/effects/gaFEEffect.h"
#include "game/frontend/effects/gaFEEffectNumberStrip.h"

#include <memory>
#include <vector>

// One strip of counting digits, or two close beside each other running
// opposite ways at different depths; over when every strip has crossed.
class gaFEEffectNumbers : public gaFEEffect
{
public:
    gaFEEffectNumbers(gaFEEffectPool& pool, gaFEEffectRandom& random);

    void update() override;
    bool isFinished() const override;

    const std::vector<std::unique_ptr<gaFEEffectNumberStrip>>& strips() const { return m_strips; }

private:
    std::vector<std::unique_ptr<gaFEEffectNumberStrip>> m_strips;
};
