#pragma once

#include "core/text/enName.h"

// What a scene file job asks of the scene manager once the file queue has
// served it: the world reset, the current scene, and the listeners' calls.
// The scene manager installs itself in enServiceSlot<enSceneFileHost>;
// while no host is installed a load only replaces the egg lists and hatches.
class enSceneFileHost
{
public:
    virtual ~enSceneFileHost() = default;

    // The whole scene reset, before a load that asks for it.
    virtual void resetScene() = 0;
    // Success: the requested scene becomes current; failure: "Default".
    virtual void setCurrent(bool success) = 0;
    // After every load that read the file, whether its text was good or not.
    virtual void sceneLoaded(enName sceneFile) = 0;
    // After a successful write: reload when pending, then the listeners.
    virtual void sceneSaved(enName sceneFile) = 0;
};
