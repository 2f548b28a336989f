#pragma once

#include <cstddef>
#include <string>

class wsWindow;

// The system's open and save dialogs for the editors and the file menus, with
// the file name, the start folder and the filter list each in a buffer of 200
// bytes. Every copy into a buffer is bounded: a text that does not fit is
// refused whole and the buffer keeps what it held. Main thread only.
class wsFileDialog
{
public:
    static constexpr std::size_t kBufferSize = 200; // bytes, terminators included

    wsFileDialog();

    wsFileDialog(const wsFileDialog&) = delete;
    wsFileDialog& operator=(const wsFileDialog&) = delete;

    // Appends "description (pattern)" and "pattern", each zero-terminated, and
    // the list's closing zero; false, with nothing added, when it does not fit.
    bool addFilter(const char* description, const char* pattern);
    bool hasFilters() const { return m_filterEnd > 0; }
    // False, with the folder unchanged, for a text of 200 bytes or more.
    bool setInitialDir(const char* folder);
    // The name the dialog starts with (a folder makes it start there); bounded likewise.
    bool setFileName(const char* name);
    // Not copied: the text must outlive the dialog.
    void setTitle(const char* title) { m_title = title; }

    // True when a file was chosen; its full path is then the file name. A
    // cancelled dialog leaves the file name as it was, so the next use starts
    // in the folder chosen last.
    bool chooseOpen(const wsWindow* owner);
    bool chooseSave(const wsWindow* owner);

    const char* getFileName() const { return m_fileName; }

    // The data name of a chosen path for the file menus: the part after the
    // last folder text (such as "DataGame/", exact case; "\\" read as "/"),
    // without what follows its last ".xml" (or its last "." with
    // keepToLastDot). False, with a log line for a name that would leave the
    // folder, when the path is not in the folder; noExtension when ".xml" was
    // looked for and is missing.
    static bool nameInFolder(const char* chosen, const char* folder, bool keepToLastDot, std::string& name,
                             bool& noExtension);
    // The name, with the extension added unless it holds it somewhere already.
    static std::string withExtension(const std::string& name, const char* extension);
    const char* getInitialDir() const { return m_folder; }
    // The filter list: pairs of zero-terminated texts up to an empty one.
    const char* getFilters() const { return m_filter; }

private:
    bool choose(const wsWindow* owner, bool save);

    char m_fileName[kBufferSize] = {};
    char m_folder[kBufferSize] = ".";
    char m_filter[kBufferSize] = {};
    std::size_t m_filterEnd = 0; // where the next pair goes
    const char* m_title = nullptr;
};
