#pragma once
#include <string>

#include "engine/core/Object.h"
#include "framework/SceneAnimation.h"

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

namespace qm {

// Shows and hides a screen with two clips of the clip-based Animation on the same object.
// The clips are driven on real time and stretched to Manager::SceneAnimationDuration.
class SceneLegacyAnimation : public SceneAnimation {
  public:
    void Awake() override;
    void Update() override;
    void HideBeforeShowing() override;
    void Show() override;
    void Hide() override;

    bool isPlayingLegacyAnim() const { return m_IsPlayingLegacyAnim; }
    const std::string& currentClipName() const { return m_CurrClipName; }

    std::string m_ShowAnimName = "Show";
    std::string m_HideAnimName = "Hide";

  private:
    engine::Animation* Clips();
    engine::AnimationState* State(const std::string& clipName);
    void StartClip(const std::string& clipName);

    float m_TimeAtLastFrame = 0;
    float m_TimeAtCurrentFrame = 0;
    float m_DeltaTime = 0;
    float m_AccumTime = 0;
    bool m_IsPlayingLegacyAnim = false;
    bool m_IsEndAnim = false;
    std::string m_CurrClipName;
    engine::Ref<engine::Animation> m_Animation;
};

}  // namespace qm
