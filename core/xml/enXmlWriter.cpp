#include "core/xml/enXmlWriter.h"

#include "core/text/enLog.h"
#include "core/text/enTextWords.h"
#include "core/xml/enXmlElement.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>
#include <vector>

namespace
{
constexpr std::size_t kFirstPieceSize = 8192;
constexpr std::size_t kLargestPieceSize = 1 << 20;

const char* xmlWriterTextOf(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "";
}
}

void xmlWriteElement(const enXmlElement& element)
{
    logPrintf("<%s", xmlWriterTextOf(element.getTag()));
    for (int i = 0; i < element.getAttributeCount(); ++i)
    {
        const enXmlAttribute& attribute = element.getAttribute(i);
        logPrintf(" %s=\"%s\"", xmlWriterTextOf(attribute.name), xmlWriterTextOf(attribute.value));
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
    logPrintf("</%s>\n", xmlWriterTextOf(element.getTag()));
}

namespace
{
constexpr std::string_view kXmlWriterIndentStep = "  ";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view viewOf(enName name) { return name.getView(); }

bool holdsLineFeed(std::string_view text)
{
    return enTextWords::findByte(text.data(), text.size(), '\n') != nullptr;
}

// Writes the same bytes as xmlWriteElement does through the log from level 0
// with CR LF line ends, without formatting: each text the log would format
// is cut at the log's limit, and every line feed in it becomes a line end
// followed, before the next byte, by the indentation of the level.
class TextEmitter
{
public:
    explicit TextEmitter(std::size_t lengthLimit) : m_limit(lengthLimit) {}

    void element(const enXmlElement& element, int level)
    {
        m_level = level;
        const std::string_view tag = viewOf(element.getTag());
        text({"<", tag});
        for (int i = 0; i < element.getAttributeCount(); ++i)
        {
            const enXmlAttribute& attribute = element.getAttribute(i);
            this->attribute(viewOf(attribute.name), viewOf(attribute.value));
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

    // The whole text in a block of exactly its length, or null when a piece
    // of it could not be held.
    std::unique_ptr<char[]> finish(std::size_t& length)
    {
        if (m_failed || m_pieces.empty())
            return nullptr;
        closePiece();
        std::unique_ptr<char[]> text(new (std::nothrow) char[m_length]);
        if (text == nullptr)
            return nullptr;
        char* out = text.get();
        for (const Piece& piece : m_pieces)
            out = std::copy_n(piece.bytes.get(), piece.used, out);
        length = m_length;
        return text;
    }

private:
    // One text the log would format from these parts.
    void text(std::initializer_list<std::string_view> parts)
    {
        std::size_t budget = enLog::kMaxTextLength;
        for (const std::string_view part : parts)
            lines(part, budget);
    }

    // " name=\"value\"": mostly short and on one line, so written whole.
    void attribute(std::string_view name, std::string_view value)
    {
        constexpr std::size_t kMarkup = 4;
        const std::size_t size = name.size() + value.size() + kMarkup;
        if (m_atLineStart || size > enLog::kMaxTextLength || holdsLineFeed(name) || holdsLineFeed(value) ||
            !makeRoom(size))
            return text({" ", name, "=\"", value, "\""});
        char* out = m_out;
        *out++ = ' ';
        out = enTextWords::copyBytes(out, name.data(), name.size());
        *out++ = '=';
        *out++ = '"';
        out = enTextWords::copyBytes(out, value.data(), value.size());
        *out = '"';
        advance(size);
    }

    // Copies the part while the budget lasts, each line feed as a line end.
    void lines(std::string_view part, std::size_t& budget)
    {
        while (budget != 0 && !part.empty())
        {
            if (m_atLineStart)
            {
                for (int i = 0; i < m_level; ++i)
                    put(kXmlWriterIndentStep);
                m_atLineStart = false;
            }
            const std::size_t take = std::min(part.size(), budget);
            const char* const lineFeed = enTextWords::findByte(part.data(), take, '\n');
            const std::size_t copied = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - part.data()) : take;
            put(part.substr(0, copied));
            budget -= copied;
            if (lineFeed == nullptr)
                return;
            put(kLineEnd);
            m_atLineStart = true;
            part.remove_prefix(copied + 1);
            --budget;
        }
    }

    void put(std::string_view bytes)
    {
        if (!makeRoom(bytes.size()))
            return;
        enTextWords::copyBytes(m_out, bytes.data(), bytes.size());
        advance(bytes.size());
    }

    // Whether count more bytes fit at m_out, starting a new piece when they
    // do not yet. The text is written in pieces and copied once, whole, at
    // the end: a block grown by doubling would copy it over and over. A
    // text that cannot grow is failed: one with a hole must not pass for
    // whole.
    bool makeRoom(std::size_t count)
    {
        if (m_failed)
            return false;
        if (count <= m_room)
            return true;
        if (count > m_limit - m_length)
        {
            m_failed = true;
            return false;
        }
        closePiece();
        // Never past the limit, so that what fits the piece fits the limit.
        const std::size_t size = std::min(std::max(count, m_nextPieceSize), m_limit - m_length);
        std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]);
        if (bytes == nullptr)
        {
            m_failed = true;
            return false;
        }
        m_out = bytes.get();
        m_room = size;
        m_pieces.push_back({std::move(bytes), 0});
        m_nextPieceSize = std::min(2 * m_nextPieceSize, kLargestPieceSize);
        return true;
    }

    void advance(std::size_t count)
    {
        m_out += count;
        m_room -= count;
        m_length += count;
    }

    // Notes how much of the last piece was written.
    void closePiece()
    {
        if (!m_pieces.empty())
            m_pieces.back().used = static_cast<std::size_t>(m_out - m_pieces.back().bytes.get());
    }

    struct Piece
    {
        std::unique_ptr<char[]> bytes;
        std::size_t used;
    };
    std::vector<Piece> m_pieces;
    char* m_out = nullptr;
    std::size_t m_room = 0; // at m_out, in the last piece
    std::size_t m_nextPieceSize = kFirstPieceSize;
    std::size_t m_length = 0; // of the whole text
    std::size_t m_limit;
    int m_level = 0;
    bool m_atLineStart = true;
    bool m_failed = false;
};
}

bool xmlToText(const enXmlElement& element, std::unique_ptr<char[]>& text, std::size_t& length,
               std::size_t lengthLimit)
{
    TextEmitter emitter(lengthLimit);
    emitter.element(element, 0);
    std::unique_ptr<char[]> written = emitter.finish(length);
    // The log is left as a change of sink leaves it: a new line at level 0.
    enLog::setSink(enLog::getSink());

    // A text with a piece missing would save a file that no longer loads.
    if (written == nullptr)
        return false;
    text = std::move(written);
    return true;
}
