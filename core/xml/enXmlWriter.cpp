#include "core/xml/enXmlWriter.h"

#include "core/text/enLog.h"
#include "core/text/enMemoryWriter.h"
#include "core/xml/enXmlElement.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace
{
constexpr std::size_t kInitialTextSize = 8192;

const char* textOf(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "";
}
}

void xmlWriteElement(const enXmlElement& element)
{
    logPrintf("<%s", textOf(element.getTag()));
    for (int i = 0; i < element.getAttributeCount(); ++i)
    {
        const enXmlAttribute& attribute = element.getAttribute(i);
        logPrintf(" %s=\"%s\"", textOf(attribute.name), textOf(attribute.value));
    }

    const enXmlElement* child = element.getFirstChild();
    if (child == nullptr)
    {
        logPrintf("/>\n");
        return;
    }

    logPrintf(">\n");
    ++enLog::indent;
    for (; child != nullptr; child = child->getNextSibling())
        xmlWriteElement(*child);
    --enLog::indent;
    logPrintf("</%s>\n", textOf(element.getTag()));
}

namespace
{
constexpr std::size_t kStagingSize = 64 * 1024;
constexpr std::string_view kIndentStep = "  ";
constexpr std::string_view kLineEnd = "\r\n";

// Writes the same bytes as xmlWriteElement does through the log from level 0
// with CR LF line ends, without formatting: each text the log would format
// is cut at the log's limit, and every line feed in it becomes a line end
// followed, before the next byte, by the indentation of the level.
class TextEmitter
{
public:
    explicit TextEmitter(enMemoryWriter& writer) : m_writer(writer) {}

    void element(const enXmlElement& element, int level)
    {
        m_level = level;
        const char* const tag = textOf(element.getTag());
        text({"<", tag});
        for (int i = 0; i < element.getAttributeCount(); ++i)
        {
            const enXmlAttribute& attribute = element.getAttribute(i);
            text({" ", textOf(attribute.name), "=\"", textOf(attribute.value), "\""});
        }
        const enXmlElement* child = element.getFirstChild();
        if (child == nullptr)
        {
            text({"/>\n"});
            return;
        }
        text({">\n"});
        for (; child != nullptr; child = child->getNextSibling())
            this->element(*child, level + 1);
        m_level = level;
        text({"</", tag, ">\n"});
    }

    // False when the writer dropped bytes.
    bool finish()
    {
        flush();
        return !m_failed;
    }

private:
    // One text the log would format from these parts.
    void text(std::initializer_list<const char*> parts)
    {
        std::size_t budget = enLog::kMaxTextLength;
        for (const char* part : parts)
            lines(part, budget);
    }

    // Copies the zero-terminated part while looking for its end and its line
    // feeds, one pass over each byte; stops when the budget is spent.
    void lines(const char* at, std::size_t& budget)
    {
        while (budget != 0 && *at != '\0')
        {
            if (m_atLineStart)
            {
                for (int i = 0; i < m_level; ++i)
                    put(kIndentStep.data(), kIndentStep.size());
                m_atLineStart = false;
            }
            if (m_staged == kStagingSize)
                flush();
            char* const out = m_staging.get() + m_staged;
            const std::size_t room = std::min(kStagingSize - m_staged, budget);
            std::size_t copied = 0;
            for (; copied < room; ++copied)
            {
                const char c = at[copied];
                if (c == '\0' || c == '\n')
                    break;
                out[copied] = c;
            }
            m_staged += copied;
            budget -= copied;
            at += copied;
            if (copied == room || *at == '\0')
                continue;
            put(kLineEnd.data(), kLineEnd.size());
            m_atLineStart = true;
            ++at;
            --budget;
        }
    }

    void put(const char* bytes, std::size_t count)
    {
        if (count > kStagingSize - m_staged)
        {
            flush();
            if (count > kStagingSize)
            {
                store(bytes, count);
                return;
            }
        }
        std::memcpy(m_staging.get() + m_staged, bytes, count);
        m_staged += count;
    }

    void flush()
    {
        store(m_staging.get(), m_staged);
        m_staged = 0;
    }

    void store(const char* bytes, std::size_t count)
    {
        if (count != 0 && m_writer.append(std::ptrdiff_t(m_writer.getLength()), bytes, count) != count)
            m_failed = true;
    }

    enMemoryWriter& m_writer;
    std::unique_ptr<char[]> m_staging = std::make_unique_for_overwrite<char[]>(kStagingSize);
    std::size_t m_staged = 0;
    int m_level = 0;
    bool m_atLineStart = true;
    bool m_failed = false;
};
}

bool xmlToText(const enXmlElement& element, std::unique_ptr<char[]>& text, std::size_t& length,
               std::size_t lengthLimit)
{
    enMemoryWriter writer(kInitialTextSize, lengthLimit);
    TextEmitter emitter(writer);
    emitter.element(element, 0);
    const bool complete = emitter.finish();
    // The log is left as a change of sink leaves it: a new line at level 0.
    enLog::setSink(enLog::getSink());

    // A text with a piece missing would save a file that no longer loads.
    if (!complete || writer.getData() == nullptr || writer.hasDropped())
        return false;
    length = writer.getLength();
    text = std::make_unique_for_overwrite<char[]>(length);
    std::memcpy(text.get(), writer.getData(), length);
    return true;
}
