/*
 * Registers the emitter with the hub; the destructor's unregister adds nothing if the owner
 * already called it.
 */
#include "framework/playback/enSoundEmitter.h"

enSoundEmitter::enSoundEmitter(enName sound)
    : soundName(sound)
    , m_handle(enSoundManager::instance().makeHandle())
{
    enSoundManager::instance().registerEmitter(*this);
}

enSoundEmitter::~enSoundEmitter()
{
    unregister();
}

void enSoundEmitter::unregister()
{
    enSoundManager::instance().unregisterEmitter(*this);
}
