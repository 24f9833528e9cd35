/*
 * Stateless helpers that change text, colours and angles by value, plus the steps that settle
 * which copy of a persistent object survives. KeepFirstCopy in the header works out whether a copy
 * is late; KeepFirstObject here then destroys the object or detaches and persists it.
 */
#include "analytics/CommonFunctions.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace qm {

std::string CommonFunctions::HighlightText(const std::string& str, const std::string& color) {
    std::string out;
    out.reserve(str.size() + 16);
    for (char c : str) {
        if (c == '[')
            out += "<color=" + color + ">";
        else if (c == ']')
            out += "</color>";
        else
            out += c;
    }
    return out;
}

void CommonFunctions::SetRootThenDontDestroy(engine::GameObject& object) {
    object.SetParent(nullptr);
    object.MarkPersistent();
}

bool CommonFunctions::KeepFirstObject(bool later, engine::GameObject& object) {
    if (later) {
        engine::GameObject::Destroy(&object);
        return false;
    }
    SetRootThenDontDestroy(object);
    return true;
}

engine::Color CommonFunctions::SetAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

engine::Color CommonFunctions::SetColorKeepAlpha(engine::Color color, engine::Color newColor) {
    newColor.a = color.a;
    return newColor;
}

float CommonFunctions::GetAngle360(engine::Vec3 from, engine::Vec3 to) {
    auto angle = [](engine::Vec3 a, engine::Vec3 b) {
        float lengths = a.Length() * b.Length();
        // A zero vector has no direction, so the angle counts as 0 and the division is avoided.
        if (lengths < 1e-12f) return 0.0f;
        // Rounding can push the quotient just past 1, where acos gives NaN.
        float cosine = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / lengths, -1.0f, 1.0f);
        return std::acos(cosine) * 180.0f / static_cast<float>(M_PI);
    };
    float between = angle(from, to);
    // From (0,1,0) to (-1,0,0): between is 90 and to lies 180 from +x, so the result is 270.
    return angle({1, 0, 0}, to) > 90.0f ? 360.0f - between : between;
}

bool CommonFunctions::IsInLayerMask(const engine::GameObject& object, int mask) {
    int layer = object.layer();
    // The range is tested first because shifting a 32-bit int by a negative count or by 32 is
    // undefined.
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

engine::Random& CommonFunctions::GameRandom() { return engine::Engine::Current().random(); }

}  // namespace qm
