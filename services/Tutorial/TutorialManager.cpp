/*
 * Counts completions per tutorial and lets one tutorial at a time hold the screen. CanShowTutorial
 * is the question to ask first, because ShowTutorial does not repeat its checks; ShowTutorial then
 * makes the display and takes the slot. CompleteTutorial counts the run, frees the slot and tells
 * the listeners, while OnTutorialEndUnexpected frees the slot without counting. The methods share
 * one state per engine, which State() loads on first use.
 */
#include "services/Tutorial/TutorialManager.h"

#include <algorithm>

#include "analytics/FirebaseManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Templates.h"
#include "sdk/WallClock.h"
#include "services/Tutorial/TutorialBaseScript.h"
#include "services/Tutorial/TutorialItem.h"

namespace qm {

namespace {

struct TutorialState {
    bool loaded = false;
    bool isShowing = false;
    TutorialProgress data;
    // Copies of the counts in data. Code that changes a count there must write it here too, or
    // HasSeenTutorial goes on answering from the old one.
    std::map<std::string, int> cacheHasSeenTutorial;
    engine::Event<const TutorialData&> onCompleteTutorial;
    // An entry can remain after its reference has gone empty, so finding an id is not enough: the
    // reference must be tested as well.
    std::map<std::string, engine::Ref<TutorialBaseScript>> activeTutorials;
};

// The state for the current engine, without loading it. It lives in the engine's context: a
// new engine, as each test makes, starts from its own stored progress.
TutorialState& RawState() { return engine::Engine::Current().context<TutorialState>(); }

TutorialState& State() {
    TutorialState& state = RawState();
    if (!state.loaded) TutorialManager::Load();
    return state;
}

std::string DamagedKey(engine::Prefs& prefs) {
    const std::string date = sdk::WallClock::FormatLocal(sdk::WallClock::Now(), "%Y%m%d-%H%M%S");
    std::string key = TutorialManager::PREF_DAMAGED_PREFIX + date;
    // A second damaged text within the same second gets the ending "-2", a third "-3", so an
    // earlier copy is not overwritten.
    for (int n = 2; prefs.HasKey(key); ++n) key = TutorialManager::PREF_DAMAGED_PREFIX + date + "-" + std::to_string(n);
    return key;
}

// A value of another type reads as the default; the marker tells it from a missing key.
constexpr const char* kNotText = "\x01not text";

}  // namespace

bool TutorialManager::isShowing() { return State().isShowing; }
const TutorialProgress& TutorialManager::data() { return State().data; }
engine::Event<const TutorialData&>& TutorialManager::onCompleteTutorial() { return State().onCompleteTutorial; }

void TutorialManager::Load() {
    TutorialState& state = RawState();
    // Set before anything else: ResetData calls Save, which calls State(), and that would start
    // Load again without end if the flag were still false.
    state.loaded = true;
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    const std::string text = prefs.GetString(PREF_TUTORIAL_PROGRESS, kNotText);
    // The marker comes back both for a missing key and for a value of another type; HasKey tells
    // the two apart, and only the second is logged as an error.
    if (text == kNotText && prefs.HasKey(PREF_TUTORIAL_PROGRESS)) {
        engine::Log::Error("The stored tutorial progress is not text; starting an empty one");
        ResetData();
        return;
    }
    if (text.empty() || text == kNotText) {
        ResetData();
        return;
    }
    std::string error;
    auto parsed = TutorialProgress::Parse(text, error);
    if (!parsed) {
        // The completions stay in the store for repair; the game goes on with none.
        const std::string aside = DamagedKey(prefs);
        // Must come before ResetData, which overwrites the main key with the empty progress. The
        // Save in there also flushes this copy.
        prefs.SetString(aside, text);
        engine::Log::Error("The stored tutorial progress cannot be read ({}); kept under \"{}\", starting an empty one",
                           error, aside);
        ResetData();
        return;
    }
    state.data = std::move(*parsed);
}

void TutorialManager::ResetData() {
    TutorialState& state = RawState();
    // Needed when this is the first call for the engine: Save goes through State(), which would
    // otherwise load the old progress over the empty one.
    state.loaded = true;
    state.data = TutorialProgress{};
    state.cacheHasSeenTutorial.clear();
    state.activeTutorials.clear();
    Save();
}

bool TutorialManager::Save() {
    TutorialState& state = State();
    engine::Prefs& prefs = engine::Engine::Current().prefs();
    prefs.SetString(PREF_TUTORIAL_PROGRESS, state.data.ToJson());
    return prefs.Save();
}

bool TutorialManager::HasSeenTutorial(const TutorialData& data) { return HasSeenTutorial(data.Id(), data.repeatTimes); }

// Seen means completed at least seeTime times: with a count of 1, a tutorial that asks for 3 is
// still unseen, and at 3 it is seen.
bool TutorialManager::HasSeenTutorial(const std::string& id, int seeTime) {
    TutorialState& state = State();
    auto cached = state.cacheHasSeenTutorial.find(id);
    if (cached == state.cacheHasSeenTutorial.end()) {
        auto stored = state.data.finishedTutorials.find(id);
        // An unknown id is cached as 0 but not added to finishedTutorials, so a mere query does
        // not change what gets stored.
        cached = state.cacheHasSeenTutorial.emplace(id, stored == state.data.finishedTutorials.end() ? 0 : stored->second)
                     .first;
    }
    return cached->second >= seeTime;
}

bool TutorialManager::CanShowTutorial(const TutorialData& data) {
    if (State().isShowing) {
        engine::Log::Info("A tutorial is already in place");
        return false;
    }
    // Each requirement is measured by its own repeatTimes: one that asks for 2 completions and has
    // 1 still blocks. Only the direct requirements are looked at, not theirs in turn.
    for (const auto& required : data.requireTutorials)
        if (required && !HasSeenTutorial(*required)) return false;
    return !HasSeenTutorial(data);
}

TutorialBaseScript* TutorialManager::ShowTutorial(TutorialItem& caller) {
    return ShowTutorial(caller.m_Data, &caller.gameObject());
}

TutorialBaseScript* TutorialManager::ShowTutorial(const std::shared_ptr<const TutorialData>& data,
                                                  engine::GameObject* parent) {
    if (!data) {
        engine::Log::Error("TutorialManager: a tutorial without a record cannot show");
        return nullptr;
    }
    TutorialState& state = State();
    const std::string& id = data->Id();
    // A live display is handed back as it is, and parent is not used. An entry whose reference is
    // empty falls through and is replaced below.
    if (auto live = state.activeTutorials.find(id); live != state.activeTutorials.end() && live->second) {
        state.isShowing = true;
        return live->second.get();
    }
    engine::GameObject* made = engine::Engine::Current().templates().Instantiate(data->tutObject, parent);
    TutorialBaseScript* display = made ? made->GetComponent<TutorialBaseScript>() : nullptr;
    if (!display) {
        // Nothing is on screen, so nothing may hold the slot for the tutorials after it.
        if (made) engine::GameObject::Destroy(made);
        engine::Log::Error("Tutorial \"{}\": template \"{}\" {}", id, data->tutObject,
                           made ? "has no TutorialBaseScript at its root" : "is not registered");
        return nullptr;
    }
    // Set only once a display exists, so the failing returns above leave the slot as it was.
    state.isShowing = true;
    state.activeTutorials.insert_or_assign(id, display);
    return display;
}

void TutorialManager::CompleteTutorial(const TutorialData& data) {
    // Once the count has reached repeatTimes, further calls count nothing and raise no event.
    if (HasSeenTutorial(data)) return;
    TutorialState& state = State();
    const std::string id = data.Id();
    int& count = state.data.finishedTutorials[id];
    // TutorialProgress::Parse refuses a whole text in which one count is above this limit, so a
    // count must not grow past it.
    if (count < TutorialProgress::kMaxCount) ++count;
    state.cacheHasSeenTutorial.insert_or_assign(id, count);
    state.activeTutorials.erase(id);
    if (data.saveOnDone) Save();
    // The slot is free and the count stored in memory before the listeners run, so a listener can
    // show the next tutorial, even one that requires this one.
    state.isShowing = false;
    state.onCompleteTutorial.Invoke(data);
    FirebaseManager::LogEvent("Tutorial_Done_" + id);
}

void TutorialManager::MarkSeen(const TutorialData& data) {
    TutorialState& state = State();
    const std::string id = data.Id();
    int& count = state.data.finishedTutorials[id];
    // Raises the count but does not lower it: with repeatTimes 3, a count of 0 becomes 3 and a
    // count of 5 stays 5.
    count = std::max(count, std::min(data.repeatTimes, TutorialProgress::kMaxCount));
    state.cacheHasSeenTutorial.insert_or_assign(id, count);
}

bool TutorialManager::CheckShowing(const TutorialData& data) { return ActiveTutorial(data.Id()) != nullptr; }

TutorialBaseScript* TutorialManager::ActiveTutorial(const std::string& id) {
    TutorialState& state = State();
    auto it = state.activeTutorials.find(id);
    return it == state.activeTutorials.end() ? nullptr : it->second.get();
}

void TutorialManager::OnTutorialEndUnexpected() {
    // Displays also go when their engine shuts down: touch only a state that already exists.
    if (auto* state = engine::Engine::CurrentContextOrNull<TutorialState>()) state->isShowing = false;
}

// The preference store is not touched, so the next use loads whatever progress is stored there.
void TutorialManager::ResetForTests() { engine::Engine::ResetCurrentContext<TutorialState>(); }

}  // namespace qm
