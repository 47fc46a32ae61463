// The framework's small, forgiving reader for XML-like text: a flat stream of elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/XmlNode.h"

namespace Vexa {

class XMLParser {
  public:
    XMLParser() = default;
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;
    virtual ~XMLParser();

    // Reads the whole file at once: a regular file of at most kMaxFileBytes (a resource
    // manifest is a few kilobytes; a folder, FIFO or device is refused like a missing file).
    static constexpr uint64_t kMaxFileBytes = 16u << 20;
    bool OpenFile(const std::string& fileName);
    // Reads from text in memory as if it were the file fileName (line ends as in a text file).
    void OpenText(const std::string& text, const std::string& fileName);
    bool ReadElement(XmlNode* element);

    bool HasFailed() const { return failed; }
    std::string ErrorText() const { return errorText; }
    std::string GetFileName() const { return fileName; }
    // Why the last OpenFile failed ("No such file or directory", "a folder, not a file", ...).
    const std::string& OpenError() const { return openError; }
    int CurrentLine() const { return lineNum; }
    const std::string& GetSection() const { return section; }

    bool returnComments = false;

  private:
    std::string fileName;
    std::string text;  // the whole source, read from the file or given
    size_t textPos = 0;
    bool haveText = false;
    int lineNum = 0;
    bool failed = false;
    std::string errorText;
    std::string openError;
    std::vector<char> pushBack;  // read again, last pushed first
    std::string section;

    void Close();
    void Reset();
    // Next character (push-back first); false at the end.
    bool NextChar(char& c);
    bool ReadRawChar(char& c);
    bool Fail(const std::string& message);
    // Pushes a string so that it is read next in its natural order.
    void PushBackString(const std::string& s);
    bool ReadOneElement(XmlNode* element, bool& isComment);
};

// Replaces the entities lt, amp, gt, quot, apos, nbsp and cr.
std::string DecodeEntities(const std::string& s);

}  // namespace Vexa
