#pragma once
// Turns a race scene's car egg ("Car0", "Car1", ...) into a car that looks
// driven: its model from the race set-up, four wheel entities following the
// physics, the effect behaviours (impacts, surface particles, tyre tracks,
// brake lights) and the shadow, as the quality options allow. All of it
// happens once, in start; the boot is then replaced in its own slot.
// Entered from the menus it takes the set-up the frontend wrote; in a test
// scene it writes that set-up itself from its parameters and the egg's model.

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <string>

class gaBootAICar : public enAI
{
public:
    static constexpr const char* kClassName = "gaBootAICar";
    static constexpr std::int8_t kTickPriority = 2;
    static constexpr int kWheelCount = 4;
    static constexpr std::int32_t kHumanPlayer = 1;
    // What every read of the parameters leaves in the input type.
    static constexpr std::int32_t kInputTypeAfterRead = 4;

    gaBootAICar();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaBootAICar>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;

    // The car index of an entity name beginning with "Car" (its leading
    // digits, 0 for none); -1 for any other name.
    static std::int32_t carIndexOf(const char* entityName);
    // The car folder named by a model name holding "vehicles" and "car"
    // ("vehicles\zephyr\car" gives "Zephyr"); empty for any other.
    static std::string carNameOfModel(const char* modelName);

    bool carActive = true;
    std::int32_t playerType = kHumanPlayer; // test scenes: 1 human, else computer
    std::int32_t inputType = 2;             // not used by the boot
    bool castsShadow = true;
    std::int32_t aiDriverId = 0; // test scenes: the computer car's driver
    std::string carName = "Jump"; // test scenes: when the model names no car
    bool producesTracks = true;

private:
    struct Quality;

    // The car's name from the race set-up; false when the egg was removed.
    bool takeRaceSetup(enEntity& entity, std::int32_t car);
    bool takeTestSetup(enEntity& entity, std::int32_t car);
};
