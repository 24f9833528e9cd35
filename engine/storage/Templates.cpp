/*
 * Looks up the factory registered for a path and runs it inside an awake batch, whose scope closes
 * before the finished object is returned.
 */
#include "engine/storage/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent) {
    auto it = factories_.find(path);
    if (it == factories_.end()) return nullptr;
    GameObject* made = nullptr;
    {
        World::AwakeBatch batch(World::Current());
        Guarded("template " + path, [&] { made = it->second(parent); });
    }
    return made;
}

}  // namespace engine
