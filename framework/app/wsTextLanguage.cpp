/*
 * Logs that the text tables are absent; the language number is ignored.
 */
#include "framework/app/wsTextLanguage.h"

void wsTextLanguage::setLanguage(int)
{
    m_absent.report("gaLocal: absent - the language is not applied\n");
}
