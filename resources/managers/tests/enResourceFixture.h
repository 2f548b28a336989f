#pragma once
// A temporary working folder with the graphics root started on the standard
// headless machine, an empty broker and fake model sources: what the
// resource managers need to load from files and make device textures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/model/wsDxModel.h"
#include "resources/managers/enModelSources.h"

namespace resourceTest
{
namespace fs = std::filesystem;

// A model as the fakes make it: its size and what was done to its draw tree.
struct FakeModel : wsDxModel
{
    explicit FakeModel(std::uint32_t bytes, bool animated = false) : animated(animated) { size = bytes; }
    bool hasAnimationFrames() const override { return animated; }
    bool hasDrawTree() const override { return drawTree; }
    void prepareDrawTree() override
    {
        drawTree = true;
        ++prepared;
    }
    void releaseDrawTree() override { drawTree = false; }

    bool animated;
    bool drawTree = false;
    int prepared = 0;
};

// Sources over plain files: any ".gxm" file reads and compiles to a model of
// compiledSize bytes; a ".dx" cache is valid when it starts with "DX" and
// reads as a model of the size written after it (else of the file's length).
// Each step is counted.
struct FakeSources
{
    static constexpr std::uint32_t kMiB = 1024u * 1024u;

    enModelSources make()
    {
        enModelSources sources;
        sources.readSource = [this](const char* path, enName) -> std::shared_ptr<moModel> {
            ++reads;
            const enByteFile file = enByteFile::readDataFile(path);
            if (!file.loaded())
                return nullptr;
            // Any non-null pointer serves as the tree: the fake compiler never looks inside.
            return std::shared_ptr<moModel>(reinterpret_cast<moModel*>(this), [](moModel*) {});
        };
        sources.compile = [this](moModel&) -> std::unique_ptr<wsDxModel> {
            ++compiles;
            return std::make_unique<FakeModel>(compiledSize);
        };
        sources.checkCache = [](const char* path) {
            const enByteFile file = enByteFile::readDataFile(path);
            return file.loaded() && file.data().size() >= 2 && file.data()[0] == 'D' && file.data()[1] == 'X';
        };
        sources.readCache = [this](const char* path) -> std::unique_ptr<wsDxModel> {
            ++cacheReads;
            const enByteFile file = enByteFile::readDataFile(path);
            if (!file.loaded() || file.data().size() < 2 || file.data()[0] != 'D')
                return nullptr;
            enByteReader reader = file.reader();
            reader.skip(2);
            const std::uint32_t stated = reader.u32();
            return std::make_unique<FakeModel>(reader.ok() ? stated : std::uint32_t(file.data().size()));
        };
        sources.writeCache = [this](const wsDxModel& model, const char* path) {
            ++cacheWrites;
            return writeFileSafely(path, nullptr, [&model](enFile& file) {
                return file.write("DX", 2) && file.writeInt(std::int32_t(model.size));
            });
        };
        return sources;
    }

    std::uint32_t compiledSize = 100;
    int reads = 0;
    int compiles = 0;
    int cacheReads = 0;
    int cacheWrites = 0;
};

class ResourceFolder : public fileTest::TempFolder, protected wsDxStartedRoot
{
protected:
    void SetUp() override
    {
        fileTest::TempFolder::SetUp();
        start();
    }

    void TearDown() override
    {
        stop();
        enBroker::instance().clear();
        fileTest::TempFolder::TearDown();
    }

    // A loose file under the working folder changed the given whole seconds
    // before the test began, so stamps differ by exactly what a test says.
    void writeFile(const std::string& relative, const std::string& bytes, int secondsBefore = 0)
    {
        const fs::path path = m_root / relative;
        fileTest::writeAll(path, bytes);
        fs::last_write_time(path, m_start - std::chrono::seconds(secondsBefore));
    }

    const fs::file_time_type m_start =
        std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now());
};
} // namespace resourceTest
