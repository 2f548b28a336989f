#include "core/enXmlParser.h"

std::unique_ptr<enXmlElement> enXmlParser::parse(const char* text, std::size_t size)
{
    m_scanner.init();
    m_scanner.setBuffer(text, size);

    auto root = std::make_unique<enXmlElement>(enName());
    if (!parseElement(*root, 1))
        return nullptr;
    return root;
}

bool enXmlParser::parseElement(enXmlElement& element, int depth)
{
    if (depth > kMaxDepth)
        return false;

    if (!m_scanner.expect("<") || !m_scanner.readName(m_token))
        return false;
    element.setTag(enName(m_token));

    while (m_scanner.readName(m_token))
    {
        const enName name(m_token);
        if (!m_scanner.expect("=") || !m_scanner.readQuoted(m_token))
            return false;
        element.addAttribute(name, enName(m_token));
    }

    const bool empty = m_scanner.expect("/");
    if (!m_scanner.expect(">"))
        return false;
    if (empty)
        return true;

    while (!m_scanner.expect("</"))
    {
        auto child = std::make_unique<enXmlElement>(enName());
        if (!parseElement(*child, depth + 1))
            return false;
        element.appendChild(std::move(child));
    }

    return m_scanner.readName(m_token) && enName(m_token) == element.getTag() && m_scanner.expect(">");
}
