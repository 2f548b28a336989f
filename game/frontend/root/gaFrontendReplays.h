#pragma once

#include "framework/app/wsAbsentNotice.h"

// Where the frontend root reaches the replay store: before a race that is
// not a replay it empties the store, so the race records afresh. The replay
// store installs its own; absent, clearing says so once in the log.
class gaFrontendReplays
{
public:
    static gaFrontendReplays& instance();
    // Null puts the absent one back; the installer keeps ownership.
    static void install(gaFrontendReplays* replays);

    virtual ~gaFrontendReplays() = default;

    virtual void clear();

private:
    wsAbsentNotice m_absent;
};
