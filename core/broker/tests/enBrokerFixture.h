/*
 * Gives tests a table with one row for each value type, so that a single loop can check a rule
 * over all of them. A test calls a row's set on a path and later expectValue on the same path, or
 * expectDefault where the path should not read as that type. The rows keep no state of their own;
 * it lives in the broker handed to them. mixedPath gives every row a path of its own, so all
 * values fit in one broker.
 */
#pragma once

#include "core/broker/enBroker.h"
#include "core/broker/tests/enTestParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// For tests: one value of every type, set and checked through the broker, so
// a test can run the same checks over all twelve types.
struct enBrokerTypeCase
{
    const char* name; // the type's name
    std::int32_t type;
    std::function<void(enBroker&, enName)> set;
    std::function<void(enBroker&, enName)> expectValue;   // as set
    // Calls the getter of this row's own type: Float expects 0.0f, String a name with id 0,
    // StringList a null pointer.
    std::function<void(enBroker&, enName)> expectDefault; // what another type reads as
};

inline geF44m sampleMatrix()
{
    geF44m m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m.m[row][column] = static_cast<float>(row * 4 + column) + 0.25f;
    return m;
}

// Every value differs from what its getter gives for an unset path, so expectValue cannot pass on
// an entry that was never filled. Keep new numbers exact in two decimals, or the comparison after
// a round through XML fails.
inline std::vector<enBrokerTypeCase> brokerTypeCases()
{
    // Each check uses gtest's EXPECT_*, so the caller's SCOPED_TRACE names it.
    return {
        {"Bool", enXmlData::kBool, [](enBroker& b, enName p) { b.setBool(p, true); },
         [](enBroker& b, enName p) { EXPECT_TRUE(b.getBool(p)); },
         [](enBroker& b, enName p) { EXPECT_FALSE(b.getBool(p)); }},
        {"Float", enXmlData::kFloat, [](enBroker& b, enName p) { b.setFloat(p, 1.5f); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getFloat(p), 1.5f); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getFloat(p), 0.0f); }},
        {"Int", enXmlData::kInt, [](enBroker& b, enName p) { b.setInt(p, -42); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getInt(p), -42); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getInt(p), 0); }},
        {"Matrix", enXmlData::kMatrix, [](enBroker& b, enName p) { b.setMatrix(p, sampleMatrix()); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getMatrix(p), sampleMatrix()); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getMatrix(p), geF44m{}); }},
        {"String", enXmlData::kString, [](enBroker& b, enName p) { b.setString(p, enName("Jo")); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getString(p), enName("Jo")); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getString(p).getId(), 0); }},
        {"Vector4", enXmlData::kVector4, [](enBroker& b, enName p) { b.setVector4(p, geF4v(1, 2, 3, 4)); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getVector4(p), geF4v(1, 2, 3, 4)); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getVector4(p), geF4v()); }},
        {"Vector3", enXmlData::kVector3, [](enBroker& b, enName p) { b.setVector3(p, geF3v(5, 6, 7)); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getVector3(p), geF3v(5, 6, 7)); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getVector3(p), geF3v()); }},
        {"Vector2", enXmlData::kVector2, [](enBroker& b, enName p) { b.setVector2(p, geF2v{8, -9}); },
         [](enBroker& b, enName p) {
             EXPECT_EQ(b.getVector2(p).x, 8.0f);
             EXPECT_EQ(b.getVector2(p).y, -9.0f);
         },
         [](enBroker& b, enName p) {
             EXPECT_EQ(b.getVector2(p).x, 0.0f);
             EXPECT_EQ(b.getVector2(p).y, 0.0f);
         }},
        {"MarkerListName", enXmlData::kMarkerListName,
         [](enBroker& b, enName p) { b.setMarkerListName(p, enName("Route")); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getMarkerListName(p), enName("Route")); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getMarkerListName(p).getId(), 0); }},
        {"StringList", enXmlData::kStringList,
         [](enBroker& b, enName p) { b.setStringList(p, enStringList{enString("a"), enString("b c")}); },
         [](enBroker& b, enName p) {
             const enStringList* list = b.getStringList(p);
             // A failed ASSERT leaves only this lambda, and the calling test goes on. The two
             // asserts keep the lines below from following a null pointer or reading past the end
             // of the list.
             ASSERT_NE(list, nullptr);
             ASSERT_EQ(list->size(), 2u);
             EXPECT_STREQ((*list)[0].getText(), "a");
             EXPECT_STREQ((*list)[1].getText(), "b c");
         },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getStringList(p), nullptr); }},
        {"XmlData", enXmlData::kXmlData,
         [](enBroker& b, enName p) {
             auto params = std::make_unique<enTestParams>();
             // Differs from the 7 of a fresh enTestParams, so a set rebuilt from its prototype
             // without its values read in would be noticed.
             params->speed = 11;
             b.setXmlData(p, std::move(params));
         },
         [](enBroker& b, enName p) {
             // The cast gives null both for a missing parameter set and for one of another class,
             // so the one assert covers both.
             const auto* params = dynamic_cast<enTestParams*>(b.getXmlData(p));
             ASSERT_NE(params, nullptr);
             EXPECT_EQ(params->speed, 11);
         },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getXmlData(p), nullptr); }},
        {"XmlFilename", enXmlData::kXmlFilename, [](enBroker& b, enName p) { b.setXmlFilename(p, enName("Cars/T1")); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getXmlFilename(p), enName("Cars/T1")); },
         [](enBroker& b, enName p) { EXPECT_EQ(b.getXmlFilename(p).getId(), 0); }},
    };
}

// The path of each type's value in a mixed broker: "Mixed/" + the type name.
inline enName mixedPath(const enBrokerTypeCase& test)
{
    // The joined string is a temporary that lives to the end of this expression, long enough for
    // the name to be made from its text.
    return enName(("Mixed/" + std::string(test.name)).c_str());
}
