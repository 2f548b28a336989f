#include "game/frontend/gameselect/gaFEScreenProgress4AI.h"

namespace
{
// Text 30 names the classes, text 8 variant 3 the overall page; the last
// figure is the class whose cups the page shows.
const gaFEScreenProgressPageAI::Page kProgress4Page{gaFEScreenProgress4AI::kScreen, {{{30, 3}, {8, 3}, {0, 0}}}, 1, {49, gaFEScreenProgressPageAI::kStays, gaFEScreenProgressPageAI::kStays}, gaFEScreenProgressPageAI::kNoClass};
} // namespace

gaFEScreenProgress4AI::gaFEScreenProgress4AI() : gaFEScreenProgressPageAI(kClassName, kProgress4Page)
{
}

std::unique_ptr<enAI> gaFEScreenProgress4AI::create() const
{
    return std::make_unique<gaFEScreenProgress4AI>();
}
