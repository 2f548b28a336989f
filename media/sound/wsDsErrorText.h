#pragma once

#include "platform/dsound/dsTypes.h"

// The names the sound layer's log lines give result codes, each ending in
// a line break: the long list of the primary buffer's start, and the short
// one of buffer creation.
class wsDsErrorText
{
public:
    static const char* primaryBuffer(dsResult code); // "Unknown return code\n" for others
    static const char* bufferCreation(dsResult code); // "Unknown error\n" for others
};
