#pragma once

#include <cstddef>
#include <memory>

class enXmlElement;

// Writes element trees as text of the XML data format: one line per element,
// two blanks of indentation per level, "/>" for an element without children,
// attribute values as they are (nothing escaped). Both borrow the global log,
// so they run on the main thread and never during other log output.

// Through logPrintf at the log's current indentation and line ends (dumps).
void xmlWriteElement(const enXmlElement& element);

// The document text of the element from indentation 0 with CR LF line ends,
// in a new block of exactly length bytes (no terminating zero). False, with
// no block, when the text could not be held whole in memory or would pass
// lengthLimit bytes.
bool xmlToText(const enXmlElement& element, std::unique_ptr<char[]>& text, std::size_t& length,
               std::size_t lengthLimit = static_cast<std::size_t>(-1));
