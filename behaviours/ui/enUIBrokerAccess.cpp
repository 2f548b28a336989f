/*
 * Shared UI state is kept in the broker as integers and flags under path names, and the calls here
 * build the key and pass the value through. Input producers enter by publishControl, which decides
 * whose event counts; widgets read that event, and handFocus turns it into a new active element.
 */
#include "behaviours/ui/enUIBrokerAccess.h"

#include "core/broker/enBroker.h"

#include <cstdio>
#include <string>

enUIBrokerAccess& enUIBrokerAccess::instance()
{
    static enUIBrokerAccess* access = new enUIBrokerAccess();
    return *access;
}

// The reference is to the slot itself: after selectedKey(3) and then selectedKey(4), both results
// name UI4/Selected. Copy the name to keep it.
const enName& enUIBrokerAccess::intern(const char* path)
{
    m_slot = enName(path);
    return m_slot;
}

std::int32_t enUIBrokerAccess::getActive()
{
    return enBroker::instance().getInt(activeKey());
}

void enUIBrokerAccess::setActive(std::int32_t id)
{
    enBroker::instance().setInt(activeKey(), id);
}

std::int32_t enUIBrokerAccess::getControl()
{
    return enBroker::instance().getInt(controlKey());
}

void enUIBrokerAccess::setControl(std::int32_t code)
{
    enBroker::instance().setInt(controlKey(), code);
}

std::int32_t enUIBrokerAccess::getLastControl()
{
    return enBroker::instance().getInt(lastControlKey());
}

const enName& enUIBrokerAccess::activeKey()
{
    return intern(kActivePath);
}

const enName& enUIBrokerAccess::controlKey()
{
    return intern(kControlPath);
}

const enName& enUIBrokerAccess::lastControlKey()
{
    return intern(kLastControlPath);
}

const enName& enUIBrokerAccess::selectedKey(std::int32_t elementId)
{
    return elementKey(kSelectedKey, elementId);
}

bool enUIBrokerAccess::isSelected(std::int32_t elementId)
{
    return enBroker::instance().getBool(selectedKey(elementId));
}

void enUIBrokerAccess::setSelected(std::int32_t elementId, bool selected)
{
    enBroker::instance().setBool(selectedKey(elementId), selected);
}

const enName& enUIBrokerAccess::elementKey(const char* key, std::int32_t elementId)
{
    // The first call just measures: key Selected with id 12 gives 13 characters, and the buffer
    // takes 14 for the terminator.
    const int length = std::snprintf(nullptr, 0, "UI%d/%s", elementId, key ? key : "");
    std::string path(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(path.data(), path.size(), "UI%d/%s", elementId, key ? key : "");
    return intern(path.c_str());
}

void enUIBrokerAccess::publishControl(std::int32_t code, std::int32_t device, std::int32_t held)
{
    enBroker& broker = enBroker::instance();
    if (broker.getInt(intern(kControllerPath)) != device)
    {
        // An idle device must not wipe the owner's event: while the keyboard (1) owns the UI, code
        // 0 from the pad (2) ends here, but code 4 makes the pad the owner.
        if (code == 0)
            return;
        broker.setInt(intern(kControllerPath), device);
    }
    // The owner's code 0 is written too, which clears its event of the step before.
    setControl(code);
    broker.setInt(intern(kHeldControlPath), held);
}

std::int32_t enUIBrokerAccess::getHeldControl()
{
    return enBroker::instance().getInt(intern(kHeldControlPath));
}

void enUIBrokerAccess::setDevice(std::int32_t device)
{
    enBroker::instance().setInt(intern(kControllerPath), device);
}

bool enUIBrokerAccess::editorsOpen()
{
    static const enName key(kEditorsOpenPath); // interned once: asked for every tick
    return enBroker::instance().getInt(key) > 0;
}

void enUIBrokerAccess::handFocus(std::int32_t code, std::int32_t onAccept, std::int32_t onBack)
{
    constexpr std::int32_t kAccept = 4;
    constexpr std::int32_t kBack = 5;
    if (code == kAccept && onAccept != 0)
        setActive(onAccept);
    else if (code == kBack && onBack != 0)
        setActive(onBack);
}
