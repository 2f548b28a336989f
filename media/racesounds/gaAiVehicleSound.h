/*
 * Declares a behaviour that owns a car's engine voice, an array of 24 emitters and one further
 * emitter that may be absent. The constructor takes just a car index; start and update are the
 * entity's entry points. The private helpers take parts of one step's input, such as contacts,
 * slide or speed, and reach the emitters by index. Levels, last-seen values and cooldowns are
 * members because they must outlast a single step.
 */
#pragma once
// One car's sounds in a race: its streamed engine and 24 positional sounds
// (horn, skids, hits, surfaces, water, windscreen), driven each step from
// the car's output record. Made only by gaAiSoundManager, never saved.
#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"

#include <array>
#include <cstdint>
#include <memory>

// A forward declaration is enough, as the record is only passed by reference here.
class gaVehicleOutputData;

class gaAiVehicleSound : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiVehicleSound";
    static constexpr int kEmitterCount = 24;
    static constexpr int kWheelCount = 4;
    static constexpr int kFadeInSteps = 15;
    static constexpr int kFadeOutSteps = 90;

    // Each value is an index into m_emitters and the matching row of the kEmitters table, so the
    // two orders must change together. First and Last are inclusive: collisions take 3 to 9, seven
    // sounds, and landings 10 to 12.
    enum Emitter : int
    {
        kHorn = 0,
        kSkid1 = 1,
        kSkid2 = 2,
        kFirstCollision = 3,
        kLastCollision = 9,
        kFirstLanding = 10,
        kLastLanding = 12,
        kBump1 = 13,
        kBump2 = 14,
        kMud = 15,
        kGrass = 16,
        kTarmac = 17,
        kDirt = 18,
        kGravel = 19,
        kSplash = 20,
        kWater2 = 21,
        kWater3 = 22,
        kWindscreen = 23,
    };

    explicit gaAiVehicleSound(std::int32_t carIndex);
    // Defined out of line because Names is incomplete here and unique_ptr needs the full type to
    // delete it.
    ~gaAiVehicleSound() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t getCarId() const { return m_carId; }
    // Dereferences m_voice unchecked, so call it only once the voice exists.
    const enEngineVoice& getVoice() const { return *m_voice; }
    // The index must lie in 0 to 23 and its emitter must exist; neither is tested.
    const enSoundEmitter& getEmitter(int index) const { return *m_emitters[index]; }
    const enSoundEmitter* getIceCream() const { return m_iceCream.get(); }
    bool isAlwaysFullRevs() const { return m_alwaysFullRevs; }
    float getSkidLevel1() const { return m_skidLevel1; }
    float getSkidLevel2() const { return m_skidLevel2; }
    float getHornLevel() const { return m_hornLevel; }
    // The emitter table's base volume; 0 outside the table.
    static float baseVolume(int index);

private:
    struct Names;

    void setupCar();
    void updateSkids(std::uint8_t contacts, float slide, float sfx);
    void updateBumps(const gaVehicleOutputData& output, float sfx);
    void updateCollisions(const gaVehicleOutputData& output, float sfx);
    void updateLandings(std::uint8_t contacts, float sfx);
    void updateSurfaces(const gaVehicleOutputData& output, float speed, float strength, float sfx);
    void updateWater(const gaVehicleOutputData& output, float speed, float sfx);
    void updateGear(const gaVehicleOutputData& output, float sfx);
    void updateHorn(bool finished, float sfx);
    void updateWindscreen(float sfx);
    float tyreStrength(float slide);
    void setVolume(int index, float volume);
    void setPitch(int index, float pitch);
    void playEmitter(int index, float pitch, float volume);

    // Has no default, so the constructor must set it. This index says which car in the race;
    // m_carId is the id that selects the car's table row.
    std::int32_t m_carIndex;
    std::int32_t m_carId = 0;
    std::unique_ptr<enEngineVoice> m_voice;
    std::array<std::unique_ptr<enSoundEmitter>, kEmitterCount> m_emitters;
    std::unique_ptr<enSoundEmitter> m_iceCream;
    bool m_alwaysFullRevs = false;
    bool m_gearSound = false;
    std::unique_ptr<Names> m_names;
    std::int32_t m_startCounter = 0;
    float m_engineLevel = 0.0f;
    float m_engineFadeStep = 0.0f;
    float m_skidLevel1 = 0.0f;
    float m_skidTarget1 = 0.0f;
    float m_skidRate1 = 0.0f;
    float m_skidLevel2 = 0.0f;
    float m_skidTarget2 = 0.0f;
    float m_skidRate2 = 0.0f;
    float m_hornLevel = 0.0f;
    float m_hornTarget = 0.0f;
    std::int32_t m_lastGear = 0;
    std::uint8_t m_lastContacts = 15;
    std::int32_t m_airborneSteps = 0;
    float m_lastWaterDepth = 0.0f;
    std::int32_t m_lastSmashedWindows = 0;
    std::int32_t m_bumpCooldown = 0;
    std::int32_t m_collisionCooldown = 0;
    std::int32_t m_landingCooldown = 0;
    std::int32_t m_splashCooldown = 0;
    std::int32_t m_windscreenCooldown = 0;
};
