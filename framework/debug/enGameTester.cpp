/*
 * Sends a broker through an XML tree and back and logs the copy, so the dump shows which entries
 * and flags survive the trip. Either half can fail, and then a log line takes the place of the
 * dump.
 */
#include "framework/debug/enGameTester.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"

#include <memory>

void enGameTester::run()
{
    run(enBroker::instance());
}

void enGameTester::run(const enBroker& broker)
{
    const auto game = std::make_unique<enXmlElement>(enName("Game"));
    // If the writer gives no section, nothing is appended and the lookup below reports it as
    // missing.
    if (std::unique_ptr<enXmlElement> section = brokerWriteXml(broker, enName(), kSaveFilterAll))
        game->appendChild(std::move(section));

    const enXmlElement* section = game->findChild(enName("Broker"));
    if (!section)
    {
        logPrintf("enGameTester: Can't find 'Broker'\n");
        return;
    }
    // Read as a game file is: with the save flag, so the flags travel too.
    const std::unique_ptr<enBroker> copy = brokerReadXml(*section, enName(kTestFile), true);
    if (!copy)
    {
        logPrintf("enGameTester: Can't make broker\n");
        return;
    }
    copy->dump();
}
