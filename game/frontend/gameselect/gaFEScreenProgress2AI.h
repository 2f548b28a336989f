#pragma once

#include "game/frontend/gameselect/gaFEScreenProgressPageAI.h"

// Screen 48, the progress of class T2, between the T1 and T3 pages.
class gaFEScreenProgress2AI : public gaFEScreenProgressPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenProgress2AI";
    static constexpr std::int32_t kScreen = 48;

    gaFEScreenProgress2AI();

    std::unique_ptr<enAI> create() const override;
};
