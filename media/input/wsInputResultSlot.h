#pragma once

#include "platform/dinput/diTypes.h"

// The last result of one kind of game-controller call, so that a failure
// is logged once when it begins and not at every step it lasts. A result of
// 1 (success, nothing to do) counts as success.
class wsInputResultSlot
{
public:
    // Stores the result; logs it when it is a failure that differs from the last.
    void report(diResult result);
    diResult last() const { return m_last; }

    // The log line of a result ("wsInputDeviceCtrl: error - ...\n").
    static const char* logLine(diResult result);

private:
    diResult m_last = diError::Ok;
};
