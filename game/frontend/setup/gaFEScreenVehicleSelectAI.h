#pragma once

#include "core/broker/enXmlData.h"
#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 6: one player at a time chooses a class and a car; the screen shows
// the car's names, stats and the browsing arrows and on select writes the
// choice into the set-up of the current mode (quick race, championship, cup
// or invitation, network game, any other race). In split screen it runs
// twice, for player 0 and then, freshly loaded, for player 1. The car
// numbers it produces are 0 (entry 0) and 4 (any other entry).
class gaFEScreenVehicleSelectAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenVehicleSelectAI";
    static constexpr std::int32_t kScreen = 6;
    static constexpr std::int32_t kClasses = 3;

    gaFEScreenVehicleSelectAI();
    ~gaFEScreenVehicleSelectAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t currentCar() const;
    void setVehicle(std::int32_t car);
    void changeClass(bool back);
    void changeCar(bool back);
    void updateButtonPositions() const;
    void refresh() const;
    static void playBrowseSound();
    static bool allProgressWon();

    std::int32_t getVehicleClass() const { return m_vehicleClass; }
    std::int32_t getClassCount() const { return m_classCount; }

private:
    void buildClassList(enStringList& list);
    void lockClass(enStringList& list, std::int32_t carClass, std::int32_t car);
    void select();
    void selectInChampionship(std::int32_t car);
    void selectInCup(std::int32_t car);
    void back();
    void writeXYButton() const;
    std::int32_t& selected() { return m_selected[static_cast<std::size_t>(m_vehicleClass)]; }
    std::int32_t selected() const { return m_selected[static_cast<std::size_t>(m_vehicleClass)]; }
    std::int32_t entryCount() const { return m_entryCount[static_cast<std::size_t>(m_vehicleClass)]; }

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_vehicleClass = 0;
    std::array<std::int32_t, kClasses> m_selected{};
    std::array<std::int32_t, kClasses> m_entryCount{2, 0, 0};
    std::int32_t m_playerId = 0;
    std::int32_t m_classCount = 1;
};
