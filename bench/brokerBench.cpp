// Loading a broker file of 10,000 values: the engine's parse and read against
// pugixml's parse with each value converted into a hash map by path.

#include "benchSupport.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/xml/enXmlParser.h"

#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <variant>

namespace
{
// Both runs load one shared text, which brokerText builds on its first call, ahead of the timed
// loops, so generating it is charged to neither. Each iteration starts again from the raw bytes,
// builds a complete result and stops the clock to take it down. On the peer's side peerValue turns
// each attribute's text into a typed variant before it is stored.
constexpr int kEntries = 10000;

const std::string& brokerText()
{
    static const std::string text = [] {
        benchRandom random(99);
        std::string out = "<Broker>\r\n";
        char line[256];
        for (int i = 0; i < kEntries; ++i)
        {
            const char* flags = random.below(2) ? "True" : "False";
            // The index picks the type, so each of the five gets 2,000 entries, and as part of the
            // name it keeps all names distinct: 7 % 5 is 2, which gives the String "Game/Name7".
            switch (i % 5)
            {
            case 0:
                std::snprintf(line, sizeof line, "  <Value Name=\"Game/Int%d\" Type=\"Int\" Value=\"%u\"", i,
                              random.below(100000));
                break;
            case 1:
                // The fraction is padded to three digits: 12 and 5 make 12.005, where an unpadded
                // 5 would read as 12.5.
                std::snprintf(line, sizeof line, "  <Value Name=\"Game/Float%d\" Type=\"Float\" Value=\"%u.%03u\"",
                              i, random.below(1000), random.below(1000));
                break;
            case 2:
                std::snprintf(line, sizeof line, "  <Value Name=\"Game/Name%d\" Type=\"String\" Value=\"Text%u\"", i,
                              random.below(500));
                break;
            case 3:
                std::snprintf(line, sizeof line,
                              "  <Value Name=\"Game/Vector%d\" Type=\"Vector3\" Value=\"%u.5 %u.25 %u.0\"", i,
                              random.below(100), random.below(100), random.below(100));
                break;
            default:
                std::snprintf(line, sizeof line, "  <Value Name=\"Game/Flag%d\" Type=\"Bool\" Value=\"%s\"", i,
                              random.below(2) ? "True" : "False");
                break;
            }
            out += line;
            out += " SaveOptions=\"";
            out += flags;
            out += "\" SavePlayerState=\"False\"/>\r\n";
        }
        out += "</Broker>\r\n";
        return out;
    }();
    return text;
}

void engineRun(benchmark::State& state)
{
    const std::string& text = brokerText();
    for (auto _ : state)
    {
        enXmlParser parser;
        std::unique_ptr<enXmlElement> root = parser.parse(text.data(), text.size());
        // A failed parse leaves root null; it must not be dereferenced, so it becomes a null
        // broker and one check covers both failures.
        std::unique_ptr<enBroker> broker = root ? brokerReadXml(*root, enName("Bench"), true) : nullptr;
        if (broker == nullptr)
            state.SkipWithError("the broker did not load");
        state.PauseTiming();
        broker.reset();
        root.reset();
        state.ResumeTiming();
    }
}

using PeerValue = std::variant<bool, float, int, std::string, std::array<float, 3>>;

// The explicit int and std::string results select the variant's alternative; the string is also a
// copy, so it outlives the document that text points into. An unlisted type is kept as a string.
PeerValue peerValue(std::string_view type, const char* text)
{
    if (type == "Int")
        return int(std::strtol(text, nullptr, 10));
    if (type == "Float")
        return std::strtof(text, nullptr);
    if (type == "Vector3")
    {
        std::array<float, 3> v{};
        char* end = const_cast<char*>(text);
        // Each call resumes where the last one stopped and skips the space: "12.5 7.25 3.0" gives
        // 12.5, 7.25 and 3. With no number left, strtof returns 0.
        for (float& c : v)
            c = std::strtof(end, &end);
        return v;
    }
    if (type == "Bool")
        return std::string_view(text) == "True";
    return std::string(text);
}

void peerRun(benchmark::State& state)
{
    const std::string& text = brokerText();
    for (auto _ : state)
    {
        pugi::xml_document doc;
        if (!doc.load_buffer(text.data(), text.size()))
            state.SkipWithError("the broker did not load");
        std::unordered_map<std::string, PeerValue> values;
        for (pugi::xml_node value : doc.child("Broker").children("Value"))
        {
            values[value.attribute("Name").value()] =
                peerValue(value.attribute("Type").value(), value.attribute("Value").value());
            // SaveOptions is not stored, so without this the compiler could drop the read and its
            // conversion.
            benchmark::DoNotOptimize(value.attribute("SaveOptions").as_bool());
        }
        // Emptying the map and the document here keeps freeing their contents out of the load
        // time.
        state.PauseTiming();
        values.clear();
        doc.reset();
        state.ResumeTiming();
    }
}

const bool registered = [] {
    benchAdd("broker_load_10k/korlan", engineRun);
    benchAdd("broker_load_10k/peer:pugixml+unordered_map", peerRun);
    return true;
}();
}
