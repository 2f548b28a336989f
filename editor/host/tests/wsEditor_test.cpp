#include "editor/host/wsEditor.h"

#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/egg/wsEggDialogResources.h"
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
    wsSubsystems::instance().install(static_cast<wsEditorHost*>(nullptr));
    EXPECT_NE(&wsSubsystems::instance().editors(), &wsEditor::instance());
}

} // namespace

namespace
{

TEST(wsEditorTest, TheEggEditorIsTheEditorOfItsKindAndTheOthersStayAbsent)
{
    wsEditorWindow* eggs = wsEditor::instance().editor(wsEditorKind::Egg);
    ASSERT_NE(eggs, nullptr);
    EXPECT_EQ(wsEditor::instance().editor(wsEditorKind::Egg), eggs) << "one egg editor for the program";
    EXPECT_FALSE(eggs->isOpen());
    EXPECT_NE(win32::findDialogTemplate(wsEggDialogResources::kEditEgg), nullptr);
    EXPECT_NE(wsEditor::instance().editor(wsEditorKind::Broker), eggs);
}

} // namespace
