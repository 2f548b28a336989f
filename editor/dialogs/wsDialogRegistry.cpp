/*
 * Keeps the dialog objects in a vector in which a name's id is the index, so a lookup is a range
 * check and one access. An empty slot and an id past the end both mean that the name is free.
 * create() builds on get() and set(), and a name given up through remove() can be created again.
 */
#include "editor/dialogs/wsDialogRegistry.h"

#include "platform/win32/MessageBox.h"

#include <string>

wsDialogRegistry& wsDialogRegistry::instance()
{
    static wsDialogRegistry registry;
    return registry;
}

std::unique_ptr<wsDialogRegistry::Entry>* wsDialogRegistry::slot(enName name)
{
    const std::int32_t id = name.getId();
    if (id < 0 || static_cast<std::size_t>(id) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<std::size_t>(id)];
}

wsDialogRegistry::Entry* wsDialogRegistry::create(enName name)
{
    if (get(name) != nullptr)
    {
        const char* text = name.getText();
        std::string shown = kTakenFormat;
        shown.replace(shown.find("%s"), 2, text ? text : "");
        win32::messageBox(win32::WindowHandle::None, shown, "", win32::MessageBoxIcon::Error);
        return nullptr;
    }
    auto entry = std::make_unique<Entry>();
    // Taken before the move, which leaves entry empty.
    Entry* made = entry.get();
    set(name, std::move(entry));
    return made;
}

wsDialogRegistry::Entry* wsDialogRegistry::get(enName name) const
{
    const std::int32_t id = name.getId();
    if (id < 0 || static_cast<std::size_t>(id) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<std::size_t>(id)].get();
}

void wsDialogRegistry::set(enName name, std::unique_ptr<Entry> entry)
{
    const std::int32_t id = name.getId();
    if (id < 0)
        return;
    // Id 7 in a table of 3 slots grows it to 8 and leaves slots 3 to 6 empty. Growing moves the
    // owning pointers but not the objects, so an Entry pointer handed out earlier stays valid,
    // while a pointer from slot() does not.
    if (static_cast<std::size_t>(id) >= m_entries.size())
        m_entries.resize(static_cast<std::size_t>(id) + 1);
    m_entries[static_cast<std::size_t>(id)] = std::move(entry);
}

void wsDialogRegistry::remove(enName name)
{
    if (std::unique_ptr<Entry>* held = slot(name))
        held->reset();
}
