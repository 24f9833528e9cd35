#pragma once
#include "data/StageData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace qm {

// One entry of the content-check list: a stage's thumbnail and "{id} - {picture}".
class StageThumbnailItem : public engine::Component {
  public:
    engine::Ref<engine::Image> m_Image;
    engine::Ref<engine::Text> m_Text;
    StageData stageData;
    // Taps are accepted; nobody acts on them.
    engine::Event<engine::Object*, const StageData&> onClick;

    void Setup(const StageData& stage);
};

}  // namespace qm
