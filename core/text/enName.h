#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

// An interned name: a 32-bit id into the process-wide name table, compared
// as an integer. Making one from text costs a hash lookup (and, the first
// time, an intern); copying and comparing cost nothing. Id 0 is "Null".
class enName
{
public:
    constexpr enName() = default; // "Null"
    explicit enName(const char* text); // case-sensitive; null gives "Null"

    static constexpr enName fromId(std::int32_t id)
    {
        enName name;
        name.m_id = id;
        return name;
    }

    constexpr std::int32_t getId() const { return m_id; }
    const char* getText() const; // null for an id outside the table
    // The text, or "" for an id outside the table: for printing.
    const char* textOrEmpty() const
    {
        const char* text = getText();
        return text != nullptr ? text : "";
    }
    std::string_view getView() const; // the text and its length, without measuring

    // The resource name of a file path: lower-cased, "/" as "\", cut after
    // the first "datagx\" and before the last ".". "Null" and null give id 0.
    void setFromPath(const char* path);

    // A text that setFromPath turns back into this resource name, so a saved
    // name survives any number of loads: the name itself, behind "datagx\"
    // when it holds that folder, and followed by "." when it holds a dot.
    enName toPath() const;

    friend constexpr bool operator==(enName, enName) = default;
    friend constexpr auto operator<=>(enName, enName) = default;

private:
    std::int32_t m_id = 0;
};

static_assert(sizeof(enName) == 4);
