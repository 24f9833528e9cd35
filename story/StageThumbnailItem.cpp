/*
 * Fills one content-check entry from a stage, skipping a picture or caption that is not wired.
 */
#include "story/StageThumbnailItem.h"

#include <fmt/format.h>

#include "data/StageResLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm {

void StageThumbnailItem::Setup(const StageData& stage) {
    stageData = stage;
    if (auto* image = m_Image.get()) image->SetSprite(StageResLoader::LoadStageThumbnail(stage.story_id, stage.picture_name));
    // Id 12 with picture "harbor" reads "12 - harbor".
    if (auto* text = m_Text.get()) text->SetText(fmt::format("{} - {}", stage.id, stage.picture_name));
}

}  // namespace qm
