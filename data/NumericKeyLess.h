#pragma once
#include <string>

namespace qm {

// Orders the decimal keys of the progress record by value ("2" before "10"), any other key
// after them in plain string order, so that the stored record reads naturally.
struct NumericKeyLess {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace qm
