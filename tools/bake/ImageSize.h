#pragma once

namespace bake {

// Width and height of an encoded image, as its header gives them.
struct ImageSize {
    int width = 0, height = 0;
};

}  // namespace bake
