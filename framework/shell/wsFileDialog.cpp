/*
 * Keeps the texts of a system file dialog in fixed buffers and turns a chosen path into a data
 * name. Filters, folder and file name are set first; choose then lends the buffers to the system
 * call, which writes the chosen path back into the file name buffer. The static helpers use none
 * of that state, so a caller passes getFileName to nameInFolder itself.
 */
#include "framework/shell/wsFileDialog.h"

#include "core/files/enFilePath.h"
#include "core/text/enLog.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* kMenuExtension = ".xml"; // the file menus' documents

constexpr std::uint32_t kDialogFlags = win32::fileDialogFlag::longNames | win32::fileDialogFlag::fileMustExist |
                                       win32::fileDialogFlag::pathMustExist | win32::fileDialogFlag::hideReadOnly;

// Copies the text with its terminator when it fits; false, with the buffer unchanged, when not.
bool copyBounded(char (&buffer)[wsFileDialog::kBufferSize], const char* text)
{
    if (!text)
        return false;
    // The scan stops at 200 bytes, so a longer text is not read to its end. A length of 199 is the
    // longest that fits, its terminator taking the last byte.
    const std::size_t length = strnlen(text, wsFileDialog::kBufferSize);
    if (length >= wsFileDialog::kBufferSize)
        return false;
    std::memcpy(buffer, text, length + 1);
    return true;
}

} // namespace

wsFileDialog::wsFileDialog() = default;

bool wsFileDialog::addFilter(const char* description, const char* pattern)
{
    if (!description || !pattern)
        return false;
    const std::size_t descriptionLength = strnlen(description, kBufferSize);
    const std::size_t patternLength = strnlen(pattern, kBufferSize);
    // "description (pattern)", its zero, "pattern", its zero, and the closing zero.
    const std::size_t needed = descriptionLength + 2 + patternLength + 1 + 1 + patternLength + 1 + 1;
    // "Game Files" with "*.xml" needs 19 bytes for the first text, 6 for the second and 1 for the
    // closing zero, 26 in all.
    if (m_filterEnd + needed > kBufferSize)
        return false;
    char* at = m_filter + m_filterEnd;
    std::snprintf(at, kBufferSize - m_filterEnd, "%s (%s)", description, pattern);
    at += descriptionLength + 2 + patternLength + 1 + 1;
    std::memcpy(at, pattern, patternLength + 1);
    at += patternLength + 1;
    *at = '\0';
    // The end is left on the closing zero, 25 in that example, so the next pair overwrites it and
    // the list stays unbroken.
    m_filterEnd = static_cast<std::size_t>(at - m_filter);
    return true;
}

bool wsFileDialog::setInitialDir(const char* folder)
{
    return copyBounded(m_folder, folder);
}

bool wsFileDialog::setFileName(const char* name)
{
    return copyBounded(m_fileName, name);
}

bool wsFileDialog::chooseOpen(const wsWindow* owner)
{
    return choose(owner, false);
}

bool wsFileDialog::chooseSave(const wsWindow* owner)
{
    return choose(owner, true);
}

bool wsFileDialog::choose(const wsWindow* owner, bool save)
{
    win32::OpenFileName record;
    record.owner = owner ? owner->handle() : win32::WindowHandle::None;
    record.filter = m_filter;
    // Filter numbering starts at 1, so this selects the first pair.
    record.filterIndex = 1;
    record.file = m_fileName;
    record.fileCapacity = static_cast<int>(kBufferSize);
    record.initialFolder = m_folder;
    record.title = m_title;
    record.flags = kDialogFlags;
    // A cancel leaves the name (and so the folder) the person chose last for the next use.
    return save ? win32::getSaveFileName(record) : win32::getOpenFileName(record);
}

bool wsFileDialog::nameInFolder(const char* chosen, const char* folder, bool keepToLastDot, std::string& name,
                                bool& noExtension)
{
    std::string path = chosen ? chosen : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    // The last match counts: "C:\Work\DataGame\Maps\Start.xml" gives "Maps/Start.xml" for
    // "DataGame/", subfolders kept.
    const std::size_t at = path.rfind(folder);
    noExtension = false;
    if (at == std::string::npos)
        return false;
    name = path.substr(at + std::char_traits<char>::length(folder));
    // The two cuts differ for "Start.xml.bak": the last dot leaves "Start.xml", the last ".xml"
    // leaves "Start".
    const std::size_t end = keepToLastDot ? name.rfind('.') : name.rfind(kMenuExtension);
    // A missing ".xml" does not fail the call, so a caller that needs it must test noExtension as
    // well as the result.
    if (end == std::string::npos)
        noExtension = !keepToLastDot;
    else
        name.resize(end);
    // Checked after the cut, so the test covers exactly the text handed back. On refusal name is
    // already filled and must not be used.
    if (!enFilePath::isSafeDataName(name))
    {
        logPrintf("wsFileDialog: refused the name [%s] in %s\n", name.c_str(), folder);
        return false;
    }
    return true;
}

std::string wsFileDialog::withExtension(const std::string& name, const char* extension)
{
    return name.find(extension) == std::string::npos ? name + extension : name;
}
