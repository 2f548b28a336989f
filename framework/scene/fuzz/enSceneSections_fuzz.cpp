// A scene file's structure from any text, as a scene load reads it: the egg
// lists of every stored version ("EggLists" to "EggLists_Version4") and the
// marker lists, then both written back as a scene save writes them. Lists
// read or refused, never a crash, a hang or a leak.
#include "core/broker/enParamNode.h"
#include "core/geometry/geF44m.h"
#include "core/tests/enFuzzSeeds.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"

#include <string>

namespace
{
using SectionReader = bool (*)(const enXmlElement&);

// Wraps the member call so that it fits SectionReader, a plain function pointer, like the egg list
// readers.
bool readMarkers(const enXmlElement& section)
{
    return enMarkerManager::instance().readXml(section);
}

struct Section
{
    const char* tag;
    SectionReader read;
};
// The first four rows must stay versions 1 to 4 in order, because fuzzSeeds picks the tag by
// version - 1: version 3 takes row 2, "EggLists_Version3".
constexpr Section kSections[] = {
    {"EggLists", readEggListsV1},          {"EggLists_Version2", readEggListsV2},
    {"EggLists_Version3", readEggListsV3}, {"EggLists_Version4", readEggListsV4},
    {"MarkerLists", readMarkers},
};

std::unique_ptr<enXmlElement> element(const char* tag)
{
    return std::make_unique<enXmlElement>(enName(tag));
}

// An egg as the given version stores it, with its behaviour list.
std::unique_ptr<enXmlElement> eggOf(int version)
{
    auto egg = element("Egg");
    egg->addAttribute(enName("Name"), enName("Tree"));
    enParamNode node(egg.get());
    // Version 1 has one model name and matrix and stores its priorities as floats; from version 2
    // on the priorities are integers and the model fields are split into en3d and en2d ones.
    if (version == 1)
    {
        node.setString("Model Name", enName("DataGX/Props/Tree.gxm"));
        node.setMatrix("Matrix", geF44m::identity);
        node.setFloat("Draw Priority", 2.0f);
        node.setFloat("Tick Priority", 9.0f);
        node.setBool("Visible", true);
    }
    else
    {
        // False for version 2 and true for 3 and 4, so the seeds hold both values.
        node.setBool("Use en2d", version > 2);
        node.setInt("Draw Priority", 2);
        node.setInt("Tick Priority", 3);
        // Fields add up with the version: 3 brings "Egg Group", and 4 has that and "en2d 2dGlobal"
        // as well.
        if (version >= 3)
            node.setInt("Egg Group", 4);
        // The backslashes here and in the en2d name, against version 1's forward slashes, put both
        // separators into the seeds.
        node.setString("en3d Model Name", enName("cars\\car7"));
        node.setMatrix("en3d Matrix", geF44m::identity);
        node.setString("en2d Model Name", enName("DataGX\\HUD\\Digits.gxb"));
        node.setInt("en2d Image Bank Index", 12);
        if (version >= 4)
            node.setBool("en2d 2dGlobal", true);
    }
    // The parent takes ownership and hands back a raw pointer, which is good only while egg's tree
    // lives.
    enXmlElement* list = egg->appendChild(element("AI_List"));
    enXmlElement* ai = list->appendChild(element("AI"));
    ai->addAttribute(enName("No"), enName("0"));
    enParamNode(ai).setString("AI Name", enName("Null"));
    return egg;
}

std::vector<std::uint8_t> textOf(const enXmlElement& root)
{
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    // A tree that cannot be written gives an empty seed instead of stopping the run.
    if (!xmlToText(root, text, length))
        return {};
    return std::vector<std::uint8_t>(text.get(), text.get() + length);
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int version = 1; version <= 4; ++version)
    {
        auto scene = element("Scene");
        enXmlElement* section = scene->appendChild(element(kSections[version - 1].tag));
        enXmlElement* list = section->appendChild(element("List"));
        list->addAttribute(enName("Name"), enName("Props"));
        list->appendChild(eggOf(version));
        // A second egg with the same name gives the readers a sibling and a duplicate.
        list->appendChild(eggOf(version));
        scene->appendChild(element("MarkerLists"));
        seeds.push_back(textOf(*scene));
    }
    // The current writers' own output, read back.
    enEggListManager::instance().clear();
    enEggListManager::instance().createList(enName("Written"));
    // Either writer may return null: without egg lists no fifth seed is added, without markers the
    // seed holds the egg lists alone.
    if (std::unique_ptr<enXmlElement> written = writeEggLists())
    {
        auto scene = element("Scene");
        scene->appendChild(std::move(written));
        if (std::unique_ptr<enXmlElement> markers = enMarkerManager::instance().writeXml())
            scene->appendChild(std::move(markers));
        seeds.push_back(textOf(*scene));
    }
    // The manager is shared by the whole process, so the list made for the seed must go, or the
    // first input would start with it.
    enEggListManager::instance().clear();
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<enXmlElement> root = enXmlParser().parse(reinterpret_cast<const char*>(data), size);
    // Text that does not parse, or has another root, skips the reading but still goes through the
    // writers and clears below. Unlike readScene, the walk passes over unknown tags, so one such
    // section does not keep later ones from being read.
    if (root && root->getTag() == enName("Scene"))
        for (const enXmlElement* child = root->getFirstChild(); child != nullptr; child = child->getNextSibling())
            for (const Section& section : kSections)
                if (child->getTag() == enName(section.tag))
                    section.read(*child);
    // Writing comes before the clears, so the writers work on whatever the input left in the
    // managers; the returned trees are freed at once.
    writeEggLists();
    enMarkerManager::instance().writeXml();
    // Emptied after each input, so a failure depends on that input and not on lists left by
    // earlier ones.
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
    return 0;
}
