/*
 * Logs the lifecycle calls under the name LogName gives, and reads text out of untyped scene data.
 */
#include "framework/samples/DemoController.h"

#include "engine/core/Log.h"

namespace qm::samples {

void DemoController::OnActive(const std::any& /*data*/) {
    engine::Log::Info("{} OnActive", LogName());
}
void DemoController::OnShown() {
    engine::Log::Info("{} OnShown", LogName());
}
void DemoController::OnHidden() {
    engine::Log::Info("{} OnHidden", LogName());
}
void DemoController::OnReFocus() {
    engine::Log::Info("{} OnReFocus", LogName());
}

std::string DemoController::DataText(const std::any& data) {
    if (const auto* text = std::any_cast<std::string>(&data)) return *text;
    // any_cast matches the exact type, so a string literal, held as const char*, needs its own
    // try; a null pointer falls through to the empty string.
    if (const auto* text = std::any_cast<const char*>(&data); text && *text) return *text;
    return {};
}

}  // namespace qm::samples
