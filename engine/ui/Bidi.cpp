#include "engine/ui/Bidi.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace engine::bidi {

namespace {
bool IsDigit(uint32_t cp) {
    return cp >= '0' && cp <= '9';
}

bool IsLetterOfLeftToRight(uint32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) return false;  // Latin-1 signs
    if (cp >= 0x0300 && cp <= 0x036F) return false;           // combining marks
    if (cp >= 0x2000 && cp <= 0x2BFF) return false;           // punctuation, symbols, arrows
    if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF0F))
        return false;  // CJK punctuation
    return !IsRightToLeft(cp);
}

Direction Of(uint32_t cp) {
    if (IsRightToLeft(cp)) return Direction::RightToLeft;
    if (IsLetterOfLeftToRight(cp)) return Direction::LeftToRight;
    if (IsDigit(cp)) return Direction::Number;
    return Direction::Neutral;
}
}  // namespace

bool IsRightToLeft(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF);
}

Direction Classify(std::string_view text) {
    Direction strongest = Direction::Neutral;
    for (size_t i = 0; i < text.size();) strongest = std::max(strongest, Of(utf8::Next(text, i)));
    return strongest;
}

Direction FirstStrong(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Direction d = Of(utf8::Next(text, i));
        if (d == Direction::LeftToRight || d == Direction::RightToLeft) return d;
    }
    return Direction::Neutral;
}

std::vector<size_t> VisualOrder(const std::vector<Direction>& runs, bool rightToLeftBase) {
    using enum Direction;
    const size_t n = runs.size();
    const Direction base = rightToLeftBase ? RightToLeft : LeftToRight;
    // Numbers after left-to-right letters (or at the start of a left-to-right line) are
    // left-to-right text; elsewhere they stay numbers.
    std::vector<Direction> type(runs);
    Direction lastLetter = base;
    for (Direction& t : type) {
        if (t == LeftToRight || t == RightToLeft)
            lastLetter = t;
        else if (t == Number && lastLetter == LeftToRight)
            t = LeftToRight;
    }
    // Neutrals between two runs of one direction take it (numbers count as right-to-left),
    // the others take the base.
    auto side = [&](Direction t) { return t == Number ? RightToLeft : t; };
    std::vector<Direction> resolved(type);
    for (size_t i = 0; i < n; ++i) {
        if (type[i] != Neutral) continue;
        Direction before = base, after = base;
        for (size_t j = i; j-- > 0;)
            if (type[j] != Neutral) {
                before = side(type[j]);
                break;
            }
        for (size_t j = i + 1; j < n; ++j)
            if (type[j] != Neutral) {
                after = side(type[j]);
                break;
            }
        resolved[i] = before == after ? before : base;
    }
    // Embedding levels over a base of 0 (left-to-right) or 1 (right-to-left).
    std::vector<int> level(n);
    for (size_t i = 0; i < n; ++i) {
        const Direction t = resolved[i];
        if (rightToLeftBase)
            level[i] = t == RightToLeft ? 1 : 2;
        else
            level[i] = t == RightToLeft ? 1 : t == Number ? 2 : 0;
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    const int highest = n ? *std::max_element(level.begin(), level.end()) : 0;
    // From the highest level down to 1, reverse every maximal stretch at or above it.
    for (int k = highest; k >= 1; --k) {
        for (size_t i = 0; i < n;) {
            if (level[order[i]] < k) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < n && level[order[end]] >= k) ++end;
            std::reverse(order.begin() + static_cast<long>(i),
                         order.begin() + static_cast<long>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace engine::bidi
