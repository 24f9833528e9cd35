/*
 * Turns layer names into numbers and mask bits. Table() picks the table anew on each call, so the
 * answers follow whichever Physics2D is current.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace {
const LayerTable& Table() {
    if (Physics2D* p = Physics2D::CurrentOrNull()) return p->layers();
    static const LayerTable standard;  // immutable, so nothing leaks between tests
    return standard;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) { return Table().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return Table().LayerToName(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can set the top bit. "Default" (0) and "UI" (5) give 1 + 32 = 33.
    unsigned mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer < 0)
            Log::Error("LayerMask: unknown layer '{}'", name);
        else
            mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
