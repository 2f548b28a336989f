/*
 * Each switch question is answered with -1, whatever model, index or name is given.
 */
#include "render/wsDxModelInfo.h"

namespace
{
constexpr int kNone = -1;
} // namespace

int wsDxModelInfo::switchCount(enName)
{
    return kNone;
}

int wsDxModelInfo::switchStateCount(enName, int)
{
    return kNone;
}

int wsDxModelInfo::switchIndex(enName, enName)
{
    return kNone;
}
