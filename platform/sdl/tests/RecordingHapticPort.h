// A haptic device that keeps every call made to it, for the force-feedback
// tests: which effects it plays (and whether it can rumble) is the test's choice.
#pragma once

#include "platform/sdl/HapticPort.h"

#include <set>
#include <string>
#include <vector>

namespace sdl::testing {

// One recorded call. Fields the call does not carry hold fillers: a rumble has id -1, and run,
// halt and remove have a default effect and strength 0.
struct HapticCall {
    std::string what;  // "upload", "change", "run", "halt", "remove", "rumble"
    int id = -1;
    HapticEffect effect;
    std::uint16_t strength = 0;
};

// Kept outside the port, so a test can still read the calls, and see the port's destruction
// counted, once the port is gone.
struct HapticRecord {
    std::vector<HapticCall> calls;
    int released = 0;

    // Returns copies in call order; a name that was never recorded gives an empty list.
    std::vector<HapticCall> only(const std::string& what) const
    {
        std::vector<HapticCall> found;
        for (const HapticCall& call : calls) {
            if (call.what == what)
                found.push_back(call);
        }
        return found;
    }
};

// Holds a reference to the record, which must outlive the port because even the destructor writes
// to it. Each request succeeds and ids are not checked: running one that was never uploaded is
// recorded and returns true.
class RecordingHapticPort final : public HapticPort {
public:
    RecordingHapticPort(HapticRecord& record, std::set<diEffectType> effects, bool rumbles)
        : record_(record), effects_(std::move(effects)), rumbles_(rumbles)
    {
    }
    ~RecordingHapticPort() override { ++record_.released; }

    bool supports(diEffectType type) const override { return effects_.count(type) != 0; }
    bool canRumble() const override { return rumbles_; }
    int upload(const HapticEffect& effect) override
    {
        record_.calls.push_back({"upload", nextId_, effect, 0});
        // Ids count up from 0 and are not reused after a remove. The entry above already holds the
        // id returned here.
        return nextId_++;
    }
    bool change(int id, const HapticEffect& effect) override
    {
        record_.calls.push_back({"change", id, effect, 0});
        return true;
    }
    bool run(int id) override { return note("run", id); }
    bool halt(int id) override { return note("halt", id); }
    void remove(int id) override { note("remove", id); }
    bool rumble(std::uint16_t strength) override
    {
        record_.calls.push_back({"rumble", -1, {}, strength});
        return true;
    }

private:
    bool note(const char* what, int id)
    {
        record_.calls.push_back({what, id, {}, 0});
        return true;
    }

    HapticRecord& record_;
    std::set<diEffectType> effects_;
    bool rumbles_;
    int nextId_ = 0;
};

}  // namespace sdl::testing
