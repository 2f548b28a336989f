#pragma once
// The engine's side of a tyre-track producer, carried by a 3D part: whether
// the part makes tracks, takes them on its ground, or both, and the points a
// wheel hands in. The renderer's producer does the work; this base ignores
// points, so an entity without a renderer simply leaves no tracks.

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"

#include <functional>

class en3d;

// One point of a wheel's path, in world coordinates.
struct enTrackPoint
{
    geF3v position;
    geF3v halfWidth;       // across the track, in the ground plane
    float strength = 0.0f; // [0, 1]: the track's opacity here
};

class enTyreTracks
{
public:
    // The track texture's name for a ground material's name; the same for
    // the same material within one call (a segment asks once a material run).
    // A producer may keep it and ask it later, until the next point is
    // handed in, so it must not refer to anything that ends sooner.
    using SurfaceLookup = std::function<enName(enName material)>;

    virtual ~enTyreTracks() = default;
    // The next point of a continuing track.
    virtual void addPoint(const enTrackPoint& point, const SurfaceLookup& lookup);
    // The wheel stops marking at this point; the next one starts a new track.
    virtual void lift(const enTrackPoint& point, const SurfaceLookup& lookup);
    // Neither makes nor takes tracks any more.
    virtual void reset();

    en3d* getOwner() const { return m_owner; }

    bool produces = false;
    bool receives = false;

private:
    friend class en3d;
    en3d* m_owner = nullptr; // set when attached
};
