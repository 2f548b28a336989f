#pragma once
// Writes a compiled model as a ".dx" cache (see wsDxModelFormat.h): the mesh
// with its node tree, then each part the model has, in a fixed order. The
// file is built in memory and saved safely without a backup: a torn file
// could read back as a smaller model, while a missing one is rebuilt from
// the source. Texture handles are stored as their file names alone.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/text/enName.h"
#include "resources/caches/enByteSink.h"

class moLandDatabase;
class wsDxModel;
class wsDxNode;

class wsDxModelWriter
{
public:
    // The texture name of a handle (the resource manager's).
    using TextureName = std::function<enName(std::uint32_t)>;

    explicit wsDxModelWriter(TextureName textureName) : m_textureName(std::move(textureName)) {}

    // The model must have a mesh.
    std::vector<std::uint8_t> encode(const wsDxModel& model) const;
    // False when the file cannot be written.
    bool write(const char* path, const wsDxModel& model) const;

    // The distinct surface-name texts of the triangles, in order of first use.
    static std::vector<std::string> collectSurfaceNames(const moLandDatabase& land);

private:
    void writeMesh(const wsDxModel& model, enByteSink& out) const;
    void writeNode(const wsDxModel& model, wsDxNode& node, enByteSink& out) const;
    void writeMeshNode(const wsDxNode& node, enByteSink& out) const;
    static void writeAnimation(const wsDxModel& model, enByteSink& out);
    static void writeCollision(const wsDxModel& model, enByteSink& out);
    static void writeBounds(const wsDxModel& model, enByteSink& out);
    static void writeLandDatabase(const moLandDatabase& land, enByteSink& out);
    static void writeBoinds(const wsDxModel& model, enByteSink& out);

    TextureName m_textureName;
};
