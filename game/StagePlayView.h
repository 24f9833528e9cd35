#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace qm {

class CameraDragBound;
class CameraZoom;
class DragGuide;
class FindHiddenObjectRuler;
class RadarPowerup;
class ScannerEffect;
class ScrollRectEnsureVisible;
class SpriteRectBoundPositionChecker;
class StageData;
class PictureData;
class StagePictureSetup;

// The world and interface pieces of a stage play, made in code and wired to the find rules:
// the camera with its zoom, drag and picture bound; the picture root; the hand pointer, the
// scanner and the radar; the wanted strip at the bottom of the screen.
struct StagePlayView {
    static constexpr float kDefaultOrthographicSize = 9.6f;  // a 1080-wide picture fills a 9:16 screen
    static constexpr float kWantedStripHeight = 220;
    // Screens wider than this (width / height) scale the interface with their height.
    static constexpr float kWideAspect = 0.6f;

    // Canvas units kept free at the bottom of the screen for the banner the screen asks for, so
    // that the wanted strip stays above it (none when the run has no ads manager).
    static float BannerInset();

    // Canvas units the screen's own bar covers at the top; the bottom is the wanted strip and
    // the banner's slot.
    float topBarHeight = 0;
    // Canvas units the screen's column of buttons covers at the right.
    float rightColumnWidth = 0;

    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
    CameraDragBound* drag = nullptr;
    SpriteRectBoundPositionChecker* bound = nullptr;
    StagePictureSetup* picture = nullptr;
    DragGuide* dragGuide = nullptr;
    ScannerEffect* scanner = nullptr;
    RadarPowerup* radar = nullptr;
    engine::GameObject* radarUseGuide = nullptr;
    engine::GameObject* wantedContent = nullptr;
    engine::ScrollRect* wantedScroll = nullptr;
    ScrollRectEnsureVisible* ensureVisible = nullptr;
    FindHiddenObjectRuler* ruler = nullptr;

    // Builds everything under a new root of the active scene; the camera becomes the main one.
    static StagePlayView Build();
    // Sets the rules up for the stage and bounds the camera to its picture. False (logged) when
    // the stage cannot be played: its picture data or its picture is missing or unreadable.
    bool Prepare(const StageData& stage);
    // The same with the picture data at hand.
    bool Prepare(const StageData& stage, const PictureData& picData);
    // Prepare, then checks the win at once (a play whose objects were all found before wins
    // here).
    bool Play(const StageData& stage);

private:
    bool FinishPrepare(const StageData& stage);
    void FillScreenWithPicture();
    void KeepEdgesReachable();
};

}  // namespace qm
