/*
 * Ignores both kinds of track point and, on reset, clears both flags.
 */
#include "framework/effects/enTyreTracks.h"

void enTyreTracks::addPoint(const enTrackPoint&, const SurfaceLookup&)
{
}

void enTyreTracks::lift(const enTrackPoint&, const SurfaceLookup&)
{
}

void enTyreTracks::reset()
{
    produces = false;
    receives = false;
}
