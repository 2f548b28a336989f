/*
 * Turns a source mesh into compiled mesh nodes: its triangles are grouped by render state, each
 * group opens a node, and each corner becomes a new or shared vertex. emitMesh drives the work
 * through startNode, emitTriangle and finishNode, in that order for each node. A node's vertices
 * and indices are contiguous runs at the end of the shared arrays, so one node must be complete
 * before the next is started. Stored indices count from the node's first vertex.
 */
#include "tools/optimiser/moCompiledModelBuilder.h"

#include "render/model/wsDxNodeProcessor.h"
#include "resources/managers/enResourceManager.h"
#include "resources/surfaces/wsDxTextureScroller.h"
#include "resources/surfaces/wsDxWaterAnimator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr float kNearZero = 0.00001f;
constexpr std::uint32_t kLayerFlags[moMaterial::kLayerCount] = {
    wsDxNodeProcessor::kFirstLayer, wsDxNodeProcessor::kSecondLayer, wsDxNodeProcessor::kThirdLayer};
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr const char* kWaterTags[] = {"$surfacetypes(water)", "$surfacetype(water)"};
constexpr const char* kScrollTag = "$scroll(";
static_assert(std::size(kLayerFlags) == moMaterial::kLayerCount);

// Triangles drawn with the same states: material, and which corner data are present.
struct RenderState
{
    std::int32_t material;
    bool colours;
    bool textured;
    bool normals;
    bool operator==(const RenderState&) const = default;
};

RenderState stateOf(const moTriangle& t)
{
    // The first corner stands for all three when deciding whether colours, coordinates or normals
    // are present.
    return {t.M, t.C[0] != moTriangle::kNone, t.Te[0] != moTriangle::kNone, t.N[0] != moTriangle::kNone};
}

// Points into the source's triangle array, which must not be resized while groups are in use.
struct Group
{
    RenderState state;
    std::vector<const moTriangle*> triangles;
};

const moMaterial* materialOf(const moModel& model, std::int32_t index)
{
    // An index outside the array gives null, which startNode takes as a node without material.
    if (index < 0 || static_cast<std::size_t>(index) >= model.materials.size())
        return nullptr;
    return &model.materials[static_cast<std::size_t>(index)];
}

std::uint32_t channel(float value)
{
    // Out-of-range channels are clamped rather than spilling into the next byte.
    const float scaled = std::trunc(value * 255.0f + 0.5f);
    // Written as a negation so that NaN also ends up as 0 instead of reaching the cast. For
    // example 0.5 gives 128, 1.2 is held at 255 and -0.1 gives 0.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}

std::uint32_t packArgb(const moColour& c)
{
    // Alpha takes the top byte, so opaque red is 0xFFFF0000.
    return channel(c.alpha) << 24 | channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

bool nearZero(float v)
{
    return std::fabs(v) <= kNearZero;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Text of blanks only has no first character to cut from, and substr would throw on npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The speeds of a "$scroll(axis, speed)" tag; false when the name has none.
bool readScroll(const std::string& name, float& speedU, float& speedV)
{
    const std::size_t open = name.find(kScrollTag);
    if (open == std::string::npos)
        return false;
    const std::size_t start = open + std::strlen(kScrollTag);
    // Without a closing bracket the rest of the name is read as the tag's contents.
    const std::size_t close = name.find(')', start);
    const std::string inside = name.substr(start, close == std::string::npos ? std::string::npos : close - start);
    const std::size_t comma = inside.find(',');
    const std::string axis = trimmed(inside.substr(0, comma));
    float speed = 0.0f;
    if (comma != std::string::npos && std::sscanf(inside.c_str() + comma + 1, "%f", &speed) != 1)
        speed = 0.0f;
    // "$scroll(u, 0.5)" gives speedU 0.5 and speedV 0. An axis other than "u" or "v", or a missing
    // speed, leaves both at 0 though the function still returns true.
    speedU = axis == "u" ? speed : 0.0f;
    speedV = axis == "v" ? speed : 0.0f;
    return true;
}

// Scalable, as the cache reader registers them: the first registration
// holds for the run, so a model compiled in this run must not pin its
// textures at full size against "DirectX/Options/TextureQuality".
std::uint32_t textureHandle(const std::string& textureName)
{
    enResourceManager* resources = enResourceManager::instance();
    if (resources == nullptr)
        return 0;
    return resources->getTextureHandle(enName(textureName.c_str()), true);
}

// Material values, texture handles and effect of a new mesh node.
void applyMaterial(wsDxNodeProcessor& node, const moMaterial& material)
{
    for (int i = 0; i < moMaterial::kLayerCount; ++i)
    {
        if (!material.layerUsed[i])
            continue;
        node.textures[i] = textureHandle(material.layers[i].textureName);
        // The third layer's flag later decides whether makeVertex fills the second texture
        // coordinates.
        node.flags |= kLayerFlags[i];
    }
    for (const char* tag : kWaterTags)
    {
        if (material.name.find(tag) == std::string::npos)
            continue;
        // Set before startNode tests it, so a water node gets the vertex colour flag even when its
        // corners have no colours; makeVertex gives those white.
        node.vertexColours = true;
        node.flags |= wsDxNodeProcessor::kWater;
        node.effect = wsDxWaterAnimator::create();
        break;
    }
    float speedU = 0.0f;
    float speedV = 0.0f;
    // A scroll with a speed replaces the water effect set above; one with zero speeds leaves it in
    // place.
    if (readScroll(material.name, speedU, speedV) && (speedU != 0.0f || speedV != 0.0f))
        node.effect = std::make_unique<wsDxTextureScroller>(speedU, speedV);
    node.alphaTest = material.alphaTest;
    node.clampMode = material.clampMode;
    node.mipBias = material.mipValue;
}

std::uint32_t keyBits(float value)
{
    return std::bit_cast<std::uint32_t>(value + 0.0f); // -0 and +0 are equal
}

bool hasNan(const geF3v& p)
{
    return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}
} // namespace

std::size_t moCompiledModelBuilder::KeyHash::operator()(const VertexKey& key) const
{
    std::size_t hash = 1469598103934665603ull;
    // Every word of the key takes part, and equal keys have equal words, so they hash alike as the
    // map requires.
    for (const std::uint32_t word : key.bits)
        hash = (hash ^ word) * 1099511628211ull;
    return hash;
}

void moCompiledModelBuilder::emitMesh(wsDxNode& parent, const moMesh& mesh)
{
    // The triangle lookups below do no range check of their own and depend on this one.
    if (mesh.Size <= 0 || !m_source.holdsTriangles(mesh.Index, mesh.Size))
        return;

    // Opaque groups keep their order before every transparent group.
    std::vector<Group> opaque;
    std::vector<Group> transparent;
    for (std::int32_t i = 0; i < mesh.Size; ++i)
    {
        const moTriangle& t = m_source.Triangles[static_cast<std::size_t>(mesh.Index + i)];
        const RenderState state = stateOf(t);
        auto same = [&](const Group& g) { return g.state == state; };
        auto found = std::find_if(opaque.begin(), opaque.end(), same);
        if (found == opaque.end())
            found = std::find_if(transparent.begin(), transparent.end(), same);
        if (found == transparent.end())
        {
            // Transparency is asked only of the triangle that opens a group; later ones with the
            // same state join that group.
            std::vector<Group>& groups = m_source.isTransparent(t) ? transparent : opaque;
            groups.push_back({state, {}});
            // push_back may move the groups in memory, so the iterator is taken afresh.
            found = groups.end() - 1;
        }
        found->triangles.push_back(&t);
    }
    // From here on the opaque list holds every group, the transparent ones last, and the loop
    // below emits nodes in that order.
    opaque.insert(opaque.end(), transparent.begin(), transparent.end());

    for (const Group& group : opaque)
    {
        wsDxNodeProcessor* node = startNode(parent, *group.triangles.front(), nullptr);
        for (const moTriangle* t : group.triangles)
        {
            // Allows for three new vertices even if some would be shared, so a triangle is never
            // divided between nodes. With 32,765 vertices it still fits and the highest local
            // index becomes 32,767; with 32,766 a new node is started.
            if (m_mesh.vertexCount() - node->firstVertex + 3 > kMaxNodeVertices)
            {
                finishNode(*node, m_mesh.indices);
                node = startNode(parent, *t, node);
            }
            emitTriangle(*node, *t);
        }
        finishNode(*node, m_mesh.indices);
    }
}

wsDxNodeProcessor* moCompiledModelBuilder::startNode(wsDxNode& parent, const moTriangle& first,
                                                     const wsDxNodeProcessor* like)
{
    std::unique_ptr<wsDxNode> made = like != nullptr ? like->create() : std::make_unique<wsDxNodeProcessor>();
    // The parent owns the node; the pointer returned is only borrowed.
    auto* node = static_cast<wsDxNodeProcessor*>(parent.appendChild(std::move(made)));
    node->firstIndex = static_cast<std::int32_t>(m_mesh.indices.size());
    node->firstVertex = m_mesh.vertexCount();
    node->indexCount = 0;
    node->transparent = false;
    node->largestLocalIndex = -1;
    // A vertex of an earlier node must not be found again: vertex 10 in a node starting at 50
    // would get local index -40, which the unsigned 16-bit store cannot hold.
    m_shared.clear();
    // A continuation skips the material setup below, so its textures, flags and effect have to
    // come from create.
    if (like != nullptr)
        return node;

    // One triangle is enough to set up the node, because all triangles of a group share the
    // material index and the presence of colours.
    const moMaterial* material = materialOf(m_source, first.M);
    node->hasMaterial = material != nullptr;
    node->vertexColours = first.C[0] != moTriangle::kNone;
    if (material != nullptr)
        applyMaterial(*node, *material);
    if (node->vertexColours)
        node->flags |= wsDxNodeProcessor::kVertexColours;
    return node;
}

moCompiledModelBuilder::Vertex moCompiledModelBuilder::makeVertex(const wsDxNodeProcessor& node,
                                                                  const moTriangle& t, int k) const
{
    Vertex v;
    if (t.C[k] != moTriangle::kNone)
    {
        // A colour index outside the array gives white, the same as a corner without a colour.
        const bool valid = t.C[k] >= 0 && static_cast<std::size_t>(t.C[k]) < m_source.colours.size();
        v.colour = valid ? packArgb(m_source.colours[static_cast<std::size_t>(t.C[k])]) : kWhite;
    }
    else
        v.colour = kWhite;
    // A corner without a coordinate, or with one outside the array, gets (0, 0).
    auto pair = [](const geF3vArray& set, std::int32_t index) {
        if (index < 0 || index >= set.size())
            return geF2v{};
        return geF2v{set[index].x, set[index].y};
    };
    if (node.hasMaterial)
    {
        v.first = pair(m_source.textureCoordinates, t.Te[k]);
        // Tiny values around the origin become exact zeros, so that corners differing only by
        // rounding can share a vertex. Both parts must be tiny: (0.000001, 0.5) stays as it is.
        if (nearZero(v.first.x) && nearZero(v.first.y))
            v.first = {};
    }
    // The second set is read with the same corner index as the first, so the two source arrays
    // must run in parallel.
    if ((node.flags & wsDxNodeProcessor::kThirdLayer) != 0 && m_secondUv && node.hasMaterial &&
        m_source.secondTextureCoordinates.size() > 0)
        v.second = pair(m_source.secondTextureCoordinates, t.Te[k]);
    if (t.V[k] >= 0 && t.V[k] < m_source.positions.size())
        v.position = m_source.positions[t.V[k]];
    // Snapped only when all three parts are near zero, for the same sharing reason.
    if (nearZero(v.position.x) && nearZero(v.position.y) && nearZero(v.position.z))
        v.position = geF3v::zero;
    if (t.N[k] >= 0 && t.N[k] < m_source.normals.size())
        v.normal = m_source.normals[t.N[k]];
    return v;
}

std::int32_t moCompiledModelBuilder::findOrAdd(const wsDxNodeProcessor&, const Vertex& v, std::int32_t sourcePosition)
{
    // The key compares exact bits, so vertices that differ slightly in any part stay separate. The
    // second coordinates count only when the model has that set.
    VertexKey key{{keyBits(v.position.x), keyBits(v.position.y), keyBits(v.position.z), v.colour,
                   keyBits(v.first.x), keyBits(v.first.y), hasSecondSet() ? keyBits(v.second.x) : 0u,
                   hasSecondSet() ? keyBits(v.second.y) : 0u, keyBits(v.normal.x), keyBits(v.normal.y),
                   keyBits(v.normal.z), 0u}};
    // A NaN equals nothing, itself included: such a vertex is never shared.
    const bool shareable = !hasNan(v.position) && !hasNan(v.normal) && !std::isnan(v.first.x) &&
                           !std::isnan(v.first.y) && !std::isnan(v.second.x) && !std::isnan(v.second.y);
    if (shareable)
    {
        const auto found = m_shared.find(key);
        if (found != m_shared.end())
            return found->second;
    }
    // The count before the appends is the new vertex's index. Every array must grow by one here,
    // or the same index would no longer fit them all.
    const std::int32_t index = m_mesh.vertexCount();
    m_mesh.colours.push_back(v.colour);
    m_mesh.textureSets[0].push_back(v.first);
    if (hasSecondSet())
        m_mesh.textureSets[1].push_back(v.second);
    m_mesh.positions.push_back(v.position);
    m_mesh.normals.push_back(v.normal);
    if (shareable)
        m_shared.emplace(key, index);
    // Reached for new vertices only, so an index enters the lists once. Source positions outside
    // the array are not recorded.
    if (sourcePosition >= 0 && static_cast<std::size_t>(sourcePosition) < m_sourcePoints.size())
        m_sourcePoints[static_cast<std::size_t>(sourcePosition)].push_back(index);
    return index;
}

void moCompiledModelBuilder::emitTriangle(wsDxNodeProcessor& node, const moTriangle& t)
{
    std::int32_t local[3];
    for (int k = 0; k < 3; ++k)
    {
        const std::int32_t vertex = findOrAdd(node, makeVertex(node, t, k), t.V[k]);
        // Converts the model-wide index to one local to the node, which fits 16 bits because
        // emitMesh limits the node's size.
        local[k] = vertex - node.firstVertex;
    }
    // Drawn with the opposite winding of the source corners.
    m_mesh.indices.push_back(static_cast<std::uint16_t>(local[1]));
    m_mesh.indices.push_back(static_cast<std::uint16_t>(local[0]));
    m_mesh.indices.push_back(static_cast<std::uint16_t>(local[2]));
    node.indexCount += 3;
    // A single transparent triangle marks the whole node.
    if (m_source.isTransparent(t))
        node.transparent = true;
    // Collision keeps model-wide indices in source order: with firstVertex 100 and locals 0, 1, 2
    // the drawn indices are 1, 0, 2, but this entry is 100, 101, 102.
    m_collision.push_back({node.firstVertex + local[0], node.firstVertex + local[1], node.firstVertex + local[2]});
}

// Call it after the node's last triangle, since indices added later would be left out of the
// recorded maximum.
void moCompiledModelBuilder::finishNode(wsDxNodeProcessor& node, const std::vector<std::uint16_t>& indices)
{
    node.largestLocalIndex = node.largestOfIndices(indices);
}
