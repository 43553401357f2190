#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBXMLParser.h"

class ZEBText;

// One attribute of an element, bound to the caller's string (may be null).
class XMLArgument {
public:
    XMLArgument(const ZEBString& name, ZEBString* value) : m_name(name), m_value(value) {}
    virtual ~XMLArgument() = default;

    ZEBString m_name;
    ZEBString* m_value;
};

// A node of the element tree that serves both as the writer and as the schema for reading.
// Children are not owned; attributes are. Values and attribute values are written with the
// five XML special characters escaped and read back decoded, so any text survives the trip.
class XMLElement {
public:
    XMLElement(const ZEBString& tag, bool mandatory);
    XMLElement(const ZEBString& tag, const ZEBString& prefix, bool mandatory);
    XMLElement(const ZEBString& tag, bool mandatory, bool enabled);
    virtual ~XMLElement();
    XMLElement(const XMLElement&) = delete;
    XMLElement& operator=(const XMLElement&) = delete;

    virtual bool hasData();
    virtual bool write(ZEBText& stream, bool indent, std::int32_t depth);
    virtual void propagateMode(std::int32_t mode);
    virtual bool readContent(ZEBText& stream, std::string& pending);
    virtual bool writeContent(ZEBText& stream, bool indent, std::int32_t depth);
    virtual void prepareRead() {}

    void addChild(XMLElement* child);
    void addArgument(const ZEBString& name, ZEBString* value);
    bool argumentValue(const ZEBString& name, ZEBString& out) const;
    void setNamespace(const ZEBString& prefix, bool apply, bool recurse);

    // Reads one element whose start tag name was just consumed.
    bool readElement(ZEBText& stream, std::string& pending);
    bool readArguments(ZEBText& stream, std::string& pending);
    // prepareRead on this element and then on its subtree.
    void prepareTree();

    const ZEBString& tag() const { return m_tag; }
    bool isMandatory() const { return m_mandatory; }
    bool isTransparent() const { return m_transparent; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const std::vector<XMLElement*>& children() const { return m_children; }
    const std::string& attributeText() const { return m_attributeText; }

protected:
    static void writeTabs(ZEBText& stream, std::int32_t count);
    static void writeEscaped(ZEBText& stream, const char* text);
    // Passes over an element nobody asked for, its attributes and its content.
    bool skipUnknown(const std::string& tag, ZEBText& stream, std::string& pending);

    bool m_enabled = true;
    bool m_transparent = false;
    bool m_inlineValue = false;
    ZEBString m_prefix;
    bool m_mandatory;
    ZEBXMLParser m_parser;
    std::string m_attributeText;
    std::string m_lastTag;
    std::vector<XMLElement*> m_children;
    std::vector<std::unique_ptr<XMLArgument>> m_arguments;
    ZEBString m_tag;
};
