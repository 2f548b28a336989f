/*
 * Checks the wsEditor singleton in two ways: as the host that wsSubsystems hands out after
 * install(), and as the source of one editor window per kind. The first test installs it, looks up
 * dialog templates that its constructor registered, then uninstalls it again. The second asks
 * wsEditor::instance() directly and so needs no install(); it checks that a kind gives the same
 * window twice and that a value outside the known kinds still gives a usable object.
 */
#include "editor/host/wsEditor.h"

#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/egg/wsEggEditor.h"
#include "framework/shell/wsWindow.h"
#include "framework/app/wsSubsystems.h"
#include "platform/win32/Dialog.h"

#include <gtest/gtest.h>

namespace
{

TEST(wsEditorTest, InstalledEditorIsTheProgramsAndKnowsItsDialogs)
{
    wsEditor::install();
    EXPECT_EQ(&wsSubsystems::instance().editors(), &wsEditor::instance());
    for (int id : {wsEditorDialogResources::kEditName, wsEditorDialogResources::kEditorOptions,
                   wsEditorDialogResources::kEditParameters, wsEditorDialogResources::kMarkerEditor,
                   wsEditorDialogResources::kEditMultipleMarkers})
    {
        SCOPED_TRACE(id);
        EXPECT_NE(win32::findDialogTemplate(id), nullptr);
    }
    EXPECT_EQ(win32::findDialogTemplate(wsEditorDialogResources::kEditName)->caption, "Edit Name");
    wsEditorWindow* markers = wsEditor::instance().editor(wsEditorKind::Marker);
    ASSERT_NE(markers, nullptr);
    EXPECT_NE(dynamic_cast<wsMarkerEditor*>(markers), nullptr);
    EXPECT_FALSE(markers->isOpen());
    // A null host takes wsEditor out again, so the installed state does not leak into later tests;
    // editors() must then refer to some other host.
    wsSubsystems::instance().install(static_cast<wsEditorHost*>(nullptr));
    EXPECT_NE(&wsSubsystems::instance().editors(), &wsEditor::instance());
}

} // namespace

namespace
{

TEST(wsEditorTest, TheEggEditorIsTheEditorOfItsKindAndTheOthersStayAbsent)
{
    wsEditorWindow* eggs = wsEditor::instance().editor(wsEditorKind::Egg);
    ASSERT_NE(dynamic_cast<wsEggEditor*>(eggs), nullptr) << "the Egg kind is an Egg Editor";
    EXPECT_EQ(wsEditor::instance().editor(wsEditorKind::Egg), eggs) << "one egg editor for the program";
    EXPECT_FALSE(eggs->isOpen());
    EXPECT_NE(win32::findDialogTemplate(wsEggDialogResources::kEditEgg), nullptr);
    // Every other kind is an editor of its own, none of them the Egg Editor.
    for (wsEditorKind kind : {wsEditorKind::Marker, wsEditorKind::Particle, wsEditorKind::Broker,
                              wsEditorKind::FlowBuilder})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        wsEditorWindow* other = wsEditor::instance().editor(kind);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, eggs);
        EXPECT_EQ(dynamic_cast<wsEggEditor*>(other), nullptr);
    }
    // A kind with no editor stays absent: the host's stand-in, which opens nothing.
    const auto unknown = static_cast<wsEditorKind>(static_cast<int>(wsEditorKind::FlowBuilder) + 1);
    // Whether the value lies past the window array or make() has no case for it, editor() falls
    // back to wsEditorHost::editor, which is why the result is non-null.
    wsEditorWindow* absent = wsEditor::instance().editor(unknown);
    ASSERT_NE(absent, nullptr);
    EXPECT_NE(absent, eggs);
    EXPECT_EQ(dynamic_cast<wsEggEditor*>(absent), nullptr);
    wsWindow parent;
    EXPECT_FALSE(absent->open(parent));
    EXPECT_FALSE(absent->isOpen());
}

} // namespace
