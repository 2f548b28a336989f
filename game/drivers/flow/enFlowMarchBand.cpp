/*
 * Keeps the band's sequence as a tree in which position, not key comparison, defines the order.
 * Inserting cuts the tree in two with split and joins the pieces around the new node with merge;
 * removing puts the merge of a node's children in its place. Both rely on each node's largest key
 * being current, because split steers by it, and on the root having no parent, because remove
 * climbs until it meets -1.
 */
#include "game/drivers/flow/enFlowMarchBand.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace
{
// A well-mixed priority from the cell id (the finaliser of splitmix64).
std::uint32_t priorityOf(std::uint64_t id)
{
    id += 0x9E3779B97F4A7C15ull;
    id = (id ^ (id >> 30)) * 0xBF58476D1CE4E5B9ull;
    id = (id ^ (id >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((id ^ (id >> 31)) >> 32);
}

// Negative infinity never exceeds a threshold, so a missing child cannot attract a cut or raise a
// maximum.
constexpr double kNoKey = -std::numeric_limits<double>::infinity();
} // namespace

enFlowMarchBand::enFlowMarchBand(std::size_t cells) : m_nodes(cells)
{
    for (std::size_t id = 0; id < cells; ++id)
        m_nodes[id].priority = priorityOf(id);
}

double enFlowMarchBand::largestOf(int node) const
{
    return node < 0 ? kNoKey : at(node).largest;
}

void enFlowMarchBand::refresh(int node)
{
    Node& n = at(node);
    // fmax passes over NaN, which no comparison finds greater anyway.
    n.largest = std::fmax(n.key, std::fmax(largestOf(n.left), largestOf(n.right)));
}

// Sets both directions of the link but leaves the node's largest key stale, so callers refresh
// afterwards.
void enFlowMarchBand::setLeft(int node, int child)
{
    at(node).left = child;
    if (child >= 0)
        at(child).parent = node;
}

void enFlowMarchBand::setRight(int node, int child)
{
    at(node).right = child;
    if (child >= 0)
        at(child).parent = node;
}

// The root with the higher priority stays on top, and the other tree goes down its inner side,
// which keeps a before b. The parent link of the returned root is left to the caller.
int enFlowMarchBand::merge(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (at(a).priority > at(b).priority)
    {
        setRight(a, merge(at(a).right, b));
        refresh(a);
        return a;
    }
    setLeft(b, merge(a, at(b).left));
    refresh(b);
    return b;
}

// Keys are not strictly sorted: with 5.0 in the band, 5.0000005 goes in front of it. A plain
// search by key could therefore miss the first greater entry, so the largest key on the left is
// tested first, then the node, then the right.
void enFlowMarchBand::split(int node, double threshold, int& before, int& from)
{
    if (node < 0)
    {
        before = from = -1;
        return;
    }
    Node& n = at(node);
    if (largestOf(n.left) > threshold)
    {
        // The first greater key lies on the left: this node and its right follow.
        int leftBefore = -1;
        int leftFrom = -1;
        split(n.left, threshold, leftBefore, leftFrom);
        setLeft(node, leftFrom);
        refresh(node);
        before = leftBefore;
        from = node;
    }
    else if (n.key > threshold)
    {
        before = n.left;
        setLeft(node, -1);
        refresh(node);
        from = node;
    }
    else
    {
        // Nothing up to this node exceeds the threshold, so the cut lies in the right subtree, or
        // nowhere, and then from ends as -1.
        int rightBefore = -1;
        int rightFrom = -1;
        split(n.right, threshold, rightBefore, rightFrom);
        setRight(node, rightBefore);
        refresh(node);
        before = node;
        from = rightFrom;
    }
}

void enFlowMarchBand::insert(int cell, double key)
{
    Node& n = at(cell);
    assert(!n.inBand);
    n.key = key;
    n.largest = key;
    n.left = n.right = n.parent = -1;
    n.inBand = true;

    int before = -1;
    int from = -1;
    // With 1.0, 2.0 and 3.0 in the band, a new 2.0 cuts at 1.999999 and lands before the old 2.0.
    // A NaN key fails every comparison and goes to the end.
    split(m_root, key - kTieWindow, before, from);
    // A piece's root may still name a parent from before the cut, which would mislead the climb in
    // remove.
    if (before >= 0)
        at(before).parent = -1;
    if (from >= 0)
        at(from).parent = -1;
    m_root = merge(merge(before, cell), from);
    at(m_root).parent = -1;
    ++m_size;
}

void enFlowMarchBand::remove(int cell)
{
    Node& n = at(cell);
    assert(n.inBand);
    if (n.left >= 0)
        at(n.left).parent = -1;
    if (n.right >= 0)
        at(n.right).parent = -1;
    const int replacement = merge(n.left, n.right);
    const int parent = n.parent;
    if (parent < 0)
    {
        m_root = replacement;
        if (replacement >= 0)
            at(replacement).parent = -1;
    }
    else
    {
        if (at(parent).left == cell)
            setLeft(parent, replacement);
        else
            setRight(parent, replacement);
        // Any ancestor's largest key may have been the removed one, so all of them are recomputed,
        // from the bottom up.
        for (int up = parent; up >= 0; up = at(up).parent)
            refresh(up);
    }
    n.left = n.right = n.parent = -1;
    n.inBand = false;
    --m_size;
}

int enFlowMarchBand::takeFirst()
{
    assert(!empty());
    int first = m_root;
    while (at(first).left >= 0)
        first = at(first).left;
    remove(first);
    return first;
}

std::vector<int> enFlowMarchBand::order() const
{
    std::vector<int> cells;
    cells.reserve(m_size);
    std::vector<int> path;
    int node = m_root;
    while (node >= 0 || !path.empty())
    {
        while (node >= 0)
        {
            path.push_back(node);
            node = at(node).left;
        }
        node = path.back();
        path.pop_back();
        cells.push_back(node);
        node = at(node).right;
    }
    return cells;
}
