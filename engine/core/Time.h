#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// Where frame deltas come from: the system clock in a window, a fixed step headless and in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds elapsed since the previous call (the first call returns the first step).
    virtual double NextDelta() = 0;
};

class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextDelta() override { return step_; }
    double step() const { return step_; }

private:
    double step_;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double NextDelta() override;

private:
    std::chrono::steady_clock::time_point last_;
    bool first_ = true;
};

// Frame time of one world. Game time is scaled and capped; real time is neither.
class Time {
public:
    // Seconds of scaled game time since start.
    float time() const { return static_cast<float>(time_); }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    // Seconds of real time since start-up, unaffected by the time scale.
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimeSinceStartupAsDouble() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Largest game-time step of one frame (a long stall does not teleport the game).
    float maximumDeltaTime() const { return maxDelta_; }
    void SetMaximumDeltaTime(float seconds) { maxDelta_ = seconds; }

    // Starts a new frame that lasted realDelta seconds.
    void Advance(double realDelta);
    void Reset() { *this = Time(); }

private:
    double time_ = 0;
    double realtime_ = 0;
    float deltaTime_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    float maxDelta_ = 1.0f / 3.0f;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace engine
