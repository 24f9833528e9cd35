#pragma once
#include <string>

namespace engine {
// Key-value preference store (string, int, float) in one JSON file.
class Prefs {
public:
    explicit Prefs(std::string filePath) : path_(std::move(filePath)) {}

private:
    std::string path_;
};
}  // namespace engine
