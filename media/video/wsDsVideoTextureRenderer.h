#pragma once
// The video player's own video filter: it takes RGB24 frames, makes the
// textures they are shown in (one texture, or six 256 x 256 tiles covering
// 768 x 512 on a device that cannot make more), and converts each frame on
// the graph's streaming thread into images of the textures' own format. The
// main thread then copies the newest images into the textures before it
// draws, so the device is only ever used from the main thread. Pixels beyond
// the textures are left out.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/d3d8/d3dDevice.h"
#include "platform/dshow/dshowFilter.h"

// What the player keeps of the textures and the renderer fills in.
struct wsDsVideoTextures
{
    static constexpr int kCount = 6;
    std::array<d3dRef<d3dTexture>, kCount> textures; // the first is the only one outside tile mode
    bool tiled = false;
    float extentX = 1.0f; // video width / texture width
    float extentY = 1.0f; // video height / texture height

    void release()
    {
        for (d3dRef<d3dTexture>& texture : textures)
            texture.reset();
        tiled = false;
    }
};

class wsDsVideoTextureRenderer final : public dshowVideoRenderer
{
public:
    static constexpr std::uint32_t kTileSide = 256;
    static constexpr std::uint32_t kTileColumns = 3;

    // The device makes the textures; both must outlive the filter's graph.
    wsDsVideoTextureRenderer(d3dDevice* device, wsDsVideoTextures& textures);

    dshowResult checkMediaType(const dshowMediaType& type) override;
    dshowResult setMediaType(const dshowMediaType& type) override;
    dshowResult doRenderSample(const dshowSample& sample) override;

    // Main thread: the newest converted frame into the textures, once.
    void fillTextures();

    // One RGB24 pixel in a texture format (A8R8G8B8 or A1R5G5B5).
    static std::uint32_t convert(d3dFormat format, std::uint8_t blue, std::uint8_t green, std::uint8_t red);

private:
    // A texture's worth of pixels in its format.
    struct Image
    {
        d3dFormat format = d3dFormat::Unknown;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t pixelBytes = 0;
        std::vector<std::uint8_t> bytes;
    };

    dshowResult makeTexture(std::uint32_t width, std::uint32_t height, d3dRef<d3dTexture>& texture) const;
    void prepareImages();
    void putPixel(std::uint32_t x, std::uint32_t y, const std::uint8_t* bgr);

    d3dDevice* m_device;
    wsDsVideoTextures& m_textures;
    std::uint32_t m_width = 0;  // pixels
    std::uint32_t m_height = 0; // pixels
    std::uint32_t m_pitch = 0;  // bytes of a source row

    std::mutex m_mutex; // guards the images between the streaming and main threads
    std::array<Image, wsDsVideoTextures::kCount> m_images;
    int m_imageCount = 0;
    bool m_fresh = false;
};
