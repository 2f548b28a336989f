/*
 * Runs the record dialog on a temporary folder of model and image files and checks which values
 * end up in its record. A test sets fields of dialog.record, lets one scripted step work the
 * controls while the dialog is open, and looks at the record once run returns. Control texts are
 * copied out inside the step, since the windows are gone afterwards. Controls are looked up on the
 * page now shown, so a step must switch to the right tab before it touches a field.
 */
#include "editor/particle/wsParticleRecordDialog.h"

#include "editor/files/wsResourceNameList.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/effects/enParticleRecordManager.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using namespace wsParticleDialogResources;

class wsParticleRecordDialogTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        m_folder = fs::temp_directory_path() / ("korlan_particle_dialog_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        for (const char* file : {"models/a.gxm", "models/b.gxm", "images/smoke.gxi"})
        {
            fs::create_directories((m_folder / file).parent_path());
            // Only the file names matter here: the lists are built from folder and suffix, and
            // "models/b.gxm" is offered as "b".
            std::ofstream(m_folder / file) << "x";
        }
        models.build((m_folder / "models").c_str(), "", ".gxm");
        images.build((m_folder / "images").c_str(), "", ".gxi");
        // Both lists are declared before the dialog, so they outlive the dialog that is given
        // their addresses.
        dialog.setCatalogues(&models, &images);
        // The spawn class lists offer the names in this table, so leftover records would change
        // their entries.
        enParticleRecordManager::instance().reset();
    }
    void TearDown() override
    {
        enParticleRecordManager::instance().reset();
        fs::remove_all(m_folder);
        wsEditorWindowTest::TearDown();
    }

    // Looks in the current page at the time of the call. Ids repeat between pages, and a handle
    // taken before a tab switch may belong to a page no longer shown.
    win32::WindowHandle pageItem(int id) const
    {
        return win32::findChildById(dialog.page.handle(), static_cast<std::uint32_t>(id));
    }
    // An unreadable selection gives "", which matches none of the expected texts.
    std::string selectedIn(int id) const
    {
        const win32::WindowHandle list = pageItem(id);
        return win32::comboItemText(list, win32::comboSelection(list)).value_or("");
    }
    void showTab(int tab) const
    {
        win32::tabSetCurrent(dialog.tabs.handle(), tab);
        // Moving the tab from code does not notify the dialog; this message is what makes it
        // change pages.
        win32::NotifyHeader header{dialog.tabs.handle(), 0, win32::notifyCode::tabSelectionChanged};
        win32::sendMessage(dialog.dialog.handle(), win32::message::notify, 0, reinterpret_cast<win32::LParam>(&header));
    }
    void choosePrimitive(bool model) const
    {
        // Setting a button's state from code does not clear its partner, so both radios are set by
        // hand before the click is reported.
        win32::setButtonState(pageItem(kModelRadio), model ? 1 : 0);
        win32::setButtonState(pageItem(kTextureRadio), model ? 0 : 1);
        // The radios belong to the page, so the page gets the command. A bare id leaves the upper
        // half of the parameter 0, which is the code for a button click.
        win32::sendMessage(dialog.page.handle(), win32::message::command, model ? kModelRadio : kTextureRadio, 0);
    }
    void end(bool ok) const
    {
        win32::sendMessage(dialog.dialog.handle(), win32::message::command, ok ? win32::idOk : win32::idCancel, 0);
    }
    // Runs the dialog with one step.
    void runWith(const std::function<void()>& step)
    {
        win32::DialogScript script;
        script.add([&](win32::WindowHandle) { step(); });
        dialog.run();
    }

    wsResourceNameList models;
    wsResourceNameList images;
    wsParticleRecordDialog dialog;

private:
    fs::path m_folder;
};

TEST_F(wsParticleRecordDialogTest, ModelAndTextureOpensOnModelAndSavesWithoutTheTexture)
{
    dialog.record.name = enName("smoke");
    dialog.record.modelName = enName("b");
    // This texture exists in the images list, so it is dropped because Model wins and not because
    // the name is unknown.
    dialog.record.textureName = enName("smoke");
    std::string title;
    bool modelChecked = false;
    std::string primitive;
    runWith([&] {
        title = win32::getWindowText(dialog.dialog.handle());
        EXPECT_EQ(win32::tabCount(dialog.tabs.handle()), kPageCount);
        EXPECT_EQ(dialog.currentPage, 0);
        modelChecked = win32::buttonState(pageItem(kModelRadio)) == 1;
        primitive = selectedIn(kPrimitiveList);
        end(true);
    });
    EXPECT_EQ(title, "Editing Particle Record [smoke]");
    EXPECT_TRUE(modelChecked);
    EXPECT_EQ(primitive, "b");
    ASSERT_TRUE(dialog.accepted);
    EXPECT_EQ(dialog.record.modelName, enName("b"));
    // Id 0 is the empty name: OK stores the side that is chosen and clears the other.
    EXPECT_EQ(dialog.record.textureName.getId(), 0);
}

TEST_F(wsParticleRecordDialogTest, ModelTextureModelClearsBothNamesAndOkStoresTheFirstEntry)
{
    dialog.record.modelName = enName("b");
    std::string textures;
    runWith([&] {
        choosePrimitive(false);
        textures = selectedIn(kPrimitiveList);
        EXPECT_FALSE(win32::isWindowEnabled(pageItem(kFaceCamera)));
        choosePrimitive(true);
        // Both names are already empty after the switch, before OK stores anything.
        EXPECT_EQ(dialog.record.modelName.getId(), 0);
        EXPECT_EQ(dialog.record.textureName.getId(), 0);
        end(true);
    });
    EXPECT_EQ(textures, "smoke");
    // The switch forgot "b", so the list stood at its first entry, "a", when OK read it.
    EXPECT_EQ(dialog.record.modelName, enName("a"));
    EXPECT_EQ(dialog.record.textureName.getId(), 0);
}

TEST_F(wsParticleRecordDialogTest, UnknownRenderModeShowsNormalAndStoresZero)
{
    // No list entry stands for 7; the list falls back to "Normal", and OK then writes 0 over the
    // 7.
    dialog.record.renderMode = 7;
    dialog.record.visualType = enName("add");
    std::string mode;
    std::string visual;
    runWith([&] {
        mode = selectedIn(kRenderModeList);
        visual = selectedIn(kVisualTypeList);
        end(true);
    });
    EXPECT_EQ(mode, "Normal");
    EXPECT_EQ(visual, "Add");
    EXPECT_EQ(dialog.record.renderMode, 0);
    EXPECT_EQ(dialog.record.visualType, enName("Add"));
}

TEST_F(wsParticleRecordDialogTest, NumberFieldsKeepTheirValueForTextThatIsNoNumber)
{
    dialog.record.mass = 2.0f;
    dialog.record.modelName = enName("a");
    std::string shownMass;
    runWith([&] {
        showTab(1);
        EXPECT_EQ(dialog.currentPage, 1);
        shownMass = win32::getWindowText(pageItem(1085));
        // Text that is no number leaves the mass at 2, while the valid fields on the same page are
        // still stored.
        win32::setWindowText(pageItem(1085), "heavy");
        win32::setWindowText(pageItem(1087), "0.5");
        // The second id of the gravity vector, which is its y component.
        win32::setWindowText(pageItem(1090), "-9");
        end(true);
    });
    EXPECT_EQ(shownMass, "2.000000");
    EXPECT_EQ(dialog.record.mass, 2.0f);
    EXPECT_EQ(dialog.record.friction, 0.5f);
    EXPECT_EQ(dialog.record.localGravity.y, -9.0f);
}

TEST_F(wsParticleRecordDialogTest, LeftPagesReachTheCopyButCancelReportsNoOk)
{
    dialog.record.sizeInitial = 1.0f;
    runWith([&] {
        showTab(3);
        win32::setWindowText(pageItem(1106), "4");
        showTab(4);
        // Leaving the Size page has already written 4 into the dialog's record. A caller must
        // therefore check accepted before it takes the record over.
        EXPECT_EQ(dialog.record.sizeInitial, 4.0f);
        EXPECT_NE(pageItem(1115), win32::WindowHandle::None);
        end(false);
    });
    EXPECT_FALSE(dialog.accepted);
}

TEST_F(wsParticleRecordDialogTest, StoredNamesTheListsLackAreOfferedAndKept)
{
    enParticleRecordManager& table = enParticleRecordManager::instance();
    table.addOrReplace(enParticleRecord(enName("smoke")));
    // Neither this model nor the class "ghost" is in the lists; without an added entry, OK would
    // have no way to keep them.
    dialog.record.modelName = enName("vehicles\\car");
    dialog.record.birthSpawnClassName1 = enName("ghost");
    dialog.record.birthSpawnClassName2 = enName("smoke");
    std::string model;
    std::vector<std::string> classes;
    runWith([&] {
        model = selectedIn(kPrimitiveList);
        showTab(10);
        // The first class list: the table's names in table order, then the stored name that the
        // table lacks.
        const win32::WindowHandle list = pageItem(1086);
        for (int i = 0; i < win32::comboCount(list); ++i)
            classes.push_back(win32::comboItemText(list, i).value_or(""));
        EXPECT_EQ(selectedIn(1093), "smoke");
        end(true);
    });
    EXPECT_EQ(model, "vehicles\\car");
    EXPECT_EQ(classes, (std::vector<std::string>{"particle/seed", "smoke", "ghost"}));
    EXPECT_EQ(dialog.record.modelName, enName("vehicles\\car"));
    EXPECT_EQ(dialog.record.birthSpawnClassName1, enName("ghost"));
    EXPECT_EQ(dialog.record.birthSpawnClassName2, enName("smoke"));
}

TEST_F(wsParticleRecordDialogTest, ChecksAndVectorsRoundTripThroughTheirPages)
{
    dialog.record.vortexEnable = false;
    dialog.record.vortexAxis = geF3v{0.0f, 1.0f, 0.0f};
    runWith([&] {
        showTab(8);
        // The axis ids run 1183, 1181, 1182 for x, y, z, so this field is y and 1182 below is z.
        EXPECT_EQ(win32::getWindowText(pageItem(1181)), "1.000000");
        win32::setButtonState(pageItem(1099), 1);
        win32::setWindowText(pageItem(1182), "3");
        end(true);
    });
    EXPECT_TRUE(dialog.record.vortexEnable);
    EXPECT_EQ(dialog.record.vortexAxis.z, 3.0f);
    EXPECT_EQ(dialog.record.vortexAxis.y, 1.0f);
}

} // namespace
