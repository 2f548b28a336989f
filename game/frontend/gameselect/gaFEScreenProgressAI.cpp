#include "game/frontend/gameselect/gaFEScreenProgressAI.h"

namespace
{
// Text 30 names the classes, text 8 variant 3 the overall page.
const gaFEScreenProgressPageAI::Page kPage{gaFEScreenProgressAI::kScreen, {{{30, 1}, {30, 2}, {0, 0}}}, 0, {gaFEScreenProgressPageAI::kStays, 48, gaFEScreenProgressPageAI::kStays}};
} // namespace

gaFEScreenProgressAI::gaFEScreenProgressAI() : gaFEScreenProgressPageAI(kClassName, kPage)
{
}

std::unique_ptr<enAI> gaFEScreenProgressAI::create() const
{
    return std::make_unique<gaFEScreenProgressAI>();
}
