#pragma once

#include "framework/app/wsTextLanguage.h"

// Where set-up's language, read from the registry, reaches the text tables:
// it makes the language current in gaLocal. The program installs one in
// wsSubsystems.
class gaLocalLanguage : public wsTextLanguage
{
public:
    void setLanguage(int language) override;
};
