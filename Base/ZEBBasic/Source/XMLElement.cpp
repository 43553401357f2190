#include "Base/ZEBBasic/Source/XMLElement.h"

#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBBasic/Source/ZEBText.h"
#include "Base/ZEBBasic/Source/ZEBTokenizer.h"

XMLElement::XMLElement(const ZEBString& tag, bool mandatory) : m_mandatory(mandatory), m_tag(tag) {}

XMLElement::XMLElement(const ZEBString& tag, const ZEBString& prefix, bool mandatory)
    : m_mandatory(mandatory), m_tag(tag) {
    setNamespace(prefix, true, true);
}

XMLElement::XMLElement(const ZEBString& tag, bool mandatory, bool enabled)
    : m_enabled(enabled), m_mandatory(mandatory), m_tag(tag) {}

XMLElement::~XMLElement() = default;

bool XMLElement::hasData() {
    for (XMLElement* child : m_children) {
        if (child->hasData()) {
            return true;
        }
    }
    return false;
}

void XMLElement::propagateMode(std::int32_t mode) {
    for (XMLElement* child : m_children) {
        child->propagateMode(mode);
    }
}

void XMLElement::addChild(XMLElement* child) {
    if (child == nullptr) {
        return;
    }
    if (!m_prefix.isEmpty()) {
        child->setNamespace(m_prefix, true, true);
    }
    m_children.push_back(child);
}

void XMLElement::addArgument(const ZEBString& name, ZEBString* value) {
    m_arguments.push_back(std::make_unique<XMLArgument>(name, value));
}

bool XMLElement::argumentValue(const ZEBString& name, ZEBString& out) const {
    for (const auto& argument : m_arguments) {
        if (argument->m_name == name) {
            if (argument->m_value == nullptr) {
                return false;
            }
            out = *argument->m_value;
            return true;
        }
    }
    return false;
}

void XMLElement::setNamespace(const ZEBString& prefix, bool apply, bool recurse) {
    if (prefix.isEmpty()) {
        return;
    }
    if (apply) {
        m_prefix = prefix;
        ZEBString tag = prefix;
        tag.append(":");
        tag += m_tag;
        m_tag = tag;
    }
    if (recurse) {
        for (XMLElement* child : m_children) {
            child->setNamespace(prefix, apply, recurse);
        }
    }
}

void XMLElement::writeTabs(ZEBText& stream, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        stream.writeChar('\t');
    }
}

void XMLElement::writeEscaped(ZEBText& stream, const char* text) {
    const std::string escaped = ZEBXMLParser::escape(text);
    stream.writeText(escaped.c_str(), false);
}

bool XMLElement::write(ZEBText& stream, bool indent, std::int32_t depth) {
    if (!m_enabled || (!m_mandatory && !hasData())) {
        return true;
    }
    std::int32_t contentDepth = depth;
    if (m_transparent) {
        contentDepth = depth > 0 ? depth - 1 : 0;
    } else {
        if (indent) {
            writeTabs(stream, depth);
        }
        stream.writeText("<", false);
        stream.writeText(m_tag.text(), false);
        for (const auto& argument : m_arguments) {
            stream.writeText(" ", false);
            if (argument->m_value != nullptr && !argument->m_value->isEmpty()) {
                stream.writeText(argument->m_name.text(), false);
                stream.writeText("=\"", false);
                writeEscaped(stream, argument->m_value->text());
                stream.writeText("\"", false);
            }
        }
        if (!hasData()) {
            stream.writeText("/>", true);
            return true;
        }
        stream.writeText(">", !m_inlineValue);
    }
    if (!hasData()) {
        return true;
    }
    writeContent(stream, indent, contentDepth);
    if (m_transparent) {
        return true;
    }
    if (!m_inlineValue && indent) {
        writeTabs(stream, contentDepth);
    }
    stream.writeText("</", false);
    stream.writeText(m_tag.text(), false);
    stream.writeText(">", true);
    return true;
}

bool XMLElement::writeContent(ZEBText& stream, bool indent, std::int32_t depth) {
    for (XMLElement* child : m_children) {
        child->write(stream, indent, depth + 1);
    }
    return true;
}

void XMLElement::prepareTree() {
    prepareRead();
    for (XMLElement* child : m_children) {
        child->prepareTree();
    }
}

bool XMLElement::readArguments(ZEBText& stream, std::string& pending) {
    if (!m_parser.readTagText(stream, pending, m_attributeText)) {
        return false;
    }
    if (m_arguments.empty() || (!m_attributeText.empty() && m_attributeText[0] == ';')) {
        return true;
    }
    std::vector<std::string> tokens;
    ZEBTokenizer parts(m_attributeText.c_str(), "\"", 0);
    for (ZEBString part; parts.next(part);) {
        tokens.emplace_back(part.text());
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string name = tokens[i];
        ZEBXMLParser::trimLeft(name);
        const auto equals = name.find('=');
        if (equals != std::string::npos) {
            name.erase(equals);
        }
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.pop_back();
        }
        for (const auto& argument : m_arguments) {
            if (name == argument->m_name.text() && i + 1 < tokens.size()) {
                if (argument->m_value != nullptr) {
                    *argument->m_value = ZEBXMLParser::decode(tokens[i + 1]).c_str();
                }
                ++i;
                break;
            }
        }
    }
    return true;
}

bool XMLElement::readElement(ZEBText& stream, std::string& pending) {
    if (!m_transparent) {
        if (!readArguments(stream, pending)) {
            return false;
        }
        bool ok = true;
        if (!m_parser.checkTagEnd(pending, ok)) {
            return ok;
        }
    }
    if (!readContent(stream, pending)) {
        return false;
    }
    if (!m_transparent) {
        return m_parser.readEndTag(m_tag.text(), stream, pending);
    }
    return true;
}

bool XMLElement::skipUnknown(const std::string& tag, ZEBText& stream, std::string& pending) {
    std::string scratch;
    if (!m_parser.readTagText(stream, pending, scratch)) {
        return false;
    }
    bool ok = true;
    if (m_parser.checkTagEnd(pending, ok)) {
        return m_parser.skipElement(tag, stream, pending);
    }
    return ok;
}

bool XMLElement::readContent(ZEBText& stream, std::string& pending) {
    std::size_t index = 0;
    while (index < m_children.size()) {
        XMLElement* child = m_children[index];
        if (child->isTransparent()) {
            if (!child->readElement(stream, pending)) {
                return false;
            }
            ++index;
            continue;
        }
        while (true) {
            if (!m_parser.nextStartTag(stream, m_lastTag, pending)) {
                if (child->isMandatory()) {
                    return false;
                }
                ++index; // absent
                break;
            }
            if (m_lastTag == child->tag().text()) {
                if (!child->readElement(stream, pending)) {
                    return false;
                }
                ++index;
                break;
            }
            if (child->isMandatory()) {
                skipUnknown(m_lastTag, stream, pending);
                continue;
            }
            // An optional child is missing: a later child may take the element.
            std::size_t found = m_children.size();
            for (std::size_t j = index + 1; j < m_children.size(); ++j) {
                XMLElement* later = m_children[j];
                if (later->isTransparent()) {
                    pending = "<" + m_lastTag + " " + pending;
                    found = j;
                    break;
                }
                if (m_lastTag == later->tag().text()) {
                    found = j;
                    break;
                }
                if (later->isMandatory()) {
                    break;
                }
            }
            if (found < m_children.size()) {
                if (!m_children[found]->readElement(stream, pending)) {
                    return false;
                }
                index = found + 1;
                break;
            }
            skipUnknown(m_lastTag, stream, pending);
        }
    }
    while (m_parser.nextStartTag(stream, m_lastTag, pending)) {
        skipUnknown(m_lastTag, stream, pending);
    }
    return true;
}
