#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The marcher's band of tentative cells: a sequence of (key, cell) entries,
// at most one per cell, taken from the front. An entry is inserted before the
// first entry whose key is greater than its own key minus kTieWindow, so keys
// come out in increasing order and, of two keys within kTieWindow of each
// other, the one inserted later comes out first. That rule decides arrival
// times bit for bit, so the band keeps it exactly: the order is the order of
// insertions under the rule, never a re-sort.
//
// A treap in sequence order whose nodes carry the largest key below them
// finds the insertion point, removes a cell's entry and takes the first one
// in O(log n) expected steps. Nodes are the cells themselves (ids 0 to
// cells - 1, made once), so the band allocates nothing while it runs; its
// shape comes from a hash of the cell id and never changes the order.
class enFlowMarchBand
{
public:
    static constexpr double kTieWindow = 0.000001;

    explicit enFlowMarchBand(std::size_t cells);

    bool empty() const { return m_root < 0; }
    std::size_t size() const { return m_size; }
    bool contains(int cell) const { return at(cell).inBand; }

    // The cell must not be in the band.
    void insert(int cell, double key);
    // The cell's entry leaves the band; it must be in.
    void remove(int cell);
    // Removes the first entry and gives its cell; the band must not be empty.
    int takeFirst();

    // The cells in band order, first first (for tests and debugging).
    std::vector<int> order() const;

private:
    struct Node
    {
        double key = 0.0;
        double largest = 0.0; // the largest key of this subtree, NaN keys left out
        int left = -1;
        int right = -1;
        int parent = -1;
        std::uint32_t priority = 0;
        bool inBand = false;
    };

    Node& at(int id) { return m_nodes[static_cast<std::size_t>(id)]; }
    const Node& at(int id) const { return m_nodes[static_cast<std::size_t>(id)]; }
    double largestOf(int node) const;
    void refresh(int node);
    void setLeft(int node, int child);
    void setRight(int node, int child);
    // All of a before all of b.
    int merge(int a, int b);
    // Cuts the subtree before its first entry whose key exceeds the threshold.
    void split(int node, double threshold, int& before, int& from);

    std::vector<Node> m_nodes;
    int m_root = -1;
    std::size_t m_size = 0;
};
