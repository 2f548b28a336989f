#pragma once
// Loads what a scene will need before its first frame: the models and image
// banks of the entities the scene made, then every resource its hint file
// names. A hint file lies beside the scene file with ".hnt" for ".xml"; each
// line is a type word and a resource name in brackets ("model [cars\x]"),
// at most 254 characters. Everything goes through the resource manager, so
// what is loaded here is later found in its cache. Keeps no state.
#include <cstdint>
#include <string>

#include "core/text/enName.h"

class enResourceManager;

class enHintLoader
{
public:
    static constexpr std::size_t kLineBytes = 255; // a line this long ends the file's handling

    explicit enHintLoader(enResourceManager& resources) : m_resources(resources) {}

    void preloadEntities();
    void loadSceneHints(enName scene);
    // The hint file of a scene file; false when the name holds no ".xml".
    static bool hintFileName(const char* scene, std::string& path);
    void parseLine(int number, const std::string& line);
    // The type word, lower-cased, and the resource name as it stands; false
    // unless the line holds exactly two pieces apart from its brackets.
    static bool splitLine(const std::string& line, std::string& type, std::string& name);

private:
    enResourceManager& m_resources;
};
