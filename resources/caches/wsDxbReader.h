#pragma once
// Reads a ".dxb" image-bank cache (see wsDxbFormat.h) through the bounded
// byte reader: counts and name lengths are checked against the bytes left,
// corners against the pictures' 16-bit range and names against what the
// writer stores, so a truncated or corrupt file gives no bank, never a
// crash. Each part's texture is the one named by the cache's folder and the
// stored file name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/text/enName.h"

class enByteReader;
class enImageBank;

class wsDxbReader
{
public:
    // The handle of a texture name (the resource manager's, full size).
    using TextureHandle = std::function<std::uint32_t(enName)>;

    explicit wsDxbReader(TextureHandle textureHandle) : m_textureHandle(std::move(textureHandle)) {}

    // Null when the file cannot be read, its magic or version differ, or it
    // is cut short or holds counts its bytes cannot.
    std::unique_ptr<enImageBank> read(const char* path) const;
    // folder: what the stored file names are relative to.
    std::unique_ptr<enImageBank> parse(enByteReader& reader, const std::string& folder) const;
    // The file opens and its magic and version match.
    static bool checkFile(const char* path);

    // The path up to and including its last '\' ('/' counted as '\'); empty without one.
    static std::string folderOf(const char* path);

private:
    TextureHandle m_textureHandle;
};
