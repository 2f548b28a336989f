/*
 * Parses the text by recursive descent, building the tree at once but with blank tags. Tokens wait
 * in m_tokens, and m_pending tells which element takes how many of them; namePending interns them
 * in a batch and fills in tags and attributes. The two lists must stay in step, and the elements
 * must outlive their entries.
 */
#include "core/xml/enXmlParser.h"

#include "core/text/enNameManager.h"

std::unique_ptr<enXmlElement> enXmlParser::parse(const char* text, std::size_t size)
{
    // Also clears the zero-byte flag of the last text, which setBuffer leaves alone.
    m_scanner.init();
    m_scanner.setBuffer(text, size);
    m_tokens.clear();
    m_pending.clear();

    std::unique_ptr<enXmlElement> root = enXmlElement::createTree(enName());
    const bool parsed = parseElement(*root, 1);
    // Before the tree can die: the tokens read are interned even on failure.
    namePending();
    if (!parsed)
        return nullptr;
    return root;
}

void enXmlParser::namePending()
{
    m_ids.resize(m_tokens.size());
    enNameManager::instance().getIds(m_tokens.data(), m_tokens.size(), m_ids.data(), m_scanner.getTextEnd(),
                                       !m_scanner.sawZeroByte());

    const std::int32_t* ids = m_ids.data();
    for (const PendingElement& pending : m_pending)
    {
        if (pending.element == nullptr)
        {
            ids += pending.tokenCount;
            continue;
        }
        enXmlElement& element = *pending.element;
        element.setTag(enName::fromId(ids[0]));
        // Five tokens are a tag and two attributes: (5 - 1) / 2 = 2, with the second at ids[3] and
        // ids[4]. A name left without its value gives two tokens and rounds down to no attribute.
        const std::uint32_t attributeCount = (pending.tokenCount - 1) / 2;
        element.resizeAttributes(attributeCount);
        for (std::uint32_t i = 0; i < attributeCount; ++i)
            element.setAttribute(static_cast<int>(i), enName::fromId(ids[1 + 2 * i]), enName::fromId(ids[2 + 2 * i]));
        ids += pending.tokenCount;
    }
    m_tokens.clear();
    m_pending.clear();
}

bool enXmlParser::parseElement(enXmlElement& element, int depth)
{
    if (depth > kMaxDepth)
        return false;

    if (!m_scanner.expect("<"))
        return false;
    const std::string_view tag = m_scanner.readName();
    if (tag.data() == nullptr)
        return false;

    const std::size_t firstToken = m_tokens.size();
    m_tokens.push_back(tag);
    bool complete = true;
    for (std::string_view name = m_scanner.readName(); name.data() != nullptr; name = m_scanner.readName())
    {
        m_tokens.push_back(name);
        const std::string_view value = m_scanner.expect("=") ? m_scanner.readQuoted() : std::string_view();
        complete = value.data() != nullptr;
        if (!complete)
            break;
        m_tokens.push_back(value);
    }
    // Entered even when incomplete, so that the counts still add up to the tokens.
    m_pending.push_back({&element, static_cast<std::uint32_t>(m_tokens.size() - firstToken)});
    if (!complete)
        return false;
    // Emptying the list is possible only now that firstToken has served. The list can pass the
    // limit: 250 waiting tokens and a tag with ten attributes make 271.
    if (m_tokens.size() >= kPendingTokens)
        namePending();

    const bool empty = m_scanner.expect("/");
    if (!m_scanner.expect(">"))
        return false;
    if (empty)
        return true;

    // The end tag is tried first because a child begins with "<" too. At the end of the text the
    // child fails, which ends the loop.
    while (!m_scanner.expect("</"))
    {
        // A child that fails dies with the whole tree.
        if (!parseElement(*element.addChild(enName()), depth + 1))
            return false;
    }

    // Equal texts are equal names (a name holds no zero byte), so the end
    // tag is compared as text; one that differs is interned all the same,
    // after everything read before it.
    const std::string_view closing = m_scanner.readName();
    if (closing.data() == nullptr)
        return false;
    if (closing != tag)
    {
        m_tokens.push_back(closing);
        m_pending.push_back({nullptr, 1}); // names no element
        return false;
    }
    return m_scanner.expect(">");
}
