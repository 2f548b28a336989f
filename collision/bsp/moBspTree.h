#pragma once
// The runtime BSP tree as the model cache reader makes it: the root is the
// tree itself, every other node comes from one of three pools (solid leaves,
// empty leaves, plane nodes) reserved from the cache's counts before the
// nodes are read. A pool hands out null once it is used up, so a cache whose
// counts are wrong fails its read instead of writing past its nodes.

#include "collision/bsp/moBspEmptyLeaf.h"
#include "collision/bsp/moBspSolidLeaf.h"
#include "collision/bsp/moBspSplitNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class moBspTree final : public moBspSplitNode
{
public:
    static constexpr std::int32_t kBlockSize = 1024;

    moBspTree() = default;
    ~moBspTree() override;

    // Each adds blocks of at most kBlockSize nodes until n are reserved;
    // returns the number reserved (0 for n <= 0).
    std::int32_t reserveSolidLeaves(std::int32_t n) { return m_solidLeaves.reserve(n); }
    std::int32_t reserveEmptyLeaves(std::int32_t n) { return m_emptyLeaves.reserve(n); }
    std::int32_t reservePlaneNodes(std::int32_t n) { return m_planeNodes.reserve(n); }

    // The next node not yet handed out, or null when the pool has none.
    moBspSolidLeaf* takeSolidLeaf() { return m_solidLeaves.take(); }
    moBspEmptyLeaf* takeEmptyLeaf() { return m_emptyLeaves.take(); }
    moBspPlaneNode* takePlaneNode() { return m_planeNodes.take(); }

private:
    template <class Node>
    class Pool
    {
    public:
        std::int32_t reserve(std::int32_t n)
        {
            std::int32_t total = 0;
            while (n > 0)
            {
                const std::int32_t k = n < kBlockSize ? n : kBlockSize;
                m_blocks.push_back(Block{std::make_unique<Node[]>(static_cast<std::size_t>(k)), k, 0});
                total += k;
                n -= k;
            }
            return total;
        }

        Node* take()
        {
            for (Block& block : m_blocks)
            {
                if (block.freeCount == 0)
                    continue;
                --block.freeCount;
                return &block.nodes[static_cast<std::size_t>(block.next++)];
            }
            return nullptr;
        }

        void clear() { m_blocks.clear(); }

    private:
        struct Block
        {
            std::unique_ptr<Node[]> nodes;
            std::int32_t freeCount;
            std::int32_t next;
        };
        std::vector<Block> m_blocks;
    };

    Pool<moBspSolidLeaf> m_solidLeaves;
    Pool<moBspEmptyLeaf> m_emptyLeaves;
    Pool<moBspPlaneNode> m_planeNodes;
};
