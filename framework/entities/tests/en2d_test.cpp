// The 2D part: codes and text revision from writes, unsigned bytes, the
// run setters splitting runs, clearing and reset, and the log as a way in.

#include "framework/entities/en2d.h"

#include "core/graphics/enHardwareServices.h"
#include "core/graphics/enImageBankData.h"
#include "core/text/enLog.h"

#include <gtest/gtest.h>

namespace
{

using Codes = std::vector<std::uint16_t>;

TEST(en2dTest, FreshPartHasOneEmptyRunAndItsDefaults)
{
    en2d part;
    ASSERT_EQ(part.getRuns().size(), 1u);
    const en2dRun& run = part.getRuns().front();
    EXPECT_TRUE(run.codes.empty());
    EXPECT_EQ(run.imageBank, enName());
    EXPECT_EQ(run.colour, (geF4v{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(run.follows);
    // Starting at -1 lets the first write return revision 0, as the next test expects.
    EXPECT_EQ(part.getTextRevision(), -1);
    EXPECT_EQ(part.getAppearanceRevision(), -2);
    EXPECT_EQ(part.drawMode, en2d::kDrawOnView);
    EXPECT_EQ(part.flags, en2d::kVisible | en2d::kInterpolated);
    EXPECT_EQ(part.renderValue, 5.0f);
    EXPECT_EQ(part.renderWords[1], 4);
    EXPECT_EQ(part.matrix, geF44m::identity);

    // Preset to 0 so that the -1 below proves lastCode writes its output even when it returns
    // false.
    std::int32_t code = 0;
    EXPECT_FALSE(part.lastCode(code));
    EXPECT_EQ(code, -1);
}

TEST(en2dTest, WritesAppendCodesToTheLastRunAndCountRevisions)
{
    en2d part;
    // The revision counts calls, not characters: two codes in one write move it from -1 to 0.
    EXPECT_EQ(part.appendText("AB"), 0);
    EXPECT_EQ(part.appendText("C"), 1);
    ASSERT_EQ(part.getRuns().size(), 1u);
    EXPECT_EQ(part.getRuns().front().codes, (Codes{65, 66, 67}));
    EXPECT_EQ(part.getTextRevision(), 1);

    std::int32_t code = 0;
    EXPECT_TRUE(part.lastCode(code));
    EXPECT_EQ(code, 67);
    // The largest code must come back as 65535; read as a signed 16-bit value it would be -1, the
    // answer for a part without codes.
    EXPECT_EQ(part.appendCode(0xFFFF), 2);
    EXPECT_TRUE(part.lastCode(code));
    EXPECT_EQ(code, 0xFFFF);
}

TEST(en2dTest, BytesAboveOneTwentySevenStayUnsigned)
{
    en2d part;
    // Where char is signed, 233 is held as -23 and would widen to the code 65513 if the part did
    // not go through unsigned char first.
    const char text[] = {static_cast<char>(233), static_cast<char>(255), 'a', '\0'};
    part.appendText(text);
    EXPECT_EQ(part.getRuns().front().codes, (Codes{233, 255, 97}));
}

TEST(en2dTest, PrintingThroughTheLogWritesToThePart)
{
    en2d part;
    enWriter* previous = enLog::swapSink(&part);
    logPrintf("%d laps", 3);
    // The earlier sink goes back before the checks, since the part is a local and the log must not
    // keep pointing at it after the test.
    enLog::setSink(previous);
    EXPECT_EQ(part.getRuns().front().codes, (Codes{'3', ' ', 'l', 'a', 'p', 's'}));
    // Only a rise is checked, so the test does not depend on how many writes one print is split
    // into.
    EXPECT_GT(part.getTextRevision(), -1);
}

TEST(en2dTest, SettingColourAfterCodesAppendsAFollowingRun)
{
    en2d part;
    part.setRunImageBank(enName("font"));
    part.setRunPosition(10.0f, 20.0f, 0.0f);
    part.setRunStyle(2);
    part.appendText("AB");
    // The last run already has codes, so the colour cannot change in place without recolouring
    // them; a new run takes it instead.
    part.setRunColour(1.0f, 0.0f, 0.0f, 0.5f);

    ASSERT_EQ(part.getRuns().size(), 2u);
    const en2dRun& next = part.getRuns()[1];
    EXPECT_TRUE(next.codes.empty());
    // The new run continues where the text before it ends, and apart from the colour it takes over
    // the bank, position and style of the run before.
    EXPECT_TRUE(next.follows);
    EXPECT_EQ(next.imageBank, enName("font"));
    EXPECT_EQ(next.position, (geF3v{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(next.style, 2);
    EXPECT_EQ(next.colour, (geF4v{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(part.getRuns()[0].colour, (geF4v{1.0f, 1.0f, 1.0f, 1.0f}));

    // An explicit position ends the following, and because this run is still without codes it is
    // changed in place.
    part.setRunPosition(5.0f, 6.0f, 7.0f);
    ASSERT_EQ(part.getRuns().size(), 2u) << "the new run has no codes yet";
    EXPECT_FALSE(part.getRuns()[1].follows);
    EXPECT_EQ(part.getRuns()[1].position, (geF3v{5.0f, 6.0f, 7.0f}));
}

TEST(en2dTest, PositionAfterCodesAppendsARunThatDoesNotFollow)
{
    en2d part;
    part.appendText("x");
    // Unlike a colour, a position given after codes starts a run that stands on its own, while the
    // first run keeps its place at the origin.
    part.setRunPosition(1.0f, 2.0f, 3.0f);
    ASSERT_EQ(part.getRuns().size(), 2u);
    EXPECT_FALSE(part.getRuns()[1].follows);
    EXPECT_EQ(part.getRuns()[0].position, geF3v::zero);
}

TEST(en2dTest, SettersOnARunWithoutCodesChangeItInPlace)
{
    en2d part;
    part.setRunImageBank(enName("first"));
    // No codes have been written between the two calls, so the second bank replaces the first
    // without leaving an empty run behind.
    part.setRunImageBank(enName("second"));
    part.setRunStyle(4);
    ASSERT_EQ(part.getRuns().size(), 1u);
    EXPECT_EQ(part.getRuns()[0].imageBank, enName("second"));
    EXPECT_EQ(part.getRuns()[0].style, 4);
    EXPECT_EQ(part.getTextRevision(), -1) << "settings are not text";
}

TEST(en2dTest, ClearTextKeepsTheFirstRunsSettingsOnly)
{
    en2d part;
    part.setRunImageBank(enName("font"));
    part.appendText("AB");
    part.setRunColour(0.0f, 1.0f, 0.0f, 1.0f);
    part.appendText("CD");
    // The two writes have brought the revision to 1, so clearing must return 2: it counts as one
    // text change, however many runs it removes.
    const std::int32_t before = part.getTextRevision();

    EXPECT_EQ(part.clearText(), before + 1);
    ASSERT_EQ(part.getRuns().size(), 1u);
    EXPECT_TRUE(part.getRuns()[0].codes.empty());
    EXPECT_EQ(part.getRuns()[0].imageBank, enName("font"));
    // Green was set after "AB" and so belonged to the second run, which is gone; the first run was
    // white from the start.
    EXPECT_EQ(part.getRuns()[0].colour, (geF4v{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(en2dTest, ResetRestoresDefaultsKeepsUnknownFlagsAndRaisesTheRevision)
{
    en2d part;
    part.appendText("AB");
    part.setRunColour(0.0f, 0.0f, 0.0f, 0.0f);
    part.matrix.setPosition({3.0f, 4.0f, 0.0f});
    part.colour = {0.5f, 0.5f, 0.5f, 0.5f};
    part.drawMode = en2d::kDrawIn3d;
    part.renderWords[3] = 9;
    part.renderValue = 1.0f;
    // Reset must set bits 0 and 2, clear bits 1 and 3 and leave the high four alone, which turns
    // 1111 1010 into 1111 0101, or 0xF5.
    part.flags = 0xFA; // bits 1 and 3 set, 0 and 2 clear, high bits set
    // The base class is enough here, as only the dropping of the controller is checked.
    part.setController(std::make_unique<enPoseKeeper>());
    const std::int32_t before = part.getTextRevision();

    part.reset();
    ASSERT_EQ(part.getRuns().size(), 1u);
    EXPECT_TRUE(part.getRuns()[0].codes.empty());
    EXPECT_EQ(part.matrix, geF44m::identity);
    EXPECT_EQ(part.colour, (geF4v{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(part.drawMode, en2d::kDrawOnView);
    EXPECT_EQ(part.renderWords[3], 0);
    EXPECT_EQ(part.renderValue, 5.0f);
    EXPECT_EQ(part.flags, 0xF5);
    EXPECT_EQ(part.getController(), nullptr);
    // The revision goes on from its old value rather than back to -1, so a reader comparing
    // revisions sees that the text has changed.
    EXPECT_EQ(part.getTextRevision(), before + 1);
}

TEST(en2dTest, ImageBankDataComesFromTheRenderer)
{
    class BankRenderer : public enHardware
    {
    public:
        // Answers for the one expected part only, so the check below also proves that the part
        // passes itself to the renderer.
        const enImageBankData* getImageBankData(en2d* part) override { return part == asked ? &bank : nullptr; }
        en2d* asked = nullptr;
        enImageBankData bank;
    };
    en2d part;
    EXPECT_EQ(part.getImageBankData(), nullptr);
    BankRenderer renderer;
    renderer.asked = &part;
    enHardwareServices::instance().install(&renderer, nullptr);
    EXPECT_EQ(part.getImageBankData(), &renderer.bank);
    // The renderer is a local whose address was installed, so the defaults must return before it
    // is destroyed. Tests that follow also rely on them.
    enHardwareServices::instance().restoreDefaults();
}

} // namespace
