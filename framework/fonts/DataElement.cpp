// Deep copies and the written form of descriptor values.
#include "fonts/DataElement.h"

namespace Vexa {

DataElement::~DataElement() = default;

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
    return std::make_unique<SingleDataElement>(value);
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const {
    auto copy = std::make_unique<ListDataElement>();
    copy->values.reserve(values.size());
    for (const auto& v : values) copy->values.push_back(v->Duplicate());
    return copy;
}

std::string DataElementToString(const DataElement* e) {
    if (!e) return "";
    if (!e->isList) return static_cast<const SingleDataElement*>(e)->value;
    std::string out = "(";
    const auto& values = static_cast<const ListDataElement*>(e)->values;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += DataElementToString(values[i].get());
    }
    return out + ")";
}

}  // namespace Vexa
