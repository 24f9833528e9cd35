#pragma once

namespace engine {

// Keeps SDL's video subsystem up while any window needs it. SDL counts the users of a
// subsystem, so each guard pairs one init with one quit and engines can come and go.
class SdlVideoGuard {
public:
    SdlVideoGuard();
    ~SdlVideoGuard();
    SdlVideoGuard(const SdlVideoGuard&) = delete;
    SdlVideoGuard& operator=(const SdlVideoGuard&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace engine
