/*
 * Keeps one unowned pointer that install overwrites and installed reads back.
 */
#include "render/frame/wsDxVideoPicture.h"

namespace
{
wsDxVideoPicture* s_picture = nullptr;
} // namespace

void wsDxVideoPicture::install(wsDxVideoPicture* picture)
{
    s_picture = picture;
}

wsDxVideoPicture* wsDxVideoPicture::installed()
{
    return s_picture;
}
