// The names of the resources of one kind under a folder, for the editors'
// combo boxes: each file's path in lower case with the folder and its
// separator cut from the front and the extension from the end, so that
// "markers\start" names <folder>/markers/Start.gxm.
#pragma once

#include "editor/files/wsFileEntry.h"

#include <string>

class wsUIComboBox;

class wsResourceNameList
{
public:
    void build(const char* folder, const char* subfolder, const char* extension);
    // The first entry with the name; -1 when none.
    int indexOf(enName name) const;
    bool nameAt(int index, enName& name) const;
    // Every name in list order, in lower case.
    void fillComboBox(wsUIComboBox& comboBox) const;

    const std::string& folder() const { return m_folder; }
    int lastIndex() const { return m_lastIndex; }
    const wsFileList& files() const { return m_files; }
    const wsFileList& names() const { return m_names; }

private:
    std::string m_folder;
    std::string m_subfolder;
    std::string m_extension;
    wsFileList m_files;
    wsFileList m_names;
    int m_lastIndex = -1;
};
