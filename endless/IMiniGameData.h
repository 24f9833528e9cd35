#pragma once
#include <string>

#include "endless/MiniGameMode.h"

namespace qm {

// What a mini-game's content record tells its shell: the parts of its atlas path and its key.
class IMiniGameData {
public:
    virtual ~IMiniGameData() = default;
    virtual std::string Name() const = 0;
    virtual MiniGameMode Mode() const = 0;
    virtual const std::string& AssetGroup() const = 0;
    virtual const std::string& KeyName() const = 0;
};

}  // namespace qm
