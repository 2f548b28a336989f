/*
 * Reads a ".gxm" source model from a file or from bytes into a tree of nodes whose root is a
 * model. Each record is a header, the data of its kind, a name in later versions, and then its
 * children, read by recursion. The version of the model record is kept in the reader and decides
 * how names, materials and triangles are laid out from there on. Counts are checked against the
 * bytes left before arrays are sized, and indices are checked before a model is returned, so a
 * malformed file gives null and not a partial model.
 */
#include "resources/source/moGxmReader.h"

#include "resources/source/moGroup.h"
#include "resources/source/moMesh.h"
#include "resources/source/moUnknown.h"

#include <vector>

namespace
{
// Record kinds.
constexpr std::int8_t kGroup = 0;
constexpr std::int8_t kMesh = 1;
constexpr std::int8_t kModel = 2;
constexpr std::int8_t kUnknown = 3;

// Groups, meshes and unknown nodes have version 1 only; the file format's changes are carried by
// the model record, versions 2 to 7.
constexpr std::int8_t kNodeVersion = 1;
constexpr std::int8_t kFirstModelVersion = 2;
constexpr std::int8_t kLastModelVersion = 7;
constexpr std::int32_t kNamedFromVersion = 3;
constexpr std::int32_t kFullTriangleFromVersion = 6;
constexpr std::int32_t kFlagByteVersion = 4;
constexpr std::int32_t kTwoFlagVersion = 5;
constexpr std::int32_t kLayeredVersion = 6;
constexpr std::int32_t kNamedMaterialVersion = 7;
constexpr int kMaxLayersV6 = 3;

constexpr const char* kNoName = "NoName";
constexpr const char* kNoTexture = "Null";
constexpr float kUpRotation = -90.0f; // degrees about X: the files are z-up

constexpr std::size_t kGxmReaderPointBytes = 12;
// A short triangle has ten 4-byte values. The full one adds three normal indices at the end: 40 +
// 12 = 52.
constexpr std::size_t kShortTriangleBytes = 40;
constexpr std::size_t kGxmReaderTriangleBytes = 52;
constexpr std::size_t kNodeHeaderBytes = 4;
constexpr std::size_t kMaterialMinBytes = 2; // at least one string length

// An index may be kNone for "not given". Otherwise, with a count of 5, 0 to 4 pass and 5 fails,
// and with a count of 0 only kNone passes.
bool validIndex(std::int32_t index, std::size_t count)
{
    return index == moTriangle::kNone || (index >= 0 && static_cast<std::size_t>(index) < count);
}

bool validIndices(const std::int32_t (&indices)[3], std::size_t count)
{
    return validIndex(indices[0], count) && validIndex(indices[1], count) && validIndex(indices[2], count);
}

bool validTriangles(const moModel& model)
{
    for (const moTriangle& t : model.Triangles)
    {
        if (!validIndices(t.C, model.colours.size()) || !validIndex(t.M, model.materials.size()) ||
            !validIndices(t.Te, static_cast<std::size_t>(model.textureCoordinates.size())) ||
            !validIndices(t.V, static_cast<std::size_t>(model.positions.size())) ||
            !validIndices(t.N, static_cast<std::size_t>(model.normals.size())))
            return false;
    }
    return true;
}

// Every mesh of the tree must lie within the root's triangle array.
bool validMeshes(const moNode& node, const moModel& root)
{
    // Nodes that are not meshes pass by themselves, but their children are still visited. The
    // recursion is no deeper than the tree, which readNode limits.
    const moMesh* mesh = node.asMesh();
    if (mesh != nullptr && !root.holdsTriangles(mesh->Index, mesh->Size))
        return false;
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        if (!validMeshes(*child, root))
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<moModel> moGxmReader::read(const char* path)
{
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return nullptr;
    return readBytes(file.data());
}

std::unique_ptr<moModel> moGxmReader::readBytes(std::span<const std::uint8_t> bytes)
{
    // The tree may have a root of another kind. That is valid for readTree but not here, where the
    // caller is promised a model.
    std::unique_ptr<moNode> root = readTree(bytes);
    moModel* model = root ? root->asModel() : nullptr;
    if (model == nullptr || !validMeshes(*model, *model))
        return nullptr;
    // Ownership moves from the node pointer to the model pointer for the same object. This comes
    // after the checks, so that a refused tree is still freed by root.
    root.release();
    return std::unique_ptr<moModel>(model);
}

std::unique_ptr<moNode> moGxmReader::readTree(std::span<const std::uint8_t> bytes)
{
    m_reader = enByteReader(bytes);
    // No model record has been met yet. Without the reset, a reader used before on a version 7
    // file would expect names in a tree that starts with a plain group.
    m_modelVersion = 0;
    return readNode(0);
}

// Null for an unknown kind or a version that does not fit the kind, which ends the whole read,
// since the length of such a record is not known.
std::unique_ptr<moNode> moGxmReader::makeNode(std::int8_t kind, std::int8_t version)
{
    const bool modelVersion = version >= kFirstModelVersion && version <= kLastModelVersion;
    switch (kind)
    {
    case kGroup:
        return version == kNodeVersion ? std::make_unique<moGroup>() : nullptr;
    case kMesh:
        return version == kNodeVersion ? std::make_unique<moMesh>() : nullptr;
    case kModel:
        return modelVersion ? std::make_unique<moModel>() : nullptr;
    case kUnknown:
        return version == kNodeVersion ? std::make_unique<moUnknown>() : nullptr;
    default:
        return nullptr;
    }
}

std::unique_ptr<moNode> moGxmReader::readNode(int depth)
{
    // Limits the recursion, so a file of deeply nested nodes cannot use up the stack.
    if (depth > kMaxDepth)
        return nullptr;
    const std::int8_t kind = m_reader.i8();
    const std::int8_t version = m_reader.i8();
    const std::int16_t childCount = m_reader.i16();
    if (m_reader.failed())
        return nullptr;
    std::unique_ptr<moNode> node = makeNode(kind, version);
    if (!node)
        return nullptr;

    if (moMesh* mesh = node->asMesh())
    {
        // Only stored here. Whether the range lies within the root's triangles is checked by
        // validMeshes once the whole tree is read.
        mesh->Index = m_reader.i32();
        mesh->Size = m_reader.i32();
    }
    if (moModel* model = node->asModel())
    {
        // The model's own name and every later record follow its version.
        m_modelVersion = version;
        if (!readModelBody(*model))
            return nullptr;
    }

    // A version 2 file stores no names, so its nodes all get the fixed one. The test uses the
    // reader's version and not the node's own, which is 1 for a group or mesh.
    if (m_modelVersion >= kNamedFromVersion)
    {
        std::string name;
        if (!readString(name))
            return nullptr;
        node->setName(std::move(name));
    }
    else
    {
        node->setName(kNoName);
    }

    // Each child takes at least its 4-byte header, so 1000 children need 4000 bytes still to come.
    // A count of zero or less gives no children.
    if (childCount > 0 && !m_reader.canHold(childCount, kNodeHeaderBytes))
        return nullptr;
    for (int i = 0; i < childCount; ++i)
    {
        std::unique_ptr<moNode> child = readNode(depth + 1);
        if (!child)
            return nullptr;
        node->appendChild(std::move(child));
    }
    // A failed read of the mesh fields may show up only here. The move is needed because the
    // conditional expression would otherwise try to copy the pointer.
    return m_reader.ok() ? std::move(node) : nullptr;
}

bool moGxmReader::readModelBody(moModel& model)
{
    const std::int32_t frameCount = m_reader.i32();
    const std::int32_t colourCount = m_reader.i32();
    const std::int32_t materialCount = m_reader.i32();
    const std::int32_t normalCount = m_reader.i32();
    const std::int32_t textureCount = m_reader.i32();
    const std::int32_t triangleCount = m_reader.i32();
    const std::int32_t vertexCount = m_reader.i32();
    if (m_reader.failed())
        return false;
    // Negative counts are refused before the casts to size_t below, where -1 would become a huge
    // size.
    for (const std::int32_t count :
         {frameCount, colourCount, materialCount, normalCount, textureCount, triangleCount, vertexCount})
    {
        if (count < 0)
            return false;
    }

    // Frames of no vertices animate nothing and take no bytes, yet the
    // compiler makes each one as large as the compiled mesh: refused.
    if (frameCount > 0 && vertexCount == 0)
        return false;
    // 10 frames of 100 vertices must have 10 * 100 * 12 = 12000 bytes left, or the frames are not
    // allocated.
    if (!m_reader.canHold(frameCount, static_cast<std::size_t>(vertexCount) * kGxmReaderPointBytes))
        return false;
    model.Animation.resize(static_cast<std::size_t>(frameCount));
    for (geF3vArray& frame : model.Animation)
    {
        if (!readPoints(frame, vertexCount))
            return false;
    }

    const std::optional<std::vector<moColour>> colours = m_reader.array<moColour>(colourCount);
    if (!colours)
        return false;
    model.colours = *colours;

    if (!m_reader.canHold(materialCount, kMaterialMinBytes))
        return false;
    model.materials.resize(static_cast<std::size_t>(materialCount));
    for (moMaterial& material : model.materials)
    {
        // Versions 2 to 5 share the last reader, which tells their flag bytes apart itself.
        const bool read = m_modelVersion >= kNamedMaterialVersion ? readMaterialV7(material)
                          : m_modelVersion == kLayeredVersion     ? readMaterialV6(material)
                                                                  : readMaterialV5(material);
        if (!read)
            return false;
    }

    if (!readPoints(model.normals, normalCount) || !readPoints(model.textureCoordinates, textureCount))
        return false;

    const bool full = m_modelVersion >= kFullTriangleFromVersion;
    // The size checked must be the size read in the loop below, so both choose by the same flag.
    if (!m_reader.canHold(triangleCount, full ? kGxmReaderTriangleBytes : kShortTriangleBytes))
        return false;
    model.Triangles.resize(static_cast<std::size_t>(triangleCount));
    // The bytes go straight into the struct, so the order and size of moTriangle's leading members
    // are part of the file format and must not change.
    for (moTriangle& t : model.Triangles)
        m_reader.bytes(&t, full ? kGxmReaderTriangleBytes : kShortTriangleBytes); // short ones keep N = -1

    // The positions come last in the file, so the triangles' indices can be checked only now that
    // all the arrays they point into have their final size.
    if (!readPoints(model.positions, vertexCount) || !validTriangles(model))
        return false;

    // Frames, normals and positions must turn together, or the animation and lighting would no
    // longer fit the mesh. Texture coordinates are not directions in space and stay as read.
    for (geF3vArray& frame : model.Animation)
        frame.rotateX(kUpRotation);
    model.normals.rotateX(kUpRotation);
    model.positions.rotateX(kUpRotation);
    return m_reader.ok();
}

// Version 4 has one byte for both flags, version 5 has one for each, and versions 2 and 3 have
// none, so the layer keeps its defaults. The single layer counts as used whatever its texture
// name.
bool moGxmReader::readMaterialV5(moMaterial& material)
{
    moMaterialLayer& layer = material.layers[0];
    if (m_modelVersion == kFlagByteVersion)
    {
        const bool flag = m_reader.u8() != 0;
        layer.flagA = flag;
        layer.flagB = flag;
    }
    else if (m_modelVersion == kTwoFlagVersion)
    {
        layer.flagA = m_reader.u8() != 0;
        layer.flagB = m_reader.u8() != 0;
    }
    material.layerUsed[0] = true;
    return readString(layer.textureName);
}

bool moGxmReader::readMaterialV6(moMaterial& material)
{
    const std::int8_t count = m_reader.i8();
    // More than three layers are an error in this version, while version 7 skips the surplus. A
    // negative count gives no layers.
    if (m_reader.failed() || count > kMaxLayersV6)
        return false;
    for (int i = 0; i < count; ++i)
    {
        moMaterialLayer& layer = material.layers[i];
        layer.flagA = m_reader.u8() != 0;
        layer.flagB = m_reader.u8() != 0;
        if (!readString(layer.textureName))
            return false;
        // Version 6 has no byte for "used"; the texture name "Null" marks an empty layer.
        material.layerUsed[i] = layer.textureName != kNoTexture;
    }
    return true;
}

bool moGxmReader::readMaterialV7(moMaterial& material)
{
    if (!readString(material.name))
        return false;
    parseMaterialTags(material);
    const std::int8_t count = m_reader.i8();
    for (int i = 0; i < count; ++i)
    {
        // Layers beyond the third are read and dropped.
        moMaterialLayer layer;
        // Each layer is read in full even when it is not kept, otherwise the next material would
        // start at the wrong byte. With a count of 5, layers 3 and 4 are passed over this way.
        const bool used = m_reader.u8() != 0;
        layer.flagA = m_reader.u8() != 0;
        layer.flagB = m_reader.u8() != 0;
        if (!readString(layer.textureName))
            return false;
        if (i < moMaterial::kLayerCount)
        {
            material.layers[i] = std::move(layer);
            material.layerUsed[i] = used;
        }
    }
    return m_reader.ok();
}

// A 16-bit length and then that many characters. The caller's text changes only on success, and a
// length below zero or over kMaxStringLength is refused before the characters are read.
bool moGxmReader::readString(std::string& text)
{
    const std::int16_t length = m_reader.i16();
    if (m_reader.failed() || length < 0 || length > kMaxStringLength)
        return false;
    std::optional<std::string> read = m_reader.text(length);
    if (!read)
        return false;
    text = std::move(*read);
    return true;
}

bool moGxmReader::readPoints(geF3vArray& points, std::int32_t count)
{
    // Read into a vector of its own first, so the caller's points are replaced only when the whole
    // array was there.
    const std::optional<std::vector<geF3v>> read = m_reader.array<geF3v>(count);
    if (!read)
        return false;
    points.clear();
    points.reserve(count);
    for (const geF3v& p : *read)
        points.append(p);
    return true;
}
