#pragma once

#include "core/text/enName.h"

#include <memory>

class enXmlElement;

// The base of parameter sets: the values of XmlData broker entries, shared
// by several behaviours and rebuilt from XML through the prototypes that
// enXmlDataList holds by class name. The base holds only the class name,
// which every derived class sets in its constructor.
class enParams
{
public:
    virtual ~enParams();

    // A new instance of the same class with its default parameters.
    virtual std::unique_ptr<enParams> create() const = 0;
    // A new instance of the same class holding a copy of these parameters.
    virtual std::unique_ptr<enParams> clone() const = 0;
    // The parameters as a new element; the base writes none.
    virtual std::unique_ptr<enXmlElement> writeParams() const;
    // Sets the parameters from an element, which may be null; the base does nothing.
    virtual void readParams(const enXmlElement* element);

    enName getClassName() const { return m_className; }

protected:
    explicit enParams(enName className) : m_className(className) {}
    enParams(const enParams&) = default;
    enParams& operator=(const enParams&) = default;

private:
    enName m_className;
};
