#include "demo/stages/KorlanStageShape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kWalkStep = 0.5f; // m; the heading is integrated finer than the sections
constexpr int kWalksPerSection = static_cast<int>(KorlanStageShape::kSectionStep / kWalkStep);
// Two sections count as one stretch while the road between them is at most
// this much longer than the straight line between them.
constexpr float kSameStretchFactor = 1.6f;

// Where along a piece the road is: the piece, and the fraction of it behind.
struct PiecePlace
{
    const StagePiece* piece = nullptr;
    float fraction = 0.0f;
    float heightBefore = 0.0f; // m, the climbs of the pieces before it
};

PiecePlace placeOf(const StageDescription& stage, float along)
{
    PiecePlace place;
    if (along < 0.0f)
        return place; // on the run-up
    float start = 0.0f;
    for (const StagePiece& piece : stage.pieces)
    {
        if (along < start + piece.length)
        {
            place.piece = &piece;
            place.fraction = std::max(0.0f, (along - start) / piece.length);
            return place;
        }
        start += piece.length;
        place.heightBefore += piece.climb;
    }
    return place; // on the run-out (or the run-up): straight and level
}

float heightOf(const PiecePlace& place)
{
    if (place.piece == nullptr)
        return place.heightBefore;
    // A smooth step: level where pieces meet, so one climbing piece and one
    // falling piece make a crest, the other way round a dip.
    return place.heightBefore + place.piece->climb * 0.5f * (1.0f - std::cos(kPi * place.fraction));
}

float turnRate(const PiecePlace& place)
{
    return place.piece == nullptr ? 0.0f : place.piece->turn * kDegrees / place.piece->length;
}

geF3v acrossOf(float heading)
{
    return {std::cos(heading), 0.0f, -std::sin(heading)};
}

float horizontalDistance(const geF3v& a, const geF3v& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

KorlanStageShape::KorlanStageShape(const StageDescription& stage) : m_stage(stage)
{
    for (const StagePiece& piece : stage.pieces)
        m_raceLength += piece.length;
    float heading = 0.0f; // radians from +z towards +x
    geF3v position(0.0f, 0.0f, -kRunUp);
    const int count = static_cast<int>(std::lround((lastAlong() - firstAlong()) / kSectionStep)) + 1;
    m_sections.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        const float along = firstAlong() + static_cast<float>(k) * kSectionStep;
        const PiecePlace place = placeOf(stage, along);
        StageSection section;
        section.along = along;
        section.centre = geF3v(position.x, heightOf(place), position.z);
        section.across = acrossOf(heading);
        section.surface = place.piece != nullptr ? place.piece->surface
                          : along < 0.0f         ? stage.pieces.front().surface
                                                 : stage.pieces.back().surface;
        m_sections.push_back(section);
        for (int walk = 0; walk < kWalksPerSection; ++walk)
        {
            const float at = along + (static_cast<float>(walk) + 0.5f) * kWalkStep;
            const float middle = heading + turnRate(placeOf(stage, at)) * kWalkStep * 0.5f;
            position.x += std::sin(middle) * kWalkStep;
            position.z += std::cos(middle) * kWalkStep;
            heading += turnRate(placeOf(stage, at)) * kWalkStep;
        }
    }
    const geF3v& first = m_sections.front().centre;
    m_area = {first.x, first.z, first.x, first.z};
    for (const StageSection& s : m_sections)
    {
        m_area.minX = std::min(m_area.minX, s.centre.x), m_area.maxX = std::max(m_area.maxX, s.centre.x);
        m_area.minZ = std::min(m_area.minZ, s.centre.z), m_area.maxZ = std::max(m_area.maxZ, s.centre.z);
    }
}

StageSection KorlanStageShape::sectionAt(float along) const
{
    const float clamped = std::clamp(along, firstAlong(), lastAlong());
    const float at = (clamped - firstAlong()) / kSectionStep;
    const auto low = std::min(static_cast<std::size_t>(at), m_sections.size() - 1);
    const std::size_t high = std::min(low + 1, m_sections.size() - 1);
    const float t = at - static_cast<float>(low);
    StageSection section = m_sections[low];
    const StageSection& next = m_sections[high];
    section.along = clamped;
    section.centre = section.centre + (next.centre - section.centre) * t;
    section.across = normalised(section.across + (next.across - section.across) * t);
    return section;
}

geF3v KorlanStageShape::groundPoint(float along, float across) const
{
    const StageSection section = sectionAt(along);
    return section.centre + section.across * across;
}

float KorlanStageShape::closestLegs() const
{
    float closest = 1e9f;
    for (std::size_t a = 0; a < m_sections.size(); ++a)
        for (std::size_t b = a + 1; b < m_sections.size(); ++b)
        {
            const float space = horizontalDistance(m_sections[a].centre, m_sections[b].centre);
            const float road = m_sections[b].along - m_sections[a].along;
            if (road > space * kSameStretchFactor && road > 2.0f * reach())
                closest = std::min(closest, space);
        }
    return closest;
}
