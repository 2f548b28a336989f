// The layered dependency sort and the dumps of lists and layers, with the
// two debug self tests.

#include "framework/debug/DependencyList.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Only for names that have text: each string is built straight from getText(), which must not be
// null here.
std::vector<std::string> texts(const std::vector<enName>& names)
{
    std::vector<std::string> out;
    for (enName name : names)
        out.emplace_back(name.getText());
    return out;
}

// A dump of a vector the test cannot reach: its first line's capacity is the
// growth policy's choice, so it is only held to be a number no smaller than
// the size; the rest of the text is exact.
void expectDump(const std::string& text, const std::string& what, std::size_t size, const std::string& body)
{
    // For a size of 3 this gives "DependencyLayers(size 3 capacity ", and the number is cut out
    // from its end up to the closing bracket.
    const std::string head = what + "(size " + std::to_string(size) + " capacity ";
    // A failed ASSERT leaves this helper, so the offsets below are not used on a text without this
    // head; the calling test still goes on.
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
    const std::size_t close = text.find(")\n", head.size());
    ASSERT_NE(close, std::string::npos) << text;
    const std::string capacity = text.substr(head.size(), close - head.size());
    ASSERT_FALSE(capacity.empty());
    // Checked before stoul, which throws when no number leads the text and ignores whatever
    // follows one.
    ASSERT_EQ(capacity.find_first_not_of("0123456789"), std::string::npos) << capacity;
    EXPECT_GE(std::stoul(capacity), size);
    // Skips the bracket and the newline, so the body starts at the second line.
    EXPECT_EQ(text.substr(close + 2), body);
}

// An empty layer becomes an empty vector, so a comparison covers the number of layers as well as
// their names.
std::vector<std::vector<std::string>> layerTexts(const DependencyLayers& layers)
{
    std::vector<std::vector<std::string>> out;
    for (const DependencyLayers::Layer& layer : layers.layers)
        out.push_back(texts(layer));
    return out;
}

// Interns the self tests' names before a log capture: the name table logs
// its first allocation.
void internTestNames()
{
    for (const char* name : {"Alpha", "Beta", "Ceta", "Delta", "Echo"})
        enName{name};
}

// Ceta needs Beta, and Alpha needs both, so each gets a layer of its own. Delta and Echo wait for
// each other and come out in list order.
TEST(DependencyListTest, SelfTestOrdersBetaCetaAlphaAndReportsTheCycle)
{
    internTestNames();
    enLogCapture log;
    DependencyList::selfTest();
    expectDump(log.text(), "DependencyLayers", 3,
                          "{\n"
                          "  Layer 0\n"
                          "  {\n"
                          "    Beta\n"
                          "  }\n"
                          "  Layer 1\n"
                          "  {\n"
                          "    Ceta\n"
                          "  }\n"
                          "  Layer 2\n"
                          "  {\n"
                          "    Alpha\n"
                          "  }\n"
                          "  Cyclic\n"
                          "  {\n"
                          "    Delta\n"
                          "    Echo\n"
                          "  }\n"
                          "}\n");
}

TEST(DependencyListTest, SortCases)
{
    const enName a("Alpha");
    const enName b("Beta");
    const enName c("Ceta");
    const enName d("Delta");
    const enName e("Echo");
    const enName missing("NoSuchComponent");
    // Each row gives a list to build and the layers and cyclic names expected from sorting it.
    const struct
    {
        const char* name;
        // A vector of pairs and not a map, because the list order decides the order of names
        // within a layer.
        std::vector<std::pair<enName, std::vector<enName>>> items;
        std::vector<std::vector<std::string>> layers;
        // Holds every stuck name, not just the members of a cycle. In the unknown dependency row
        // Alpha waits for a name that is not in the list, and Beta, which needs only Alpha, is
        // stuck with it.
        std::vector<std::string> cyclic;
    } cases[] = {
        {"no dependencies: one layer in list order", {{c, {}}, {a, {}}, {b, {}}}, {{"Ceta", "Alpha", "Beta"}}, {}},
        {"a name placed in this walk waits for the next layer", {{b, {}}, {c, {b}}, {a, {c}}},
         {{"Beta"}, {"Ceta"}, {"Alpha"}}, {}},
        {"dependency listed after its user", {{a, {b}}, {b, {}}}, {{"Beta"}, {"Alpha"}}, {}},
        {"depends on itself", {{a, {a}}, {b, {}}}, {{"Beta"}}, {"Alpha"}},
        {"unknown dependency", {{a, {missing}}, {b, {a}}}, {}, {"Alpha", "Beta"}},
        {"two-way cycle and its user", {{d, {e}}, {e, {d}}, {a, {d}}}, {}, {"Delta", "Echo", "Alpha"}},
        {"empty list", {}, {}, {}},
    };
    for (const auto& testCase : cases)
    {
        // The rows share the same checks, so a failure needs the row's text to show which one it
        // was.
        SCOPED_TRACE(testCase.name);
        DependencyList list;
        for (const auto& [name, dependencies] : testCase.items)
            list.add(name, dependencies);
        const DependencyLayers layers = list.sort();
        EXPECT_EQ(layerTexts(layers), testCase.layers);
        EXPECT_EQ(texts(layers.cyclic), testCase.cyclic);
    }
}

// The first sort leaves Alpha marked as placed. If the second one kept that mark, it would skip
// Alpha, find it in no layer and put Beta in the cyclic group.
TEST(DependencyListTest, SortingAgainStartsFromNothingPlaced)
{
    DependencyList list;
    list.add(enName("Alpha"), {});
    ASSERT_EQ(list.sort().layers.size(), 1u);
    list.add(enName("Beta"), {enName("Alpha")});
    const DependencyLayers again = list.sort();
    EXPECT_EQ(layerTexts(again), (std::vector<std::vector<std::string>>{{"Alpha"}, {"Beta"}}));
}

TEST(DependencyListTest, ListDumpShowsEachItemWithItsDependencies)
{
    DependencyList list;
    // Makes the capacity at least 4 while the size is 2, so a dump that printed the size in both
    // places would fail.
    list.items.reserve(4);
    list.add(enName("Alpha"), {enName("Beta"), enName("Ceta")});
    list.add(enName("Beta"), {});
    // Opened after the names are made, so that what the name table may log about them stays out of
    // the compared text.
    enLogCapture log;
    list.dump();
    // The items are public, so the real capacity can be read and the text compared whole, without
    // expectDump.
    EXPECT_EQ(log.text(), "DependencyList(size 2 capacity " + std::to_string(list.items.capacity()) + ")\n" +
                          "{\n"
                          "  Alpha:Beta Ceta\n"
                          "  Beta:\n"
                          "}\n");
}

// The sort stops at an empty layer and does not store it, so only a hand-built result can show
// that dump still numbers one and prints its braces.
TEST(DependencyListTest, LayersSelfTestDumpsHandBuiltLayersWithAnEmptyLayer)
{
    internTestNames();
    enLogCapture log;
    DependencyLayers::selfTest();
    expectDump(log.text(), "DependencyLayers", 3,
                          "{\n"
                          "  Layer 0\n"
                          "  {\n"
                          "    Alpha\n"
                          "  }\n"
                          "  Layer 1\n"
                          "  {\n"
                          "  }\n"
                          "  Layer 2\n"
                          "  {\n"
                          "    Beta\n"
                          "    Ceta\n"
                          "  }\n"
                          "  Cyclic\n"
                          "  {\n"
                          "  }\n"
                          "}\n");
}

} // namespace
