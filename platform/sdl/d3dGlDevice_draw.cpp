// Draws: the device's states, transforms and vertex arrays as OpenGL's fixed
// function takes them.
#include "platform/sdl/d3dGlDevice.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstring>

#include "platform/sdl/d3dGlBuffer.h"
#include "platform/sdl/d3dGlTexture.h"

namespace
{
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The low four bits of a stage argument pick its source and the two flags above them change how
// that source is read, so 0x13 asks for the complement of the texture factor.
constexpr std::uint32_t kArgMask = 0x0F;
constexpr std::uint32_t kArgComplement = 0x10;
constexpr std::uint32_t kArgAlphaReplicate = 0x20;
constexpr std::uint32_t kArgTextureFactor = 3;
constexpr std::uint32_t kTexCoordSetMask = 0xFFFF;
constexpr std::uint32_t kAddressMirror = 2;
constexpr std::uint32_t kAddressBorder = 4;
constexpr GLenum kModulateAdd = 0x8744; // arg0 * arg2 + arg1
// Pixel centres lie on whole coordinates here and half way in OpenGL. A hair
// less than half a pixel keeps samples off the edges, whatever OpenGL's fill rule.
constexpr float kCentreShift = 0.5f - 1.0f / 128.0f;

// Float-valued states are stored as the raw bits of the float in a 32-bit word: 0x3F800000 reads
// as 1.0, where a numeric conversion would give about a thousand million.
float asFloat(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

// The product applies a first and b second, because vectors are rows on the left. applyTransforms
// depends on this order to put world before view and the half-pixel shift after the projection.
d3dMatrix multiply(const d3dMatrix& a, const d3dMatrix& b)
{
    d3dMatrix product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][column];
            product.m[row][column] = sum;
        }
    return product;
}

// Row vectors times row-major matrices are column vectors times the same
// floats read column-major: the words load unchanged.
void load(const d3dMatrix& matrix)
{
    glLoadMatrixf(&matrix.m[0][0]);
}

GLenum compareOf(std::uint32_t value)
{
    // Values count from 1, so entry 0 is a filler: 4 picks GL_LEQUAL. A value past the table
    // passes every comparison.
    static constexpr GLenum kCompare[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                          GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return value < std::size(kCompare) ? kCompare[value] : GL_ALWAYS;
}

GLenum blendOf(std::uint32_t value)
{
    // Counted from 1 like the comparisons: 5 picks GL_SRC_ALPHA and 6 its complement. Zero and
    // values past the table fall back to a factor of one.
    static constexpr GLenum kBlend[] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_ALPHA_SATURATE};
    return value < std::size(kBlend) ? kBlend[value] : GL_ONE;
}

GLenum addressOf(std::uint32_t value)
{
    if (value == kAddressMirror)
        return GL_MIRRORED_REPEAT;
    if (value == d3dAddress::Clamp)
        return GL_CLAMP_TO_EDGE;
    if (value == kAddressBorder)
        return GL_CLAMP_TO_BORDER;
    // Wrap ends here, and so does any value not tested above.
    return GL_REPEAT;
}

GLenum primitiveOf(d3dPrimitive type)
{
    switch (type)
    {
    case d3dPrimitive::PointList: return GL_POINTS;
    case d3dPrimitive::LineList: return GL_LINES;
    case d3dPrimitive::LineStrip: return GL_LINE_STRIP;
    case d3dPrimitive::TriangleList: return GL_TRIANGLES;
    case d3dPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case d3dPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_POINTS;
}

// Works in 64 bits so that a primitive count near the 32-bit limit cannot wrap when tripled; the
// draws' size checks depend on that. Five triangles take 15 vertices as a list but 7 as a strip or
// a fan.
std::uint64_t verticesOf(d3dPrimitive type, std::uint64_t primitives)
{
    switch (type)
    {
    case d3dPrimitive::PointList: return primitives;
    case d3dPrimitive::LineList: return primitives * 2;
    case d3dPrimitive::LineStrip: return primitives + 1;
    case d3dPrimitive::TriangleList: return primitives * 3;
    case d3dPrimitive::TriangleStrip:
    case d3dPrimitive::TriangleFan: return primitives + 2;
    }
    // An unlisted type needs no vertices, so a draw of it reaches OpenGL with a count of zero and
    // puts nothing on the screen.
    return 0;
}

// Source and operand of a stage argument.
void argument(std::uint32_t arg, bool alpha, GLenum& source, GLenum& operand)
{
    switch (arg & kArgMask)
    {
    case d3dTextureArg::Diffuse: source = GL_PRIMARY_COLOR; break;
    case d3dTextureArg::Texture: source = GL_TEXTURE; break;
    // The constant is the unit's environment colour, which applyStage fills from the texture
    // factor.
    case kArgTextureFactor: source = GL_CONSTANT; break;
    // The result of the stage before. On the first unit OpenGL defines the previous result as the
    // primary colour, so stage 0 gets the diffuse colour here.
    default: source = GL_PREVIOUS; break;
    }
    const bool complement = (arg & kArgComplement) != 0;
    // The alpha half of a combiner accepts alpha operands alone. In the colour half, the replicate
    // flag spreads the source's alpha over red, green and blue.
    if (alpha || (arg & kArgAlphaReplicate))
        operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a stage as a combiner.
void combine(bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2)
{
    const GLenum mode = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum sources[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    const GLenum alphaSources[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    const GLenum operands[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    const GLenum alphaOperands[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    // Fills one argument slot of the chosen half. asAlpha makes the colour half read the
    // argument's alpha even when the argument lacks the replicate flag.
    auto set = [&](int slot, std::uint32_t arg, bool asAlpha) {
        GLenum source = GL_PREVIOUS;
        GLenum operand = GL_SRC_COLOR;
        argument(arg, alpha || asAlpha, source, operand);
        glTexEnvi(GL_TEXTURE_ENV, alpha ? alphaSources[slot] : sources[slot], static_cast<GLint>(source));
        glTexEnvi(GL_TEXTURE_ENV, alpha ? alphaOperands[slot] : operands[slot], static_cast<GLint>(operand));
    };
    GLenum function = GL_MODULATE;
    float scale = 1.0f;
    switch (op)
    {
    case d3dTextureOp::SelectArg1:
        function = GL_REPLACE;
        set(0, arg1, false);
        break;
    case d3dTextureOp::SelectArg2:
        function = GL_REPLACE;
        set(0, arg2, false);
        break;
    case d3dTextureOp::Modulate2x:
        // Doubles the product before OpenGL clamps it: 0.5 times 0.75 gives 0.75, while 0.75 times
        // 0.75 would be 1.125 and ends at 1.
        scale = 2.0f;
        [[fallthrough]];
    case d3dTextureOp::Modulate:
        set(0, arg1, false);
        set(1, arg2, false);
        break;
    case d3dTextureOp::Add:
        function = GL_ADD;
        set(0, arg1, false);
        set(1, arg2, false);
        break;
    case d3dTextureOp::ModulateAlphaAddColour:
        // arg1 + arg1.alpha * arg2
        function = kModulateAdd;
        set(0, arg1, true);
        set(1, arg1, false);
        set(2, arg2, false);
        break;
    // Operations not listed hand on the previous result unchanged, so the stage has no effect on
    // this half.
    default:
        function = GL_REPLACE;
        set(0, d3dTextureArg::Current, false);
        break;
    }
    glTexEnvi(GL_TEXTURE_ENV, mode, static_cast<GLint>(function));
    // Written for every operation, 1.0 included, because the scale stays with the texture unit: a
    // doubling left by an earlier draw would otherwise brighten this one.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

void colourOf(std::uint32_t argb, float out[4])
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

void enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
} // namespace

// The headless device holds the states, and a state it has no value for takes the caller's
// default. Nothing is cached here, so each draw sees the values current at that moment.
std::uint32_t d3dGlDevice::renderState(d3dRenderState state, std::uint32_t otherwise) const
{
    return checks().renderState(state).value_or(otherwise);
}

std::uint32_t d3dGlDevice::stageState(std::uint32_t stage, d3dStageState state) const
{
    if (auto value = checks().stageState(stage, state))
        return *value;
    // The interface's defaults: stage 0 modulates the texture with the diffuse colour.
    switch (state)
    {
    case d3dStageState::ColourOp: return stage == 0 ? d3dTextureOp::Modulate : d3dTextureOp::Disable;
    // With these defaults stage 0 takes its alpha from the texture alone, while its colour is
    // texture times diffuse.
    case d3dStageState::AlphaOp: return stage == 0 ? d3dTextureOp::SelectArg1 : d3dTextureOp::Disable;
    case d3dStageState::ColourArg1:
    case d3dStageState::AlphaArg1: return d3dTextureArg::Texture;
    case d3dStageState::ColourArg2:
    case d3dStageState::AlphaArg2: return d3dTextureArg::Current;
    // Each stage reads the coordinate set of its own number until told otherwise.
    case d3dStageState::TexCoordIndex: return stage;
    case d3dStageState::AddressU:
    case d3dStageState::AddressV: return d3dAddress::Wrap;
    case d3dStageState::MagFilter:
    case d3dStageState::MinFilter: return d3dFilter::Point;
    // Zero also reads as a level-of-detail bias of 0.0 and as no texture transform.
    default: return 0;
    }
}

// Brings the textures up to date; the binding to units is left to applyStage. It runs first in
// prepareDraw because applyStage asks each texture for its GL name and uses white when there is
// none.
void d3dGlDevice::bindTextures()
{
    for (d3dGlTexture* texture : m_textures)
    {
        if (texture)
            texture->upload();
    }
}

// Sends the whole set of states at each draw instead of tracking changes, so a draw does not
// depend on what earlier OpenGL calls left behind.
void d3dGlDevice::applyStates()
{
    // Until the program sets the depth test itself, it is on exactly when the device was asked for
    // an automatic depth buffer.
    const bool depthDefault = checks().presentParameters().enableAutoDepthStencil;
    enable(GL_DEPTH_TEST, renderState(d3dRenderState::ZEnable, depthDefault ? 1 : 0) != d3dZBuffer::Off);
    glDepthMask(renderState(d3dRenderState::ZWriteEnable, d3dValue::True) ? GL_TRUE : GL_FALSE);
    glDepthFunc(compareOf(renderState(d3dRenderState::ZFunc, d3dCompare::LessEqual)));

    enable(GL_ALPHA_TEST, renderState(d3dRenderState::AlphaTestEnable, d3dValue::False) != 0);
    // The reference counts in 256 steps, and bits above the low eight are dropped: 0x80 compares
    // alpha against 128/255, about 0.502.
    glAlphaFunc(compareOf(renderState(d3dRenderState::AlphaFunc, d3dCompare::Always)),
                static_cast<float>(renderState(d3dRenderState::AlphaRef, 0) & 0xFF) / 255.0f);

    enable(GL_BLEND, renderState(d3dRenderState::AlphaBlendEnable, d3dValue::False) != 0);
    glBlendFunc(blendOf(renderState(d3dRenderState::SrcBlend, d3dBlend::One)),
                blendOf(renderState(d3dRenderState::DestBlend, d3dBlend::Zero)));

    // Front faces wind clockwise as seen on the screen.
    const std::uint32_t cull = renderState(d3dRenderState::CullMode, d3dCull::CounterClockwise);
    // With clockwise as front, culling counter-clockwise faces, the default, removes OpenGL's back
    // faces, and culling clockwise ones removes the front faces.
    enable(GL_CULL_FACE, cull != d3dCull::None);
    glFrontFace(GL_CW);
    glCullFace(cull == d3dCull::Clockwise ? GL_FRONT : GL_BACK);

    const std::uint32_t writes = renderState(d3dRenderState::ColourWriteEnable, 0xF);
    // Bits 1, 2, 4 and 8 let red, green, blue and alpha through: 7 writes the colour and leaves
    // the stored alpha alone.
    glColorMask((writes & 1) != 0, (writes & 2) != 0, (writes & 4) != 0, (writes & 8) != 0);

    // Linear fog from either the table or the vertex mode is drawn the same way. With any other
    // mode the fog stays off, even when it is enabled.
    const bool linearFog = renderState(d3dRenderState::FogTableMode, d3dFog::None) == d3dFog::Linear ||
                           renderState(d3dRenderState::FogVertexMode, d3dFog::None) == d3dFog::Linear;
    enable(GL_FOG, renderState(d3dRenderState::FogEnable, d3dValue::False) != 0 && linearFog);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, asFloat(renderState(d3dRenderState::FogStart, d3dFloatBits(0.0f))));
    glFogf(GL_FOG_END, asFloat(renderState(d3dRenderState::FogEnd, d3dFloatBits(1.0f))));
    float fog[4];
    colourOf(renderState(d3dRenderState::FogColour, 0), fog);
    glFogfv(GL_FOG_COLOR, fog);

    // OpenGL rejects a size of zero or less, so smaller sizes are raised to one pixel.
    glPointSize(std::max(asFloat(renderState(d3dRenderState::PointSize, d3dFloatBits(1.0f))), 1.0f));
    // Vertex colours are used as they come, or white where the layout has none. Normals therefore
    // matter just for generated texture coordinates.
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
}

// Sets one texture unit from its stage: the texture, both combiner halves, the sampling and the
// coordinate matrix. The unit selected first receives all the calls that follow, so the caller
// selects unit 0 again after the last stage.
void d3dGlDevice::applyStage(std::uint32_t stage, bool pretransformed)
{
    glActiveTexture(GL_TEXTURE0 + stage);
    const std::uint32_t colourOp = stageState(stage, d3dStageState::ColourOp);
    // A disabled stage ends the cascade.
    bool enabled = colourOp != d3dTextureOp::Disable;
    // A stage is off as soon as one before it is: with stage 1 disabled, stages 2 and 3 stay off
    // whatever operation they hold.
    for (std::uint32_t before = 0; before < stage && enabled; ++before)
        enabled = stageState(before, d3dStageState::ColourOp) != d3dTextureOp::Disable;
    if (!enabled)
    {
        // A unit without texturing passes the previous colour through, so the combiner it still
        // holds does no harm.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    d3dGlTexture* texture = m_textures[stage];
    // Fixed function treats a unit whose texture is incomplete as switched off, which would skip
    // its combiner. The white texture keeps the stage's operation running with ones in place of
    // the texture.
    glBindTexture(GL_TEXTURE_2D, texture && texture->glName() ? texture->glName() : m_white);

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    combine(false, colourOp, stageState(stage, d3dStageState::ColourArg1), stageState(stage, d3dStageState::ColourArg2));
    const std::uint32_t alphaOp = stageState(stage, d3dStageState::AlphaOp);
    // A disabled alpha operation under an active colour operation must hand on the earlier alpha,
    // which selecting Current as the first argument does.
    const bool alphaPasses = alphaOp == d3dTextureOp::Disable;
    combine(true, alphaPasses ? d3dTextureOp::SelectArg1 : alphaOp,
            alphaPasses ? d3dTextureArg::Current : stageState(stage, d3dStageState::AlphaArg1),
            stageState(stage, d3dStageState::AlphaArg2));
    // The texture factor is one value for the device but OpenGL keeps a constant per unit, so each
    // active unit gets a copy.
    float factor[4];
    colourOf(renderState(d3dRenderState::TextureFactor, kOpaqueWhite), factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS,
              asFloat(stageState(stage, d3dStageState::MipMapLodBias)));

    // Filters and addressing belong to the stage here but to the texture object in OpenGL, so they
    // are written again at each draw. The white texture is left as it was made.
    if (texture && texture->glName())
    {
        const std::uint32_t mip = stageState(stage, d3dStageState::MipFilter);
        // Filters above linear count as linear, here and for the mip and magnification filters
        // below.
        const bool linear = stageState(stage, d3dStageState::MinFilter) >= d3dFilter::Linear;
        // This value stands when the mip filter is neither point nor linear, and then the top
        // level alone is sampled. Linear filtering with point mips becomes
        // GL_LINEAR_MIPMAP_NEAREST.
        GLenum minFilter = linear ? GL_LINEAR : GL_NEAREST;
        if (mip == d3dFilter::Point)
            minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip >= d3dFilter::Linear)
            minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        stageState(stage, d3dStageState::MagFilter) >= d3dFilter::Linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                        static_cast<GLint>(addressOf(stageState(stage, d3dStageState::AddressU))));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                        static_cast<GLint>(addressOf(stageState(stage, d3dStageState::AddressV))));
    }

    // Coordinates: a set of the vertex, or camera-space normals, through the stage's matrix.
    const std::uint32_t index = stageState(stage, d3dStageState::TexCoordIndex);
    // The low half of the index names a coordinate set and the high half a way to generate
    // coordinates. Pretransformed vertices have no camera space, so for them generation stays off.
    const bool normals = (index & ~kTexCoordSetMask) == d3dTexCoord::CameraSpaceNormal && !pretransformed;
    enable(GL_TEXTURE_GEN_S, normals);
    enable(GL_TEXTURE_GEN_T, normals);
    enable(GL_TEXTURE_GEN_R, normals);
    if (normals)
    {
        // The normal map mode yields the normal turned by the modelview matrix, here world times
        // view, which is the camera-space normal wanted.
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    }
    glMatrixMode(GL_TEXTURE);
    const auto matrix = checks().transform(static_cast<d3dTransform>(static_cast<std::uint32_t>(d3dTransform::Texture0) + stage));
    // Other transform flags, or a stage with no matrix set, leave the coordinates as they are.
    if (stageState(stage, d3dStageState::TextureTransformFlags) == d3dTextureTransform::Count2 && matrix)
    {
        d3dMatrix used = *matrix;
        // Two coordinates out, none divided.
        for (int row = 0; row < 4; ++row)
            used.m[row][3] = row == 3 ? 1.0f : 0.0f;
        if (!normals)
        {
            // Two coordinates in: the third row carries the offset.
            for (int column = 0; column < 4; ++column)
                used.m[3][column] = used.m[2][column];
            // The copy above brought the third row's zero into this corner. Put back to 1, it
            // keeps the last coordinate at 1; a zero would make the later division by it
            // meaningless. OpenGL supplies (u, v, 0, 1), so an offset of 0.25 in the old third row
            // now adds 0.25 to u.
            used.m[3][3] = 1.0f;
        }
        load(used);
    }
    else
    {
        glLoadIdentity();
    }
    // Later matrix calls expect the modelview stack.
    glMatrixMode(GL_MODELVIEW);
}

void d3dGlDevice::applyTransforms(bool pretransformed)
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    d3dViewport viewport = checks().viewport().value_or(
        d3dViewport{0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f});
    // Such vertices are already in pixels of the whole back buffer, so the program's viewport must
    // not move or scale them again.
    if (pretransformed)
        viewport = {0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f};
    // At least 1, because both sizes are divisors below.
    const float w = static_cast<float>(std::max(viewport.width, 1u));
    const float h = static_cast<float>(std::max(viewport.height, 1u));
    // OpenGL measures from the bottom edge: in a 600-pixel-high window, a viewport at y 100 with
    // height 200 starts at 300.
    glViewport(static_cast<GLint>(viewport.x), height - static_cast<GLint>(viewport.y + viewport.height),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glDepthRange(viewport.minZ, viewport.maxZ);

    d3dMatrix half = d3dMatrix::identity();
    // In clip units a pixel is 2/w wide, so this moves the picture right, and the next line down,
    // by about 0.492 pixels. At a width of 640 that is about 0.00154.
    half.m[3][0] = 2.0f * kCentreShift / w;
    half.m[3][1] = -2.0f * kCentreShift / h;
    glMatrixMode(GL_PROJECTION);
    if (pretransformed)
    {
        // Screen pixels, y down, depth as given.
        d3dMatrix screen = d3dMatrix::identity();
        // Pixels 0 to w map to -1 to 1, and the negative y scale turns the picture over: in a 640
        // by 480 window, (320, 0) lands at the middle of the top edge.
        screen.m[0][0] = 2.0f / w;
        screen.m[1][1] = -2.0f / h;
        screen.m[3][0] = -1.0f;
        screen.m[3][1] = 1.0f;
        load(multiply(screen, half));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    const d3dMatrix identity = d3dMatrix::identity();
    // Applied after the projection, the shift is multiplied by the clip w and divided by it again,
    // so it is the same part of a pixel at every depth.
    load(multiply(checks().transform(d3dTransform::Projection).value_or(identity), half));
    glMatrixMode(GL_MODELVIEW);
    load(multiply(checks().transform(d3dTransform::World).value_or(identity),
                  checks().transform(d3dTransform::View).value_or(identity)));
}

// Points OpenGL straight at the buffer's own memory, so the bytes must stay in place until the
// draw call that follows has returned.
void d3dGlDevice::setUpArrays(const d3dVertexLayout& layout, const std::uint8_t* vertices, std::uint32_t stride)
{
    const auto gstride = static_cast<GLsizei>(stride);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, gstride, vertices);
    if (layout.normal != d3dVertexLayout::kAbsent)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, gstride, vertices + layout.normal);
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        // A draw with an array enabled leaves the matching current value undefined, so the
        // constant normal, like the white below, is set again each time its array is off.
        glNormal3f(0.0f, 0.0f, -1.0f);
    }
    if (layout.diffuse != d3dVertexLayout::kAbsent)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        // A colour 0xAARRGGBB lies in little-endian memory as blue, green, red, alpha, which is
        // the order GL_BGRA reads.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, gstride, vertices + layout.diffuse);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    for (std::uint32_t stage = 0; stage < kStages; ++stage)
    {
        // Coordinate arrays follow the client's active unit, which is separate from the one
        // applyStage selects.
        glClientActiveTexture(GL_TEXTURE0 + stage);
        const int set = static_cast<int>(stageState(stage, d3dStageState::TexCoordIndex) & kTexCoordSetMask);
        // Stages may share a set, as when two textures use set 0. A set the vertex lacks turns the
        // array off instead of pointing past the vertex.
        if (set < layout.setCount)
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(layout.setDimension(set), GL_FLOAT, gstride, vertices + layout.textureSets[set]);
        }
        else
        {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
}

d3dResult d3dGlDevice::drawPrimitive(d3dPrimitive type, std::uint32_t startVertex, std::uint32_t primitiveCount)
{
    // The headless device judges and records the call first. From another thread its result is
    // returned with nothing drawn.
    const d3dResult result = m_checks->drawPrimitive(type, startVertex, primitiveCount);
    if (d3dFailed(result) || !onGlThread())
        return result;
    auto* stream = static_cast<d3dGlVertexBuffer*>(m_stream);
    const std::uint32_t stride = checks().streamSource(0).stride;
    d3dVertexLayout layout;
    const std::uint64_t count = verticesOf(type, primitiveCount);
    // A layout longer than the stride would read past the end of the last vertex; a shorter one
    // just leaves bytes unused between vertices.
    if (!stream || stride == 0 || !layout.decode(checks().vertexShader()) || layout.stride > stride)
        return d3dError::InvalidCall;
    const auto& bytes = stream->bytes();
    // The last vertex must end inside the buffer: starting at 10, two listed triangles with a
    // stride of 32 need 16 times 32, or 512 bytes.
    if ((static_cast<std::uint64_t>(startVertex) + count) * stride > bytes.size())
        return d3dError::InvalidCall;
    prepareDraw(layout, bytes.data(), stride);
    glDrawArrays(primitiveOf(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return result;
}

void d3dGlDevice::prepareDraw(const d3dVertexLayout& layout, const std::uint8_t* vertices, std::uint32_t stride)
{
    const bool pretransformed = layout.rhw != d3dVertexLayout::kAbsent;
    bindTextures();
    applyStates();
    // Must follow applyStates, which may just have turned the fog on.
    if (pretransformed)
        glDisable(GL_FOG);
    applyTransforms(pretransformed);
    for (std::uint32_t stage = 0; stage < kStages; ++stage)
        applyStage(stage, pretransformed);
    glActiveTexture(GL_TEXTURE0);
    setUpArrays(layout, vertices, stride);
}

d3dResult d3dGlDevice::drawIndexedPrimitive(d3dPrimitive type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                            std::uint32_t startIndex, std::uint32_t primitiveCount)
{
    const d3dResult result = m_checks->drawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
    if (d3dFailed(result) || !onGlThread())
        return result;
    auto* stream = static_cast<d3dGlVertexBuffer*>(m_stream);
    auto* indices = static_cast<d3dGlIndexBuffer*>(m_indices);
    const std::uint32_t stride = checks().streamSource(0).stride;
    d3dVertexLayout layout;
    if (!stream || !indices || stride == 0 || !layout.decode(checks().vertexShader()) || layout.stride > stride)
        return d3dError::InvalidCall;
    d3dBufferDesc desc;
    indices->describe(desc);
    const std::uint32_t indexBytes = desc.format == d3dFormat::Index32 ? 4 : 2;
    const std::uint64_t count = verticesOf(type, primitiveCount);
    const auto& indexData = indices->bytes();
    // Checked before the loop below reads the indices themselves.
    if ((static_cast<std::uint64_t>(startIndex) + count) * indexBytes > indexData.size())
        return d3dError::InvalidCall;
    // Vertices are read by OpenGL from our memory: every index must land inside the buffer.
    const std::uint64_t base = checks().baseVertexIndex();
    // A partial vertex at the end does not count: 1000 bytes with a stride of 32 hold 31 vertices.
    const std::uint64_t available = stream->bytes().size() / stride;
    // Also turns away an empty buffer, where nothing is available even at base 0.
    if (base >= available)
        return d3dError::InvalidCall;
    for (std::uint64_t i = 0; i < count; ++i)
    {
        // Cleared first because a 16-bit index fills just the low two bytes.
        std::uint32_t index = 0;
        std::memcpy(&index, indexData.data() + (startIndex + i) * indexBytes, indexBytes);
        if (base + index >= available)
            return d3dError::InvalidCall;
    }
    // The base moves the array pointer, as glDrawElements takes no base itself: with base 100,
    // index 5 reads vertex 105, the same sum the loop checked.
    prepareDraw(layout, stream->bytes().data() + base * stride, stride);
    glDrawElements(primitiveOf(type), static_cast<GLsizei>(count),
                   indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   indexData.data() + static_cast<std::size_t>(startIndex) * indexBytes);
    return result;
}
