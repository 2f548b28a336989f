// Keys under the current user holding text values, kept in one small text file
// that the game and the launcher share. Key paths use "\" between their parts;
// keys and value names are found without regard to case. A missing file or key
// is a normal "not found". Each open or write reads the whole file, so keep the
// store small; writes replace the file in one rename, never leaving half of it.
//
// The file: KORLAN_REGISTRY when set, else $XDG_CONFIG_HOME/korlan/registry.txt,
// else ~/.config/korlan/registry.txt. Its lines:
//   [SOFTWARE\Tamsor\Korlan]      a key
//   Product Name=Korlan           a value of the key above: name, "=", text
//   ; or #                         a comment
// In names and texts a backslash escapes the next character ("\\", "\=", "\[",
// "\;", "\#"), and "\n" and "\r" stand for line feed and carriage return.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win32 {

enum class RegistryStatus {
    Ok,
    NotFound,  // no store, no such key, or no such value
    MoreData,  // the text and its terminator do not fit the buffer
    Failed,  // the store could not be written
};

// A key opened for reading: a snapshot of its values taken when it opened.
class RegistryKey {
public:
    RegistryStatus open(std::string_view path);
    void close();
    bool isOpen() const { return open_; }

    // Copies the text and its terminator into the buffer. On MoreData the buffer
    // holds the empty text, so a caller that ignores the status reads nothing.
    RegistryStatus readText(std::string_view name, char* buffer, std::size_t capacity) const;

private:
    bool open_ = false;
    std::vector<std::pair<std::string, std::string>> values_;
};

// Creates the key when needed and sets the value.
RegistryStatus registryWriteText(std::string_view keyPath, std::string_view name, std::string_view text);

// The file in use; empty when neither KORLAN_REGISTRY, XDG_CONFIG_HOME nor HOME gives one.
std::string registryFilePath();

}  // namespace win32
