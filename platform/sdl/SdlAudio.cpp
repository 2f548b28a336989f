/*
 * Plays the headless mixer's sound through an SDL output device. createDevice() opens the output,
 * or reuses one still open, and wraps the mixer's device in one that forwards its calls and shares
 * ownership of the output. SDL then calls pullMixed() whenever it needs frames, which drives the
 * mixer. SdlAudio keeps only a weak reference, so the output closes with the last device made on
 * it.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/dsound/headless/dsHeadlessBackend.h"
#include "platform/dsound/headless/dsHeadlessMachine.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Thread.h"

#include <SDL.h>

namespace sdl {

namespace {

constexpr int kChannels = 2;

// The sound streams' workers ask to run before the rest; SDL asks the host
// (the scheduler, else RealtimeKit), which may refuse.
bool raiseWithSdl(win32::ThreadPriority priority)
{
    return priority == win32::ThreadPriority::TimeCritical &&
           SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) == 0;
}

void pullMixed(void*, Uint8* stream, int bytes)
{
    // bytes covers both channels: a pull of 1024 frames arrives as 4096 bytes, and 4096 / (2 * 2)
    // gives 1024 again.
    const auto frames = static_cast<std::uint32_t>(bytes) / (kChannels * sizeof(std::int16_t));
    dsHeadlessMachine::current().pull(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace

// One opened output device; closed when the last sound device made on it goes.
struct SdlAudio::Output {
    SDL_AudioDeviceID id = 0;

    bool open(std::string& whyNot)
    {
        // SDL counts the users of a subsystem, so each success here needs one SDL_QuitSubSystem,
        // either on the failed open below or in the destructor.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            whyNot = SDL_GetError();
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(kDsOutputRate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kChannels;
        wanted.samples = SdlAudio::kPullFrames;
        wanted.callback = pullMixed;
        // No changes allowed: SDL converts, so the mixer's format always holds.
        id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (id == 0) {
            whyNot = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL opens a device paused; the callback doesn't run until this call.
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    ~Output()
    {
        if (id == 0)
            return;
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

// The headless device, kept company by the output it plays through.
class SdlSoundDevice final : public dsDevice {
public:
    SdlSoundDevice(std::unique_ptr<dsDevice> mixer, std::shared_ptr<SdlAudio::Output> output)
        : mixer_(std::move(mixer)), output_(std::move(output))
    {
    }

    dsResult getCaps(dsCaps& caps) override { return mixer_->getCaps(caps); }
    dsResult setCooperativeLevel(win32::WindowHandle window) override { return mixer_->setCooperativeLevel(window); }
    dsResult createBuffer(const dsBufferDesc& desc, std::unique_ptr<dsBuffer>& buffer) override
    {
        return mixer_->createBuffer(desc, buffer);
    }
    dsResult duplicateBuffer(dsBuffer& original, std::unique_ptr<dsBuffer>& duplicate) override
    {
        return mixer_->duplicateBuffer(original, duplicate);
    }

private:
    std::unique_ptr<dsDevice> mixer_;
    // Declared after mixer_ so that it is destroyed first: if this is the last reference, the
    // callback has stopped before the mixer's device goes.
    std::shared_ptr<SdlAudio::Output> output_;
};

}  // namespace

SdlAudio::~SdlAudio()
{
    uninstall();
}

void SdlAudio::install()
{
    dsSetBackend(this);
    win32::setPriorityRequest(raiseWithSdl);
    installed_ = true;
}

void SdlAudio::uninstall()
{
    // An object that isn't installed leaves the global backend and priority hook alone, as they
    // may be another's.
    if (!installed_)
        return;
    dsSetBackend(nullptr);
    win32::setPriorityRequest(nullptr);
    installed_ = false;
}

dsResult SdlAudio::createDevice(std::unique_ptr<dsDevice>& device)
{
    device.reset();
    std::shared_ptr<Output> output = output_.lock();
    if (!output) {
        output = std::make_shared<Output>();
        if (!output->open(whyNot_)) {
            win32::outputDebugString("SdlAudio: no sound output - " + whyNot_ + "\n");
            return dsError::Generic;
        }
        output_ = output;
    }
    std::unique_ptr<dsDevice> mixer;
    // If this fails on a newly opened output, the local pointer is its only owner, so returning
    // closes it again.
    if (const dsResult result = dsHeadlessBackend::instance().createDevice(mixer); dsFailed(result))
        return result;
    whyNot_.clear();
    device = std::make_unique<SdlSoundDevice>(std::move(mixer), std::move(output));
    return dsError::Ok;
}

void SdlAudio::lock()
{
    // With no output open there is no callback to hold off, and the call does nothing.
    if (const std::shared_ptr<Output> output = output_.lock())
        SDL_LockAudioDevice(output->id);
}

void SdlAudio::unlock()
{
    if (const std::shared_ptr<Output> output = output_.lock())
        SDL_UnlockAudioDevice(output->id);
}

}  // namespace sdl
