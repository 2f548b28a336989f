/*
 * Parses by recursive descent: parseElement reads one start tag, calls itself for each child and
 * then checks the end tag. Tokens come from m_scanner through the shared m_token, and any failure
 * passes straight up to parse, which drops the partial tree.
 */
#include "core/enXmlParser.h"

#include "core/enNameManager.h"

std::unique_ptr<enXmlElement> enXmlParser::parse(const char* text, std::size_t size)
{
    m_scanner.init();
    m_scanner.setBuffer(text, size);
    m_attributes.clear();

    auto root = std::make_unique<enXmlElement>(enName());
    if (!parseElement(*root, 1))
        return nullptr;
    return root;
}

enName enXmlParser::intern(std::string_view token)
{
    return enName::fromId(enNameManager::instance().getId(token.data(), token.size()));
}

bool enXmlParser::parseElement(enXmlElement& element, int depth)
{
    if (depth > kMaxDepth)
        return false;

    if (!m_scanner.expect("<") || !m_scanner.readName(m_token))
        return false;
    element.setTag(intern(m_token));

    const std::size_t firstAttribute = m_attributes.size();
    while (m_scanner.readName(m_token))
    {
        // Must be interned now, because readQuoted overwrites m_token with the value.
        const enName name = intern(m_token);
        if (!m_scanner.expect("=") || !m_scanner.readQuoted(m_token))
            return false;
        m_attributes.push_back({name, intern(m_token)});
    }
    element.setAttributes(m_attributes.data() + firstAttribute, m_attributes.size() - firstAttribute);
    // Cut back before any child is read, so that the children's attributes do not mix with these.
    m_attributes.resize(firstAttribute);

    const bool empty = m_scanner.expect("/");
    if (!m_scanner.expect(">"))
        return false;
    if (empty)
        return true;

    // Tried before a child because both begin with "<"; a failed expect does not move, so the
    // child still finds its "<".
    while (!m_scanner.expect("</"))
    {
        auto child = std::make_unique<enXmlElement>(enName());
        if (!parseElement(*child, depth + 1))
            return false;
        element.appendChild(std::move(child));
    }

    return m_scanner.readName(m_token) && intern(m_token) == element.getTag() && m_scanner.expect(">");
}
