/*
 * Keeps a small text registry in memory between reading and rewriting its file. Loading splits the
 * file into lines and feeds them to the parser, which carries the current key from line to line;
 * saving writes all keys to a temporary file that then replaces the target. Lookups are linear and
 * ignore case, and the spelling stored first is kept. Escaping on save and unescaping on load
 * mirror each other, so names and values may hold line breaks and separators.
 */
#include "platform/win32/internal/RegistryStore.h"

#include "platform/win32/internal/UserFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace win32::internal {

namespace {

constexpr std::streamsize maxStoreBytes = 1 << 20;  // a registry this small is all the game needs
constexpr std::size_t readChunkBytes = 4096;

// A write may take fewer bytes than asked, so the loop drops what went out and goes on with the
// rest. An interrupted call is repeated; a result of zero counts as failure, which prevents
// endless looping.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool sameNoCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first, so the bounded comparison stays inside both views, which need not
    // end in a zero byte.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool RegistryStore::load(const std::string& file)
{
    // Clearing comes before opening, so a failed load leaves an empty store, not the previous
    // keys.
    keys_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    // The text grows as it is read: every key opened reads the store, and
    // filling a buffer of the whole limit first cost more than the reading.
    std::string text;
    char chunk[readChunkBytes];
    // Reading stops at most one chunk beyond the limit. A file of exactly 1,048,576 bytes is
    // accepted; one byte more is refused before anything is parsed.
    while (in && text.size() <= static_cast<std::size_t>(maxStoreBytes)) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the stream's fail state; gcount still
        // tells how many bytes arrived.
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > static_cast<std::size_t>(maxStoreBytes))
        return false;

    RegistryStoreKey* current = nullptr;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // The missing newline needs its own case: npos + 1 wraps to 0 and would yield the same
        // last line forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        parseLine(line, current);
    }
    return true;
}

void RegistryStore::parseLine(std::string_view line, RegistryStoreKey*& current)
{
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return;
    if (line.front() == '[') {
        // Searching from the right lets a path contain "]" itself: "[a]b]" names the key "a]b".
        const std::size_t close = line.rfind(']');
        current = nullptr;  // values under a malformed key line belong to no key
        if (close == std::string_view::npos || close == 1)
            return;
        const std::string_view path = line.substr(1, close - 1);
        current = findKey(path);
        // Adding a key may move the others in memory, so pointers from findKey do not outlast it;
        // current is replaced in the same step. A key line that repeats an earlier path continues
        // that key instead.
        if (!current)
            current = &keys_.emplace_back(RegistryStoreKey{std::string(path), {}});
        return;
    }
    // The name ends at the first "=" that no backslash escapes.
    std::size_t equals = 0;
    // A backslash skips the character after it: a\=b=c splits at the second "=", giving name "a=b"
    // and text "c". A backslash at the end can carry the index past the size, hence the ">="
    // below.
    while (equals < line.size() && line[equals] != '=')
        equals += line[equals] == '\\' ? 2 : 1;
    if (!current || equals >= line.size())
        return;
    const std::string name = unescape(line.substr(0, equals));
    const std::string text = unescape(line.substr(equals + 1));
    // A repeated name overwrites the earlier text but keeps its place in the order.
    for (auto& [existing, value] : current->values) {
        if (sameNoCase(existing, name)) {
            value = text;
            return;
        }
    }
    current->values.emplace_back(name, text);
}

bool RegistryStore::save(const std::string& file) const
{
    std::ostringstream out;
    out << "; Korlan registry: keys under the current user\n";
    for (const RegistryStoreKey& key : keys_) {
        out << '[' << key.path << "]\n";
        for (const auto& [name, text] : key.values)
            out << escape(name, true) << '=' << escape(text, false) << '\n';
    }
    if (!makeParentFolders(file))
        return false;
    // mkstemp replaces the X's in this string, so it holds the real name afterwards. Being in the
    // target's folder lets rename work, as it cannot cross file systems.
    std::string temporary = file + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // The data is flushed to disk before the rename, so the target's name is not given to content
    // still waiting to be written.
    const bool written = writeAll(fd, out.str()) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write. Rename happens only if all
    // before it succeeded; otherwise the temporary file goes and the old target stays.
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

RegistryStoreKey* RegistryStore::findKey(std::string_view path)
{
    for (RegistryStoreKey& key : keys_)
        if (sameNoCase(key.path, path))
            return &key;
    return nullptr;
}

void RegistryStore::setValue(std::string_view path, std::string_view name, std::string_view text)
{
    RegistryStoreKey* key = findKey(path);
    if (!key)
        key = &keys_.emplace_back(RegistryStoreKey{std::string(path), {}});
    for (auto& [existing, value] : key->values) {
        if (sameNoCase(existing, name)) {
            value = std::string(text);
            return;
        }
    }
    key->values.emplace_back(std::string(name), std::string(text));
}

std::string RegistryStore::escape(std::string_view text, bool isName)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            // In a name, "=" would end it early, and a leading "[", ";" or "#" would make the line
            // a key or comment. Values need only the backslash and line breaks escaped.
            if (c == '\\' || (isName && (c == '=' || c == '[' || c == ';' || c == '#')))
                out += '\\';
            out += c;
        }
    }
    return out;
}

std::string RegistryStore::unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Any escaped character other than n and r stands for itself; a lone backslash at the end
        // is kept.
        if (c == '\\' && i + 1 < text.size()) {
            c = text[++i];
            c = c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        out += c;
    }
    return out;
}

}  // namespace win32::internal
