// Test helpers for the file layer: a temporary folder that becomes the working
// folder while a test runs (and is removed after it), small file writers, and
// zip archives built with minizip's writer.
#pragma once

#include "core/files/enDataFolders.h"
#include "core/files/wsFile.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fileTest
{
namespace fs = std::filesystem;

struct ZipMember
{
    std::string name;
    std::string bytes;
    bool compressed = true;
};

inline std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const fs::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Writes a zip archive of the members, in order, with minizip.
inline void writeZip(const fs::path& path, const std::vector<ZipMember>& members)
{
    zipFile zip = zipOpen(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipMember& member : members)
    {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      member.compressed ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, member.bytes.data(), unsigned(member.bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A fresh temporary folder made the working folder and the data root; the
// data archive is forgotten before and after, so each test opens its own.
class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wsFile::closeArchive();
        m_previous = fs::current_path();
        std::random_device random;
        for (;;)
        {
            m_root = fs::temp_directory_path() / ("korlan-files-" + std::to_string(random()));
            if (fs::create_directory(m_root))
                break;
        }
        fs::current_path(m_root);
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
    }

    void TearDown() override
    {
        wsFile::closeArchive();
        enDataFolders::replaceInstance(m_previousFolders);
        fs::current_path(m_previous);
        std::error_code error;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_root, error);
    }

    fs::path m_root;
    fs::path m_previous;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
};

} // namespace fileTest
