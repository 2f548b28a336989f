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

TEST(behavioursPrototypesTest, ViewingAidCamerasAreMadeByName)
{
    enPrototypeMakers::instance().reset();
    installBehavioursPrototypes();
    for (const char* name : {"aiOrbitCamera", "aiTestCamera", "aiWatchCam", "aiHarloCamera", "aiWheelCam"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<enAI> made = enPrototypeMakers::instance().makeBehaviour(enPrototypeName{name, enLibrary::behaviours});
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName().getText(), name);
    }
    enPrototypeMakers::instance().reset();
}
}
