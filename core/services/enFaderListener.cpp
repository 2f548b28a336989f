/*
 * Clears the fader's pointer to a listener when that listener is destroyed.
 */
#include "core/services/enFaderListener.h"

#include "core/services/enFader.h"

enFaderListener::~enFaderListener()
{
    enFader::forgetListener(this);
}
