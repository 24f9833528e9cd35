#pragma once

namespace qm {

class IMiniGameData;

// A mini-game run as its shell screen drives it: handed its content record once.
class IMiniGame {
public:
    virtual ~IMiniGame() = default;
    virtual void Setup(const IMiniGameData& data) = 0;
};

}  // namespace qm
