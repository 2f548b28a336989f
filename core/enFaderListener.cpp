/*
 * Has enFader forget a listener at the moment the listener is destroyed.
 */
#include "core/enFaderListener.h"

#include "core/enFader.h"

enFaderListener::~enFaderListener()
{
    enFader::forgetListener(this);
}
