#pragma once
// Reads a source model (".gxm") into a node tree whose root is a moModel.
// The reader logs nothing: a file that cannot be read, or that is truncated
// or inconsistent anywhere, gives null and its caller reports it. Every
// count is checked against the bytes left before anything is allocated, and
// every index of the model's triangles and meshes against its arrays.

#include "core/files/enByteReader.h"
#include "resources/source/moModel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class moGxmReader
{
public:
    static constexpr int kMaxStringLength = 199;
    static constexpr int kMaxDepth = 64; // nesting of node records

    // The source model at a game path (loose file or archive member).
    std::unique_ptr<moModel> read(const char* path);
    // The same from bytes in memory.
    std::unique_ptr<moModel> readBytes(std::span<const std::uint8_t> bytes);
    // One node record of any kind with its children; null on any fault.
    std::unique_ptr<moNode> readTree(std::span<const std::uint8_t> bytes);

    // Alpha test, clamp mode and mip value from the material name's tags.
    static void parseMaterialTags(moMaterial& material) { material.parseTags(); }

private:
    std::unique_ptr<moNode> readNode(int depth);
    std::unique_ptr<moNode> makeNode(std::int8_t kind, std::int8_t version);
    bool readModelBody(moModel& model);
    bool readMaterialV5(moMaterial& material);
    bool readMaterialV6(moMaterial& material);
    bool readMaterialV7(moMaterial& material);
    bool readString(std::string& text);
    bool readPoints(geF3vArray& points, std::int32_t count);

    enByteReader m_reader;
    std::int32_t m_modelVersion = 0;
};
