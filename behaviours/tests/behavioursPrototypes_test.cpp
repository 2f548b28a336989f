/*
 * Behaviours are made by class name from the installed prototypes, and their parameters are sent
 * through XML and back. The makers are one shared object, so each test resets them before
 * installing, to start from a known state, and again at its end, to leave nothing installed for
 * the next. The lists of names are the contract: a class that is renamed or no longer installed
 * fails under its own name through the trace.
 */
#include "behaviours/behavioursPrototypes.h"

#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlWriter.h"
#include "framework/entities/enAI.h"
#include "framework/app/enPrototypeMakers.h"

#include <gtest/gtest.h>

#include <string>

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
        // Asking the object for its class name catches an entry that is installed under one name
        // but makes another class.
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
             "aiEn2dTestController", "aiEn2dTextHatcher", "aiEn2dController", "aiOrbitCamera", "aiTestCamera",
             "aiWatchCam", "aiHarloCamera", "aiWheelCam"})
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

// The behaviour's parameters as XML text. No element and a failed conversion both give an empty
// string, so two failures would compare equal; the round trip therefore also demands a text that
// is not empty.
std::string textOf(const enAI& behaviour)
{
    const std::unique_ptr<enXmlElement> element = behaviour.writeParams();
    if (!element)
        return "";
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    if (!xmlToText(*element, text, length))
        return "";
    return std::string(text.get(), length);
}

TEST(behavioursPrototypesTest, SceneParametersSurviveAWriteAndARead)
{
    enPrototypeMakers::instance().reset();
    installBehavioursPrototypes();
    for (const char* name : {"aiSpawnParticle", "aiBasicItemController", "aiBounce", "aiCircle", "aiSnapToFloor",
             "aiFollowMarkerList", "aiFollowMatrix", "aiKillEntityGroup", "aiTrackBoot", "aiShadowBoot",
             "aiEn2dController", "aiEn2dTextHatcher", "aiEn2dTestController"})
    {
        SCOPED_TRACE(name);
        const enPrototypeName prototype{name, enLibrary::behaviours};
        std::unique_ptr<enAI> original = enPrototypeMakers::instance().makeBehaviour(prototype);
        ASSERT_NE(original, nullptr);
        const std::unique_ptr<enXmlElement> written = original->writeParams();
        ASSERT_NE(written, nullptr);

        // Emptied first, so a key that is written but not read shows as a zero.
        std::unique_ptr<enAI> copy = enPrototypeMakers::instance().makeBehaviour(prototype);
        // Both reads pass a null entity, so readParams of the classes listed here has to work
        // without one.
        copy->readParams(nullptr, enXmlElement(enName(name)));
        copy->readParams(nullptr, *written);
        // Comparing texts covers each key that writeParams gives, with no need for the test to
        // know the fields of any class.
        EXPECT_EQ(textOf(*copy), textOf(*original));
        EXPECT_NE(textOf(*original), "");
    }
    enPrototypeMakers::instance().reset();
}
}
