/*
 * Shows a file dialog and turns the chosen path into a resource name: the part after the folder
 * text, without its extension. The name is written only when the result is Named, so callers must
 * test the result first.
 */
#include "editor/commands/wsMediaFileChoice.h"

#include "core/text/enLog.h"

#include <algorithm>

wsMediaFileChoice::wsMediaFileChoice(const char* folderText, std::initializer_list<const char*> extensions,
                                     const char* noExtensionLine)
    : m_folderText(folderText), m_extensions(extensions), m_noExtensionLine(noExtensionLine)
{
}

wsMediaFileChoice::Result wsMediaFileChoice::choose(const wsWindow* owner, const Setup& setup, std::string& name)
{
    // Filters mark a dialog already set up; later calls skip this, so filters are not added twice
    // and a new setup has no effect.
    if (!m_dialog.hasFilters())
    {
        m_dialog.setTitle(setup.title);
        for (const auto& [description, pattern] : setup.filters)
            m_dialog.addFilter(description, pattern);
        if (setup.startFolder)
            m_dialog.setFileName(setup.startFolder);
    }
    if (!m_dialog.chooseOpen(owner))
        return Result::Cancelled;
    return nameOf(m_dialog.getFileName(), name);
}

wsMediaFileChoice::Result wsMediaFileChoice::nameOf(const char* chosen, std::string& name) const
{
    std::string path = chosen ? chosen : "";
    // The callers' folder texts use backslashes, so the path must too before the search.
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::string folder = m_folderText;
    const std::size_t at = path.find(folder);
    if (at == std::string::npos)
        return Result::NotInFolder;
    const std::string rest = path.substr(at + folder.size());
    for (const char* extension : m_extensions)
    {
        const std::size_t found = rest.rfind(extension);
        if (found != std::string::npos)
        {
            // "C:\DataAudio\fx\hit.wav" with the folder text "\DataAudio\" gives "fx\hit".
            name = rest.substr(0, found);
            return Result::Named;
        }
    }
    if (m_noExtensionLine && *m_noExtensionLine)
        logPrintf("%s", m_noExtensionLine);
    return Result::NoExtension;
}
