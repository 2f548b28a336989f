// Models kept by name while the holder and its generation stay, and the
// renderer's model bounds, which are found through them.
#include "render/frame/wsDxKeptModels.h"

#include "framework/entities/en3d.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModelBounds.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/tests/wsDxTestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Counts the models asked for; asking for "loads" moves the generation on,
// as a holder loading a model does.
class CountingResources : public wsDxTestResources
{
public:
    wsDxModel* getModel(enName name) override
    {
        ++asked;
        // A holder that does not count keeps its mark: adding one to kUncountedModels would turn
        // it into an ordinary generation.
        if (name == enName("loads") && generation != kUncountedModels)
            ++generation;
        return wsDxTestResources::getModel(name);
    }
    // Runs on through a whole test, so the checks compare it before and after a question instead
    // of with a fixed number.
    int asked = 0;
};

class KeptModels : public ::testing::Test
{
protected:
    // Both holders start with the same models and the same generation, so nothing but the holder
    // itself tells them apart. The names "wheel" and "loads" lead to one model.
    void SetUp() override
    {
        holder.models[enName("car").getId()] = &car;
        holder.models[enName("wheel").getId()] = &wheel;
        holder.models[enName("loads").getId()] = &wheel;
        other.models = holder.models;
        holder.generation = 7;
        other.generation = 7;
    }

    wsDxModel car;
    wsDxModel wheel;
    wsDxModel rebuilt;
    CountingResources holder;
    CountingResources other;
    wsDxKeptModels kept;
};

// The cases form one sequence on a single kept list: each starts from what the earlier ones left
// there, so their order is part of the test.
TEST_F(KeptModels, aModelIsAskedForAgainOnlyWhenTheHolderOrItsGenerationChanged)
{
    // The change runs before the question. Then asks tells whether the holder's counter must move,
    // and model is the answer expected either way.
    struct Case
    {
        const char* what;
        std::function<void()> change;
        CountingResources* from;
        const char* name;
        bool asks;
        const wsDxModel* model;
    };
    // The holder's generation goes from 7 to 8 at "counted" and from 8 to 9 inside the first
    // question for "loads". After the spell without counting it is set to 9 again, and "wheel",
    // kept under 9 before, must still be asked for anew.
    const Case cases[] = {
        {"the first question", [] {}, &holder, "car", true, &car},
        {"asked again", [] {}, &holder, "car", false, &car},
        {"another name", [] {}, &holder, "wheel", true, &wheel},
        {"the first name again, both kept", [] {}, &holder, "car", false, &car},
        {"a name without a model", [] {}, &holder, "nothing", true, nullptr},
        {"and again: none is kept too", [] {}, &holder, "nothing", false, nullptr},
        // A holder that counts must count: what was found is kept.
        {"the model replaced, not counted", [&] { holder.models[enName("car").getId()] = &rebuilt; }, &holder, "car",
         false, &car},
        {"counted", [&] { ++holder.generation; }, &holder, "car", true, &rebuilt},
        {"the other name after the count", [] {}, &holder, "wheel", true, &wheel},
        {"another holder of the same generation", [&] { other.generation = holder.generation; }, &other, "wheel",
         true, &wheel},
        {"back to the first holder", [] {}, &holder, "wheel", true, &wheel},
        {"kept there again", [] {}, &holder, "wheel", false, &wheel},
        {"a question that loads", [] {}, &holder, "loads", true, &wheel},
        {"what it found is kept under the new count", [] {}, &holder, "loads", false, &wheel},
        {"what was kept before the load is asked again", [] {}, &holder, "wheel", true, &wheel},
        {"and kept after", [] {}, &holder, "wheel", false, &wheel},
        {"a holder that does not count",
         [&] { holder.generation = wsDxResources::kUncountedModels; }, &holder, "car", true, &rebuilt},
        {"is asked every time", [] {}, &holder, "car", true, &rebuilt},
        {"counting again, the same value as before", [&] { holder.generation = 9; }, &holder, "wheel", true, &wheel},
        {"then kept", [] {}, &holder, "wheel", false, &wheel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // Read after the change and before the question, so that the difference belongs to this
        // question.
        const int asked = c.from->asked;
        EXPECT_EQ(kept.find(*c.from, enName(c.name)), c.model);
        EXPECT_EQ(c.from->asked > asked, c.asks);
    }
}

TEST_F(KeptModels, namesBeyondTheMostKeptAreAskedEveryTime)
{
    // None of these names has a model, yet each takes a place, because a null answer is kept as
    // well. The loop fills the list exactly.
    for (std::size_t i = 0; i < wsDxKeptModels::kMostKept; ++i)
        kept.find(holder, enName(("kept" + std::to_string(i)).c_str()));
    const int asked = holder.asked;
    // The first name is still answered without a question, so filling the list did not push it
    // out.
    EXPECT_EQ(kept.find(holder, enName("kept0")), nullptr);
    EXPECT_EQ(holder.asked, asked);
    EXPECT_EQ(kept.find(holder, enName("car")), &car);
    EXPECT_EQ(kept.find(holder, enName("car")), &car);
    // Two finds of "car" cost two questions: past the limit the answer is still right but is not
    // kept.
    EXPECT_EQ(holder.asked, asked + 2);
}

class KeptBounds : public wsDxGraphicsFixture
{
protected:
    wsDxTestResourcesInstalled resources;
};

// The renderer goes from the part's name to the model and from there to the bounds. Comparing
// addresses shows which model it used, as both bounds have the same default contents.
TEST_F(KeptBounds, aPartsBoundsFollowItsModelAsTheHolderCountsChanges)
{
    wsDxModel first;
    first.bounds = std::make_unique<wsDxModelBounds>();
    wsDxModel second;
    second.bounds = std::make_unique<wsDxModelBounds>();
    resources->models[enName("car").getId()] = &first;
    // The count is 3 here and goes to 4 when the model is replaced and to 5 when it is erased.
    resources->generation = 3;
    en3d part;
    part.setModelName(enName("car"));
    wsDxHardware& hardware = *root().renderer();
    EXPECT_EQ(hardware.getModelBounds(&part), first.bounds.get());

    resources->models[enName("car").getId()] = &second;
    // The step in the count is what makes the renderer ask again; with the old count it could go
    // on answering from the first model.
    ++resources->generation;
    EXPECT_EQ(hardware.getModelBounds(&part), second.bounds.get());
    resources->models.erase(enName("car").getId());
    ++resources->generation;
    EXPECT_EQ(hardware.getModelBounds(&part), nullptr);
    // This time the part's name changes and the holder's count does not.
    part.setModelName(enName());
    EXPECT_EQ(hardware.getModelBounds(&part), nullptr);
}
} // namespace
