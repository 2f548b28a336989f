#include "framework/shell/wsFileDialog.h"

#include "framework/shell/wsWindow.h"
#include "platform/win32/FileDialog.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr std::uint32_t kDialogFlags = win32::fileDialogFlag::longNames | win32::fileDialogFlag::fileMustExist |
                                       win32::fileDialogFlag::pathMustExist | win32::fileDialogFlag::hideReadOnly;

// Copies the text with its terminator when it fits; false, with the buffer unchanged, when not.
bool copyBounded(char (&buffer)[wsFileDialog::kBufferSize], const char* text)
{
    if (!text)
        return false;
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
    if (m_filterEnd + needed > kBufferSize)
        return false;
    char* at = m_filter + m_filterEnd;
    std::snprintf(at, kBufferSize - m_filterEnd, "%s (%s)", description, pattern);
    at += descriptionLength + 2 + patternLength + 1 + 1;
    std::memcpy(at, pattern, patternLength + 1);
    at += patternLength + 1;
    *at = '\0';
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
    record.filterIndex = 1;
    record.file = m_fileName;
    record.fileCapacity = static_cast<int>(kBufferSize);
    record.initialFolder = m_folder;
    record.title = m_title;
    record.flags = kDialogFlags;
    const bool chosen = save ? win32::getSaveFileName(record) : win32::getOpenFileName(record);
    if (!chosen)
        m_fileName[0] = '\0';
    return chosen;
}
