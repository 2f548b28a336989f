#include "game/frontend/gameselect/gaFEScreenProgressAI.h"

namespace
{
// Text 30 names the classes, text 8 variant 3 the overall page; the last
// figure is the class whose cups the page shows.
const gaFEScreenProgressPageAI::Page kProgressPage{gaFEScreenProgressAI::kScreen, {{{30, 1}, {30, 2}, {0, 0}}}, 0, {gaFEScreenProgressPageAI::kStays, 48, gaFEScreenProgressPageAI::kStays}, 0};
} // namespace

gaFEScreenProgressAI::gaFEScreenProgressAI() : gaFEScreenProgressPageAI(kClassName, kProgressPage)
{
}

std::unique_ptr<enAI> gaFEScreenProgressAI::create() const
{
    return std::make_unique<gaFEScreenProgressAI>();
}
