/*
 * Puts an OpenGL context behind the device interface while m_checks, the device underneath,
 * validates and records the calls. A call goes to m_checks first, and OpenGL work follows only if
 * that succeeded and the caller is on the thread that made the device. Buffers and textures handed
 * out are wrappers round m_checks' own objects: the set calls unwrap them for m_checks and keep
 * the wrapper bound here. Render states, transforms and the viewport are stored in m_checks alone,
 * and clear() reads the viewport back from it. Dead texture names wait in m_shared until
 * collectGarbage() deletes them on the owning thread.
 */
#include "platform/sdl/d3dGlDevice.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/d3dGlBuffer.h"
#include "platform/sdl/d3dGlTexture.h"
#include "platform/win32/DebugOutput.h"

namespace
{

// "<frame>:<file>", frame counted from 1.
bool parseCapture(const char* text, std::uint32_t& frame, std::string& path)
{
    if (!text)
        return false;
    char* end = nullptr;
    const unsigned long number = std::strtoul(text, &end, 10);
    // "120:shot.ppm" gives frame 120 and "shot.ppm"; "shot.ppm", "12", "12:" and "0:shot.ppm" are
    // refused. end[1] is read only once *end is known to be a colon, so never past the terminator.
    // The outputs are untouched on refusal.
    if (end == text || *end != ':' || number == 0 || number > 0xFFFFFFFFul || end[1] == '\0')
        return false;
    frame = static_cast<std::uint32_t>(number);
    path = end + 1;
    return true;
}
} // namespace

d3dResult d3dGlDevice::make(d3dRef<d3dDevice> checks, SDL_Window* window, const d3dPresentParameters& parameters,
                            d3dRef<d3dDevice>& device)
{
    device.reset();
    // The window takes its mode before the context is made, so a failure to make the context has
    // to undo full screen again below.
    if (!showWindowMode(window, parameters))
        return d3dError::NotAvailable;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        win32::outputDebugString(std::string("d3dGlDevice: no OpenGL context - ") + SDL_GetError() + "\n");
        if (!parameters.windowed)
            SDL_SetWindowFullscreen(window, 0);
        return d3dError::NotAvailable;
    }
    device = d3dRef<d3dDevice>::adopt(new d3dGlDevice(std::move(checks), window, context, !parameters.windowed));
    return d3dError::Ok;
}

// Brings the window into the mode asked for and tells whether it got there. Full screen needs a
// display mode of exactly the back buffer's size; nothing is scaled to a near one.
bool d3dGlDevice::showWindowMode(SDL_Window* window, const d3dPresentParameters& parameters)
{
    // SDL's desktop full screen contains this bit as well, so both kinds count as full screen.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (parameters.windowed)
        return !full || SDL_SetWindowFullscreen(window, 0) == 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    // A window on no known display gets a count of 0 and ends at the "no mode" message.
    const int count = display >= 0 ? SDL_GetNumDisplayModes(display) : 0;
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode{};
        // The first mode of the right size is taken. SDL lists modes of equal size with more
        // colours first, then the faster refresh, so this is the best of them. If it is refused,
        // no other is tried.
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != static_cast<int>(parameters.backBufferWidth) ||
            mode.h != static_cast<int>(parameters.backBufferHeight))
            continue;
        if (SDL_SetWindowDisplayMode(window, &mode) == 0 && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
            return true;
        win32::outputDebugString(std::string("d3dGlDevice: full screen refused - ") + SDL_GetError() + "\n");
        SDL_SetWindowFullscreen(window, 0);
        return false;
    }
    win32::outputDebugString("d3dGlDevice: the display has no mode of " + std::to_string(parameters.backBufferWidth) +
                             " x " + std::to_string(parameters.backBufferHeight) + "\n");
    return false;
}

d3dGlDevice* d3dGlDevice::from(d3dDevice* device)
{
    // Null for a null pointer and for a device of another kind, so callers must test the result.
    return dynamic_cast<d3dGlDevice*>(device);
}

d3dGlDevice::d3dGlDevice(d3dRef<d3dDevice> checks, SDL_Window* window, SDL_GLContext context, bool fullscreen)
    : m_checks(std::move(checks)), m_window(window), m_context(context), m_fullscreen(fullscreen)
{
    // The constructing thread becomes the only one allowed to issue OpenGL calls; onGlThread()
    // compares against it.
    m_shared->owner = std::this_thread::get_id();
    const char* capture = std::getenv(kCaptureVariable);
    if (capture && *capture && !parseCapture(capture, m_captureFrame, m_capturePath))
        win32::outputDebugString(std::string("d3dGlDevice: ") + kCaptureVariable + " wants <frame>:<file>\n");
    setUpContext();
}

d3dGlDevice::~d3dGlDevice()
{
    // Deleting textures works on the current context, so this one is made current first and
    // deleted only after the names are gone.
    SDL_GL_MakeCurrent(m_window, m_context);
    collectGarbage();
    if (m_white != 0)
    {
        const GLuint white = m_white;
        glDeleteTextures(1, &white);
    }
    SDL_GL_DeleteContext(m_context);
    // The display goes back to the desktop's mode with the device that took it.
    if (m_fullscreen)
        SDL_SetWindowFullscreen(m_window, 0);
}

void d3dGlDevice::onReleased()
{
    forgetBindings();
}

// Lets go of the bound textures, stream and indices. The collection comes last, to catch textures
// whose last reference was one of these bindings, and is left out on a foreign thread, where the
// names stay queued.
void d3dGlDevice::forgetBindings()
{
    for (d3dGlTexture*& texture : m_textures)
        d3dRebind<d3dGlTexture>(texture, nullptr);
    d3dRebind<d3dVertexBuffer>(m_stream, nullptr);
    d3dRebind<d3dIndexBuffer>(m_indices, nullptr);
    if (std::this_thread::get_id() == m_shared->owner)
        collectGarbage();
}

// The gate before OpenGL work: it makes this device's context current if another one is, and
// counts refused calls in m_offThread. Most callers then skip the drawing and still return
// m_checks' result.
bool d3dGlDevice::onGlThread()
{
    if (std::this_thread::get_id() != m_shared->owner)
    {
        ++m_offThread;
        return false;
    }
    if (SDL_GL_GetCurrentContext() != m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
    return true;
}

void d3dGlDevice::setUpContext()
{
    SDL_GL_MakeCurrent(m_window, m_context);
    // Depth from 0 to 1 as projections give it, where the driver can.
    using ClipControl = void (*)(GLenum, GLenum);
    // Looked up at run time because older drivers lack it. Without it OpenGL expects depth from -1
    // to 1, so a projected 0 lands at 0.5 in the depth buffer and only its upper half is used.
    if (auto clipControl = reinterpret_cast<ClipControl>(SDL_GL_GetProcAddress("glClipControl")))
        clipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    else
        win32::outputDebugString("d3dGlDevice: no glClipControl - depth keeps OpenGL's range\n");
    GLuint white = 0;
    glGenTextures(1, &white);
    m_white = white;
    const std::uint32_t texel = 0xFFFFFFFFu;
    glBindTexture(GL_TEXTURE_2D, white);
    // BGRA with the reversed packed type reads each texel as a 0xAARRGGBB number whatever the byte
    // order, so this one is opaque white.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are read back without padding. With OpenGL's default of 4, a row of 5 RGB pixels would
    // take 16 bytes rather than 15 and overrun the buffer capture() sizes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    // A swap does not wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);
}

// Needs the owning thread and a current context. The list is swapped out under the lock and
// deleted after it, so a thread queuing a name never waits on OpenGL.
void d3dGlDevice::collectGarbage()
{
    std::vector<std::uint32_t> dead;
    {
        std::lock_guard guard(m_shared->mutex);
        dead.swap(m_shared->deadTextures);
    }
    for (std::uint32_t name : dead)
    {
        const GLuint texture = name;
        glDeleteTextures(1, &texture);
    }
}

bool d3dGlDevice::isGlTexture(std::uint32_t name)
{
    return onGlThread() && glIsTexture(name) == GL_TRUE;
}

std::int32_t d3dGlDevice::backBufferHeight() const
{
    // Measured in pixels of the drawable, which can differ from the window's size on high-density
    // displays.
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return height;
}

d3dResult d3dGlDevice::testCooperativeLevel()
{
    // The context is never taken away on this display, so the device is never lost.
    return m_checks->testCooperativeLevel();
}

d3dResult d3dGlDevice::reset(d3dPresentParameters& parameters)
{
    // A refused reset changes nothing here: bindings, window mode and m_fullscreen stay as they
    // were.
    const d3dResult result = m_checks->reset(parameters);
    if (d3dFailed(result))
        return result;
    forgetBindings();
    if (!onGlThread())
        return result;
    const bool shown = showWindowMode(m_window, parameters);
    // Remembered for the destructor, which leaves full screen only if this is set.
    m_fullscreen = shown && !parameters.windowed;
    return shown ? result : d3dError::NotAvailable;
}

d3dResult d3dGlDevice::deviceCaps(d3dCaps& caps) const
{
    return m_checks->deviceCaps(caps);
}

d3dResult d3dGlDevice::backBufferDesc(std::uint32_t index, d3dSurfaceDesc& desc) const
{
    return m_checks->backBufferDesc(index, desc);
}

void d3dGlDevice::setCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags)
{
    m_checks->setCursorPosition(x, y, flags);
}

d3dResult d3dGlDevice::clear(std::uint32_t flags, std::uint32_t colour, float z, std::uint32_t stencil)
{
    const d3dResult result = m_checks->clear(flags, colour, z, stencil);
    if (d3dFailed(result) || !onGlThread())
        return result;
    GLbitfield mask = 0;
    if (flags & d3dClear::Target)
    {
        // The colour is 0xAARRGGBB: 0xFF804000 gives red 0.502, green 0.251, blue 0 and alpha 1.
        glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
        // glClear obeys the write masks, so a mask left closed by earlier drawing would keep old
        // contents. Depth and stencil below are opened for the same reason.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & d3dClear::ZBuffer)
    {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & d3dClear::Stencil)
    {
        glClearStencil(static_cast<GLint>(stencil));
        glStencilMask(0xFFFFFFFFu);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // A clear covers the viewport only.
    const d3dViewport viewport = checks().viewport().value_or(d3dViewport{0, 0, 0, 0, 0.0f, 1.0f});
    const std::int32_t height = backBufferHeight();
    if (viewport.width > 0 && viewport.height > 0)
    {
        glEnable(GL_SCISSOR_TEST);
        // Viewports count y from the top, OpenGL from the bottom. At a height of 480, a viewport
        // at y 10 and 100 high starts at 480 - 110 = 370.
        glScissor(static_cast<GLint>(viewport.x), height - static_cast<GLint>(viewport.y + viewport.height),
                  static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    }
    glClear(mask);
    // Left on, the scissor would also cut off later drawing.
    glDisable(GL_SCISSOR_TEST);
    return result;
}

d3dResult d3dGlDevice::beginScene()
{
    const d3dResult result = m_checks->beginScene();
    // Texture names that died since the last collection are deleted here at least once per
    // successful scene on the owning thread.
    if (!d3dFailed(result) && onGlThread())
        collectGarbage();
    return result;
}

d3dResult d3dGlDevice::endScene()
{
    return m_checks->endScene();
}

d3dResult d3dGlDevice::present()
{
    const d3dResult result = m_checks->present();
    if (d3dFailed(result) || !onGlThread())
        return result;
    // Counted before the comparison, so the first present is frame 1 and a capture frame of 0
    // means none is wanted.
    ++m_presents;
    // The capture must come before the swap, after which the back buffer's contents are undefined.
    if (m_captureFrame != 0 && m_presents == m_captureFrame)
        capture();
    SDL_GL_SwapWindow(m_window);
    return result;
}

// Takes y from the top and returns 0xAARRGGBB; at a height of 480, y 0 reads OpenGL's row 479. Off
// the owning thread it returns 0, which looks the same as a transparent black pixel.
std::uint32_t d3dGlDevice::readPixel(std::int32_t x, std::int32_t y)
{
    if (!onGlThread())
        return 0;
    std::uint8_t bgra[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, backBufferHeight() - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    return static_cast<std::uint32_t>(bgra[0]) | static_cast<std::uint32_t>(bgra[1]) << 8 |
           static_cast<std::uint32_t>(bgra[2]) << 16 | static_cast<std::uint32_t>(bgra[3]) << 24;
}

void d3dGlDevice::captureNextPresent(const std::string& path)
{
    // After 5 presents this aims at the 6th. It replaces a capture still pending, including one
    // asked for through the environment.
    m_captureFrame = m_presents + 1;
    m_capturePath = path;
}

void d3dGlDevice::capture()
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::FILE* file = std::fopen(m_capturePath.c_str(), "wb");
    if (!file)
    {
        win32::outputDebugString("d3dGlDevice: cannot write the capture " + m_capturePath + "\n");
        return;
    }
    // The header of a binary PPM picture: three bytes per pixel, 255 the brightest.
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // OpenGL's rows run bottom up; the picture's top down.
    bool written = true;
    for (int y = height - 1; y >= 0 && written; --y)
        written = std::fwrite(pixels.data() + row * static_cast<std::size_t>(y), 1, row, file) == row;
    // The file is closed even after a failed write, and the close is checked too, since buffered
    // bytes may fail only when they are flushed.
    if (std::fclose(file) != 0 || !written)
        win32::outputDebugString("d3dGlDevice: cannot write the capture " + m_capturePath + "\n");
}

d3dResult d3dGlDevice::setRenderState(d3dRenderState state, std::uint32_t value)
{
    return m_checks->setRenderState(state, value);
}

d3dResult d3dGlDevice::setTextureStageState(std::uint32_t stage, d3dStageState state, std::uint32_t value)
{
    return m_checks->setTextureStageState(stage, state, value);
}

d3dResult d3dGlDevice::setTransform(d3dTransform slot, const d3dMatrix& matrix)
{
    return m_checks->setTransform(slot, matrix);
}

d3dResult d3dGlDevice::setTexture(std::uint32_t stage, d3dTexture* texture)
{
    // A null texture also gives a null wrapper, but passes the test below and unbinds the stage.
    auto* wrapped = dynamic_cast<d3dGlTexture*>(texture);
    if (texture && !wrapped)
        return m_checks->setTexture(stage, texture); // refused there: not one of ours
    const d3dResult result = m_checks->setTexture(stage, wrapped ? wrapped->inner() : nullptr);
    if (d3dFailed(result))
        return result;
    if (stage < kStages)
        d3dRebind(m_textures[stage], wrapped);
    if (onGlThread())
    {
        // The upload needs the context, so on a foreign thread the texture is bound without it.
        // Collecting afterwards catches the texture just replaced, if that binding held its last
        // reference.
        if (wrapped)
            wrapped->upload();
        collectGarbage();
    }
    return result;
}

d3dResult d3dGlDevice::setStreamSource(std::uint32_t stream, d3dVertexBuffer* buffer, std::uint32_t stride)
{
    auto* wrapped = dynamic_cast<d3dGlVertexBuffer*>(buffer);
    if (buffer && !wrapped)
        return m_checks->setStreamSource(stream, buffer, stride);
    const d3dResult result = m_checks->setStreamSource(stream, wrapped ? wrapped->inner() : nullptr, stride);
    // Only stream 0 is kept here; the others and the strides are known to m_checks alone.
    if (!d3dFailed(result) && stream == 0)
        d3dRebind<d3dVertexBuffer>(m_stream, wrapped);
    return result;
}

d3dResult d3dGlDevice::setIndices(d3dIndexBuffer* buffer, std::uint32_t baseVertexIndex)
{
    auto* wrapped = dynamic_cast<d3dGlIndexBuffer*>(buffer);
    if (buffer && !wrapped)
        return m_checks->setIndices(buffer, baseVertexIndex);
    const d3dResult result = m_checks->setIndices(wrapped ? wrapped->inner() : nullptr, baseVertexIndex);
    // The base vertex index is not kept here; it stays with m_checks.
    if (!d3dFailed(result))
        d3dRebind<d3dIndexBuffer>(m_indices, wrapped);
    return result;
}

d3dResult d3dGlDevice::setVertexShader(std::uint32_t fvf)
{
    return m_checks->setVertexShader(fvf);
}

d3dResult d3dGlDevice::setViewport(const d3dViewport& viewport)
{
    return m_checks->setViewport(viewport);
}

d3dResult d3dGlDevice::validateDevice(std::uint32_t& passes)
{
    return m_checks->validateDevice(passes);
}

// The cast below is unchecked, so m_checks must be a device that makes headless buffers. detach()
// gives the inner buffer's reference over to the wrapper. A refused creation leaves the output
// empty; index buffers and textures follow the same pattern.
d3dResult d3dGlDevice::createVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                          d3dPool pool, d3dRef<d3dVertexBuffer>& buffer)
{
    buffer.reset();
    d3dRef<d3dVertexBuffer> inner;
    const d3dResult result = m_checks->createVertexBuffer(length, usage, fvf, pool, inner);
    if (!d3dFailed(result))
        buffer = d3dRef<d3dVertexBuffer>::adopt(
            new d3dGlVertexBuffer(static_cast<d3dHeadlessVertexBuffer*>(inner.detach())));
    return result;
}

d3dResult d3dGlDevice::createIndexBuffer(std::uint32_t length, std::uint32_t usage, d3dFormat format, d3dPool pool,
                                         d3dRef<d3dIndexBuffer>& buffer)
{
    buffer.reset();
    d3dRef<d3dIndexBuffer> inner;
    const d3dResult result = m_checks->createIndexBuffer(length, usage, format, pool, inner);
    if (!d3dFailed(result))
        buffer = d3dRef<d3dIndexBuffer>::adopt(
            new d3dGlIndexBuffer(static_cast<d3dHeadlessIndexBuffer*>(inner.detach())));
    return result;
}

d3dResult d3dGlDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                     std::uint32_t usage, d3dFormat format, d3dPool pool, d3dRef<d3dTexture>& texture)
{
    texture.reset();
    d3dRef<d3dTexture> inner;
    const d3dResult result = m_checks->createTexture(width, height, levels, usage, format, pool, inner);
    // The texture also gets m_shared, the block that holds the owning thread and the list of dead
    // names.
    if (!d3dFailed(result))
        texture = d3dRef<d3dTexture>::adopt(
            new d3dGlTexture(static_cast<d3dHeadlessTexture*>(inner.detach()), m_shared, format));
    return result;
}
