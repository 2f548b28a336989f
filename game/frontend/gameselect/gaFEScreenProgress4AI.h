#pragma once

#include "game/frontend/gameselect/gaFEScreenProgressPageAI.h"

// Screen 50, the overall progress; moving left opens the T3 page.
class gaFEScreenProgress4AI : public gaFEScreenProgressPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenProgress4AI";
    static constexpr std::int32_t kScreen = 50;

    gaFEScreenProgress4AI();

    std::unique_ptr<enAI> create() const override;
};
