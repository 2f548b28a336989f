#pragma once
// The base of every node of a source-model tree (read from a ".gxm" file and
// rewritten by the model compiler): a name, the optimisable flag, the tree
// links of the XML data tree and one kind query per node kind. A node owns
// its subtree; deleting a node that has a parent unlinks it first.

#include "core/xml/enXmlNodeBase.h"

#include <memory>
#include <string>

class moBoind;
class moGroup;
class moMesh;
class moModel;
class moObject;
class moSortPlane;
class moSwitch;
class moSwitchCase;
class moUnknown;
struct moDumpOptions;

class moNode : public enXmlNodeBase
{
public:
    moNode() = default;
    ~moNode() override;

    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Each answers the node itself when it is of that kind, else null.
    virtual moGroup* asGroup() { return nullptr; }
    virtual moMesh* asMesh() { return nullptr; }
    virtual moModel* asModel() { return nullptr; }
    virtual moUnknown* asUnknown() { return nullptr; }
    virtual moBoind* asBoind() { return nullptr; }
    virtual moObject* asObject() { return nullptr; }
    virtual moSortPlane* asSortPlane() { return nullptr; }
    virtual moSwitch* asSwitch() { return nullptr; }
    virtual moSwitchCase* asSwitchCase() { return nullptr; }

    const moGroup* asGroup() const { return const_cast<moNode*>(this)->asGroup(); }
    const moMesh* asMesh() const { return const_cast<moNode*>(this)->asMesh(); }
    const moModel* asModel() const { return const_cast<moNode*>(this)->asModel(); }
    const moUnknown* asUnknown() const { return const_cast<moNode*>(this)->asUnknown(); }
    const moBoind* asBoind() const { return const_cast<moNode*>(this)->asBoind(); }
    const moObject* asObject() const { return const_cast<moNode*>(this)->asObject(); }
    const moSortPlane* asSortPlane() const { return const_cast<moNode*>(this)->asSortPlane(); }
    const moSwitch* asSwitch() const { return const_cast<moNode*>(this)->asSwitch(); }
    const moSwitchCase* asSwitchCase() const { return const_cast<moNode*>(this)->asSwitchCase(); }

    // A new node of the same kind with the same name, flag and values, no links.
    virtual std::unique_ptr<moNode> clone() const = 0;
    // clone, then clones of every child appended in order.
    std::unique_ptr<moNode> cloneTree() const;

    // Moves the node under this one, behind after (at the end when after is
    // null or not a child here); it leaves its former parent first. A null
    // node, or one that holds this node, is refused.
    void insertChild(moNode* node, moNode* after = nullptr);
    moNode* appendChild(std::unique_ptr<moNode> node);
    // Unlinks a child, which the caller then owns; returns its former next
    // sibling (null for a foreign child).
    moNode* removeChild(moNode* child);
    int countChildren() const;

    moNode* getParent() const { return asNode(m_parent); }
    moNode* getFirstChild() const { return asNode(m_firstChild); }
    moNode* getLastChild() const { return asNode(m_lastChild); }
    moNode* getNextSibling() const { return asNode(m_nextSibling); }

    // The model-node dump: one line per node, children in "{" "}" blocks.
    void dump(const moDumpOptions& options) const;

    bool optimisable = true;

protected:
    moNode(const moNode& other) : enXmlNodeBase(), optimisable(other.optimisable), m_name(other.m_name) {}
    // The node's own line of the dump.
    virtual void dumpLine(const moDumpOptions& options) const = 0;
    // "<kind>(Name [%s]) is optimisable(%s)", the line of kinds without values.
    void dumpPlainLine(const char* kind) const;

private:
    // Only source-model nodes are linked into these trees.
    static moNode* asNode(enXmlNodeBase* node) { return static_cast<moNode*>(node); }

    std::string m_name; // empty: none
};

// "TRUE" or "FALSE", as the dumps print the optimisable flag.
const char* moFlagText(bool value);
