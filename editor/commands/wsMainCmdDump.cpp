/*
 * Sends the variant's manager to the log, and returns true even when neither matches.
 */
#include "editor/commands/wsMainCmdDump.h"

#include "core/text/enNameManager.h"
#include "media/input/wsInputManager.h"

bool wsMainCmdDump::run()
{
    if (m_variant == kNames)
        enNameManager::instance().dump();
    else if (m_variant == kInput)
        wsInputManager::instance().dump();
    return true;
}
