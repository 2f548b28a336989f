#pragma once
// Reads a ".dx" compiled-model cache (see wsDxModelFormat.h) through the
// bounded byte reader. Sections may come in any order, each at most once; a
// file that ends between sections gives the model of the sections before.
// Counts are checked against the bytes left, nesting is capped, and every
// index into the model's own arrays is checked once all is read: a cut,
// corrupt or inconsistent file gives no model, never a crash. Texture names
// are looked up relative to the cache's folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/text/enName.h"

class enByteReader;
class wsDxModel;
class wsDxNode;

class wsDxModelReader
{
public:
    // The handle of a texture name (the resource manager's, scalable).
    using TextureHandle = std::function<std::uint32_t(enName)>;

    explicit wsDxModelReader(TextureHandle textureHandle) : m_textureHandle(std::move(textureHandle)) {}

    // Null when the file cannot be read or is not a whole, consistent cache.
    std::unique_ptr<wsDxModel> read(const char* path);
    // folder: what the stored texture names are relative to.
    std::unique_ptr<wsDxModel> parse(enByteReader& in, const std::string& folder);
    // The file opens and its magic and version match; the sections are not read.
    static bool checkFile(const char* path);

private:
    bool readSection(std::int32_t tag, enByteReader& in, wsDxModel& model);
    bool readMesh(enByteReader& in, wsDxModel& model);
    bool readNode(enByteReader& in, wsDxModel& model, wsDxNode& parent, int depth);
    std::unique_ptr<wsDxNode> makeNode(std::int32_t kind, enByteReader& in, wsDxModel& model);
    std::unique_ptr<wsDxNode> readMeshNode(enByteReader& in);
    static void wrapBoindChildren(const wsDxModel& model, wsDxNode& boind);
    static bool readAnimation(enByteReader& in, wsDxModel& model);
    static bool readTriangleList(enByteReader& in, wsDxModel& model);
    static bool readTriangleGrid(enByteReader& in, wsDxModel& model);
    static bool readBounds(enByteReader& in, wsDxModel& model);
    static bool readLandDatabase(enByteReader& in, wsDxModel& model);
    static bool readBoinds(enByteReader& in, wsDxModel& model);
    static bool indicesAreValid(const wsDxModel& model);

    TextureHandle m_textureHandle;
    std::string m_folder;
    std::int32_t m_nextSwitch = 0;
};
