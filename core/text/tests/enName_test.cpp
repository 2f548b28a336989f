/*
 * Pins down how enName maps text to ids and back: a null pointer and "Null" share id 0, comparison
 * is case-sensitive, and id -1 reads back as a null pointer, not as "Null". The path cases start
 * from a name that already holds other text, so a setFromPath that changes nothing cannot pass.
 */
#include "core/text/enName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{
TEST(enName, NullTextAndNullNameAreIdZero)
{
    EXPECT_EQ(enName(nullptr).getId(), 0);
    EXPECT_EQ(enName("Null"), enName());
    EXPECT_STREQ(enName().getText(), "Null");
    EXPECT_NE(enName("null"), enName());
}

TEST(enName, ComparesByText)
{
    EXPECT_EQ(enName("Race/Car0/Time"), enName("Race/Car0/Time"));
    EXPECT_NE(enName("Value"), enName("value"));
    EXPECT_STREQ(enName("Race/Car0/Time").getText(), "Race/Car0/Time");
    EXPECT_EQ(enName::fromId(enName("x").getId()), enName("x"));
    EXPECT_EQ(enName::fromId(-1).getText(), nullptr);
}

TEST(enName, ViewHoldsTheTextAndItsLength)
{
    const std::string_view kTexts[] = {"", "x", "Race/Car0/Time", "a text longer than a slot keeps inline"};
    for (const std::string_view text : kTexts)
    {
        // The temporary string and name are gone after this statement, so the view must point at
        // text that outlives both.
        const std::string_view view = enName(std::string(text).c_str()).getView();
        EXPECT_EQ(view, text);
        EXPECT_EQ(view.data()[view.size()], '\0');
    }
    EXPECT_EQ(enName().getView(), "Null");
    EXPECT_EQ(enName::fromId(-1).getView().data(), nullptr);
}

TEST(enName, SetFromPathGivesTheResourceName)
{
    struct Case
    {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"DataGX\\Cars\\T1Car.GXM", "cars\\t1car"},
        {"datagx/cars/t1car.gxm", "cars\\t1car"},
        {"c:\\game\\datagx\\cars\\t1car.dx", "cars\\t1car"},
        {"/home/player/korlan\\DataGx/Cars/T1Car.gxm", "cars\\t1car"},
        {"Textures/Sky.GXI", "textures\\sky"},       // no data folder: whole path kept
        {"a.b\\c", "a"},                              // the last "." may lie in a folder name
        {"datagx\\datagx\\x.gxm", "datagx\\x"},       // only the first data folder goes
        {"NULL", "null"},
        {"null", "null"},
        {"t1car", "t1car"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        enName name("something else");
        name.setFromPath(c.path);
        EXPECT_STREQ(name.getText(), c.name);
        EXPECT_NE(name.getId(), 0);
    }
}

TEST(enName, SetFromPathOfNullOrNullTextGivesIdZero)
{
    enName name("x");
    // The exact spelling "Null" keeps id 0, while "NULL" and "null" in the table above both become
    // the ordinary name "null".
    name.setFromPath("Null");
    EXPECT_EQ(name.getId(), 0);

    // Back to a non-zero id first, or the 0 left by the call above would hide a null path that
    // does nothing.
    name = enName("x");
    name.setFromPath(nullptr);
    EXPECT_EQ(name.getId(), 0);
}
}
