/*
 * Builds short lower-case names from a folder scan and answers lookups by name or index. build
 * replaces the former content; m_names then runs parallel to m_files, so an index means the same
 * file in both.
 */
#include "editor/files/wsResourceNameList.h"

#include "core/files/enFilePath.h"
#include "editor/controls/wsUIComboBox.h"
#include "editor/files/wsFileScanner.h"

namespace
{

std::string lowered(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        c = enFilePath::lowerAscii(c);
    return out;
}

} // namespace

void wsResourceNameList::build(const char* folder, const char* subfolder, const char* extension)
{
    m_folder = lowered(folder);
    m_subfolder = lowered(subfolder);
    m_extension = lowered(extension);
    m_names.clear();
    wsFileScanner scanner;
    m_files = scanner.scan((m_folder + m_subfolder).c_str(), m_extension.c_str());
    for (const auto& file : m_files)
    {
        std::string name = lowered(file->path.getText());
        // With folder "c:/game" and subfolder "/markers", "c:/game/markers\start.gxm" loses its
        // last 4 characters here and its first 7 + 1 below, leaving "markers\start". The minimums
        // keep a short path from underflowing.
        name.resize(name.size() - std::min(name.size(), m_extension.size()));
        name.erase(0, std::min(name.size(), m_folder.size() + 1));
        auto entry = std::make_unique<wsFileEntry>();
        entry->path = enName(name.c_str());
        entry->name = entry->path;
        m_names.push_back(std::move(entry));
    }
    // The index of the last name, not the count: -1 for an empty list.
    m_lastIndex = static_cast<int>(m_names.size()) - 1;
}

int wsResourceNameList::indexOf(enName name) const
{
    for (std::size_t i = 0; i < m_names.size(); ++i)
    {
        if (m_names[i]->name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool wsResourceNameList::nameAt(int index, enName& name) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_names.size())
        return false;
    name = m_names[static_cast<std::size_t>(index)]->name;
    return true;
}

void wsResourceNameList::fillComboBox(wsUIComboBox& comboBox) const
{
    for (const auto& entry : m_names)
        comboBox.addString(lowered(entry->name.getText()).c_str());
}
