#pragma once

#include "framework/app/wsAbsentNotice.h"
#include "framework/shell/wsMainWindowHost.h"

#include <memory>

// What the main window's editor commands reach: the in-game editor's windows,
// tree editors and tool windows, its debug commands and its scene-file menu.
// The editor lives above the framework, so the program entry installs it in
// wsSubsystems. This base is the absent editor: it has no windows and makes
// no commands, and the first command that asks for one says so, once.
class wsEditorHost
{
public:
    virtual ~wsEditorHost() = default;

    // Never null: the absent editor gives windows that are never open and
    // whose opening is the absent notice.
    virtual wsEditorWindow* editor(wsEditorKind kind);
    virtual int treeEditorCount();
    virtual void bringTreeEditorToFront(int index);
    virtual void createToolWindow(wsWindow& parent);
    virtual std::unique_ptr<wsMainCmd> makeCommand(const char* className, int variant);
    // Sees every menu command id; ignores those that are not its own, so the
    // absent editor says nothing here.
    virtual void sceneFileCommand(int id);
    // Appends the scene-file menu's popup; the absent editor appends nothing.
    virtual void buildSceneMenu(wsMenuBar& /*bar*/) {}

private:
    class AbsentWindow : public wsEditorWindow
    {
    public:
        explicit AbsentWindow(wsEditorHost& host) : m_host(host) {}
        bool open(wsWindow& parent) override;
        bool isOpen() const override { return false; }
        void close() override {}

    private:
        wsEditorHost& m_host;
    };

    void reportAbsent();

    wsAbsentNotice m_absent;
    AbsentWindow m_absentWindow{*this};
};
