// One element handed out by the XML reader: start tag, end tag, text, instruction or comment.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vexa {

enum XmlNodeType {
    XML_NODE_NONE = 0,
    XML_NODE_START = 1,
    XML_NODE_END = 2,
    XML_NODE_TEXT = 3,
    XML_NODE_INSTRUCTION = 4,
    XML_NODE_COMMENT = 5,
};

class XmlNode {
  public:
    int type = XML_NODE_NONE;
    std::string section;      // the reader's section when the element began
    std::string value;        // tag name, text, or instruction target
    std::string instruction;  // instruction body or comment text
    std::map<std::string, std::string> attributes;
    // Attribute names in adding order (a replaced name is listed again; "/" is never listed).
    std::vector<std::string> attributeOrder;

    void Clear();
    // Inserts or replaces; lists the name in attributeOrder unless it is "/".
    void AddAttribute(const std::string& name, const std::string& attrValue);
    bool HasAttribute(const std::string& name) const { return attributes.count(name) != 0; }
    // The attribute's value, or "" when absent.
    std::string GetAttribute(const std::string& name) const;
};

}  // namespace Vexa
