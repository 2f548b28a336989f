#pragma once

#include "framework/entities/enEntityRef.h"

#include <array>
#include <cstdint>
#include <string>

class enEntity;

// The lobby's rows of machines, this machine first: per row a small car
// picture, the car's name and the player's name, entities of no screen
// group made here and killed with this object. A row is drawn bright for a
// ready machine and dimmed otherwise. A car the roster does not hold (none
// chosen yet, or a number from a peer outside it) shows no picture and no
// car name. Names are shown as text, byte for byte.
class gaNetworkLobbyRows
{
public:
    static constexpr int kRows = 4;
    static constexpr float kReadyAlpha = 1.0f;
    static constexpr float kWaitingAlpha = 0.55f;

    gaNetworkLobbyRows();
    ~gaNetworkLobbyRows();
    gaNetworkLobbyRows(const gaNetworkLobbyRows&) = delete;
    gaNetworkLobbyRows& operator=(const gaNetworkLobbyRows&) = delete;

    void fill(int row, std::int32_t car, const std::string& player, bool ready);
    void hide(int row);

    enEntity* picture(int row) const { return m_pictures[static_cast<std::size_t>(row)].get(); }
    enEntity* carName(int row) const { return m_carNames[static_cast<std::size_t>(row)].get(); }
    enEntity* playerName(int row) const { return m_playerNames[static_cast<std::size_t>(row)].get(); }

private:
    std::array<enEntityRef, kRows> m_pictures;
    std::array<enEntityRef, kRows> m_carNames;
    std::array<enEntityRef, kRows> m_playerNames;
};
