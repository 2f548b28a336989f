// The game's 8-bit texts are in the Windows-1252 code page; the host's terminal
// speaks UTF-8. Converting costs one pass over the text.
#pragma once

#include <string>
#include <string_view>

namespace win32::internal {

// Bytes 0x80 to 0x9F become the characters Windows gives them; the five it leaves
// unassigned keep their value as the matching control character, as Windows does.
std::string windows1252ToUtf8(std::string_view text);
// The way back, for text typed on the host: characters the code page lacks and
// broken sequences are left out.
std::string utf8ToWindows1252(std::string_view text);

}  // namespace win32::internal
