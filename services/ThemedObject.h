#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "services/ObjectThemeProperty.h"

namespace qm {

// Shows the group of scene objects that belongs to the current theme, once, when it starts:
// the entry for the current theme, else the default theme's entry. It does not follow later
// theme changes. With referenceOnly no object is touched; only the entry in effect is tracked.
class ThemedObject : public engine::Component {
public:
    std::vector<ObjectThemeProperty> themeObjectsData;
    bool referenceOnly = false;

    // Runs Init first, then the live objects of the entry in effect (empty when none).
    std::vector<engine::GameObject*> GetCurrentObjects();
    // The entry in effect, or null before Init or when no entry applies.
    const ObjectThemeProperty* currentThemeObjectData() const;
    bool initialized() const { return initialized_; }

    // Runs once; later calls do nothing.
    void Init();

    void Awake() override;
    void Start() override;

private:
    void Switch(size_t index, bool on);

    std::optional<size_t> current_;
    bool initialized_ = false;
};

}  // namespace qm
