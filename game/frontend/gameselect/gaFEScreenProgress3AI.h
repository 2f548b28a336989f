#pragma once

#include "game/frontend/gameselect/gaFEScreenProgressPageAI.h"

// Screen 49, the progress of class T3, between the T2 and overall pages.
class gaFEScreenProgress3AI : public gaFEScreenProgressPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenProgress3AI";
    static constexpr std::int32_t kScreen = 49;

    gaFEScreenProgress3AI();

    std::unique_ptr<enAI> create() const override;
};
