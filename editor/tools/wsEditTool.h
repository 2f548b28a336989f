// An edit tool: a small object that knows one kind of node of the game's tool
// tree, its text and how to add its children to a Tree Editor's tree. Tools
// are made by class name from the tool registry, add their part of the tree
// at once and are then released to it. The base tool is the one an EditTool
// window owns: it adds no node of its own.
#pragma once

#include "core/text/enName.h"

#include <cstdint>
#include <memory>
#include <string>

class wsMenuBar;
class wsTreeEditor;

class wsEditTool
{
public:
    static constexpr const char* kClassName = "EditTool";

    wsEditTool() : wsEditTool(enName(kClassName)) {}
    virtual ~wsEditTool() = default;
    wsEditTool(const wsEditTool&) = delete;
    wsEditTool& operator=(const wsEditTool&) = delete;

    // Adds the tool's node with the value under the owner's current parent.
    virtual void addToTree(std::int32_t param);
    // Items the tool adds to its EditTool window's menu bar while it is built.
    virtual void addMenus(wsMenuBar& menus);
    // The answers to the EditTool window's "Accept Changes Made?".
    virtual void commitChanges() {}
    virtual void cancelChanges() {}
    // A new tool of the same class and name, nothing else carried over.
    virtual std::unique_ptr<wsEditTool> create() const;
    // The node text.
    virtual std::string getText() const;

    // The Tree Editor whose tree the tool fills (or none).
    void setOwner(wsTreeEditor* owner) { m_owner = owner; }
    // A tool of the registered name, owned alike, adds its node under this
    // one's current parent and goes back to the registry.
    void addChild(const char* name, std::int32_t param);

    enName getClassName() const { return m_className; }
    wsTreeEditor* getOwner() const { return m_owner; }
    std::int32_t getParam() const { return m_param; }
    // Closing the EditTool window asks about changes only when they were made.
    bool changesMade() const { return m_changesMade; }
    void setChangesMade(bool made) { m_changesMade = made; }

protected:
    explicit wsEditTool(enName className) : m_className(className) {}

    std::int32_t m_param = 0;

private:
    enName m_className;
    wsTreeEditor* m_owner = nullptr;
    bool m_changesMade = false;
};
