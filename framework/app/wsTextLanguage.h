#pragma once

#include "framework/app/wsAbsentNotice.h"

// Where the language that set-up reads from the registry goes: the game's
// text tables. This base is the absent text tables: the number is noted in
// the log and changes nothing; the texts subsystem overrides it.
class wsTextLanguage
{
public:
    virtual ~wsTextLanguage() = default;

    // language: 0 English, 1 German, 2 French, 3 Italian, 4 Spanish, 5 Portuguese
    virtual void setLanguage(int language);

private:
    wsAbsentNotice m_absent;
};
