// A kept look-up against the broker's own answer after every kind of change
// that can change it, each asked twice so a kept answer is met too.

#include "core/broker/enKeptXmlData.h"

#include "core/broker/enBroker.h"
#include "core/broker/tests/enTestParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// A set whose class name an assignment can change in place.
class RenamableParams : public enParams
{
public:
    explicit RenamableParams(enName className) : enParams(className) {}
    // The class name is data of the object here, so a new set has to be given the current one,
    // also after a rename.
    std::unique_ptr<enParams> create() const override { return std::make_unique<RenamableParams>(getClassName()); }
    std::unique_ptr<enParams> clone() const override { return std::make_unique<RenamableParams>(*this); }
};

// The steps run in order on the same look-ups, which are never reset, so each step starts from the
// answer kept in the one before. Moving or removing a step changes what the later ones test.
TEST(enKeptXmlData, AnswersAsTheBrokerDoesAfterEveryChange)
{
    enBroker broker;
    enBroker other;
    const enName path("Kept/Params");
    const enName otherPath("Kept/Elsewhere");
    // Does not own the set, which belongs to the broker. It is good only from the step that makes
    // the set until the entry becomes an Int, so the two renames must stay between them.
    RenamableParams* renamable = nullptr;
    struct Case
    {
        const char* what;
        std::function<void()> change;
        enBroker* asked;
        enName path;
    };
    // The changes are only stored here and run later, one per step of the loop. They capture by
    // reference, so they see renamable as set by then.
    const Case cases[] = {
        {"nothing there", [] {}, &broker, path},
        {"a set of the class", [&] { broker.setXmlData(path, std::make_unique<enTestParams>()); }, &broker, path},
        {"nothing changed", [] {}, &broker, path},
        {"the set replaced", [&] { broker.setXmlData(path, std::make_unique<enTestParams>()); }, &broker, path},
        {"a set of another class", [&] { broker.setXmlData(path, std::make_unique<enOtherTestParams>()); }, &broker,
            path},
        {"a set carrying the class's name",
            [&] {
                auto made = std::make_unique<RenamableParams>(enName("TestParams"));
                // Taken before the move in the next line, which leaves made empty.
                renamable = made.get();
                broker.setXmlData(path, std::move(made));
            },
            &broker, path},
        {"that set renamed in place", [&] { *renamable = RenamableParams(enName("Renamed")); }, &broker, path},
        {"and named back", [&] { *renamable = RenamableParams(enName("TestParams")); }, &broker, path},
        {"the entry made an Int", [&] { broker.setInt(path, 4); }, &broker, path},
        {"a set again", [&] { broker.setXmlData(path, std::make_unique<enTestParams>()); }, &broker, path},
        {"another path", [] {}, &broker, otherPath},
        {"the first path again", [] {}, &broker, path},
        {"another broker", [&] { other.setXmlData(path, std::make_unique<enTestParams>()); }, &other, path},
        {"the first broker again", [] {}, &broker, path},
        {"the entry cleared", [&] { broker.clearEntry(path); }, &broker, path},
        {"a set, then the broker cleared",
            [&] {
                // Set and cleared within one step, with no look-up between, so the kept answer is
                // older than both changes.
                broker.setXmlData(path, std::make_unique<enTestParams>());
                broker.clear();
            },
            &broker, path},
        {"a set, then the entry moved from",
            [&] {
                broker.setXmlData(path, std::make_unique<enTestParams>());
                // The local dies with the lambda, so what it took from the entry does not outlast
                // this step.
                enXmlData taken(std::move(*broker.getEntry(path)));
            },
            &broker, path},
        {"a copy from another broker", [&] { broker.assign(other); }, &broker, path},
    };
    enKeptXmlData kept("TestParams");
    // Written in capitals to show that the word counts in any case; it must answer as getXmlData
    // does without a class name.
    enKeptXmlData any("UNSPECIFIED");
    enKeptXmlData cast("TestParams");
    for (const Case& c : cases)
    {
        c.change();
        // Asked after the change and once per step: this is the answer that both rounds of
        // look-ups are measured against.
        enParams* const answer = c.asked->getXmlData(c.path, "TestParams");
        for (int ask = 0; ask < 2; ++ask)
        {
            EXPECT_EQ(kept.find(*c.asked, c.path), answer) << c.what << " " << ask;
            EXPECT_EQ(any.find(*c.asked, c.path), c.asked->getXmlData(c.path)) << c.what << " " << ask;
            // A kept cast to one type and then to another, each asked
            // twice: neither answers with the other's cast.
            EXPECT_EQ(cast.findAs<const enTestParams>(*c.asked, c.path), dynamic_cast<enTestParams*>(answer))
                << c.what << " " << ask;
            // The second ask in a row can be met from the kept cast. For a RenamableParams named
            // "TestParams" the set is found, yet this cast must be null and the next one not.
            EXPECT_EQ(cast.findAs<const enTestParams>(*c.asked, c.path), dynamic_cast<enTestParams*>(answer))
                << c.what << " " << ask;
            EXPECT_EQ(cast.findAs<RenamableParams>(*c.asked, c.path), dynamic_cast<RenamableParams*>(answer))
                << c.what << " " << ask;
        }
    }
    // The oracle's answers themselves moved as the cases say.
    EXPECT_NE(kept.find(broker, path), nullptr);
}

} // namespace
