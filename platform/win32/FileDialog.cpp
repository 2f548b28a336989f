/*
 * Turns a caller's pointer-based dialog record into a request that owns its texts, gets an answer
 * to it and copies the chosen path back. Both public calls meet in showFileDialog, which asks the
 * current recorder first, then the modal browser, and otherwise counts the dialog as cancelled.
 * Recorders form a chain through previous_, and dialogMutex guards the pointer to the newest one.
 */
#include "platform/win32/FileDialog.h"

#include "platform/win32/Dialog.h"
#include "platform/win32/FileBrowser.h"
#include "platform/win32/internal/CodePage.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace win32 {

namespace {

std::mutex dialogMutex;
FileDialogRecorder* fileDialogCurrentRecorder = nullptr;

// The text of a buffer that may lack its terminator: never read past its capacity.
std::string boundedText(const char* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return {};
    // Without a zero in range the whole capacity is the text: four bytes "abcd" give "abcd", while
    // "ab", a zero and "x" give "ab".
    const void* end = std::memchr(buffer, '\0', static_cast<std::size_t>(capacity));
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : static_cast<std::size_t>(capacity);
    return std::string(buffer, length);
}

// Pairs of zero-terminated texts up to the empty text that ends the list.
std::vector<std::pair<std::string, std::string>> readFilters(const char* list)
{
    std::vector<std::pair<std::string, std::string>> filters;
    if (!list)
        return filters;
    // For "Text", "*.txt" and the closing zero, the pointer moves 5 bytes and then 6, lands on
    // that zero and leaves one pair.
    while (*list) {
        std::string description(list);
        list += description.size() + 1;
        std::string pattern(list);
        if (pattern.empty())
            break;  // the list's closing zero came right after a description
        list += pattern.size() + 1;
        filters.emplace_back(std::move(description), std::move(pattern));
    }
    return filters;
}

const char* ownTitle(FileDialogKind kind)
{
    return kind == FileDialogKind::Open ? "Open" : "Save As";
}

}  // namespace

FileDialogRecorder::FileDialogRecorder()
{
    std::lock_guard lock(dialogMutex);
    previous_ = fileDialogCurrentRecorder;
    fileDialogCurrentRecorder = this;
}

FileDialogRecorder::~FileDialogRecorder()
{
    std::lock_guard lock(dialogMutex);
    // A recorder that is already hidden by a newer one must not take the newer one's place away.
    if (fileDialogCurrentRecorder == this)
        fileDialogCurrentRecorder = previous_;
}

bool showFileDialog(FileDialogKind kind, OpenFileName& record)
{
    std::unique_lock lock(dialogMutex);
    FileDialogRequest request{kind,
                              record.owner,
                              readFilters(record.filter),
                              record.filterIndex,
                              boundedText(record.file, record.fileCapacity),
                              record.initialFolder ? record.initialFolder : "",
                              record.title ? record.title : ownTitle(kind),
                              record.flags};
    std::optional<std::string> answer;
    if (FileDialogRecorder* recorder = fileDialogCurrentRecorder) {
        // An empty queue leaves the answer unset, which ends like a queued cancel; the request is
        // kept either way.
        if (!recorder->answers_.empty()) {
            answer = std::move(recorder->answers_.front());
            recorder->answers_.pop_front();
        }
        recorder->requests_.push_back(request);
    } else if (modalDialogsShow()) {
        lock.unlock();  // the dialog's own loop runs meanwhile
        std::string chosen;
        if (browseForFile(request, chosen))
            answer = std::move(chosen);
    } else {
        std::fprintf(stderr, "[file dialog] %s: cancelled\n", internal::windows1252ToUtf8(request.title).c_str());
    }
    if (!answer || !record.file)
        return false;
    // The system refuses a path its caller's buffer cannot hold.
    if (answer->size() + 1 > static_cast<std::size_t>(record.fileCapacity > 0 ? record.fileCapacity : 0))
        return false;
    // The extra byte is the terminator, so a path of 9 bytes needs a capacity of 10. On every
    // failure above, the caller's buffer keeps its old content.
    std::memcpy(record.file, answer->c_str(), answer->size() + 1);
    return true;
}

bool getOpenFileName(OpenFileName& record)
{
    return showFileDialog(FileDialogKind::Open, record);
}

bool getSaveFileName(OpenFileName& record)
{
    return showFileDialog(FileDialogKind::Save, record);
}

}  // namespace win32
