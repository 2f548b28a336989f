/*
 * Flattens a source-model tree into one byte buffer, depth first. write makes a short-lived writer
 * whose helpers all append to m_bytes, so the order of the calls is the layout of the data. A node
 * record is its kind, version and child count, then the values of its kind, a name where one is
 * carried, and its children. m_current starts at 0 and takes the target version at the first model
 * record, which is what turns names on.
 */
#include "resources/source/moGxmWriter.h"

#include "resources/source/moMesh.h"

#include <bit>
#include <cstring>

namespace
{
constexpr int kGxmWriterGroup = 0;
constexpr int kGxmWriterMesh = 1;
constexpr int kGxmWriterModel = 2;
constexpr int kGxmWriterUnknown = 3;
constexpr int kGxmWriterNodeVersion = 1;
constexpr int kGxmWriterNamedFromVersion = 3;
constexpr int kGxmWriterFullTriangleFromVersion = 6;
constexpr int kFullIndices = 13;  // C, M, Te, V, N
constexpr int kShortIndices = 10; // without N
// writeModelBody copies a whole moTriangle into an index array, so the struct has to be exactly 13
// packed 32-bit values.
static_assert(sizeof(moTriangle) == kFullIndices * sizeof(std::int32_t));
constexpr float kBackRotation = 90.0f; // undoes the reader's turn

int kindOf(const moNode& node)
{
    if (node.asMesh() != nullptr)
        return kGxmWriterMesh;
    if (node.asModel() != nullptr)
        return kGxmWriterModel;
    if (node.asGroup() != nullptr)
        return kGxmWriterGroup;
    // Such a node keeps its children, but values of its own, such as an object's radius or a
    // switch's name, are not written.
    return kGxmWriterUnknown; // every other kind is written as a plain node
}
} // namespace

std::vector<std::uint8_t> moGxmWriter::write(const moNode& root, int modelVersion)
{
    moGxmWriter writer(modelVersion);
    writer.writeNode(root);
    // m_bytes is a member, not a local, so without the move the return would copy the buffer.
    return std::move(writer.m_bytes);
}

void moGxmWriter::writeNode(const moNode& node)
{
    const int kind = kindOf(node);
    i8(kind);
    i8(kind == kGxmWriterModel ? m_version : kGxmWriterNodeVersion);
    i16(node.countChildren());
    if (const moMesh* mesh = node.asMesh())
    {
        i32(mesh->Index);
        i32(mesh->Size);
    }
    if (const moModel* model = node.asModel())
    {
        // Set before the name test below, so a model from version 3 on carries its own name.
        // Nothing resets it: nodes after the model's subtree keep their names too.
        m_current = m_version;
        writeModelBody(*model);
    }
    if (m_current >= kGxmWriterNamedFromVersion)
        writeString(node.getName());
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        writeNode(*child);
}

void moGxmWriter::writeModelBody(const moModel& model)
{
    const int vertexCount = model.positions.size();
    // Frames of no vertices animate nothing, and the reader refuses them.
    const std::size_t frameCount = vertexCount > 0 ? model.Animation.size() : 0;
    // The seven counts and the arrays after them follow the same order, which has to stay matched.
    i32(static_cast<std::int32_t>(frameCount));
    i32(static_cast<std::int32_t>(model.colours.size()));
    i32(static_cast<std::int32_t>(model.materials.size()));
    i32(model.normals.size());
    i32(model.textureCoordinates.size());
    i32(static_cast<std::int32_t>(model.Triangles.size()));
    i32(vertexCount);
    // Every frame holds as many points as the header says: a short one is
    // padded with zeros, a long one cut.
    for (std::size_t f = 0; f < frameCount; ++f)
    {
        const geF3vArray& source = model.Animation[f];
        geF3vArray frame;
        frame.reserve(vertexCount);
        // With 4 positions, a frame of 3 points gains one and a frame of 6 loses its last two.
        for (int v = 0; v < vertexCount; ++v)
            frame.append(v < source.size() ? source[v] : geF3v());
        writePoints(frame);
    }
    for (const moColour& c : model.colours)
    {
        f32(c.red);
        f32(c.green);
        f32(c.blue);
        f32(c.alpha);
    }
    for (const moMaterial& material : model.materials)
        writeMaterial(material);
    writePoints(model.normals);
    writePoints(model.textureCoordinates, false);
    // N is the tail of the triangle, so stopping after 10 indices drops just the normal indices:
    // 40 bytes a triangle below version 6, 52 from there on.
    const int indexCount = m_version >= kGxmWriterFullTriangleFromVersion ? kFullIndices : kShortIndices;
    for (const moTriangle& t : model.Triangles)
    {
        std::int32_t indices[kFullIndices];
        std::memcpy(indices, &t, sizeof indices);
        for (int i = 0; i < indexCount; ++i)
            i32(indices[i]);
    }
    writePoints(model.positions);
}

void moGxmWriter::writeMaterial(const moMaterial& material)
{
    // Versions 2 to 5 have room for this layer alone; the other two are dropped.
    const moMaterialLayer& first = material.layers[0];
    switch (m_version)
    {
    case 2:
    case 3:
        writeString(first.textureName);
        return;
    case 4:
        i8(first.flagA ? 1 : 0);
        writeString(first.textureName);
        return;
    case 5:
        i8(first.flagA ? 1 : 0);
        i8(first.flagB ? 1 : 0);
        writeString(first.textureName);
        return;
    default:
        break;
    }
    // Version 6 starts at the layer count; version 7 adds the name and a used byte per layer. The
    // tag settings are not written, since parseTags derives them from the name.
    if (m_version >= 7)
        writeString(material.name);
    i8(moMaterial::kLayerCount);
    for (int i = 0; i < moMaterial::kLayerCount; ++i)
    {
        const moMaterialLayer& layer = material.layers[i];
        if (m_version >= 7)
            i8(material.layerUsed[i] ? 1 : 0);
        i8(layer.flagA ? 1 : 0);
        i8(layer.flagB ? 1 : 0);
        writeString(layer.textureName);
    }
}

// Takes the array by value because rotateX works in place and the model must stay unchanged.
void moGxmWriter::writePoints(geF3vArray points, bool turn)
{
    if (turn)
        points.rotateX(kBackRotation);
    for (int i = 0; i < points.size(); ++i)
    {
        f32(points[i].x);
        f32(points[i].y);
        f32(points[i].z);
    }
}

// A 16-bit length, then the characters without a terminator: "Null" becomes 04 00 4E 75 6C 6C.
void moGxmWriter::writeString(const std::string& text)
{
    i16(static_cast<int>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void moGxmWriter::i16(int value)
{
    const auto v = static_cast<std::uint16_t>(value);
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first. Shifting the unsigned form keeps the bit pattern of negative values, so -1 gives
// FF FF FF FF.
void moGxmWriter::i32(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<std::uint8_t>(v >> shift));
}

void moGxmWriter::f32(float value)
{
    i32(std::bit_cast<std::int32_t>(value));
}
