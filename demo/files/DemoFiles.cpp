/*
 * Saves demo data files and reports each outcome as a bool. The scene writer and the scene copier
 * both end in writeDemoFile, which names a failed path on the standard error. A written scene is
 * built from shared state, the egg lists and the marker manager, so these must be filled before
 * the call.
 */
#include "demo/files/DemoFiles.h"

#include "core/files/enByteReader.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlWriter.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEggListXml.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

bool writeDemoFile(const std::string& path, const void* bytes, std::size_t count)
{
    const bool written = writeFileSafely(
        path.c_str(), nullptr, [&](enFile& file) { return file.write(bytes, static_cast<std::uint32_t>(count)); });
    if (!written)
        std::fprintf(stderr, "KorlanDemoData: cannot write %s\n", path.c_str());
    return written;
}

bool writeSceneFile(const std::string& path, bool withMarkers)
{
    enXmlElement scene(enName("Scene"));
    scene.appendChild(writeEggLists());
    std::unique_ptr<enXmlElement> markers = withMarkers ? enMarkerManager::instance().writeXml() : nullptr;
    // Null means markers were not asked for or none came back; the scene then gets an empty
    // MarkerLists element.
    scene.appendChild(markers ? std::move(markers) : std::make_unique<enXmlElement>(enName("MarkerLists")));
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    return xmlToText(scene, text, length) && writeDemoFile(path, text.get(), length);
}

bool copyDemoScene(const std::string& root, const std::string& from, const std::string& to)
{
    const enByteFile scene = enByteFile::readHostPath(root + "DataScene/" + from + ".xml");
    const std::vector<std::uint8_t>& bytes = scene.data();
    // An empty file counts as unreadable too, and the target is then left untouched.
    if (bytes.empty())
        std::fprintf(stderr, "KorlanDemoData: cannot read the scene %s\n", from.c_str());
    return !bytes.empty() && writeDemoFile(root + "DataScene/" + to + ".xml", bytes.data(), bytes.size());
}
