#pragma once
// A developer behaviour that pushes a track's no-draw faces through its
// built BSP tree and lists those reaching into solid space, largest solid
// area first, showing them one by one.

#include "collision/devtools/gaBSPTester.h"

#include <cstdint>
#include <vector>

class gaBSPNoDrawFaceTester : public gaBSPTester
{
public:
    static constexpr const char* kClassName = "gaBSPNoDrawFaceTester";

    gaBSPNoDrawFaceTester();

    std::unique_ptr<enAI> create() const override;

    const std::vector<geF3v>& getBadFaces() const { return m_corners; }
    const std::vector<float>& getAreas() const { return m_areas; }
    const std::vector<float>& getDepths() const { return m_depths; }
    std::int32_t getCurrentFace() const { return m_currentFace; }

protected:
    std::span<const char* const> keyList() const override;
    void analyse() override;
    bool hasResults() const override { return faceCount() > 0; }
    bool readSelectionKeys(enKeyboard& keyboard) override;
    void aimCamera() override;
    void draw() const override;

private:
    std::int32_t faceCount() const { return static_cast<std::int32_t>(m_areas.size()); }
    bool testFace(const geF3v* corners, float& area, float& depth) const;
    void sortByArea();

    std::vector<geF3v> m_corners; // three per bad face
    std::vector<float> m_areas;   // solid area per bad face
    std::vector<float> m_depths;  // per bad face
    std::int32_t m_currentFace = 0;
};
