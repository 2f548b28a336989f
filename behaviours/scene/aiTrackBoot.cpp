/*
 * Saves and loads two role flags, and loading with an entity also attaches a producer built by one
 * process-wide maker. The maker and the notice of its absence sit in one shared record, so
 * replacing the maker changes what every later attach does.
 */
#include "behaviours/scene/aiTrackBoot.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "framework/app/wsAbsentNotice.h"
#include "render/effects/wsDxTyreTracks.h"

namespace
{
constexpr const char* kProducesKey = "Produces tracks";
constexpr const char* kAiTrackBootReceivesKey = "Receives tracks";

std::unique_ptr<enTyreTracks> makeRendererTracks(bool produces, bool receives)
{
    std::unique_ptr<enTyreTracks> tracks = wsDxTyreTracks::create();
    tracks->produces = produces;
    tracks->receives = receives;
    return tracks;
}

struct Installed
{
    aiTrackBoot::Maker maker = makeRendererTracks;
    wsAbsentNotice absent; // anew with every installed maker
};

// Built on first use, so it is ready even for a call made during static initialisation.
Installed& installed()
{
    static Installed shared;
    return shared;
}
}

aiTrackBoot::Maker aiTrackBoot::installMaker(Maker maker)
{
    Maker before = std::move(installed().maker);
    installed().maker = std::move(maker);
    installed().absent = wsAbsentNotice();
    return before;
}

std::unique_ptr<enXmlElement> aiTrackBoot::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kProducesKey, producesTracks);
    node.setBool(kAiTrackBootReceivesKey, receivesTracks);
    return element;
}

void aiTrackBoot::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kProducesKey, producesTracks);
    node.getBool(kAiTrackBootReceivesKey, receivesTracks);
    if (entity)
        attach(*entity);
}

void aiTrackBoot::attach(enEntity& entity) const
{
    en3d& part = entity.get3d();
    // Tested before the maker, so a part that has a producer neither builds a second one nor logs
    // an absence.
    if (part.getTrackMaker())
        return;
    if (!installed().maker)
    {
        installed().absent.report("aiTrackBoot: no tyre tracks to attach\n");
        return;
    }
    // A maker may return null; the part then stays without a producer and a later call tries
    // again.
    if (std::unique_ptr<enTyreTracks> maker = installed().maker(producesTracks, receivesTracks))
        part.setTrackMaker(std::move(maker));
}
