#pragma once
#include <string>

namespace qm {

// A setting that applies under one theme. Themes are named by id ("default", "christmas", ...),
// so an entry stays valid when a theme record is reloaded.
struct ThemePropertyBase {
    std::string theme;
    const std::string& Theme() const { return theme; }
};

}  // namespace qm
