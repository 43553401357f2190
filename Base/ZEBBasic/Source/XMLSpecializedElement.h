#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Include/ZEBVector.h"
#include "Base/ZEBBasic/Source/XMLElement.h"
#include "Base/ZEBBasic/Source/ZEBDateTime.h"

// Leaf elements bound to a program variable; the value stands on the start tag's line.
class XMLStringElement : public XMLElement {
public:
    XMLStringElement(const ZEBString& tag, ZEBString* value, bool mandatory);
    XMLStringElement(const ZEBString& tag, ZEBString* value, std::int32_t maxLength, bool mandatory);
    bool hasData() override;
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void setValue(ZEBString* value) { m_value = value; }

protected:
    std::int32_t m_maxLength;
    ZEBString* m_value;
};

class XMLLongElement : public XMLElement {
public:
    XMLLongElement(const ZEBString& tag, std::int32_t* value, bool mandatory);
    bool hasData() override { return m_value != nullptr; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void setValue(std::int32_t* value) { m_value = value; }
    void setRange(std::int32_t minimum, std::int32_t maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }

protected:
    std::int32_t m_minimum = -2147483647;
    std::int32_t m_maximum = 2147483647;
    std::int32_t* m_value;
};

class XMLUnsignedLongElement : public XMLElement {
public:
    XMLUnsignedLongElement(const ZEBString& tag, std::uint32_t* value, bool mandatory);
    bool hasData() override { return m_value != nullptr; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void setHex(bool hex) { m_base = hex ? 16 : 0; }
    void setValue(std::uint32_t* value) { m_value = value; }
    void setRange(std::uint32_t minimum, std::uint32_t maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }

private:
    int m_base = 0;
    std::uint32_t m_minimum = 0;
    std::uint32_t m_maximum = 4294967295u;
    std::uint32_t* m_value;
};

class XMLFloatElement : public XMLElement {
public:
    XMLFloatElement(const ZEBString& tag, double* value, bool mandatory);
    bool hasData() override { return m_value != nullptr; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void setValue(double* value) { m_value = value; }
    // The text written for a value.
    static ZEBString formatValue(double value);

private:
    double* m_value;
};

class XMLBoolElement : public XMLElement {
public:
    XMLBoolElement(const ZEBString& tag, bool* value, bool numericStyle, bool mandatory);
    bool hasData() override { return m_value != nullptr; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void setValue(bool* value) { m_value = value; }

private:
    bool* m_value;
    bool m_numericStyle;
};

// A string element over a table of names; the bound variable is the index.
class XMLEnumElement : public XMLStringElement {
public:
    XMLEnumElement(const ZEBString& tag, std::int32_t* index, ZEBVector<ZEBString>* names, bool mandatory);
    bool hasData() override { return m_index != nullptr; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void prepareRead() override { m_warned = false; }

private:
    std::int32_t* m_index;
    ZEBVector<ZEBString>* m_names;
    ZEBString m_text;
    bool m_warned = false;
};

// A number of seconds written as "PT<h>H<m>M<s>S" (hours not carried into days).
class XMLDurationElement : public XMLLongElement {
public:
    XMLDurationElement(const ZEBString& tag, std::int32_t* seconds, bool mandatory);
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
};

// A sequence of like string elements over the caller's vector (not resized on reading).
class XMLStringElementGroup : public XMLElement {
public:
    XMLStringElementGroup(const ZEBString& tag, ZEBVector<ZEBString>* values, std::int32_t maxLength,
                          bool mandatory);
    XMLStringElementGroup(const ZEBString& tag, ZEBVector<ZEBString>* values, bool mandatory);
    bool hasData() override { return true; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;

private:
    ZEBVector<ZEBString>* m_values;
    XMLStringElement m_element;
    ZEBString m_scratch;
};

// A date written as "yyyy-mm-dd" (the time of day is not written). An optional date stays
// disabled, and so unwritten, until it is given a set value or read.
class XMLDateElement : public XMLElement {
public:
    XMLDateElement(const ZEBString& tag, ZEBDateTime* value, bool mandatory);
    bool hasData() override { return true; }
    bool readContent(ZEBText& stream, std::string& pending) override;
    bool writeContent(ZEBText& stream, bool indent, std::int32_t depth) override;
    void setValue(ZEBDateTime* value);

private:
    ZEBDateTime* m_value;
};
