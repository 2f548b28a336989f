#include "game/frontend/gameselect/gaFEScreenProgress2AI.h"

namespace
{
// Text 30 names the classes, text 8 variant 3 the overall page; the last
// figure is the class whose cups the page shows.
const gaFEScreenProgressPageAI::Page kPage{gaFEScreenProgress2AI::kScreen, {{{30, 1}, {30, 2}, {30, 3}}}, 1, {8, gaFEScreenProgressPageAI::kStays, 49}, 1};
} // namespace

gaFEScreenProgress2AI::gaFEScreenProgress2AI() : gaFEScreenProgressPageAI(kClassName, kPage)
{
}

std::unique_ptr<enAI> gaFEScreenProgress2AI::create() const
{
    return std::make_unique<gaFEScreenProgress2AI>();
}
