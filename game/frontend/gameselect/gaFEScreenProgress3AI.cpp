#include "game/frontend/gameselect/gaFEScreenProgress3AI.h"

namespace
{
// Text 30 names the classes, text 8 variant 3 the overall page; the last
// figure is the class whose cups the page shows.
const gaFEScreenProgressPageAI::Page kProgress3Page{gaFEScreenProgress3AI::kScreen, {{{30, 2}, {30, 3}, {8, 3}}}, 1, {48, gaFEScreenProgressPageAI::kStays, 50}, 2};
} // namespace

gaFEScreenProgress3AI::gaFEScreenProgress3AI() : gaFEScreenProgressPageAI(kClassName, kProgress3Page)
{
}

std::unique_ptr<enAI> gaFEScreenProgress3AI::create() const
{
    return std::make_unique<gaFEScreenProgress3AI>();
}
