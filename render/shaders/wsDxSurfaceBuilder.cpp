/*
 * Turns one surface of a compiled model into device data: a shader, a filled vertex slot for each
 * pass, one index slot and a texture list. build drives the work, choosing the shader first
 * because its passes decide the vertex formats. The vertex slots come before the indices, since
 * the stored indices include the lowest first vertex among those slots. Slots that still fit are
 * refilled in place, so the same render data can be built again. The model and surface are held by
 * reference and must outlive the builder.
 */
#include "render/shaders/wsDxSurfaceBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text/enName.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/buffers/wsDxDynamicBuffer.h"
#include "render/buffers/wsDxDynamicIndexBuffer.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/shaders/wsDxSurfaceRenderData.h"

namespace
{
constexpr const char* kDefaultShader = "shader/default";
constexpr const char* kBasicAlphaShader = "basic_alpha";
void put(std::uint8_t* at, const void* value, std::size_t bytes)
{
    std::memcpy(at, value, bytes);
}
} // namespace

wsDxSurfaceBuilder::wsDxSurfaceBuilder(const wsDxModel& model, const wsDxNodeProcessor& surface,
                                       const Services& services)
    : m_model(model), m_surface(surface), m_services(services)
{
}

// Tries the surface's own shader, then a plain alpha one, then the default. A name with
// "alphatest" in it also contains "alpha", so it is ruled out explicitly and goes to the default,
// which does not blend. The result is null only if the default is unavailable too.
const wsDxShader* wsDxSurfaceBuilder::selectShader()
{
    wsDxShaderLibrary& library = *m_services.library;
    const std::string name = m_surface.shaderName();
    if (const wsDxShader* shader = library.getShader(enName(name.c_str())))
        return shader;
    const bool alpha = name.find("alpha") != std::string::npos;
    const bool alphaTest = name.find("alphatest") != std::string::npos;
    if (alpha && !alphaTest)
    {
        if (const wsDxShader* basic = library.getShader(enName(kBasicAlphaShader)))
            return basic;
    }
    return library.getShader(enName(kDefaultShader));
}

wsDxVertexFormat wsDxSurfaceBuilder::vertexFormatForPass(const wsDxShaderPass& pass) const
{
    wsDxVertexFormatRequest request;
    if ((pass.components & wsDxShaderPass::kNormal) != 0)
        request.properties |= wsDxVertexFormatRequest::kNormal;
    // Colours are included only when the surface has them and the pass reads them, so two passes
    // of one surface can have different strides.
    if (m_surface.vertexColours && (pass.components & wsDxShaderPass::kDiffuse) != 0)
        request.properties |= wsDxVertexFormatRequest::kDiffuse;
    const wsDxMesh* mesh = m_model.mesh.get();
    // The pass decides the number of sets, not the mesh. With one set in the mesh and two asked
    // for, the second is still reserved and copyVertices leaves it zero.
    if (mesh && !mesh->textureSets.empty() && pass.coordinateSets > 0)
        request.textureSets = pass.coordinateSets;
    wsDxVertexFormat format;
    format.flagsFromRequest(request);
    return format;
}

// Used when the indices are written and again in drawPass, so both must see the same slots at the
// same places. If a vertex slot changes, the indices have to be rewritten.
std::uint32_t wsDxSurfaceBuilder::indexBase(const wsDxBufferPool& pool, const wsDxSurfaceRenderData& data)
{
    // Zero is a valid first vertex, so a flag rather than the value tells whether a slot has been
    // found.
    bool any = false;
    std::uint32_t lowest = 0;
    for (const int id : data.vertexSlots)
    {
        const wsDxVertexSlot* slot = id != 0 ? pool.getVertexBuffer(id) : nullptr;
        if (slot && (!any || slot->firstVertex < lowest))
        {
            lowest = slot->firstVertex;
            any = true;
        }
    }
    return lowest;
}

// Indices are local to the surface, so the count is the largest plus one: 23 means 24 vertices.
// Without a stored largest index the surface's index range is scanned, cut off at the end of the
// mesh's array; an empty range leaves -1 and gives 0.
int wsDxSurfaceBuilder::vertexCount() const
{
    if (m_surface.largestLocalIndex >= 0)
        return m_surface.largestLocalIndex + 1;
    const wsDxMesh* mesh = m_model.mesh.get();
    if (!mesh || m_surface.firstIndex < 0 || m_surface.indexCount <= 0)
        return 0;
    const std::size_t first = static_cast<std::size_t>(m_surface.firstIndex);
    const std::size_t end = std::min(mesh->indices.size(), first + static_cast<std::size_t>(m_surface.indexCount));
    int largest = -1;
    for (std::size_t i = first; i < end; ++i)
        largest = std::max(largest, static_cast<int>(mesh->indices[i]));
    return largest + 1;
}

// The mesh must exist and the target must hold vertexCount() times the stride. The position sits
// at offset 0 and the other parts go to the offsets in the format, where kAbsent marks a part to
// leave out.
void wsDxSurfaceBuilder::copyVertices(std::uint8_t* out, const wsDxVertexFormat& format,
                                      const wsDxShaderPass& pass) const
{
    const wsDxMesh& mesh = *m_model.mesh;
    const int count = vertexCount();
    for (int v = 0; v < count; ++v, out += format.stride)
    {
        // Corners past the mesh's arrays stay zero rather than read beyond them.
        std::memset(out, 0, format.stride);
        const std::size_t at = static_cast<std::size_t>(m_surface.firstVertex) + static_cast<std::size_t>(v);
        if (at < mesh.positions.size())
            put(out, &mesh.positions[at], sizeof(geF3v));
        if (format.diffuse != wsDxVertexFormat::kAbsent && at < mesh.colours.size())
            put(out + format.diffuse, &mesh.colours[at], sizeof(std::uint32_t));
        if (format.normal != wsDxVertexFormat::kAbsent && at < mesh.normals.size())
            put(out + format.normal, &mesh.normals[at], sizeof(geF3v));
        for (int set = 0; set < format.setCount; ++set)
        {
            // The first two sets are picked through the pass's coordinateIndex, so a noise pass
            // with {0, 1} copies mesh sets 0 and 1 in that order; a further set would map to its
            // own number.
            const std::size_t source = set < 2 ? pass.coordinateIndex[set] : static_cast<std::size_t>(set);
            if (source < mesh.textureSets.size() && at < mesh.textureSets[source].size())
                put(out + format.textureSets[set], &mesh.textureSets[source][at], sizeof(geF2v));
        }
    }
}

// Returns the id of a filled slot, or 0. If the buffer is missing or cannot be locked the new id
// is released first, so the caller is not left holding a slot whose contents were never written.
int wsDxSurfaceBuilder::fillVertexSlot(int slot, const wsDxVertexFormat& format, const wsDxShaderPass& pass)
{
    wsDxBufferPool& pool = *m_services.pool;
    const auto count = static_cast<std::uint32_t>(vertexCount());
    const wsDxVertexSlot* held = slot != 0 ? pool.getVertexBuffer(slot) : nullptr;
    // A slot is reused only if both format and count match, because its place and size in the
    // shared buffer were fixed for those.
    if (!held || held->fvf != format.fvf || held->vertexCount != count)
    {
        slot = pool.allocVertexSlot(format, count, false, 0);
        held = slot != 0 ? pool.getVertexBuffer(slot) : nullptr;
    }
    if (!held || !held->buffer)
    {
        if (slot != 0)
            pool.releaseVertexSlot(slot);
        return 0;
    }
    std::uint32_t first = held->firstVertex;
    std::uint8_t* out = held->buffer->lock(held->stride, held->vertexCount, first);
    if (!out)
    {
        pool.releaseVertexSlot(slot);
        return 0;
    }
    copyVertices(out, format, pass);
    held->buffer->unlock();
    return slot;
}

// Follows the same reuse and failure rules as fillVertexSlot, but only the count has to match, as
// the indices are always 16-bit.
int wsDxSurfaceBuilder::fillIndexSlot(int slot, std::uint32_t indexBase)
{
    wsDxBufferPool& pool = *m_services.pool;
    const wsDxMesh& mesh = *m_model.mesh;
    const auto count = static_cast<std::uint32_t>(std::max(m_surface.indexCount, 0));
    const wsDxIndexSlot* held = slot != 0 ? pool.getIndexBuffer(slot) : nullptr;
    if (!held || held->indexCount != count)
    {
        slot = pool.allocIndexSlot(d3dFormat::Index16, count, false, 0);
        held = slot != 0 ? pool.getIndexBuffer(slot) : nullptr;
    }
    if (!held || !held->buffer)
    {
        if (slot != 0)
            pool.releaseIndexSlot(slot);
        return 0;
    }
    std::uint32_t first = held->firstIndex;
    std::uint8_t* out = held->buffer->lock(held->indexCount, first);
    if (!out)
    {
        pool.releaseIndexSlot(slot);
        return 0;
    }
    const auto firstIndex = static_cast<std::size_t>(std::max(m_surface.firstIndex, 0));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::size_t at = firstIndex + i;
        // An index past the end of the mesh's array becomes local 0, the surface's first vertex,
        // so the slot is still filled completely.
        const std::uint32_t local = at < mesh.indices.size() ? mesh.indices[at] : 0;
        // With a base of 100, local index 5 is stored as 105. The sum has to stay within 65535 to
        // fit the 16-bit index.
        const auto value = static_cast<std::uint16_t>(local + indexBase);
        put(out + i * sizeof value, &value, sizeof value);
    }
    held->buffer->unlock();
    return slot;
}

// Fails before touching the data if the shader, mesh or pool is missing. True does not promise
// buffers, since a slot that could not be filled is stored as 0; hasBuffers on the node tells
// that. The library must be set, as selectShader uses it without a test.
bool wsDxSurfaceBuilder::build(wsDxSurfaceRenderData& data)
{
    const wsDxShader* shader = selectShader();
    if (!shader || !m_model.mesh || !m_services.pool)
        return false;

    data.shader = shader;
    data.materialWords[0] = static_cast<std::uint32_t>(m_surface.clampMode);
    // Copies the bits of the float rather than its value, so reading the word back as a float
    // gives the exact bias.
    std::memcpy(&data.materialWords[1], &m_surface.mipBias, sizeof(float));
    // The node gets its own clone, so animating it does not alter the effect held by the model.
    data.animator = m_surface.effect ? m_surface.effect->clone() : nullptr;

    data.vertexSlots.resize(shader->passes.size(), 0);
    for (std::size_t i = 0; i < shader->passes.size(); ++i)
    {
        const wsDxShaderPass& pass = *shader->passes[i];
        data.vertexSlots[i] = fillVertexSlot(data.vertexSlots[i], vertexFormatForPass(pass), pass);
    }
    // Mended: counting from pass 0's first vertex left a later pass whose
    // slot starts before it no base vertex index to reach its own vertices.
    data.indexSlot = fillIndexSlot(data.indexSlot, indexBase(*m_services.pool, data));

    // These switches are read at build time, so changing one shows on a surface only after it is
    // rebuilt.
    const bool reflections = wsDxNodeProcessor::reflectionsOn();
    const bool detail = wsDxNodeProcessor::detailPassesOn();
    const std::uint32_t flags = m_surface.flags;
    // A rebuild replaces the list; appending would leave the old handles in front.
    data.textures.clear();
    // The position in the list is the slot number a pass asks for: base 0, reflection 1, detail 2,
    // water 3. A layer that is absent or switched off still pushes 0; leaving it out would move
    // the later textures into the wrong slots.
    data.textures.push_back((flags & wsDxNodeProcessor::kFirstLayer) != 0 ? m_surface.textures[0] : 0);
    data.textures.push_back((flags & wsDxNodeProcessor::kSecondLayer) != 0 && reflections ? m_surface.textures[1] : 0);
    data.textures.push_back((flags & wsDxNodeProcessor::kThirdLayer) != 0 && detail ? m_surface.textures[2] : 0);
    std::uint32_t water = 0;
    if ((flags & wsDxNodeProcessor::kWater) != 0 && m_services.resources)
        water = m_services.resources->getPlainTextureHandle(enName(kWaterTexture));
    data.textures.push_back(water);
    return true;
}
