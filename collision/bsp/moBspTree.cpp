/*
 * Destroying the tree frees the pooled nodes, so no pointer taken from a pool may outlive it.
 */
#include "collision/bsp/moBspTree.h"

moBspTree::~moBspTree()
{
    m_solidLeaves.clear();
    m_emptyLeaves.clear();
    m_planeNodes.clear();
}
