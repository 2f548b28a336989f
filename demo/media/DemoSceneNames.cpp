/*
 * Reads every .xml scene under DataScene and gathers the values of the parameters asked for. Each
 * file is parsed into a tree, which collectValues walks from the root down, adding to one set
 * shared by all scenes, so a value named many times comes out once.
 */
#include "demo/media/DemoSceneNames.h"

#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Every value of the element's subtree named so.
void collectValues(const enXmlElement& element, const std::set<std::string>& names, std::set<std::string>& found)
{
    if (element.getTag() == enName("Value"))
    {
        // The two attributes may come in either order, so both are read before the pair is judged.
        std::string name, value;
        for (int i = 0; i < element.getAttributeCount(); ++i)
        {
            const enXmlAttribute& attribute = element.getAttribute(i);
            const char* text = attribute.value.getText();
            if (attribute.name == enName("Name"))
                name = text ? text : "";
            else if (attribute.name == enName("Value"))
                value = text ? text : "";
        }
        if (names.count(name) != 0 && !value.empty() && value != "Null")
            found.insert(value);
    }
    // Goes on below a matching element too, so nested parameters are found at any depth.
    for (const enXmlElement* child = element.getFirstChild(); child; child = child->getNextSibling())
        collectValues(*child, names, found);
}
} // namespace

std::set<std::string> demoSceneValues(const std::string& root, const std::set<std::string>& names)
{
    std::vector<fs::path> scenes;
    std::error_code error;
    // With the error code, a missing folder gives an empty range instead of an exception, and the
    // result is an empty set.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root + "DataScene", error))
        if (entry.path().extension() == ".xml")
            scenes.push_back(entry.path());
    std::sort(scenes.begin(), scenes.end());
    std::set<std::string> found;
    for (const fs::path& scene : scenes)
    {
        std::ifstream in(scene, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        enXmlParser parser;
        // A scene that yields no document is skipped, and the others still count.
        if (const std::unique_ptr<enXmlElement> document = parser.parse(text.data(), text.size()))
            collectValues(*document, names, found);
    }
    return found;
}
