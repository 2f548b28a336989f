#pragma once
// The base of the behaviours that put a complete default parameter set into
// the broker whenever a hatched entity carries them: their one parameter, a
// String, names the set ("Default" as written); a missing one names "Null".
// Derived classes say where and what they write.

#include "framework/entities/enAI.h"

class gaDefaultSetRegistration : public enAI
{
public:
    // The parameter element: the class name's tag with the one name value.
    std::unique_ptr<enXmlElement> writeParams() const override;
    // Writes the set named by the element.
    void readParams(enEntity* entity, const enXmlElement& params) override;

protected:
    gaDefaultSetRegistration(const char* className, const char* nameKey);

    // Writes the default set under the name.
    virtual void writeSet(const char* name) const = 0;

private:
    const char* m_nameKey;
};
