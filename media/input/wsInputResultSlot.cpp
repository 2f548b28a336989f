/*
 * Logs a failing input call once when the failure starts. report compares each result with the
 * stored one and logs only a change to a failure, with the text that logLine finds in the table.
 */
#include "media/input/wsInputResultSlot.h"

#include "core/text/enLog.h"

#include <array>

namespace
{
struct ResultLine
{
    diResult code;
    const char* line;
};

constexpr std::array kLines = {
    ResultLine{diError::OtherAppHasPriority, "wsInputDeviceCtrl: error - DIERR_OTHERAPPHASPRIO\n"},
    ResultLine{diError::NotAcquired, "wsInputDeviceCtrl: error - DIERR_NOTACQUIRED\n"},
    ResultLine{diError::NotInitialized, "wsInputDeviceCtrl: error - DIERR_NOTINITIALISED\n"},
    ResultLine{diError::InputLost, "wsInputDeviceCtrl: error - DIERR_INPUTLOST\n"},
    ResultLine{diError::InvalidParam, "wsInputDeviceCtrl: error - DIERR_INVALIDPARAM\n"},
    ResultLine{diError::Unplugged, "wsInputDeviceCtrl: error - DIERR_UNPLUGGED\n"},
    ResultLine{diError::NotExclusiveAcquired, "wsInputDeviceCtrl: error - DIERR_NOTEXCLUSIVEACQUIRED\n"},
    ResultLine{diError::IncompleteEffect, "wsInputDeviceCtrl: error - DIERR_INCOMPLETEEFFECT\n"},
    ResultLine{diError::DeviceFull, "wsInputDeviceCtrl: error - DIERR_DEVICEFULL\n"},
    ResultLine{diError::Unsupported, "wsInputDeviceCtrl: error - DIERR_UNSUPPORTED\n"},
    ResultLine{diError::DeviceNotRegistered, "wsInputDeviceCtrl: error - DIERR_DEVICENOTREG\n"},
};
constexpr const char* kOtherLine = "wsInputDeviceCtrl: error\n";
} // namespace

void wsInputResultSlot::report(diResult result)
{
    // Folded into Ok before the comparison, so Ok followed by False is no change.
    if (result == diError::False)
        result = diError::Ok;
    if (result == m_last)
        return;
    // Success is stored as well, so InputLost, InputLost, Ok, InputLost logs twice: at the first
    // and the last.
    m_last = result;
    if (result != diError::Ok)
        logPrintf("%s", logLine(result));
}

const char* wsInputResultSlot::logLine(diResult result)
{
    for (const ResultLine& entry : kLines)
    {
        if (entry.code == result)
            return entry.line;
    }
    // Codes outside the table share this line, so the log does not tell them apart.
    return kOtherLine;
}
