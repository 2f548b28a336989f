#pragma once

// A base for objects with several holders: count is the number of holders,
// raised when one takes the object and lowered when it lets go. Destroying
// the object while someone still holds it would leave a dangling holder, so
// it is reported and ends the process at once. A copy starts unheld.
class enRefCounted
{
public:
    enRefCounted() = default;
    enRefCounted(const enRefCounted&) {}
    enRefCounted& operator=(const enRefCounted&) { return *this; }
    virtual ~enRefCounted();

    void addRef() { ++count; }
    void release() { --count; }

    int count = 0;
};
