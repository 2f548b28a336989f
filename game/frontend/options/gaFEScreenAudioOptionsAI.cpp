/*
 * Turns the broker values of three sliders into the volumes in use for as long as the page is
 * open. start() notes the current volumes, copies them to the sliders and makes two preview
 * sounds, both silent. Each update() then carries the sliders over to the settings, flags and
 * previews the active one, and handles input last. The controller is made in start(), and update()
 * does nothing until it exists.
 */
#include "game/frontend/options/gaFEScreenAudioOptionsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaShownNumber.h"

#include <cstdio>
#include <string>

namespace
{
constexpr std::int32_t kFirstSlider = 1;
constexpr std::int32_t kEffectsSlider = 2;
constexpr std::int32_t kEngineSlider = 3;
constexpr const char* kEngineSound = "vehicles/rev9";
constexpr const char* kAmbientSound = "Environment/birds";
constexpr float kPreviewRevs = 0.8f;

// The broker names of one slider: its level, the percentage shown beside it and the flag that is
// true while it is the active control.
struct AudioSlider
{
    const char* value;
    const char* text;
    const char* fader;
};
// In control order: music, effects, engine.
constexpr AudioSlider kSliders[3] = {
    {"Frontend/AudioOptions/MusicVolume", "Frontend/AudioOptions/MusicVolumeText", "Frontend/AudioOptions/MusicFader"},
    {"Frontend/AudioOptions/SFXVolume", "Frontend/AudioOptions/SFXVolumeText", "Frontend/AudioOptions/SFXFader"},
    {"Frontend/AudioOptions/EngineVolume", "Frontend/AudioOptions/EngineVolumeText",
     "Frontend/AudioOptions/EngineFader"},
};

std::string percentText(float volume)
{
    // A 32-bit int takes at most 11 characters, so with the percent sign and the terminator no
    // more than 13 bytes are used.
    char text[24];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(gaShownNumber::percent(volume)));
    return text;
}

// Shared by applying and restoring, so the settings and the fader change together. Only the music
// goes to the fader's ceiling; preview() reads the other two back from the settings.
void setVolumes(float music, float effects, float engine)
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    settings.setMusicVolume(music);
    settings.setSFXVolume(effects);
    settings.setEngineVolume(engine);
    enFader::instance().ceiling = music;
}
} // namespace

gaFEScreenAudioOptionsAI::gaFEScreenAudioOptionsAI() : enAI(enName(kClassName))
{
}

// Defaulted here and not in the header, which only declares the voice and emitter classes:
// unique_ptr needs the complete types to delete them.
gaFEScreenAudioOptionsAI::~gaFEScreenAudioOptionsAI() = default;

std::unique_ptr<enAI> gaFEScreenAudioOptionsAI::create() const
{
    return std::make_unique<gaFEScreenAudioOptionsAI>();
}

void gaFEScreenAudioOptionsAI::start(enEntity&)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    // Taken before applyVolumes() first writes the settings, so that back has the levels from
    // before the page touched them.
    m_startVolumes = {settings.getMusicVolume(), settings.getSFXVolume(), settings.getEngineVolume()};
    // A control that is already active is kept; the first slider is taken only when there is none.
    if (enUIBrokerAccess::instance().getActive() == gaFrontendScreenController::kNothing)
        m_controller->setActiveControl(kFirstSlider);
    // Has to come before applyVolumes() at the end of start(), which would otherwise set the
    // volumes from whatever the broker held.
    for (std::size_t i = 0; i < m_startVolumes.size(); ++i)
        enBroker::instance().setFloat(enName(kSliders[i].value), m_startVolumes[i]);

    m_voice = std::make_unique<enEngineVoice>(enName(kEngineSound));
    // Both sounds begin at volume 0 and stay in place while the page is open; preview() changes
    // only their volume, so an inactive slider's sound is silent or fading.
    m_voice->volume = 0.0f;
    m_voice->revs = kPreviewRevs;
    m_voice->changed = true;
    m_ambient = std::make_unique<enSoundEmitter>(enName(kAmbientSound));
    m_ambient->volume = 0.0f;
    m_ambient->play = true;
    m_ambient->loop = true;
    m_ambient->changed = true;
    applyVolumes();
}

void gaFEScreenAudioOptionsAI::applyVolumes()
{
    enBroker& broker = enBroker::instance();
    float values[3];
    for (std::size_t i = 0; i < 3; ++i)
    {
        values[i] = broker.getFloat(enName(kSliders[i].value));
        broker.setString(enName(kSliders[i].text), enName(percentText(values[i]).c_str()));
    }
    // The music follows its slider at once.
    setVolumes(values[0], values[1], values[2]);
}

void gaFEScreenAudioOptionsAI::setFaderFlag(std::int32_t control, bool active)
{
    // The control indexes the table after subtracting 1, so only 1 to 3 may pass.
    if (control < kFirstSlider || control > kEngineSlider)
        return;
    enBroker::instance().setBool(enName(kSliders[control - kFirstSlider].fader), active);
}

// The active slider's sound takes its setting at once, and the other fades by kPreviewFade per
// update: an engine at 0.6 falls to 0.5, then to about 0.42. The music slider has no sound here,
// so both fade while it is active.
void gaFEScreenAudioOptionsAI::preview(std::int32_t active)
{
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    m_voice->volume = active == kEngineSlider ? settings.getEngineVolume() : m_voice->volume * kPreviewFade;
    m_ambient->volume = active == kEffectsSlider ? settings.getSFXVolume() : m_ambient->volume * kPreviewFade;
    m_voice->changed = true;
    m_ambient->changed = true;
}

// The fader's target goes back too, or the music would keep the abandoned
// slider's level while the setting says otherwise.
void gaFEScreenAudioOptionsAI::restoreVolumes()
{
    setVolumes(m_startVolumes[0], m_startVolumes[1], m_startVolumes[2]);
}

void gaFEScreenAudioOptionsAI::update(enEntity&)
{
    // m_done keeps the page still after back: another applyVolumes() would read the abandoned
    // sliders again and undo the restored volumes.
    if (!m_controller || m_controller->changePending() || m_done)
        return;
    // Comes before preview(), which takes its levels from the settings written here, so the sound
    // follows the slider in the same update.
    applyVolumes();
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    for (std::int32_t control = kFirstSlider; control <= kEngineSlider; ++control)
        setFaderFlag(control, active == control);
    preview(active);

    const std::int32_t result = m_controller->process(true);
    if (result >= kFirstSlider && result <= kEngineSlider)
    {
        // Nothing needs copying first, as applyVolumes() has already put the slider levels into
        // the settings.
        saveOptionsFile();
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
    }
    else if (result == gaFrontendScreenController::kBack)
    {
        restoreVolumes();
        m_controller->requestChange(gaFEScreenOptionsAI::kScreen);
        m_done = true;
    }
    m_controller->tick();
}
