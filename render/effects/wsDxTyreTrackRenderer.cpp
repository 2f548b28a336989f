/*
 * Draws the live-end and committed rings of every producer that produces, once for a part that
 * receives tracks. The effect states are set once per part, then each ring goes through lock,
 * write, unlock and one draw per texture run. The producer list is also read by the tracks
 * themselves to find the grounds to lay on, so a producer has to leave it before it dies.
 */
#include "render/effects/wsDxTyreTrackRenderer.h"

#include "core/broker/enBroker.h"
#include "framework/entities/en3d.h"
#include "platform/d3d8/d3dStates.h"
#include "render/effects/wsDxEffectDraw.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxResources.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"
#include "render/effects/wsDxTyreTracks.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kDxTyreTrackRendererVerticesPerTriangle = 3;
} // namespace

wsDxTyreTrackRenderer& wsDxTyreTrackRenderer::instance()
{
    static wsDxTyreTrackRenderer* renderer = new wsDxTyreTrackRenderer(); // producers may die after exit's destructors
    return *renderer;
}

void wsDxTyreTrackRenderer::addProducer(wsDxTyreTracks* producer)
{
    m_producers.push_back(producer);
}

void wsDxTyreTrackRenderer::removeProducer(wsDxTyreTracks* producer)
{
    const auto found = std::find(m_producers.begin(), m_producers.end(), producer);
    if (found == m_producers.end())
        return;
    *found = m_producers.back();
    m_producers.pop_back();
}

std::int32_t wsDxTyreTrackRenderer::fadeLength()
{
    enBroker& broker = enBroker::instance();
    const enName key(wsDxTyreTracks::kQualityKey);
    // An absent key counts as quality 0, whose fade of 0 steps draws nothing; 2 gives 133, and 7
    // or -1 gives 300. This is read at each draw, while a producer's ring sizes are fixed when it
    // is made.
    const std::int32_t quality = broker.isDefined(key) ? broker.getInt(key) : 0;
    return quality >= 0 && quality <= 3 ? kFadeTable[quality] : kFadeBeyondTable;
}

void wsDxTyreTrackRenderer::drawFor(en3d& part)
{
    const enTyreTracks* own = part.getTrackMaker();
    if (own == nullptr || !own->receives)
        return;
    const std::int32_t fade = fadeLength();
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxEffectDraw::begin(root);
    wsDxEffectDraw::setBlendStates(root, d3dAddress::Wrap);
    for (wsDxTyreTracks* producer : m_producers)
    {
        if (!producer->produces)
            continue;
        // Asking for the live end may lay it now, which happens before drawStrip locks the vertex
        // buffer.
        drawStrip(root, producer->liveEnd(), producer->pointCount(), fade);
        drawStrip(root, producer->committed(), producer->pointCount(), fade);
    }
}

void wsDxTyreTrackRenderer::drawStrip(wsDxGraphics& root, const wsDxTrackStrip& strip, std::int32_t now,
                                      std::int32_t fade)
{
    if (strip.countInUse() == 0)
        return;
    // Three vertices per slot in use are the most writeVisible can fill, reached when nothing has
    // faded out.
    std::uint32_t first = 0;
    wsDxEffectVertex* room =
        wsDxEffectDraw::lock(root, kDxTyreTrackRendererVerticesPerTriangle * static_cast<std::uint32_t>(strip.countInUse()), first);
    if (room == nullptr)
        return;
    m_runs.clear();
    strip.writeVisible(now, fade, room, m_runs);
    wsDxEffectDraw::unlock(root);

    wsDxResources& resources = *root.resources();
    wsDxStateCache& cache = *root.stateCache();
    for (const wsDxTrackStrip::Run& run : m_runs)
    {
        const std::uint32_t handle = run.texture != enName() ? resources.getPlainTextureHandle(run.texture) : 0;
        if (const wsDxTexture* texture = handle != 0 ? resources.getTexture(handle) : nullptr)
            cache.textures().set(0, texture->deviceTexture());
        // Runs count from the start of the locked room, so its place in the buffer is added: 300 +
        // 6 for a run behind two triangles.
        wsDxEffectDraw::drawTriangles(root, first + run.firstVertex, run.triangles * kDxTyreTrackRendererVerticesPerTriangle);
    }
}
