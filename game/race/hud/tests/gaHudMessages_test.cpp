/*
 * Drives the HUD's time displays and messages through their life: what starts them, how fast they
 * fade, when they sound and which message gives way to another. The tests set per-car values in
 * the broker, step a widget one update at a time and read its text, alpha and queued sounds.
 * Widgets also talk to each other through per-car flags such as ResetBeingPrinted and
 * FailedBeingPrinted, so a flag raised by one widget or by hand changes what the next one shows.
 */
#include "game/race/data/gaShownNumber.h"
#include "game/race/hud/gaHudAiCheckPoint.h"
#include "game/race/hud/gaHudAiGameTimer.h"
#include "game/race/hud/gaHudAiOffCourse.h"
#include "game/race/hud/gaHudAiPaceNotes.h"
#include "game/race/hud/gaHudAiRaceComplete.h"
#include "game/race/hud/gaHudAiRecordTime.h"
#include "game/race/hud/gaHudAiSplitTime.h"
#include "game/race/hud/gaHudAiWrongWay.h"
#include "game/race/hud/gaHudContinueAi.h"
#include "game/race/hud/gaHudFailedAi.h"
#include "game/race/hud/gaHudResetAi.h"
#include "game/race/hud/tests/gaHudTest.h"

#include <limits>
#include <vector>

namespace
{
class gaHudMessagesTest : public gaHudTest
{
protected:
    // The base set-up comes first, then the texts, which must be in place before a widget looks
    // one up. The pace-note counter is static and outlives a test, so it is reset here.
    void SetUp() override
    {
        gaHudTest::SetUp();
        texts.variants[20500] = "CHECK POINT";
        texts.variants[20200] = "WRONG WAY";
        texts.variants[20300] = "OFF COURSE";
        texts.variants[20600] = "RACE COMPLETE";
        texts.variants[20601] = "TIME UP";
        texts.variants[21101] = "CHALLENGE FAILED";
        texts.variants[21111] = "RECOVERING VEHICLE";
        texts.variants[6004] = "PRESS RETURN TO CONTINUE";
        gaHudAiPaceNotes::resetTestCounter();
    }
};

struct gaTimeTextCase
{
    float seconds;
    const char* text;
};

TEST_F(gaHudMessagesTest, TimesShowTruncatedMinutesSecondsAndHundredths)
{
    // 83.456 s is 1 minute, 23 seconds and 45 hundredths, the last 0.006 being cut off. 59.999
    // shows why nothing is rounded: rounding would carry it into the next minute. A minus sign
    // adds a character to its field.
    const gaTimeTextCase cases[] = {
        {83.456f, "01:23:45"}, {59.999f, "00:59:99"}, {-1.0f, "00:-01:00"}, {0.0f, "00:00:00"}, {600.5f, "10:00:50"},
    };
    for (const gaTimeTextCase& c : cases)
        EXPECT_EQ(gaHudWidget::timeText(c.seconds), c.text) << c.seconds;
}

TEST_F(gaHudMessagesTest, TimesFromADamagedFileShowWithinTheLongestTime)
{
    const float longest = gaShownNumber::kLongestTime;
    EXPECT_EQ(gaHudWidget::timeText(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
    for (const float huge : {1.0e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()})
    {
        EXPECT_EQ(gaHudWidget::timeText(huge), gaHudWidget::timeText(longest)) << huge;
        EXPECT_EQ(gaHudWidget::timeText(-huge), gaHudWidget::timeText(-longest)) << -huge;
    }
    // The minutes field grows beyond two digits instead of wrapping: 166666 minutes are 9999960
    // seconds. The first seven characters are compared, so the seconds and hundredths are left
    // open.
    EXPECT_EQ(gaHudWidget::timeText(longest).substr(0, 7), "166666:");
}

TEST_F(gaHudMessagesTest, TheGameTimerStartsAtZeroAndMovesOnlyForChangesAboveAThousandth)
{
    gaRaceData::instance().setHudPlayerId(0, 1);
    gaHudAiGameTimer& timer = place<gaHudAiGameTimer>();
    EXPECT_EQ(step(timer), "00:00:00");
    setCarFloat("Time", 1, 83.456f);
    EXPECT_EQ(step(timer), "01:23:45");
    // Both 83.456 and 83.4569 read 01:23:45, so the text alone could not reveal a redraw; the
    // revision does. The later move to 83.5 is 0.044 s, well over the threshold.
    setCarFloat("Time", 1, 83.4569f);
    enEntity& entity = entityOf(timer);
    const std::int32_t revision = entity.get2d()->getTextRevision();
    EXPECT_EQ(step(timer), "01:23:45");
    EXPECT_EQ(entity.get2d()->getTextRevision(), revision) << "a move of 0.0009 s redraws nothing";
    setCarFloat("Time", 1, 83.5f);
    EXPECT_EQ(step(timer), "01:23:50");
}

TEST_F(gaHudMessagesTest, TheRecordTimeShowsTheBestTimeAtStart)
{
    enBroker::instance().setFloat(enName("Race/BestTime"), 83.456f);
    gaHudAiRecordTime& record = place<gaHudAiRecordTime>();
    EXPECT_EQ(drawn(entityOf(record)), "01:23:45");
    // Other widgets write at least their HUD number, so a caller that saves widgets has to expect
    // a null element from this one.
    EXPECT_EQ(record.writeParams(), nullptr) << "no parameters at all";
}

TEST_F(gaHudMessagesTest, ANewSplitShowsItsTimeAndPlaysTheSoundOnce)
{
    enBroker::instance().setFloat(enName("Sound/SFX/Volume"), 0.5f);
    gaHudAiSplitTime& split = place<gaHudAiSplitTime>();
    EXPECT_EQ(step(split), "00:00:00");
    EXPECT_TRUE(soundsPlayed().empty()) << "no split point yet";
    // The split's time is stored before the split point that announces it, since the widget looks
    // up the time on the step that sees the new number. 61.2 s is 1 minute, 1 second and 20
    // hundredths.
    enBroker::instance().setFloat(enName("Race/SplitTime1/Car0"), 61.2f);
    setCarInt("SplitPoint", 0, 1);
    EXPECT_EQ(step(split), "01:01:20");
    const std::vector<enSoundRequest> requests = enSoundManager::instance().getOneShots();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_STREQ(requests[0].sound.getText(), "check2");
    EXPECT_FLOAT_EQ(requests[0].volume, 0.3f);
    EXPECT_EQ(requests[0].pitch, 0.0f);
    // Taking the sounds empties the list, so the check after the next step sees new requests
    // alone. The volume above is the setting of 0.5 times 0.6.
    soundsPlayed();
    step(split);
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(gaHudMessagesTest, ACheckpointFadesInHoldsWithSoundsAndFadesOut)
{
    enBroker::instance().setBool(enName("Frontend/Active"), true);
    gaRaceData::instance().setRaceType(2);
    EXPECT_TRUE(entityOf(place<gaHudAiCheckPoint>()).isKilled()) << "not a checkpoint race";
    gaRaceData::instance().setRaceType(3);
    gaHudAiCheckPoint& check = place<gaHudAiCheckPoint>();
    enEntity& entity = entityOf(check);
    EXPECT_FALSE(entity.isKilled());
    setCarInt("SplitPoint", 0, 0);
    EXPECT_EQ(step(check), "CHECK POINT");
    EXPECT_NEAR(alphaOf(entity), 0.05f, 1e-4f);
    int steps = 1;
    // At 0.05 a step the alpha needs 20 steps to reach 1, and the limit of 21 allows one more for
    // rounding in the sum. The bound of 100 ends the loop if no sound ever comes.
    while (soundsPlayed().empty() && steps < 100)
    {
        step(check);
        ++steps;
    }
    EXPECT_GE(alphaOf(entity) + 0.05f, 1.0f) << "the sound plays at full visibility";
    EXPECT_LE(steps, 21);
    int held = 0;
    // Counts the steps from the sound at full visibility to the sound that closes the hold. The
    // first of the 60 hold steps was already taken by the loop above, which leaves 59.
    while (soundsPlayed().empty() && held < 200)
    {
        step(check);
        ++held;
    }
    EXPECT_EQ(held, 59) << "60 steps of hold, counting the first";
    const float full = alphaOf(entity);
    step(check);
    EXPECT_NEAR(alphaOf(entity), full - 0.05f, 1e-4f) << "fades out";
    // 25 steps are more than the 20 that a fall from 1 to 0 takes at 0.05 each, so the text is
    // gone by the next one.
    for (int i = 0; i < 25; ++i)
        step(check);
    EXPECT_EQ(step(check), "") << "cleared once faded";
}

TEST_F(gaHudMessagesTest, ACheckpointsHoldFromTheLayoutIsKeptToAnHour)
{
    struct Case
    {
        const char* name;
        std::int32_t seconds;
        std::int32_t kept;
    };
    // The number comes from a layout file and may be anything. Turning 2147483647 seconds into a
    // count of steps would overflow the integer, so the value is held between 0 and 3600.
    const Case cases[] = {
        {"two seconds", 2, 2},
        {"below none", -7, 0},
        {"the largest count", 2147483647, 3600},
    };
    gaRaceData::instance().setRaceType(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaHudAiCheckPoint& check = place<gaHudAiCheckPoint>(0, [&](enParamNode& node) {
            node.setInt("Display Time", c.seconds);
        });
        setCarInt("SplitPoint", 0, 0);
        for (int i = 0; i < 30; ++i) // through the fade to the hold's count
            step(check);
        std::int32_t kept = -1;
        const std::unique_ptr<enXmlElement> written = check.writeParams();
        ASSERT_TRUE(written);
        EXPECT_TRUE(enParamNode(written.get()).getInt("Display Time", kept));
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(gaHudMessagesTest, WrongWayStartsAfter51FallingStepsAndRisingStepsTakeFiveOff)
{
    gaHudAiWrongWay& wrong = place<gaHudAiWrongWay>();
    float progress = 0.0f; // the counter starts at 0
    // 50 falling steps bring the counter to 50, which is not yet enough; the next one makes it 51
    // and starts the message at an alpha of 1/30.
    for (int i = 0; i < 50; ++i)
    {
        progress -= 0.001f;
        setCarFloat("Progress", 0, progress);
        EXPECT_EQ(step(wrong), "") << i;
    }
    EXPECT_FALSE(carBool("WrongWay", 0));
    progress -= 0.001f;
    setCarFloat("Progress", 0, progress);
    EXPECT_EQ(step(wrong), "WRONG WAY");
    EXPECT_TRUE(carBool("WrongWay", 0));
    EXPECT_NEAR(alphaOf(entityOf(wrong)), 0.0333333f, 1e-5f);

    // Equal progress counts as rising: the counter of 51 needs eleven such steps to drop under 1.
    for (int i = 0; i < 10; ++i)
        step(wrong);
    // Ten steps at five each take 51 down to 1, which still counts as the wrong way. The eleventh
    // takes it to -4 and the fade begins.
    EXPECT_TRUE(carBool("WrongWay", 0)) << "still counting down";
    step(wrong);
    EXPECT_LT(alphaOf(entityOf(wrong)), 0.4f) << "fading";

    setCarBool("ResetBeingPrinted", 0, true);
    EXPECT_EQ(step(wrong), "") << "gives way to the recovery message";
    EXPECT_FALSE(carBool("WrongWay", 0));
}

TEST_F(gaHudMessagesTest, ARecoveryShows29FlashingStepsAndNeverOverTheFailedMessage)
{
    gaHudResetAi& reset = place<gaHudResetAi>();
    setCarBool("Resetting", 0, true);
    EXPECT_EQ(step(reset), "RECOVERING VEHICLE");
    setCarBool("Resetting", 0, false);
    std::vector<float> alphas{alphaOf(entityOf(reset))};
    int shown = 1;
    // The trigger is already off, so the message runs on by its own count. A step is counted only
    // if the flag is still up afterwards, because the final step clears it; the first shown step
    // was counted before the loop.
    while (carBool("ResetBeingPrinted", 0) && shown < 100)
    {
        if (step(reset) == "RECOVERING VEHICLE" && carBool("ResetBeingPrinted", 0))
        {
            ++shown;
            alphas.push_back(alphaOf(entityOf(reset)));
        }
    }
    EXPECT_EQ(shown, 29);
    EXPECT_EQ(step(reset), "");
    // The indices below reach 15, so a shorter run must stop the test here. The alpha climbs by
    // 1/7 a step to 1 at index 6, is back at 0 at index 13 and starts over at index 15.
    ASSERT_GE(alphas.size(), 16u);
    EXPECT_NEAR(alphas[0], 1.0f / 7.0f, 1e-4f);
    EXPECT_NEAR(alphas[6], 1.0f, 1e-4f);
    EXPECT_NEAR(alphas[13], 0.0f, 1e-4f);
    EXPECT_NEAR(alphas[15], 1.0f / 7.0f, 1e-4f) << "period 15";

    setCarBool("FailedBeingPrinted", 0, true);
    setCarBool("Resetting", 0, true);
    EXPECT_EQ(step(reset), "");
    EXPECT_FALSE(carBool("ResetBeingPrinted", 0));
}

TEST_F(gaHudMessagesTest, RaceCompleteOrTimeUpByFinishType)
{
    gaHudAiRaceComplete& complete = place<gaHudAiRaceComplete>();
    EXPECT_EQ(step(complete), "");
    setCarBool("Finished", 0, true);
    setCarInt("FinishType", 0, 0);
    EXPECT_EQ(step(complete), "RACE COMPLETE");
    EXPECT_NEAR(alphaOf(entityOf(complete)), 0.04f, 1e-5f);
    // Finished stays set, so a new widget shows its message on its first step and picks the text
    // by the changed finish type.
    gaHudAiRaceComplete& timeUp = place<gaHudAiRaceComplete>();
    setCarInt("FinishType", 0, 1);
    EXPECT_EQ(step(timeUp), "TIME UP");
}

TEST_F(gaHudMessagesTest, TheFailedMessageExistsOnlyWhenTheFirstFinisherEndsTheRace)
{
    gaRaceData::instance().setFinishingType(0);
    EXPECT_TRUE(entityOf(place<gaHudFailedAi>()).isKilled());
    gaRaceData::instance().setFinishingType(1);
    gaHudFailedAi& failed = place<gaHudFailedAi>();
    EXPECT_FALSE(entityOf(failed).isKilled());
    EXPECT_EQ(step(failed), "");
    EXPECT_FALSE(carBool("FailedBeingPrinted", 0));
    setCarInt("RaceState", 0, 3);
    step(failed);
    EXPECT_TRUE(carBool("FailedBeingPrinted", 0));
    EXPECT_EQ(alphaOf(entityOf(failed)), 0.0f) << "the first shown step keeps the alpha";
    step(failed);
    EXPECT_NEAR(alphaOf(entityOf(failed)), 0.04f, 1e-5f) << "second shown step";
    EXPECT_EQ(step(failed), "CHALLENGE FAILED");

    // The failed message above is still being shown and its flag is still up. That flag is what
    // holds this message at alpha 0, although the car is off course.
    gaHudAiOffCourse& off = place<gaHudAiOffCourse>();
    setCarInt("LimitState", 0, 1);
    step(off);
    EXPECT_EQ(alphaOf(entityOf(off)), 0.0f) << "gives way to the failed message";
}

TEST_F(gaHudMessagesTest, OffCourseFadesInAndOutAndContinueWaitsForTheRaceEnd)
{
    gaHudAiOffCourse& off = place<gaHudAiOffCourse>();
    setCarInt("LimitState", 0, 1);
    EXPECT_EQ(step(off), "OFF COURSE");
    EXPECT_NEAR(alphaOf(entityOf(off)), 0.07f, 1e-5f);
    setCarInt("LimitState", 0, 0);
    step(off);
    // It fades out at half the speed it fades in: 0.07 up, then 0.035 down.
    EXPECT_NEAR(alphaOf(entityOf(off)), 0.035f, 1e-5f);

    gaHudContinueAi& prompt = place<gaHudContinueAi>();
    EXPECT_EQ(step(prompt), "");
    setCarInt("RaceState", 0, 3);
    EXPECT_EQ(step(prompt), "PRESS RETURN TO CONTINUE");
    // The prompt's first shown step leaves the alpha at 0 and the second adds 0.008, a rate that
    // needs 125 rises to reach full.
    step(prompt);
    EXPECT_NEAR(alphaOf(entityOf(prompt)), 0.008f, 1e-5f);
    EXPECT_NEAR(entityOf(prompt).get2d()->colour.x, 0.9f, 1e-6f);
}

TEST_F(gaHudMessagesTest, OffCourseFadesOutOnTheRunOutOfAFinishedCar)
{
    gaHudAiOffCourse& off = place<gaHudAiOffCourse>();
    setCarInt("LimitState", 0, 1);
    setCarBool("Finished", 0, false);
    for (int i = 0; i < 3; ++i)
        step(off);
    EXPECT_NEAR(alphaOf(entityOf(off)), 0.21f, 1e-5f) << "off course before the line";
    setCarBool("Finished", 0, true);
    step(off);
    EXPECT_NEAR(alphaOf(entityOf(off)), 0.175f, 1e-5f) << "past the line it fades out, though still off course";
    // 0.175 is five steps of 0.035, so the last of these ten also show that the alpha stops at 0
    // and does not start rising again while LimitState is still 1.
    for (int i = 0; i < 10; ++i)
        step(off);
    EXPECT_NEAR(alphaOf(entityOf(off)), 0.0f, 1e-6f) << "gone for the rest of the run-out";
}

TEST_F(gaHudMessagesTest, PaceNotesWithoutFaderAndDropDownSwitchAtOnceAtFullAlpha)
{
    gaHudAiPaceNotes& notes = place<gaHudAiPaceNotes>(0, [](enParamNode& node) {
        node.setBool("Use Fader", false);
        node.setBool("Use Drop Down", false);
    }, false, geF3v{100.0f, 200.0f, 0.0f});
    enEntity& entity = entityOf(notes);
    step(notes);
    EXPECT_EQ(alphaOf(entity), 0.0f) << "no note yet";
    setCarInt("PaceNote", 0, 4);
    step(notes); // takes the note
    step(notes);
    std::int32_t code = -1;
    ASSERT_TRUE(entity.get2d()->lastCode(code));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(alphaOf(entity), 1.0f);
    EXPECT_EQ(entity.get2d()->matrix.row(3), (geF3v{100.0f, 200.0f, 0.0f}));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>({"Pacenote"}));
    // The first note needed one step to be taken and another to be shown. A change from one note
    // to another has no such delay when both effects are off, so a single step must do.
    setCarInt("PaceNote", 0, 7);
    step(notes);
    ASSERT_TRUE(entity.get2d()->lastCode(code));
    EXPECT_EQ(code, 7) << "at once";
}

TEST_F(gaHudMessagesTest, PaceNotesSlideDownFrom480WhileFadingInAndPlayTheSoundOnce)
{
    gaHudAiPaceNotes& notes = place<gaHudAiPaceNotes>(0, {}, false, geF3v{100.0f, 200.0f, 0.0f});
    enEntity& entity = entityOf(notes);
    setCarInt("PaceNote", 0, 4);
    step(notes);
    step(notes);
    EXPECT_NEAR(alphaOf(entity), 0.03f, 1e-5f);
    // The first shown step has already moved the note 2 down from 480. At that rate the 280 to its
    // place at 200 take 140 steps and the fade at 0.03 takes 34, so the 200 steps below cover
    // both.
    EXPECT_EQ(entity.get2d()->matrix.m[3][1], 478.0f);
    int sounds = 0;
    for (int i = 0; i < 200; ++i)
    {
        step(notes);
        sounds += static_cast<int>(soundsPlayed().size());
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(alphaOf(entity), 1.0f);
    EXPECT_EQ(entity.get2d()->matrix.m[3][1], 200.0f) << "dropped all the way to its place";
}

// The test system ignores the race's note but for its number: a counter
// shared by every pace-note widget climbs by one an update to 301, falls to
// -1 and climbs again; above 150 the widget is given the note after the
// race's, else none. With neither fader nor drop a note shows on the update
// after the one that takes it. Two widgets move the shared counter twice a
// step, so their notes come and go in half the steps.
struct gaPaceTestSystemCase
{
    const char* edge;
    int widgets;
    int firstShown; // step of the first note shown
    int firstGone;  // the first step after it with none
    int shownAgain;
};

TEST_F(gaHudMessagesTest, PaceNotesOnTheTestSystemComeAndGoWithTheSharedCounter)
{
    // From 0 the counter reads 151 on step 151, and the note taken there shows on 152. It peaks on
    // step 301 and is back to 150 on 452, where the note goes without delay. It reaches -1 on 603
    // and 151 again on 755, so the note returns on 756. With two widgets the first one makes the
    // odd updates: update 151 is its step 76, and its note shows on 77.
    const gaPaceTestSystemCase cases[] = {
        {"one widget", 1, 152, 452, 756},
        {"two widgets share the counter", 2, 77, 227, 379},
    };
    constexpr std::int32_t kRaceNote = 4;
    for (const gaPaceTestSystemCase& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaHudAiPaceNotes::resetTestCounter();
        std::vector<enEntity*> entities;
        std::vector<gaHudAiPaceNotes*> widgets;
        for (int w = 0; w < c.widgets; ++w)
        {
            widgets.push_back(&place<gaHudAiPaceNotes>(0, [](enParamNode& node) {
                node.setBool("Use Test System", true);
                node.setBool("Use Fader", false);
                node.setBool("Use Drop Down", false);
            }, false));
            entities.push_back(&entityOf(*widgets.back()));
        }
        setCarInt("PaceNote", 0, kRaceNote);
        // Watches the first widget alone, so with two of them the expected steps depend on its
        // being stepped before the other.
        const auto shown = [&entities](std::int32_t& code) { return entities.front()->get2d()->lastCode(code); };
        int firstShown = -1, firstGone = -1, shownAgain = -1, otherNote = -1;
        for (int stepNo = 1; stepNo <= 800 && shownAgain < 0; ++stepNo)
        {
            for (gaHudAiPaceNotes* widget : widgets)
                step(*widget);
            std::int32_t code = -1;
            const bool any = shown(code);
            if (any && code != kRaceNote + 1 && otherNote < 0)
                otherNote = stepNo;
            // The three steps are found in order and each is set once; finding the last one ends
            // the loop, well before its bound of 800.
            if (any && firstShown < 0)
                firstShown = stepNo;
            else if (!any && firstShown >= 0 && firstGone < 0)
                firstGone = stepNo;
            else if (any && firstGone >= 0)
                shownAgain = stepNo;
        }
        EXPECT_EQ(otherNote, -1) << "a note but the one after the race's, first at this step";
        EXPECT_EQ(firstShown, c.firstShown);
        EXPECT_EQ(firstGone, c.firstGone);
        EXPECT_EQ(shownAgain, c.shownAgain);
    }
}
}
