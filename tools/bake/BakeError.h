#pragma once
#include <stdexcept>
#include <string>

namespace bake {

// A broken input or a failed write; the message names what is wrong. `bake` prints it and exits 1.
class BakeError : public std::runtime_error {
public:
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace bake
