#pragma once

#include "framework/en3d.h"
#include "framework/enAI.h"

#include <functional>
#include <memory>

// Gives its entity's 3D part a tyre-track producer with the roles read from
// its parameters (or when attach is called); a part that has a producer
// keeps it. The producer comes from the renderer's tyre tracks through the
// installed maker; with none installed nothing is attached and that is
// logged once.
class aiTrackBoot : public enAI
{
public:
    static constexpr const char* kClassName = "aiTrackBoot";

    // A producer with the produce and receive flags as given.
    using Maker = std::function<std::unique_ptr<en3d::TrackMaker>(bool produces, bool receives)>;

    aiTrackBoot() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiTrackBoot>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;

    void attach(enEntity& entity) const;

    // Returns the maker before; none puts the absent one back, which logs
    // its absence once again.
    static Maker installMaker(Maker maker);

    bool producesTracks = false;
    bool receivesTracks = false;
};
