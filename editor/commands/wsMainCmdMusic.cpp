/*
 * Asks for a music file and hands its name to the shared fader. Any variant but kPlay, and any
 * choice that yields no name, leaves the fader as it was.
 */
#include "editor/commands/wsMainCmdMusic.h"

#include "core/files/enDataFolders.h"
#include "core/services/enFader.h"

namespace
{

constexpr float kMusicLevel = 1.0f;

} // namespace

wsMainCmdMusic::wsMainCmdMusic(int variant, const wsWindow* owner)
    : wsMainCmd(kClassName), m_variant(variant), m_owner(owner)
{
}

wsMediaFileChoice& wsMainCmdMusic::choice()
{
    // Case matters when extensions are matched, so each is listed in both cases.
    static wsMediaFileChoice music("\\DataAudio\\", {".wav", ".mid", ".WAV", ".MID", ".mp3", ".MP3"},
                                   "Not a midi, mp3 or wav file\n");
    return music;
}

bool wsMainCmdMusic::run()
{
    if (m_variant != kPlay)
        return true;
    const wsMediaFileChoice::Setup setup{
        "Play Audio",
        {{"Mp3 files", "*.mp3"}, {"Midi files", "*.mid"}, {"Wav files", "*.wav"}},
        enDataFolders::instance().getAudioPath()};
    std::string name;
    if (choice().choose(m_owner, setup, name) != wsMediaFileChoice::Result::Named)
        return true;
    // The fader is shared, so the fields for this track are set before start is called.
    enFader& fader = enFader::instance();
    fader.ceiling = kMusicLevel;
    fader.state = enFader::kIdle;
    fader.trackName = enName(name.c_str());
    fader.soundBankName = fader.trackName;
    fader.start();
    return true;
}
