// For the marker editor's tests: a headless display, a data folder whose
// graphics folder holds three marker types, marker lists made from
// positions, the editor opened over a parent window, and clicks on its
// list views as the views tell them.
#pragma once

#include "core/files/enDataFolders.h"
#include "core/graphics/enCameraManager.h"
#include "editor/cursor/enCursor.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

// Fixture that drives the Marker Editor through window messages, as a user's clicks and menu
// choices would, and reads the results from its views and from the marker list. A test places its
// lists, opens the editor, chooses a list and then sends commands.
class wsMarkerEditorTest : public wsEditorWindowTest
{
protected:
    // Sorted as the catalogue lists them.
    static constexpr const char* kArrow = "markers\\arrow";
    static constexpr const char* kCone = "markers\\cone";
    static constexpr const char* kFlag = "markers\\flag";

    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        // These managers are shared by the whole program, so lists, entities or primitives left by
        // another test are cleared before this one starts.
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enDebugPrimitives::instance().clear();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("korlan_markers_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        for (const char* type : {"Arrow", "cone", "flag"})
        {
            std::filesystem::create_directories(m_root / "datagx" / "markers");
            std::ofstream(m_root / "datagx" / "markers" / (std::string(type) + ".gxm")) << "x";
        }
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        // The former instance is kept so that TearDown can put it back before m_folders is
        // destroyed.
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        ASSERT_TRUE(parent.create(nullptr, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The editor goes first, while its parent window and the data folders still exist. The
        // folder on disk is removed after the former data folders are back in place.
        editor.reset();
        parent.destroy();
        enDataFolders::replaceInstance(m_previousFolders);
        std::filesystem::remove_all(m_root);
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enDebugPrimitives::instance().clear();
        wsEditorWindowTest::TearDown();
    }

    // One marker per position, typed in turn arrow, cone, flag, ...
    static enMarkerList* placeList(const char* name, const std::vector<geF3v>& positions)
    {
        static constexpr const char* kTypes[] = {kArrow, kCone, kFlag};
        enMarkerList* list = enMarkerManager::instance().createList(enName(name));
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            enMarker marker;
            // Index 3 is an arrow again, since 3 % 3 = 0.
            marker.type = enName(kTypes[i % 3]);
            marker.setDirection({0.0f, 0.0f, 1.0f});
            marker.setPosition(positions[i]);
            list->append(marker);
        }
        return list;
    }

    void openEditor()
    {
        editor = std::make_unique<wsMarkerEditor>();
        // A failed assertion returns from this helper and not from the test that called it.
        ASSERT_TRUE(editor->open(parent));
    }

    // The rows selected as a click leaves them, then the view's click.
    void clickRows(wsUIListView& view, const std::vector<int>& rows, int code = win32::notifyCode::click)
    {
        // The old selection is cleared first, so the rows given are exactly the ones selected when
        // the editor is told of the click.
        for (int i = 0; i < view.getItemCount(); ++i)
            view.setSelected(i, false);
        for (int row : rows)
            view.setSelected(row, true);
        const win32::NotifyHeader header{view.handle(), 0, code};
        // The message is sent and not posted, so the editor has handled it before the header on
        // the stack goes away.
        win32::sendMessage(editor->window().handle(), win32::message::notify, 0,
                           reinterpret_cast<win32::LParam>(&header));
    }
    // Chooses the list by its name.
    void chooseList(const char* name)
    {
        wsUIListView& lists = *editor->listsView();
        for (int row = 0; row < lists.getItemCount(); ++row)
        {
            char text[128];
            lists.getItemText(row, 0, text, sizeof text);
            if (std::string(text) == name)
            {
                clickRows(lists, {row});
                return;
            }
        }
        // Does not stop the test; it goes on with whatever list was chosen before.
        ADD_FAILURE() << "no list " << name;
    }
    void command(int id)
    {
        win32::sendMessage(editor->window().handle(), win32::message::command, win32::packCommand(id), 0);
    }
    // The number counts from the first user message. The tests use 1 to insert, 2 to delete, 3 and
    // 4 to step forward and back, and 5 and 6 to cycle the type up and down.
    void userMessage(int n)
    {
        win32::sendMessage(editor->window().handle(), win32::message::user + static_cast<win32::MessageId>(n), 0, 0);
    }

    std::string cell(wsUIListView& view, int row, int column) const
    {
        char text[128];
        view.getItemText(row, column, text, sizeof text);
        return text;
    }
    // Reads the view itself, so tests can compare what is shown with the editor's own
    // selectedMarkerRow().
    std::vector<int> selectedMarkerRows() const
    {
        std::vector<int> rows;
        const wsUIListView& view = *editor->markerView();
        for (int i = 0; i < view.getItemCount(); ++i)
            if (view.isSelected(i))
                rows.push_back(i);
        return rows;
    }
    // Tests place markers at different x values, so the list of x values shows order, copies and
    // removals in one comparison.
    static std::vector<float> xsOf(const enMarkerList& list)
    {
        std::vector<float> xs;
        for (const enMarker& marker : list.getMarkers())
            xs.push_back(marker.getPosition().x);
        return xs;
    }
    // A reference to the camera's own matrix, so a test that writes to it moves the camera.
    static geF44m& camera() { return enCameraManager::instance().getCamera(0).current; }

    wsWindow parent;
    std::unique_ptr<wsMarkerEditor> editor;

private:
    std::filesystem::path m_root;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
};
