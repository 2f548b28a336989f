#pragma once
// An OpenGL-backed texture. Locks write the headless texture's bytes (any
// thread may lock); an unlock marks the level stale, and the device uploads
// stale levels on its own thread at the next setTexture or draw. The GL name
// is made at the first upload and buried when the wrapper dies.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/d3d8/d3dTexture.h"
#include "platform/d3d8/headless/d3dHeadlessTexture.h"
#include "platform/sdl/d3dGlResource.h"

class d3dGlTexture final : public d3dTexture
{
public:
    d3dGlTexture(d3dHeadlessTexture* inner, std::shared_ptr<d3dGlShared> shared, d3dFormat format);

    std::uint32_t levelCount() const override;
    d3dResult levelDesc(std::uint32_t level, d3dSurfaceDesc& desc) const override;
    d3dResult lockRect(std::uint32_t level, d3dLockedRect& locked, std::uint32_t flags) override;
    d3dResult unlockRect(std::uint32_t level) override;

    d3dHeadlessTexture* inner() const { return m_inner.get(); }
    // 0 until the first upload.
    std::uint32_t glName() const { return m_name; }

    // Device thread only, with its context current: makes the GL texture and
    // uploads every stale level that is not locked now.
    void upload();

private:
    ~d3dGlTexture() override;
    void onReleased() override { m_inner.released(); }

    d3dGlInner<d3dHeadlessTexture> m_inner;
    std::shared_ptr<d3dGlShared> m_shared;
    d3dFormat m_format;
    std::uint32_t m_name = 0;
    std::mutex m_mutex;                 // between lock/unlock and upload
    std::atomic<std::uint64_t> m_stale; // a bit per level
};
