/*
 * Passes a language index unchanged to the shared gaLocal instance.
 */
#include "game/race/text/gaLocalLanguage.h"

#include "game/race/text/gaLocal.h"

void gaLocalLanguage::setLanguage(int language)
{
    gaLocal::instance().setLanguage(language);
}
