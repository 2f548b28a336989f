#include "framework/DependencyList.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> texts(const std::vector<enName>& names)
{
    std::vector<std::string> out;
    for (enName name : names)
        out.emplace_back(name.getText());
    return out;
}

TEST(DependencyList, TheTestListSortsIntoThreeLayersAndACycle)
{
    const auto list = DependencyList::makeTestList();
    const auto layers = list->sortIntoLayers();
    ASSERT_EQ(layers->getLayers().size(), 3u);
    EXPECT_EQ(texts(layers->getLayers()[0]), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(texts(layers->getLayers()[1]), (std::vector<std::string>{"Ceta"}));
    EXPECT_EQ(texts(layers->getLayers()[2]), (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(texts(layers->getCyclic()), (std::vector<std::string>{"Delta", "Echo"}));
}

TEST(DependencyList, SortEdges)
{
    DependencyList independent;
    independent.add(enName("C"));
    independent.add(enName("A"));
    independent.add(enName("B"));
    const auto flat = independent.sortIntoLayers();
    ASSERT_EQ(flat->getLayers().size(), 1u);
    EXPECT_EQ(texts(flat->getLayers()[0]), (std::vector<std::string>{"C", "A", "B"})) << "list order";
    EXPECT_TRUE(flat->getCyclic().empty());

    // A name placed during a walk does not count for later items of that walk.
    DependencyList chain;
    chain.add(enName("First"));
    chain.add(enName("Second"), {enName("First")});
    chain.add(enName("Self"), {enName("Self")});
    chain.add(enName("Orphan"), {enName("NoSuchItem")});
    const auto layers = chain.sortIntoLayers();
    ASSERT_EQ(layers->getLayers().size(), 2u);
    EXPECT_EQ(texts(layers->getLayers()[1]), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(texts(layers->getCyclic()), (std::vector<std::string>{"Self", "Orphan"}));
    EXPECT_TRUE(chain.getItems()[1].placed);
    EXPECT_FALSE(chain.getItems()[2].placed);
}

TEST(DependencyList, DumpsListAndLayersWithIndentedBlocks)
{
    const auto list = DependencyList::makeTestList();
    enLogCapture log;
    list->dump();
    const int capacity = static_cast<int>(list->getItems().capacity());
    EXPECT_EQ(log.text(), "DependencyList(size 5 capacity " + std::to_string(capacity) +
                              ")\n{\n  Alpha: Beta Ceta\n  Beta:\n  Ceta: Beta\n  Delta: Echo\n  Echo: Delta\n}\n");

    log.writes.clear();
    const auto layers = DependencyLayers::makeHandBuilt();
    layers->dump();
    EXPECT_EQ(log.text(), "DependencyLayers(size 3 capacity " +
                              std::to_string(static_cast<int>(layers->getLayers().capacity())) +
                              ")\n{\n  Layer 0\n  {\n    Alpha\n  }\n  Layer 1\n  {\n  }\n  Layer 2\n  {\n    Beta\n"
                              "    Ceta\n  }\n  Cyclic\n  {\n  }\n}\n");
    EXPECT_EQ(enLog::indent, 0);
}

} // namespace
