/*
 * Creates the one holder on first use and resets it through the same install calls that replace
 * its parts.
 */
#include "framework/app/wsSubsystems.h"

wsSubsystems& wsSubsystems::instance()
{
    // Never destroyed: parts may be asked for during program exit.
    static wsSubsystems* subsystems = new wsSubsystems;
    return *subsystems;
}

void wsSubsystems::restoreDefaults()
{
    // A bare nullptr would fit every install overload; the cast picks one. Replaced parts are not
    // deleted.
    install(static_cast<wsGraphicsDevice*>(nullptr));
    install(static_cast<wsVideoDevice*>(nullptr));
    install(static_cast<wsInputDevice*>(nullptr));
    install(static_cast<wsSoundDevice*>(nullptr));
    install(static_cast<wsNetworkDevice*>(nullptr));
    install(static_cast<wsTextLanguage*>(nullptr));
    install(static_cast<wsFlowLoaderMaker*>(nullptr));
    install(static_cast<wsDebugOutput*>(nullptr));
    install(static_cast<wsMainWindowMenus*>(nullptr));
    install(static_cast<wsEditorHost*>(nullptr));
    install(static_cast<wsGameServices*>(nullptr));
}
