#pragma once

#include "core/enXmlElement.h"
#include "core/enXmlScanner.h"

#include <cstddef>
#include <memory>

// Turns one document of the XML data format into an element tree: elements
// with attributes and child elements only; no prolog, comments, text or
// character references. Each token is copied into one fixed buffer and
// interned at once. Nesting deeper than kMaxDepth fails like any bad text,
// so a hostile file cannot exhaust the stack.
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

    enXmlScanner::Token m_token = {};
    enXmlScanner m_scanner;
};
