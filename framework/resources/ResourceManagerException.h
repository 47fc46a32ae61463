// Raised by the resource lookups; carries the manager's error text at the moment of the failure.
#pragma once

#include <stdexcept>
#include <string>

namespace Vexa {

class ResourceManagerException : public std::runtime_error {
  public:
    explicit ResourceManagerException(const std::string& text)
        : std::runtime_error(text), errorText(text) {}
    std::string errorText;
};

}  // namespace Vexa
