#pragma once
// The base of every node of a compiled model's tree: the tree links of the
// XML data tree, a kind query per node kind, and the two walks the renderer
// runs each frame (draw, which culls and orders the children, and
// touchTextures). A node owns its subtree; deleting a node unlinks it first.
//
// One base, several names: the kinds and slots are named here as below, and
// the other names mean the same class or slot.
// | slot | here                       | also called                         |
// |  1   | ~wsDxNode (destroy)        |                                     |
// |  2   | create                     |                                     |
// |  3   | clone                      | clone tree                          |
// |  4   | asGroup: wsDxGroupNode     |                                     |
// |  5   | asMesh: wsDxNodeProcessor  | the compiled mesh node              |
// |  6   | asMeshDraw: wsDxShaderMeshNode | wsDxMeshDrawNode, draw-list batch |
// |  7   | asSphere: wsDxSphereNode   | wsDxCulledGroupNode                 |
// |  8   | asBoind: wsDxBoindNode     |                                     |
// |  9   | asObject: wsDxObjectNode   |                                     |
// | 10   | asSortPlane: wsDxSortPlaneNode |                                 |
// | 11   | asSwitch: wsDxSwitchNode   |                                     |
// | 12   | asSwitchCase: wsDxSwitchCaseNode |                               |
// | 13   | draw (renderer context)    |                                     |
// | 14   | touchTextures              | prepare                             |

#include "core/xml/enXmlNodeBase.h"

#include <memory>

class wsDxBoindNode;
class wsDxGroupNode;
class wsDxHardware;
class wsDxNodeProcessor;
class wsDxObjectNode;
class wsDxShaderMeshNode;
class wsDxSortPlaneNode;
class wsDxSphereNode;
class wsDxSwitchCaseNode;
class wsDxSwitchNode;

class wsDxNode : public enXmlNodeBase
{
public:
    wsDxNode() = default;
    ~wsDxNode() override;

    // A new node of the same kind with this node's own values, no links.
    virtual std::unique_ptr<wsDxNode> create() const = 0;
    // create, then clones of every child appended in order.
    std::unique_ptr<wsDxNode> clone() const;

    virtual wsDxGroupNode* asGroup() { return nullptr; }
    virtual wsDxNodeProcessor* asMesh() { return nullptr; }
    virtual wsDxShaderMeshNode* asMeshDraw() { return nullptr; }
    virtual wsDxSphereNode* asSphere() { return nullptr; }
    virtual wsDxBoindNode* asBoind() { return nullptr; }
    virtual wsDxObjectNode* asObject() { return nullptr; }
    virtual wsDxSortPlaneNode* asSortPlane() { return nullptr; }
    virtual wsDxSwitchNode* asSwitch() { return nullptr; }
    virtual wsDxSwitchCaseNode* asSwitchCase() { return nullptr; }

    // The base draws every child in order.
    virtual void draw(wsDxHardware& context);
    // The base passes the call to every child in order.
    virtual void touchTextures();

    // Moves the node under this one, behind after (at the end when after is
    // null or not a child here); it leaves its former parent first.
    void insertChild(wsDxNode* node, wsDxNode* after = nullptr) { adopt(node, after); }
    wsDxNode* appendChild(std::unique_ptr<wsDxNode> node);
    // Unlinks a child, which the caller then owns; returns its former next sibling.
    wsDxNode* removeChild(wsDxNode* child);
    int countChildren() const { return childCount(); }

    wsDxNode* getParent() const { return asNode(m_parent); }
    wsDxNode* getFirstChild() const { return asNode(m_firstChild); }
    wsDxNode* getLastChild() const { return asNode(m_lastChild); }
    wsDxNode* getNextSibling() const { return asNode(m_nextSibling); }

protected:
    void drawChildren(wsDxHardware& context);

private:
    // Only compiled nodes are linked into these trees.
    static wsDxNode* asNode(enXmlNodeBase* node) { return static_cast<wsDxNode*>(node); }
};
