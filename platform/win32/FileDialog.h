// The common open and save dialogs. With a recorder installed, every dialog is
// kept by it and answered from its queue of scripted answers, a chosen path or
// a cancel, without blocking. Otherwise, on a thread with a display (or while
// a DialogScript has steps left for modal dialogs), the dialog is shown as
// FileBrowser.h's modal dialog and the person chooses; headless it is
// cancelled, with a line on standard error. The chosen path is copied into the
// caller's buffer only when it fits with its terminator; a path that does not
// fit fails the dialog, as the system does.
#pragma once

#include "platform/win32/Types.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win32 {

namespace fileDialogFlag {
inline constexpr std::uint32_t hideReadOnly = 0x00000004;
inline constexpr std::uint32_t pathMustExist = 0x00000800;
inline constexpr std::uint32_t fileMustExist = 0x00001000;
inline constexpr std::uint32_t longNames = 0x00200000;
}  // namespace fileDialogFlag

// The caller's record; the dialog reads it and writes only the file buffer.
struct OpenFileName {
    WindowHandle owner = WindowHandle::None;
    const char* filter = nullptr;  // zero-terminated description, pattern, ...; an extra zero ends the list
    int filterIndex = 1;  // 1 for the first pair
    char* file = nullptr;  // the initial file name; the chosen path on success
    int fileCapacity = 0;  // bytes of the file buffer, terminator included
    const char* initialFolder = nullptr;
    const char* title = nullptr;  // none: the dialog's own title
    std::uint32_t flags = 0;
};

// True when a file was chosen; its full path is then in the file buffer.
bool getOpenFileName(OpenFileName& record);
bool getSaveFileName(OpenFileName& record);

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    WindowHandle owner = WindowHandle::None;
    std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
    int filterIndex = 0;
    std::string initialFile;
    std::string initialFolder;
    std::string title;
    std::uint32_t flags = 0;
};

// Installed while it lives (one at a time; a newer one hides the older until it dies).
class FileDialogRecorder {
public:
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    void queueChoice(std::string path) { answers_.emplace_back(std::move(path)); }
    void queueCancel() { answers_.emplace_back(std::nullopt); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }

private:
    friend bool showFileDialog(FileDialogKind kind, OpenFileName& record);

    FileDialogRecorder* previous_;
    std::vector<FileDialogRequest> requests_;
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace win32
