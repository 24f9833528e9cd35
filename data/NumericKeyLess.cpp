/*
 * Compares two keys by value when both are short digit strings and as text otherwise, with digit
 * keys first.
 */
#include "data/NumericKeyLess.h"

#include <algorithm>

namespace qm {

namespace {
bool IsDecimal(const std::string& s) {
    // At most nine digits keep the value below 1000000000, which fits even a 32-bit long, so stol
    // cannot throw. Longer digit strings sort as text.
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

bool NumericKeyLess::operator()(const std::string& a, const std::string& b) const {
    const bool da = IsDecimal(a);
    const bool db = IsDecimal(b);
    if (da != db) return da;
    if (da) {
        const long va = std::stol(a);
        const long vb = std::stol(b);
        if (va != vb) return va < vb;  // "01" and "1" fall back to string order below
    }
    // Without this tie-break a map would treat "01" and "1" as the same key.
    return a < b;
}

}  // namespace qm
