#pragma once

namespace qm {

class HiddenObject;

// What a tap on the picture layer hit.
enum class TapResult {
    Outside = 0,            // nothing in the picture layer
    FoundHiddenObject = 1,  // an unfound hidden object
    Wrong = 2,              // the picture, but no hidden object
};

struct TapHit {
    TapResult result = TapResult::Outside;
    HiddenObject* hiddenObject = nullptr;
};

}  // namespace qm
