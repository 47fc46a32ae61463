// The XML reader: one character at a time, element by element, with its own quoting rules.
#include "resources/XMLParser.h"

#include <cstdio>

#include "resources/RegularFile.h"

namespace Vexa {

namespace {

bool IsWhite(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool EndsWith(const std::string& s, char c) {
    return !s.empty() && s.back() == c;
}

// Local state of one ReadElement call.
struct ElementState {
    std::string attrName;
    std::string attrValue;
    std::string lastAttrName;
    bool inQuote = false;
    bool nameEnded = false;
    bool quoteClosed = false;
    bool inAttributes = false;
    bool hasEquals = false;
};

void AddDecoded(XmlNode* e, const std::string& name, const std::string& value) {
    e->AddAttribute(DecodeEntities(name), DecodeEntities(value));
}

// An ordinary character; quoted ones are data even when they are "=".
void OrdinaryChar(XmlNode* e, ElementState& st, char c, bool quoted) {
    if (e->type == XML_NODE_NONE) e->type = XML_NODE_TEXT;
    if (e->type == XML_NODE_START) {
        const bool isEquals = c == '=' && !quoted;
        if (st.nameEnded) {
            if (!st.inAttributes) {
                st.inAttributes = true;
                st.hasEquals = false;
            } else if ((!st.hasEquals && !isEquals) ||
                       (st.hasEquals && (!st.attrValue.empty() || st.quoteClosed))) {
                AddDecoded(e, st.attrName, st.attrValue);
                st.attrName.clear();
                st.attrValue.clear();
                st.lastAttrName.clear();
                st.hasEquals = false;
            }
            st.nameEnded = false;
        }
        if (!st.inAttributes)
            e->value += c;
        else if (isEquals) {
            st.hasEquals = true;
            st.quoteClosed = false;
        } else if (!st.hasEquals)
            st.attrName += c;
        else
            st.attrValue += c;
        return;
    }
    // End tags and text: runs of white space become one blank.
    if (st.nameEnded) {
        e->value += ' ';
        st.nameEnded = false;
    }
    e->value += c;
}

// ">" of a start tag; returns the text to read next ("</name>" for a self-closing tag, else "").
std::string FinishStartTag(XmlNode* e, ElementState& st, std::string& section) {
    st.quoteClosed = false;
    bool selfClosing = false;
    if (st.attrName == "/") {
        selfClosing = true;
    } else {
        if (!st.attrName.empty()) {
            // A valueless last attribute written right before "/>" ("<Image nopal/>") closes the
            // tag too.
            if (!st.hasEquals && st.attrName.size() > 1 && EndsWith(st.attrName, '/')) {
                st.attrName.pop_back();
                selfClosing = true;
            }
            st.lastAttrName = DecodeEntities(st.attrName);
            e->AddAttribute(st.lastAttrName, DecodeEntities(st.attrValue));
            st.attrName.clear();
            st.attrValue.clear();
        }
        if (st.lastAttrName.empty()) {
            if (EndsWith(e->value, '/')) {
                e->value.pop_back();
                selfClosing = true;
            }
        } else {
            std::string v = e->attributes[st.lastAttrName];
            if (EndsWith(v, '/')) {
                v.pop_back();
                e->AddAttribute(st.lastAttrName, v);
                selfClosing = true;
            }
        }
    }
    std::string next;
    if (selfClosing) {
        next = "</" + e->value + ">";
        st.attrName.clear();
    }
    if (!section.empty()) section += '/';
    section += e->value;
    return next;
}

// ">" of an end tag: it must close the innermost open element.
bool FinishEndTag(XmlNode* e, std::string& section, std::string& error) {
    const size_t slash = section.rfind('/');
    if (slash == std::string::npos && section.empty()) {
        error = "Unexpected End";
        return false;
    }
    const std::string last = slash == std::string::npos ? section : section.substr(slash + 1);
    if (last != e->value) {
        error = "End '" + e->value + "' Doesn't Match Start '" + last + "'";
        return false;
    }
    section.resize(slash == std::string::npos ? 0 : slash);
    return true;
}

}  // namespace

void XmlNode::Clear() {
    type = XML_NODE_NONE;
    section.clear();
    value.clear();
    instruction.clear();
    attributes.clear();
    attributeOrder.clear();
}

void XmlNode::AddAttribute(const std::string& name, const std::string& attrValue) {
    attributes[name] = attrValue;
    if (name != "/") attributeOrder.push_back(name);
}

std::string XmlNode::GetAttribute(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second;
}

std::string DecodeEntities(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '&') {
            out += c;
            continue;
        }
        const size_t semi = s.find(';', i + 1);
        if (semi == std::string::npos) {
            out += c;
            continue;
        }
        const std::string name = s.substr(i + 1, semi - i - 1);
        if (name == "lt")
            out += '<';
        else if (name == "amp")
            out += '&';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name == "nbsp")
            out += ' ';
        else if (name == "cr")
            out += '\n';
        else
            out += '&';
        i = semi;
    }
    return out;
}

XMLParser::~XMLParser() {
    Close();
}

void XMLParser::Close() {
    haveText = false;
    text.clear();
    textPos = 0;
}

void XMLParser::Reset() {
    pushBack.clear();
    section.clear();
    errorText.clear();
    failed = false;
    lineNum = 1;
}

bool XMLParser::OpenFile(const std::string& name) {
    Close();
    openError.clear();
    if (!ReadRegularFile(name, kMaxFileBytes, text, &openError)) {
        // The name is remembered only for an open file, so messages get no file suffix.
        fileName.clear();
        pushBack.clear();
        section.clear();
        lineNum = 0;
        failed = true;
        errorText = "Unable to open file " + name;
        return false;
    }
    fileName = name;
    haveText = true;
    Reset();
    return true;
}

void XMLParser::OpenText(const std::string& source, const std::string& name) {
    Close();
    fileName = name;
    text = source;
    haveText = true;
    Reset();
}

bool XMLParser::ReadRawChar(char& c) {
    int v;
    if (haveText && textPos < text.size())
        v = static_cast<unsigned char>(text[textPos++]);
    else
        return false;
    if (v == EOF) return false;
    // Text-mode reading: a CR LF pair is one line feed.
    if (v == '\r') {
        int next = EOF;
        if (textPos < text.size() && text[textPos] == '\n') {
            next = '\n';
            ++textPos;
        }
        if (next == '\n') v = '\n';
    }
    c = static_cast<char>(v);
    return true;
}

bool XMLParser::NextChar(char& c) {
    if (!pushBack.empty()) {
        c = pushBack.back();
        pushBack.pop_back();
        return true;
    }
    if (!ReadRawChar(c)) return false;
    if (c == '\n') ++lineNum;
    return true;
}

void XMLParser::PushBackString(const std::string& s) {
    for (auto it = s.rbegin(); it != s.rend(); ++it) pushBack.push_back(*it);
}

bool XMLParser::Fail(const std::string& message) {
    failed = true;
    errorText = message;
    return false;
}

bool XMLParser::ReadElement(XmlNode* element) {
    for (;;) {
        bool isComment = false;
        if (!ReadOneElement(element, isComment)) return false;
        if (!isComment || returnComments) return true;
    }
}

bool XMLParser::ReadOneElement(XmlNode* e, bool& isComment) {
    e->Clear();
    e->section = section;
    ElementState st;
    char c;
    for (;;) {
        if (!NextChar(c)) {
            if (e->type != XML_NODE_NONE) return Fail("Unexpected End of File");
            return false;
        }
        const unsigned char uc = static_cast<unsigned char>(c);

        if (e->type == XML_NODE_COMMENT) {
            e->instruction += c;
            const std::string& in = e->instruction;
            if (c == '>' && in.size() >= 3 && in[in.size() - 2] == '-' &&
                in[in.size() - 3] == '-') {
                e->instruction.resize(in.size() - 3);
                break;
            }
            continue;
        }
        if (e->type == XML_NODE_INSTRUCTION) {
            std::string& target =
                (!e->instruction.empty() || IsWhite(uc)) ? e->instruction : e->value;
            target += c;
            if (c == '>' && target.size() >= 2 && target[target.size() - 2] == '?') {
                target.resize(target.size() - 2);
                break;
            }
            continue;
        }

        if (c == '"') {
            st.inQuote = !st.inQuote;
            if (!st.inQuote) st.quoteClosed = true;
            if (e->type == XML_NODE_NONE || e->type == XML_NODE_TEXT) OrdinaryChar(e, st, c, true);
            continue;
        }
        if (st.inQuote) {
            OrdinaryChar(e, st, c, true);
            continue;
        }
        if (c == '<') {
            if (e->type == XML_NODE_TEXT) {
                pushBack.push_back('<');
                break;
            }
            if (e->type == XML_NODE_NONE) {
                e->type = XML_NODE_START;
                continue;
            }
            return Fail("Unexpected '<'");
        }
        if (c == '>') {
            if (e->type == XML_NODE_START) {
                PushBackString(FinishStartTag(e, st, section));
                break;
            }
            if (e->type == XML_NODE_END) {
                std::string error;
                if (!FinishEndTag(e, section, error)) return Fail(error);
                break;
            }
            return Fail("Unexpected '>'");
        }
        if (c == '/' && e->type == XML_NODE_START && e->value.empty()) {
            e->type = XML_NODE_END;
            continue;
        }
        if (c == '?' && e->type == XML_NODE_START && e->value.empty()) {
            e->type = XML_NODE_INSTRUCTION;
            continue;
        }
        if (IsWhite(uc)) {
            if (!e->value.empty()) st.nameEnded = true;
            if (e->type == XML_NODE_START && e->value == "!--") e->type = XML_NODE_COMMENT;
            continue;
        }
        if (uc < 33) return Fail("Illegal Character");
        OrdinaryChar(e, st, c, false);
    }

    // Finish.
    if (!st.attrName.empty()) AddDecoded(e, st.attrName, st.attrValue);
    e->value = DecodeEntities(e->value);
    isComment = e->type == XML_NODE_COMMENT;
    return true;
}

}  // namespace Vexa
