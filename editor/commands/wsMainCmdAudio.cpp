/*
 * Runs one of four sound debugging actions picked by the variant. Only playing a sound opens the
 * dialog; the others act at once on the sound manager or on a broker setting.
 */
#include "editor/commands/wsMainCmdAudio.h"

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "framework/playback/enSoundManager.h"
#include "media/sound/wsDsSoundManager.h"

wsMainCmdAudio::wsMainCmdAudio(int variant, const wsWindow* owner)
    : wsMainCmd(kClassName), m_variant(variant), m_owner(owner)
{
}

wsMediaFileChoice& wsMainCmdAudio::choice()
{
    // Extensions are matched with their case, so both spellings are listed; "hit.Wav" matches
    // neither.
    static wsMediaFileChoice sound("\\DataAudio\\", {".wav", ".WAV"}, "Not a midi or wav file\n");
    return sound;
}

bool wsMainCmdAudio::run()
{
    switch (m_variant)
    {
    case kPlaySound:
        playSound();
        break;
    case kStats:
        wsDsSoundManager::instance().printStats();
        break;
    case kTogglePositions:
    {
        wsDsSoundManager& sounds = wsDsSoundManager::instance();
        sounds.setPositionUpdates(!sounds.positionUpdates());
        break;
    }
    case kToggleSound:
    {
        enBroker& broker = enBroker::instance();
        const enName path(kSoundEnabledPath);
        // Writes back the opposite of the value just read, so each run flips the setting.
        broker.setBool(path, !broker.getBool(path));
        break;
    }
    default:
        break;
    }
    return true;
}

void wsMainCmdAudio::playSound()
{
    const wsMediaFileChoice::Setup setup{"Play Audio", {{"Wav files", "*.wav"}},
                                         enDataFolders::instance().getAudioPath()};
    std::string name;
    // The name has lost its folder and extension by now; any other result plays nothing.
    if (choice().choose(m_owner, setup, name) == wsMediaFileChoice::Result::Named)
        enSoundManager::instance().playSound(enName(name.c_str()));
}
