#pragma once

#include <string>

#include "Base/ZEBBasic/Source/XMLElement.h"
#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/ZEBXMLParser.h"

class ZEBText;

// Writes and reads one document through an element tree the caller owns.
class XMLDocument {
public:
    XMLDocument(XMLElement* root, bool indent);
    XMLDocument(XMLElement* root, const ZEBString& text, bool indent);
    virtual ~XMLDocument() = default;

    void addArgument(const ZEBString& name, ZEBString* value);
    bool write(ZEBText& stream);
    bool read(ZEBText& stream);
    // Record by record: the root's first child is the record element.
    bool readHeader(ZEBText& stream);
    bool readNextRecord(ZEBText& stream);

    const ZEBString& banner() const { return m_banner; }

private:
    ZEBString m_declaration;
    bool m_indent;
    ZEBString m_banner;
    ZEBXMLParser m_parser;
    XMLElement* m_readRoot;
    XMLElement* m_writeRoot;
    std::string m_pending;
};
