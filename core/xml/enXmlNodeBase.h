#pragma once

// The links of a node of the XML data tree: first and last child, next
// sibling, parent, each null when absent. Linking and unlinking are here so
// that the tree stays consistent whoever moves a node; unlinking walks the
// parent's child list (no previous-sibling link), so it costs O(children).
class enXmlNodeBase
{
public:
    enXmlNodeBase() = default;
    enXmlNodeBase(const enXmlNodeBase&) = delete;
    enXmlNodeBase& operator=(const enXmlNodeBase&) = delete;

    // Deletes the node through its most derived class.
    virtual ~enXmlNodeBase();

protected:
    // Puts an unlinked node behind after (at the end when after is null).
    void link(enXmlNodeBase* node, enXmlNodeBase* after);
    // Takes a child out of this node's list; returns its former next sibling.
    enXmlNodeBase* unlink(enXmlNodeBase* child);
    bool hasChild(const enXmlNodeBase* node) const { return node != nullptr && node->m_parent == this; }
    // Whether this node is the given one or lies below it.
    bool isWithin(const enXmlNodeBase* node) const;
    // Moves a node under this one behind after (at the end when after is
    // null or not a child here), taking it from its former parent first. A
    // null node, or one that holds this node, is refused (false).
    bool adopt(enXmlNodeBase* node, enXmlNodeBase* after);
    int childCount() const;
    // What a node that owns its subtree does as it dies: leaves its parent
    // and deletes its children.
    void releaseLinks();

    enXmlNodeBase* m_firstChild = nullptr;
    enXmlNodeBase* m_nextSibling = nullptr;
    enXmlNodeBase* m_parent = nullptr;
    enXmlNodeBase* m_lastChild = nullptr;
};
