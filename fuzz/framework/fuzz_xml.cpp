// Fuzz target: the framework's XML reader over arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Vexa::XMLParser parser;
    parser.returnComments = size > 0 && (data[0] & 1);
    parser.OpenText(text, "fuzz.xml");
    Vexa::XmlNode node;
    while (parser.ReadElement(&node)) {
        for (const std::string& name : node.attributeOrder) (void)node.GetAttribute(name);
    }
    (void)Vexa::DecodeEntities(text);
    return 0;
}
