#pragma once

#include "game/frontend/gameselect/gaFEScreenProgressPageAI.h"

// Screen 8, the progress of class T1; moving right opens the T2 page.
class gaFEScreenProgressAI : public gaFEScreenProgressPageAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenProgressAI";
    static constexpr std::int32_t kScreen = 8;

    gaFEScreenProgressAI();

    std::unique_ptr<enAI> create() const override;
};
