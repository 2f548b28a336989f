// The layered dependency sort and the dumps of lists and layers, with the
// two debug self tests.

#include "framework/DependencyList.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Strings make a failed comparison print readable names.
std::vector<std::string> texts(const std::vector<enName>& names)
{
    std::vector<std::string> out;
    for (enName name : names)
        out.emplace_back(name.getText());
    return out;
}

// One inner list per layer, in layer order; an empty layer stays in as an empty list.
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

// The whole dump is compared, so indentation, order and the printed capacity count as well as the
// layers. Size 3 with capacity 4 is what three appends leave in a list that doubles its room (1,
// 2, 4); another growth rule would change the text.
TEST(DependencyListTest, SelfTestOrdersBetaCetaAlphaAndReportsTheCycle)
{
    internTestNames();
    enLogCapture log;
    DependencyList::selfTest();
    EXPECT_EQ(log.text(), "DependencyLayers(size 3 capacity 4)\n"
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

// The cases pin the rule that a name is placed only when its dependencies all stand in earlier
// layers. In {a needs b, b} the first layer can take only Beta although Alpha is listed first, and
// Alpha follows in the second.
TEST(DependencyListTest, SortCases)
{
    const enName a("Alpha");
    const enName b("Beta");
    const enName c("Ceta");
    const enName d("Delta");
    const enName e("Echo");
    // Not added to any list, so a name that depends on it can never be placed, nor can that name's
    // own users.
    const enName missing("NoSuchComponent");
    const struct
    {
        const char* name;
        std::vector<std::pair<enName, std::vector<enName>>> items;
        std::vector<std::vector<std::string>> layers;
        // The names left unplaced, in list order: members of a cycle, but also names that merely
        // wait for one or for an unknown dependency.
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
        // The cases share the same two checks, so a failure needs the case's name to be told
        // apart.
        SCOPED_TRACE(testCase.name);
        DependencyList list;
        for (const auto& [name, dependencies] : testCase.items)
            list.add(name, dependencies);
        const DependencyLayers layers = list.sort();
        EXPECT_EQ(layerTexts(layers), testCase.layers);
        EXPECT_EQ(texts(layers.cyclic), testCase.cyclic);
    }
}

TEST(DependencyListTest, SortingAgainStartsFromNothingPlaced)
{
    DependencyList list;
    list.add(enName("Alpha"), {});
    // The first sort places Alpha. If the list kept a mark of that, the second sort could leave
    // Alpha out or put Beta in the first layer.
    ASSERT_EQ(list.sort().layers.size(), 1u);
    // Adding after a sort is allowed; the next sort takes the longer list as a whole.
    list.add(enName("Beta"), {enName("Alpha")});
    const DependencyLayers again = list.sort();
    EXPECT_EQ(layerTexts(again), (std::vector<std::vector<std::string>>{{"Alpha"}, {"Beta"}}));
}

TEST(DependencyListTest, ListDumpShowsEachItemWithItsDependencies)
{
    DependencyList list;
    // Two items fit in the reserved four, so the printed capacity does not depend on how the list
    // grows.
    list.items.reserve(4);
    list.add(enName("Alpha"), {enName("Beta"), enName("Ceta")});
    list.add(enName("Beta"), {});
    // Opened after the names exist, so that a first allocation of the name table stays out of the
    // captured text.
    enLogCapture log;
    list.dump();
    EXPECT_EQ(log.text(), "DependencyList(size 2 capacity 4)\n"
                          "{\n"
                          "  Alpha:Beta Ceta\n"
                          "  Beta:\n"
                          "}\n");
}

// An empty layer keeps its heading and braces, and so does an empty cyclic group. The capacity
// equals the size here, unlike in the dump of the sorted list.
TEST(DependencyListTest, LayersSelfTestDumpsHandBuiltLayersWithAnEmptyLayer)
{
    internTestNames();
    enLogCapture log;
    DependencyLayers::selfTest();
    EXPECT_EQ(log.text(), "DependencyLayers(size 3 capacity 3)\n"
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
