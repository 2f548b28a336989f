// The process's table of dialog objects by name (indexed by the name's id),
// which refuses a second dialog under a name that is taken. It owns what it
// holds; its objects are empty placeholders, since no editor keeps a dialog
// here. Main thread only.
#pragma once

#include "core/text/enName.h"
#include "framework/shell/wsMessageHandler.h"

#include <memory>
#include <vector>

class wsDialogRegistry
{
public:
    static constexpr const char* kTakenFormat = "Cannot create another Dialog Box with this name: '%s'";

    // What the registry stores: a dialog handler that does nothing yet.
    class Entry : public wsMessageHandler
    {
    public:
        void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
    };

    // Made on first use; lives until the program ends.
    static wsDialogRegistry& instance();

    // A new object stored under the name; null, after an error box, when the name is taken.
    Entry* create(enName name);
    Entry* get(enName name) const;
    // A previous object under the name is destroyed.
    void set(enName name, std::unique_ptr<Entry> entry);
    // Destroys the object; its slot stays, empty.
    void remove(enName name);
    void clear() { m_entries.clear(); }

    int getSlotCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::unique_ptr<Entry>* slot(enName name);

    std::vector<std::unique_ptr<Entry>> m_entries;
};
