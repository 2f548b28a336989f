#pragma once

#include "core/broker/enXmlData.h"
#include "core/text/enName.h"

#include <cstdint>
#include <string>
#include <vector>

class enBroker;

// The one list of the broker values that outlive a run: what the player
// state ("PlayerState", the SavePlayerState flag) and the options ("options",
// the SaveOptions flag) keep. The demo data declares the listed keys with
// their flag and default; each save flags every listed value the broker holds
// before it writes, so a value the data never declared is saved, not dropped.
// Branches cover keys made at run time (bindings, set-up overrides). Main
// thread only.
class gaSavedKeys
{
public:
    enum class Group
    {
        playerState,
        options
    };

    // One listed key, expanded.
    struct Key
    {
        std::string name;
        Group group = Group::playerState;
        enXmlData::Type type = enXmlData::kInt;
        // The text a fresh data set holds ("0", "False", "0.8"); null when the
        // data leaves the key undefined (a name, or a value whose absence
        // means "none chosen").
        const char* fresh = nullptr;
    };

    // Every listed key, in the table's order.
    static const std::vector<Key>& keys();
    // True when the key is listed for the group, or lies in one of its branches.
    static bool isSaved(enName key, Group group);

    // The group's file name and its save filter.
    static const char* groupName(Group group);
    static int saveFilter(Group group);

    // Flags every non-empty listed value of the group (and every value in its
    // branches) for the group's save, at level 0 so that a scene load keeps
    // it; the number of values flagged.
    static std::int32_t flagForSave(enBroker& broker, Group group);
    // Sets every listed key of the group that has a fresh value to that value,
    // flagged for the group: what new data declares.
    static void declareFresh(enBroker& broker, Group group);
};
