#pragma once

#include "framework/entities/en3d.h"
#include "framework/entities/enAI.h"
#include "framework/effects/enTyreTracks.h"

#include <functional>
#include <memory>

// Gives its entity's 3D part a tyre-track producer with the roles read from
// its parameters (or when attach is called); a part that has a producer
// keeps it. The producer comes from the installed maker, the renderer's
// tyre tracks unless a test installs another; with none installed nothing
// is attached and that is logged once.
class aiTrackBoot : public enAI
{
public:
    static constexpr const char* kClassName = "aiTrackBoot";

    // A producer with the produce and receive flags as given.
    using Maker = std::function<std::unique_ptr<enTyreTracks>(bool produces, bool receives)>;

    aiTrackBoot() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiTrackBoot>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    void attach(enEntity& entity) const;

    // Returns the maker before; none leaves no maker, whose absence is
    // logged once again.
    static Maker installMaker(Maker maker);

    bool producesTracks = false;
    bool receivesTracks = false;
};
