#pragma once

#include "core/text/enName.h"
#include "core/broker/enXmlData.h"
#include "core/xml/enXmlElement.h"

#include <cstdint>
#include <memory>

// A handle on the parameter element of a behaviour or parameter set, whose
// parameters are its "Value" children: a getter finds the first valid child
// of its type and name (a linear walk); a setter always appends a new child
// and never replaces one, so over a value already there the getter still
// finds the old one. A handle made from a const element only reads. It owns
// nothing.
class enParamNode
{
public:
    enParamNode() = default;
    explicit enParamNode(enXmlElement* element) { setElement(element); }
    explicit enParamNode(const enXmlElement* element) { setElement(element); }

    void setElement(enXmlElement* element);
    void setElement(const enXmlElement* element);
    const enXmlElement* getElement() const { return m_element; }

    // True and the value when found; otherwise false and the default: false,
    // 0, the name with id 0, zero vectors, the identity matrix.
    bool getBool(const char* name, bool& value) const;
    bool getFloat(const char* name, float& value) const;
    bool getInt(const char* name, std::int32_t& value) const;
    bool getString(const char* name, enName& value) const;
    bool getMarkerListName(const char* name, enName& value) const;
    bool getXmlFilename(const char* name, enName& value) const;
    bool getVector2(const char* name, geF2v& value) const;
    bool getVector3(const char* name, geF3v& value) const;
    bool getVector4(const char* name, geF4v& value) const;
    bool getMatrix(const char* name, geF44m& value) const;

    void setBool(const char* name, bool value);
    void setFloat(const char* name, float value);
    void setInt(const char* name, std::int32_t value);
    void setString(const char* name, enName value);
    void setMarkerListName(const char* name, enName value);
    void setXmlFilename(const char* name, enName value);
    void setVector2(const char* name, const geF2v& value);
    void setVector3(const char* name, const geF3v& value);
    void setVector4(const char* name, const geF4v& value);
    void setMatrix(const char* name, const geF44m& value);

private:
    template <class T, class Read>
    bool find(const char* name, T& value, Read read, const T& fallback) const;
    void append(std::unique_ptr<enXmlElement> child);

    const enXmlElement* m_element = nullptr;
    enXmlElement* m_writable = nullptr;
};

// The base element's values, in its order, each taken from the override
// element where that holds a value of the same name and type. Only Bool,
// Float, Int, Matrix, vector and name values come through, without save
// flags; values only the override holds are not added. Null without a base.
std::unique_ptr<enXmlElement> mergeParamElement(const enXmlElement* overrideElement, const enXmlElement* baseElement);
