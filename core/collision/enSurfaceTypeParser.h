#pragma once

#include "core/text/enName.h"
#include "core/broker/enParams.h"

#include <array>
#include <cstdint>
#include <memory>

// The table of the game's sixteen ground and object surfaces: the material
// tag each answers to ("$surfacetype(gravel)"), quality, friction,
// restitution, tyre-track texture and whether it is solid. A parameter set,
// kept in the broker at "Surface/enSurfaceTypeParser" and so loaded and saved
// with the game file. Matching a material costs one text search per surface:
// callers go through enSurfaceCache, which remembers the answers.
class enSurfaceTypeParser : public enParams
{
public:
    static constexpr int kSurfaceCount = 16;
    static constexpr const char* kClassName = "enSurfaceTypeParser";
    static constexpr const char* kBrokerPath = "Surface/enSurfaceTypeParser";

    enSurfaceTypeParser();

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;
    // "Surface_Type_%d", "Surface_Quality_%d", "Surface_Restitution_%d",
    // "Surface_Friction_%d", "Surface_TrackTexture_%d", "Surface_Solid_%d"
    // for each index in turn; a value missing on reading reads as its type's
    // default (0, false, "Null").
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(const enXmlElement* element) override;

    // The broker's parser, when the value there is one; none otherwise.
    static enSurfaceTypeParser* instance();
    // findSurface of the broker's parser; -1 when there is none.
    static std::int32_t findSurfaceByMaterial(enName material);
    // The text between "$surfacetype(" and the first ")" after it, as a new
    // name; "Null" when the name holds no such tag.
    static enName surfaceTypeOfTexture(const char* name);

    // The lowest index whose type equals the material name's tag, cut from
    // "$surfacetype(" to the first ")" after it (case-sensitive); -1 when
    // the name holds no tag or no surface answers to it.
    std::int32_t findSurface(enName material) const;

    // An index below 0 reads surface 0 and one above 15 reads surface 15.
    float getQuality(std::int32_t index) const { return m_quality[clampIndex(index)]; }
    float getFriction(std::int32_t index) const { return m_friction[clampIndex(index)]; }
    float getRestitution(std::int32_t index) const { return m_restitution[clampIndex(index)]; }
    enName getTrackTexture(std::int32_t index) const { return m_trackTexture[clampIndex(index)]; }
    enName getType(std::int32_t index) const { return m_type[clampIndex(index)]; }
    bool isSolid(std::int32_t index) const { return m_solid[clampIndex(index)]; }

    // The first surface that answers to the material; surface 0 when none does.
    float getFrictionByTexture(enName material) const;
    float getRestitutionByTexture(enName material) const;

    // For the editor and tests: one surface's entries; the index is clamped.
    void setSurface(std::int32_t index, enName type, float quality, float friction, float restitution,
                    enName trackTexture, bool solid);

private:
    static std::size_t clampIndex(std::int32_t index);
    std::size_t matchOrFirst(enName material) const;

    std::array<enName, kSurfaceCount> m_type;
    std::array<float, kSurfaceCount> m_quality;
    std::array<float, kSurfaceCount> m_friction;
    std::array<float, kSurfaceCount> m_restitution;
    std::array<enName, kSurfaceCount> m_trackTexture;
    std::array<bool, kSurfaceCount> m_solid;
};
