#pragma once
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Color.h"

namespace engine {
class GameObject;
}

namespace qm {

// Small list, dictionary, colour, vector and text helpers shared across the game.
class CommonFunctions {
    static bool KeepFirstObject(bool later, engine::GameObject& object);

  public:
    // "[word]" becomes "<color=COLOR>word</color>".
    static std::string HighlightText(const std::string& str, const std::string& color);
    // Detaches the object from its parent and makes it survive scene loads.
    static void SetRootThenDontDestroy(engine::GameObject& object);
    // A persistent service's first copy is kept in `kept` and survives scene loads; a later copy
    // destroys its object. True when `self` is the copy kept.
    template <typename T>
    static bool KeepFirstCopy(engine::Ref<T>& kept, T& self) {
        const bool later = kept.get() && kept.get() != &self;
        if (!later) kept = &self;
        return KeepFirstObject(later, self.gameObject());
    }

    static engine::Color SetAlpha(engine::Color color, float alpha);
    static engine::Color SetColorKeepAlpha(engine::Color color, engine::Color newColor);

    static engine::Vec3 SetX(engine::Vec3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vec3 SetY(engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vec3 SetZ(engine::Vec3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vec3 YToZ(engine::Vec2 v) { return {v.x, 0, v.y}; }
    // Degrees between from and to (0..180); 360 minus that when to points more than 90° away from
    // +x.
    static float GetAngle360(engine::Vec3 from, engine::Vec3 to);
    static bool IsInLayerMask(const engine::GameObject& object, int mask);

    // The current engine's generator, seeded from the run's seed: for callers that bring none.
    static engine::Random& GameRandom();

    // The list must not be empty.
    template <typename T>
    static const T& GetRandom(const std::vector<T>& list, engine::Random& random = GameRandom()) {
        return list[random.Index(list.size())];
    }

    // The value for key; when absent, logs an error (whatever showError says) and gives nothing.
    template <typename K, typename V>
    static std::optional<V> GetDict(const std::map<K, V>& dict, const K& key,
                                    bool /*showError*/ = true) {
        if (auto it = dict.find(key); it != dict.end()) return it->second;
        engine::Log::Error("Error: dictionary does not contain index {}", key);
        return std::nullopt;
    }

    // The element at index when in range; the default for an empty list; else the first element
    // for a negative index and the last past the end.
    template <typename T>
    static T GetIndexOrHighest(const std::vector<T>& list, long index, bool showError = true,
                               T fallback = T{}) {
        if (list.empty()) return fallback;
        if (index >= 0 && static_cast<size_t>(index) < list.size())
            return list[static_cast<size_t>(index)];
        if (showError) engine::Log::Error("Error: array out of bound, index {}", index);
        return index < 0 ? list.front() : list.back();
    }
    template <typename T>
    static T GetArrayStartAtOne(const std::vector<T>& list, long id) {
        return GetIndexOrHighest(list, id - 1, true, T{});
    }

    template <typename T>
    static void Shuffle(std::vector<T>& list, engine::Random& random = GameRandom()) {
        if (list.size() < 2) return;
        for (size_t i = 0; i + 1 < list.size(); ++i) Swap(list, i, i + random.Index(list.size() - i));
    }
    // The entries in random order (a map keeps its keys sorted, so the order lives in a list).
    template <typename K, typename V>
    static std::vector<std::pair<K, V>> Shuffle(const std::map<K, V>& dict,
                                                engine::Random& random = GameRandom()) {
        std::vector<std::pair<K, V>> entries(dict.begin(), dict.end());
        Shuffle(entries, random);
        return entries;
    }

    template <typename T>
    static void Swap(std::vector<T>& list, size_t i, size_t j) {
        using std::swap;
        swap(list[i], list[j]);
    }

    template <typename T>
    static void LogElements(const std::vector<T>& list) {
        engine::Log::Info("Begin List");
        for (const auto& element : list) engine::Log::Info("{}", element);
    }
};

}  // namespace qm
