#pragma once

#include <cstdint>

// A marker list's content stamp: a number no other content of any list has
// had. It is taken anew by every change, every handing out of a marker to
// change and every copy or move (the list moved from is emptied), so what
// is worked out from a list stays good while the stamp is equal.
class enMarkerRevision
{
public:
    enMarkerRevision() : m_value(next()) {}
    enMarkerRevision(const enMarkerRevision&) : m_value(next()) {}
    enMarkerRevision(enMarkerRevision&& from) noexcept : m_value(next()) { from.renew(); }
    enMarkerRevision& operator=(const enMarkerRevision&)
    {
        renew();
        return *this;
    }
    enMarkerRevision& operator=(enMarkerRevision&& from) noexcept
    {
        renew();
        from.renew();
        return *this;
    }
    ~enMarkerRevision() = default;

    void renew() { m_value = next(); }
    std::uint64_t value() const { return m_value; }

private:
    static std::uint64_t next();
    std::uint64_t m_value;
};
