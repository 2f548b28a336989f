#pragma once
// One loaded image bank: the frames cut from its source, each a list of
// textured triangles, the character map from code to frame, and the data
// the renderer draws from, made once the bank is loaded.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/graphics/enImageBankData.h"
#include "core/graphics/enImageFrameList.h"

class enImageBank
{
public:
    std::vector<enImageFrameList> frames;
    std::map<std::int16_t, std::int16_t> map; // character code -> frame index

    // The renderer's data: the map in key order and every frame with its
    // extents. Replaces any made before.
    const enImageBankData& makeData();
    const enImageBankData* data() const { return m_data.get(); }

private:
    std::unique_ptr<enImageBankData> m_data;
};
