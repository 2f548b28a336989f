#include "core/xml/enXmlParser.h"

#include "core/text/enNameManager.h"

std::unique_ptr<enXmlElement> enXmlParser::parse(const char* text, std::size_t size)
{
    m_scanner.init();
    m_scanner.setBuffer(text, size);
    m_attributes.clear();

    std::unique_ptr<enXmlElement> root = enXmlElement::createTree(enName());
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

    // The tag, then each attribute's name and value, interned together.
    m_tokens.clear();
    m_tokens.push_back(m_token);
    bool complete = true;
    while (complete && m_scanner.readName(m_token))
    {
        m_tokens.push_back(m_token);
        complete = m_scanner.expect("=") && m_scanner.readQuoted(m_token);
        if (complete)
            m_tokens.push_back(m_token);
    }
    m_ids.resize(m_tokens.size());
    enNameManager::instance().getIds(m_tokens.data(), m_tokens.size(), m_ids.data());
    if (!complete)
        return false;

    element.setTag(enName::fromId(m_ids[0]));
    m_attributes.clear();
    for (std::size_t i = 1; i + 1 < m_ids.size(); i += 2)
        m_attributes.push_back({enName::fromId(m_ids[i]), enName::fromId(m_ids[i + 1])});
    element.setAttributes(m_attributes.data(), m_attributes.size());

    const bool empty = m_scanner.expect("/");
    if (!m_scanner.expect(">"))
        return false;
    if (empty)
        return true;

    while (!m_scanner.expect("</"))
    {
        // A child that fails dies with the whole tree.
        if (!parseElement(*element.addChild(enName()), depth + 1))
            return false;
    }

    return m_scanner.readName(m_token) && intern(m_token) == element.getTag() && m_scanner.expect(">");
}
