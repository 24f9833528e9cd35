#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/storage/Paths.h"

namespace qm {

// Holds the state of a process-wide store for the engine that is current when it is first
// used. When another engine becomes current (each test makes its own), the old state is
// thrown away and a fresh one made, so nothing leaks from one engine's data folder into the
// next; Reset() throws it away on request.
template <typename State>
class EngineBoundSlot {
public:
    // The state for the current engine; made on first use. Throws when no engine exists.
    State& Get() {
        engine::Engine& current = engine::Engine::Current();
        if (!state_ || engine_ != &current || dataFolder_ != current.paths().PersistentData()) {
            state_.reset();  // the old state may touch its engine while it goes
            engine_ = &current;
            dataFolder_ = current.paths().PersistentData();
            state_ = std::make_unique<State>();
        }
        return *state_;
    }
    // The state if one exists for the current engine, else null; never makes one.
    State* Peek() {
        engine::Engine* current = engine::Engine::CurrentOrNull();
        if (!state_ || !current || engine_ != current || dataFolder_ != current->paths().PersistentData())
            return nullptr;
        return state_.get();
    }
    void Reset() {
        state_.reset();
        engine_ = nullptr;
        dataFolder_.clear();
    }

private:
    std::unique_ptr<State> state_;
    engine::Engine* engine_ = nullptr;
    std::string dataFolder_;
};

}  // namespace qm
