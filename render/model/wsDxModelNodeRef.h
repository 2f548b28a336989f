#pragma once
// The root of a compiled model's draw tree, owned: destroyNode deletes it
// with its subtree.

#include "render/model/wsDxNode.h"

#include <memory>

class wsDxModelNodeRef
{
public:
    wsDxModelNodeRef() = default;
    explicit wsDxModelNodeRef(std::unique_ptr<wsDxNode> root) : m_root(std::move(root)) {}

    wsDxNode* get() const { return m_root.get(); }
    void destroyNode() { m_root.reset(); }

private:
    std::unique_ptr<wsDxNode> m_root;
};
