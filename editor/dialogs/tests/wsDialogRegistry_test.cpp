/*
 * Checks that the registry keeps one entry per name in slots indexed by the name's id, and that a
 * duplicate is refused with an error box.
 */
#include "editor/dialogs/wsDialogRegistry.h"

#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

namespace
{

TEST(wsDialogRegistryTest, TakenNameIsRefusedOnceAndKeepsTheStoredObject)
{
    wsDialogRegistry registry;
    win32::MessageBoxRecorder boxes;
    const enName name("DialogRegistryTest/Options");
    wsDialogRegistry::Entry* first = registry.create(name);
    ASSERT_NE(first, nullptr);
    // The slots reach just far enough for this id: a name with id 12 would need 13 slots, 0 to 12.
    EXPECT_EQ(registry.getSlotCount(), name.getId() + 1);
    EXPECT_EQ(registry.create(name), nullptr);
    EXPECT_EQ(registry.get(name), first);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Cannot create another Dialog Box with this name: 'DialogRegistryTest/Options'");
    EXPECT_EQ(boxes.requests()[0].caption, "");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
}

TEST(wsDialogRegistryTest, RemoveLeavesAnEmptySlotAndSetReplaces)
{
    wsDialogRegistry registry;
    const enName name("DialogRegistryTest/Other");
    EXPECT_EQ(registry.get(name), nullptr); // past the end
    registry.set(name, std::make_unique<wsDialogRegistry::Entry>());
    ASSERT_NE(registry.get(name), nullptr);
    registry.remove(name);
    EXPECT_EQ(registry.get(name), nullptr);
    // Removing empties the slot without shrinking the table, and the name can then be created
    // again.
    EXPECT_EQ(registry.getSlotCount(), name.getId() + 1);
    EXPECT_NE(registry.create(name), nullptr);
    registry.clear();
    // Unlike remove, clear drops the slots themselves.
    EXPECT_EQ(registry.getSlotCount(), 0);
}

} // namespace
