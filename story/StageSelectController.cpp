/*
 * Lists the stages of one story and leads from there into a game, the shop, the story list or the
 * mode screen. SetParts has to run before OnActive, because the listing is built from the parts it
 * stores. OnActive chooses the story, and ListStory then sets the title, makes the stage entries
 * and starts the music.
 */
#include "story/StageSelectController.h"

#include "analytics/FirebaseManager.h"
#include "data/DataService.h"
#include "data/GameDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Manager.h"
#include "game/GameFindLoad.h"
#include "game/GameFindSceneData.h"
#include "services/LocalizationTool/LocalizationController.h"
#include "story/StageSelectItem.h"
#include "story/StoryMusic.h"
#include "story/StorySelectController.h"
#include "story/StorySkin.h"

namespace qm {

namespace {

constexpr int kDefaultStory = 1;

StoryData DefaultStory() {
    if (auto story = GameDatabase::Service().GetStoryData(kDefaultStory)) return *story;
    engine::Log::Error("Story {} is not in the content database", kDefaultStory);
    // Carries only the id, so the screen still opens, with an empty title, and OnKeyBack still has
    // an id to log.
    return StoryData{kDefaultStory, {}, {}};
}

}  // namespace

void StageSelectController::SetParts(Parts parts) {
    parts_ = std::move(parts);
    auto connect = [this](engine::Button* button, std::function<void()> handler) {
        if (!button) return;
        // The tap sound belongs to this wrapper, not to the handlers: OnKeyBack called directly,
        // without the button, plays none.
        connections_.emplace_back(button->onClick.Connect([handler = std::move(handler)] {
            story_skin::PlayTap();
            handler();
        }));
    };
    connect(parts_.back.get(), [this] { OnKeyBack(); });
    connect(parts_.shop.get(), [this] { OnShopBtn(); });
    connect(parts_.modeSelect.get(), [this] { GotoModeSelect(); });
}

void StageSelectController::OnActive(const std::any& data) {
    // The pointer form of any_cast gives null for a wrong type or an empty value instead of
    // throwing. Both end at the default story, but only the wrong type is logged.
    if (const auto* story = std::any_cast<StoryData>(&data)) {
        ListStory(*story);
        return;
    }
    if (data.has_value())
        engine::Log::Error("StageSelect was given data that is not a story ({}); listing story {}",
                           data.type().name(), kDefaultStory);
    ListStory(DefaultStory());
}

void StageSelectController::ListStory(const StoryData& story) {
    // Kept beyond the listing because OnKeyBack reports the story's id.
    storyData_ = story;
    if (auto* title = parts_.storyNameText.get())
        title->SetText(story.name.empty() ? std::string() : localization::LocalizationController::Localize(story.name));
    engine::GameObject* group = parts_.stageItemGroup.get();
    if (group && parts_.makeItem) {
        int index = 0;
        for (const StageData& stage : GameDatabase::Service().GetStoryStagesInOrder(story.id)) {
            StageSelectItem* item = parts_.makeItem(*group, index++);
            // A stage without an entry is skipped but has used up its index, so later entries keep
            // the index of their place in the story.
            if (!item) continue;
            item->gameObject().SetName("Stage" + std::to_string(stage.order_in_story));
            item->Setup(stage);
            // The handler captures this, so its connection is kept in the same member as those of
            // the buttons.
            connections_.emplace_back(item->onClick.Connect(
                [this](engine::Object* sender, const StageData& picked) { OnStageItemClick(sender, picked); }));
            stageItems_.emplace_back(item);
        }
    }
    PlayStoryMusic();
}

void StageSelectController::OnStageItemClick(engine::Object* /*sender*/, const StageData& stageData) {
    engine::Log::Info("Opening stage {}", stageData.GetLogKey());
    FirebaseManager::LogEvent("StageSelect_Stage_Click", "stage_number", stageData.GetLogKey());
    LoadGame(GameFindSceneData(stageData));
}

void StageSelectController::OnShopBtn() {
    Manager::Add("Shop");
    FirebaseManager::LogEvent("StageSelect_Btn_Shop_Click");
}

void StageSelectController::OnKeyBack() {
    Manager::Load(StorySelectController::STORYSELECT_SCENE_NAME);
    FirebaseManager::LogEvent("StageSelect_Btn_Back_Click", "story_id", static_cast<int32_t>(storyData_.id));
}

void StageSelectController::GotoModeSelect() {
    FirebaseManager::LogEvent("StageSelect_Btn_FTAminigame_Click");
    // The mode screen learns which list to come back to by its scene name.
    Manager::Load("ModeSelect", std::string(STAGESELECT_SCENE_NAME));
}

}  // namespace qm
