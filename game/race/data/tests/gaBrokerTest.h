#pragma once

#include "core/broker/enBroker.h"

#include <gtest/gtest.h>

// Tests of the broker facades start and end with an empty broker.
class gaBrokerTest : public ::testing::Test
{
protected:
    void SetUp() override { broker.clear(); }
    void TearDown() override { broker.clear(); }

    enBroker& broker = enBroker::instance();
};
