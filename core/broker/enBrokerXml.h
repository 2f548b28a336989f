#pragma once

#include "core/broker/enBroker.h"
#include "core/text/enName.h"
#include "core/broker/enXmlData.h"
#include "core/xml/enXmlElement.h"

#include <memory>

// Broker values to and from one "Broker" element: a "Value" child per entry
// in index order, each followed by "SaveOptions" and "SavePlayerState". The
// save flag S, the revision, the level and the save file are not written;
// the reader marks what it loads with the save file it is given. A broker
// that reads badly is refused whole, so nothing half-read reaches a caller.

// Which non-empty entries a writer takes; any other number takes all.
enum enBrokerSaveFilter : int
{
    kSaveFilterAll = 0,
    kSaveFilterFile = 1,        // S set and the save file equal, in any capitals
    kSaveFilterOptions = 2,     // O set
    kSaveFilterPlayerState = 3, // PS set
    kSaveFilterSaved = 4,       // S set, XmlFilename values left out
};

// A new "Broker" element, or null when a selected XmlData entry holds no
// parameter set. An entry whose path would not read back is left out with a
// log line. The file name counts for kSaveFilterFile only.
std::unique_ptr<enXmlElement> brokerWriteXml(const enBroker& broker, enName fileName, int filter);
// One entry's "Value" element with its two flags; null for an empty entry
// or an XmlData entry without a parameter set.
std::unique_ptr<enXmlElement> brokerWriteXmlValue(const enXmlData& entry);

// A new broker holding one entry per child, or null when the tag is not
// "Broker" or any child is no valid "Value" element. Logs nothing.
std::unique_ptr<enBroker> brokerReadXml(const enXmlElement& element, enName fileName, bool saveFlag);
// Reads one "Value" element of any type into the broker and marks the entry:
// S as saveFlag, O and PS from the element when saveFlag is set (else clear),
// level 0, the given save file. False when the element is no valid value;
// when it is, readPath (if given) receives the value's path.
bool brokerReadXmlValue(const enXmlElement& element, enBroker& broker, bool saveFlag, enName saveFile,
                        enName* readPath = nullptr);
