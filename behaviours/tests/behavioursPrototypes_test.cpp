#include "behaviours/behavioursPrototypes.h"

#include "framework/enAI.h"
#include "framework/enPrototypeMakers.h"

#include <gtest/gtest.h>

namespace
{
TEST(behavioursPrototypesTest, UIClassesAreMadeByName)
{
    enPrototypeMakers::instance().reset();
    installBehavioursPrototypes();
    for (const char* name : {"enUIText", "enUITextButtonAI", "enUIPCKeyboardInputs", "enUIPCDualShockInputs", "enUIController",
             "enUILoadScene", "enUISliderAI", "enUIMultiImageAI", "enUIValue3d", "enUIValue2d", "enUIValue",
             "enUITileBox", "enUIGradientBoxAI", "enUISelectable", "enUIBrowser", "enUIFormattedTextAI"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<enAI> made = enPrototypeMakers::instance().makeBehaviour(enPrototypeName{name, enLibrary::behaviours});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
    }
    enPrototypeMakers::instance().reset();
}

TEST(behavioursPrototypesTest, SceneClassesAreMadeByName)
{
    enPrototypeMakers::instance().reset();
    installBehavioursPrototypes();
    for (const char* name : {"aiPlace2d", "aiShadowBoot", "aiTrackBoot", "aiSuicide", "aiRotator", "aiSky",
             "aiBasicItemController", "aiBounce", "aiCircle", "aiFaceDirectionOfTravel", "aiFollowMarkerList",
             "aiFollowMatrix", "aiKillEntityGroup", "aiSnapToFloor", "aiSpawnParticle", "aiBasic2DCursor",
             "aiEn2dTestController", "aiEn2dTextHatcher", "aiEn2dController"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<enAI> made = enPrototypeMakers::instance().makeBehaviour(enPrototypeName{name, enLibrary::behaviours});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
    }
    EXPECT_EQ(enPrototypeMakers::instance().makeBehaviour(enPrototypeName{"aiArray", enLibrary::behaviours}), nullptr)
        << "made by the code that fills it";
    enPrototypeMakers::instance().reset();
}
}
