#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"
#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class enEntity;

// A developer behaviour comparing a track's collision BSP model with its
// sphere model: both are probed by vertical segments on a grid, and four
// height-difference maps are drawn point by point on the screen. The
// switcher in slot 0 of the same entity picks the map shown.
class gaBSPVerifier : public enAI
{
public:
    static constexpr const char* kClassName = "gaBSPVerifier";
    static constexpr int kMapCount = 4;

    // The model's box for an entity; false while no renderer knows it.
    // Filled by the program (the models live above this library).
    using BoundsReader = bool (*)(enEntity& entity, geF3v& minimum, geF3v& maximum);
    static void setBoundsReader(BoundsReader reader);

    gaBSPVerifier();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    std::int32_t getColumns() const { return m_columns; }
    std::int32_t getRows() const { return m_rows; }
    std::int32_t getCurrentMap() const { return m_currentMap; }
    const std::vector<geF4v>& getMap(int map) const { return m_maps[static_cast<std::size_t>(map)]; }
    enEntity* getBspEntity() const { return m_bspEntity; }
    enEntity* getSphereEntity() const { return m_sphereEntity; }

    enName trackName;
    float stepSize = 0.0f;

private:
    void build();
    geF4v sample(int map, float x, float z) const;

    enEntity* m_bspEntity = nullptr;    // owned by the entity manager
    enEntity* m_sphereEntity = nullptr; // owned by the entity manager
    std::int32_t m_columns = -1;
    std::int32_t m_rows = -1;
    geF3v m_low;  // min x, bottom y, min z
    geF3v m_high; // max x, top y, max z
    std::int32_t m_currentMap = 0;
    std::int32_t m_previousMap = 0;
    std::array<std::vector<geF4v>, kMapCount> m_maps;
};
