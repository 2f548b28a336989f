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
// character references. Every token is interned straight from the text, in
// the order it is read, whether the document parses or not. Nesting deeper
// than kMaxDepth fails like any bad text, so a hostile file cannot exhaust
// the stack.
class enXmlParser
{
public:
    static constexpr int kMaxDepth = 256; // the root is level 1

    // The root element, or null when the text breaks the format; then
    // getLine() tells the line (1-based, LF or CR LF) where it failed.
    std::unique_ptr<enXmlElement> parse(const char* text, std::size_t size);

    int getLine() const { return m_scanner.getLine(); }

private:
    // Start tags are named a few hundred tokens after they are read: their
    // tokens wait here, in reading order, so that the name table's memory is
    // fetched for many of them at once instead of once per element.
    static constexpr std::size_t kPendingTokens = 256;

    struct PendingElement
    {
        enXmlElement* element;
        std::uint32_t tokenCount; // the tag, then each attribute's name and value
    };

    bool parseElement(enXmlElement& element, int depth);
    // Interns the waiting tokens in order and gives their elements tags and
    // attributes.
    void namePending();

    enXmlScanner m_scanner;
    std::vector<std::string_view> m_tokens;
    std::vector<PendingElement> m_pending;
    std::vector<std::int32_t> m_ids;
};
