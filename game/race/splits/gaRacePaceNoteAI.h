#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <vector>

// A pace-note trigger placed by an egg: while a car is within its distance
// the car's pace note is this egg's note; when the car leaves, the note is
// cleared if this egg set it. Of overlapping triggers the last updated wins.
// Checks two steps in three.
class gaRacePaceNoteAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRacePaceNoteAI";
    static constexpr float kDefaultDistance = 20.0f;

    gaRacePaceNoteAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRacePaceNoteAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    std::int32_t triggerId = -1;
    std::int32_t noteId = -1;
    float distance = kDefaultDistance;

private:
    struct CarNames
    {
        enName note;
        enName owner;
        enName car;
    };

    std::vector<CarNames> m_names;
    geF3v m_position;
    std::int32_t m_updateCount = 0;
};
