/*
 * Holds the shared set of hooks, created on first use.
 */
#include "render/device/wsDxRendererHooks.h"

wsDxRendererHooks& wsDxRendererHooks::instance()
{
    static wsDxRendererHooks hooks;
    return hooks;
}
