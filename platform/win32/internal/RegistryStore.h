// The registry file read into memory and written back: keys in file order, each
// with its values in file order. Lines it cannot read are skipped.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win32::internal {

struct RegistryStoreKey {
    std::string path;
    std::vector<std::pair<std::string, std::string>> values;
};

class RegistryStore {
public:
    // False when the file is missing or cannot be read.
    bool load(const std::string& file);
    // Writes a temporary file beside the target and renames it over the target.
    bool save(const std::string& file) const;

    RegistryStoreKey* findKey(std::string_view path);
    void setValue(std::string_view path, std::string_view name, std::string_view text);

    static std::string escape(std::string_view text, bool isName);
    static std::string unescape(std::string_view text);

private:
    void parseLine(std::string_view line, RegistryStoreKey*& current);

    std::vector<RegistryStoreKey> keys_;
};

bool sameNoCase(std::string_view a, std::string_view b);

}  // namespace win32::internal
