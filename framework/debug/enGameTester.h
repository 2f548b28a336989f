#pragma once

class enBroker;

// A debug command that round-trips the broker through XML: every non-empty
// entry is written into the "Broker" section of a "Game" element, read back
// into a separate broker under the save file "TestFile" and that broker is
// dumped to the log. Costs a copy of the whole broker; changes nothing.
class enGameTester
{
public:
    static constexpr const char* kTestFile = "TestFile";

    // On the program's broker.
    static void run();
    static void run(const enBroker& broker);
};
