// Values of the font descriptor language: a single text or a list of values.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Vexa {

class DataElement {
  public:
    explicit DataElement(bool list) : isList(list) {}
    virtual ~DataElement();
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    const bool isList;
};

class SingleDataElement : public DataElement {
  public:
    SingleDataElement() : DataElement(false) {}
    explicit SingleDataElement(std::string v) : DataElement(false), value(std::move(v)) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::string value;
};

class ListDataElement : public DataElement {
  public:
    ListDataElement() : DataElement(true) {}
    std::unique_ptr<DataElement> Duplicate() const override;

    std::vector<std::unique_ptr<DataElement>> values;
};

// The written form: a single value as is, a list as "(a, b, c)".
std::string DataElementToString(const DataElement* e);

}  // namespace Vexa
