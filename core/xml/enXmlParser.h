#pragma once

#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlScanner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Turns one document of the XML data format into an element tree: elements
// with attributes and child elements only; no prolog, comments, text or
// character references. Each token is interned straight from the text, in
// the order it is read. Nesting deeper than kMaxDepth fails like any bad
// text, so a hostile file cannot exhaust the stack.
class enXmlParser
{
public:
    static constexpr int kMaxDepth = 256; // the root is level 1

    // The root element, or null when the text breaks the format; then
    // getLine() tells the line (1-based, LF or CR LF) where it failed.
    std::unique_ptr<enXmlElement> parse(const char* text, std::size_t size);

    int getLine() const { return m_scanner.getLine(); }

private:
    bool parseElement(enXmlElement& element, int depth);
    static enName intern(std::string_view token);

    std::string_view m_token;
    enXmlScanner m_scanner;
    // The tokens of the start tag being read and their ids, then its
    // attributes, so each element gets its own in one allocation of the
    // right size. An element is done with them before its children start.
    std::vector<std::string_view> m_tokens;
    std::vector<std::int32_t> m_ids;
    std::vector<enXmlAttribute> m_attributes;
};
