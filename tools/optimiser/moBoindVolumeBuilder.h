#pragma once
// Builds the boinds of a large model from the artist's flat plan under the
// "$boinds" node: each patch of the plan connected through edges of one
// position and colour becomes one prism over its outline in x-z, and
// outline edges shared by two boinds name the boind across them. One builder
// per optimiser run; it borrows the model.

#include "collision/world/wsDxBoind.h"
#include "resources/source/moModel.h"
#include "tools/optimiser/moMeshTopology.h"

#include <cstdint>
#include <vector>

// A boind volume is the compiled boind record: outline points carry the
// plan colour in `second` and the boind across the next edge in `neighbour`;
// `nodes` is the visible list.
using moBoindVolume = wsDxBoind;

class moBoindVolumeBuilder
{
public:
    static constexpr const char* planName = "$boinds";

    // Leaves built false and no volumes when no node's name holds the text.
    void build(moModel& model, const char* name = planName);
    void addMeshFaces(const moNode& node);
    void linkNeighbours();
    void linkPair(int32_t i, int32_t j);
    // True when the boinds form exactly one connected set.
    bool checkConnections();
    void floodConnection(int32_t boind, int32_t from);

    bool built = false;
    std::vector<moBoindVolume> volumes;
    std::vector<std::vector<int32_t>> connectionLists;

private:
    bool addTriangle(int32_t index);

    optimiserTopology::moMeshTopology m_topology;
    moModel* m_model = nullptr;
    std::vector<uint8_t> m_visited;
};
