/*
 * Puts each volume's own position in the vector into its visible list.
 */
#include "tools/optimiser/moBoindVisibility.h"

#include <cstdint>

moBoindVisibility::moBoindVisibility(std::vector<wsDxBoind>& volumes)
{
    for (size_t i = 0; i < volumes.size(); ++i)
        volumes[i].addUniqueIndex(static_cast<int32_t>(i));
}
