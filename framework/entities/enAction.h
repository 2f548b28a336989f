#pragma once

// A deferred one-shot action: queued with enActionManager, run once at the
// start of the next fixed step, then destroyed.
class enAction
{
public:
    virtual ~enAction() = default;
    virtual void run() = 0;
};
