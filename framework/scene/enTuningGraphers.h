#pragma once

// The race game's tuning graphers as the per-step services see them: the
// race library installs its list in enServiceSlot<enTuningGraphers>, and
// every step after the entity tick updates the active ones. While none is
// installed there is nothing to update.
class enTuningGraphers
{
public:
    virtual ~enTuningGraphers() = default;

    // One update of every grapher whose active flag is set.
    virtual void updateActive() = 0;
};
