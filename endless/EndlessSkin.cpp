/*
 * Maps the current theme's name to a complete, hard-coded colour set. Each call builds a new
 * value, so a skin already handed out keeps its colours when the theme changes.
 */
#include "endless/EndlessSkin.h"

#include "services/ThemeManager.h"

namespace qm {

EndlessSkin EndlessSkin::ForCurrentTheme() {
    const std::string theme = ThemeManager::CurrentThemeName();
    // The values are positional: six colours in the struct's declared order, then the nested card
    // style. Reordering the fields of EndlessSkin would swap colours without a compile error.
    if (theme == "christmas")
        return {{0.90f, 0.95f, 0.97f, 1}, {0.62f, 0.10f, 0.14f, 1}, {1, 1, 1, 1},      {0.98f, 0.93f, 0.80f, 1},
                {0.16f, 0.52f, 0.30f, 1}, {0.95f, 0.25f, 0.20f, 1},
                {{0.62f, 0.10f, 0.14f, 1}, {0.99f, 0.97f, 0.93f, 1}, {0.16f, 0.40f, 0.24f, 1}, {1, 1, 1, 1},
                 {0.30f, 0.10f, 0.10f, 1}}};
    if (theme == "halloween")
        return {{0.18f, 0.14f, 0.24f, 1}, {0.30f, 0.16f, 0.38f, 1}, {1.0f, 0.78f, 0.36f, 1}, {0.98f, 0.88f, 0.70f, 1},
                {0.92f, 0.48f, 0.10f, 1}, {0.96f, 0.30f, 0.12f, 1},
                {{0.92f, 0.48f, 0.10f, 1}, {0.99f, 0.94f, 0.86f, 1}, {0.30f, 0.16f, 0.38f, 1}, {1, 1, 1, 1},
                 {0.24f, 0.14f, 0.30f, 1}}};
    // Any name without a branch above ends here, so the result is always fully filled.
    return {{0.96f, 0.93f, 0.86f, 1}, {0.20f, 0.42f, 0.55f, 1}, {1, 1, 1, 1},       {1, 1, 1, 1},
            {0.95f, 0.60f, 0.20f, 1}, {0.90f, 0.22f, 0.20f, 1},
            {{0.20f, 0.42f, 0.55f, 1}, {0.98f, 0.96f, 0.91f, 1}, {0.14f, 0.30f, 0.40f, 1}, {1, 1, 1, 1},
             {0.16f, 0.20f, 0.26f, 1}}};
}

}  // namespace qm
