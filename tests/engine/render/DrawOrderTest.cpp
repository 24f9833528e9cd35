/*
 * Checks in which order the render pipeline puts sprites and canvases into a draw list, what it
 * leaves out, and how masks clip. Each object is drawn in a tag colour, and the tests read the
 * tags back from the vertices, so no pixels need to be rendered. Cameras are taken by rising
 * depth, each followed by its own canvases, and overlay canvases come last. Most expectations are
 * therefore plain lists of tags in drawing order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/CanvasDrawable.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderTest;

// Each drawn thing gets its own red value so the draw list tells who drew what, in order.
Color Tag(int id) { return Color::FromBytes(static_cast<uint8_t>(id), 0, 0); }

// Takes the red of the first of each four vertices, so it suits only lists made of quads. A quad
// that is emitted several times, once per clip, shows up several times.
std::vector<int> DrawnTags(const DrawList& list) {
    std::vector<int> out;
    const auto& v = list.vertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4) out.push_back(v[i].color.r);
    return out;
}

// Registers itself with the pipeline for exactly its own lifetime. The pipeline is given a bare
// pointer, so a FakeCanvas must be destroyed before the pipeline; as a local in a test it is.
struct FakeCanvas : ICanvasDrawable {
    FakeCanvas(RenderPipeline& p, const Camera* cam, int order, int tag) : pipeline(p), camera(cam), sorting(order), id(tag) {
        pipeline.AddCanvas(this);
    }
    ~FakeCanvas() override { pipeline.RemoveCanvas(this); }
    const Camera* targetCamera() const override { return camera; }
    int drawSortingOrder() const override { return sorting; }
    void Draw(DrawList& list) override { list.AddRect({0, 0, 10, 10}, Tag(id)); }
    RenderPipeline& pipeline;
    // Null makes this an overlay.
    const Camera* camera;
    int sorting;
    int id;
};

TEST_F(RenderTest, SpritesDrawBySortingLayerThenOrderThenHierarchy) {
    MakeCamera();
    auto sprite = WhiteSprite(50, 50);
    auto* a = MakeSprite("a", sprite, {}, Tag(1));
    auto* b = MakeSprite("b", sprite, {}, Tag(2));
    auto* c = MakeSprite("c", sprite, {}, Tag(3));
    auto* d = MakeSprite("d", sprite, {}, Tag(4));
    MakeSprite("e", sprite, {}, Tag(5), &b->gameObject());  // child of b: right after it
    // a goes behind its siblings in the list by order 5, and c goes last by its layer although its
    // order is the lowest: the layer is compared first. b, e and d tie and keep hierarchy order.
    a->SetSortingOrder(5);
    c->SetSortingLayer(1);
    c->SetSortingOrder(-10);
    d->SetSortingOrder(0);
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_EQ(DrawnTags(list), (std::vector<int>{2, 5, 4, 1, 3}));
}

TEST_F(RenderTest, HiddenDisabledCulledAndMaskedOutLayersAreNotDrawn) {
    Camera* cam = MakeCamera();
    // Shows all layers but 9.
    cam->SetCullingMask(~(1 << 9));
    auto sprite = WhiteSprite(50, 50);
    MakeSprite("visible", sprite, {}, Tag(1));
    MakeSprite("off screen", sprite, {40, 0}, Tag(2));
    MakeSprite("inactive", sprite, {}, Tag(3))->gameObject().SetActive(false);
    MakeSprite("disabled", sprite, {}, Tag(4))->SetEnabled(false);
    MakeSprite("culled layer", sprite, {}, Tag(5))->gameObject().SetLayer(9);
    MakeSprite("clear", sprite, {}, Color::Clear());
    // The view ends at x = 2.8125 and this half-unit sprite covers 2.65 to 3.15: its centre is
    // outside, yet it must still be drawn.
    MakeSprite("edge", sprite, {2.9f, 0}, Tag(6));  // half a sprite inside the right edge
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_EQ(DrawnTags(list), (std::vector<int>{1, 6}));
}

TEST_F(RenderTest, CamerasDrawByDepthEachWithItsCanvasesAndOverlaysComeLast) {
    Camera* front = MakeCamera({}, 5, "front");
    front->SetDepth(1);
    front->SetCullingMask(1 << 0);
    front->SetClearFlags(CameraClearFlags::DepthOnly);
    Camera* back = MakeCamera({}, 5, "back");
    back->SetDepth(0);
    back->SetCullingMask(1 << 8);
    back->SetBackgroundColor(Color::Green());
    auto sprite = WhiteSprite(50, 50);
    MakeSprite("world", sprite, {}, Tag(10));
    MakeSprite("backdrop", sprite, {}, Tag(20))->gameObject().SetLayer(8);
    // The canvases are created in the reverse of their sorting order, so creation order cannot
    // produce the expected result by chance.
    FakeCanvas overlayLate(pipeline(), nullptr, 5, 31);
    FakeCanvas overlayEarly(pipeline(), nullptr, -1, 30);
    FakeCanvas onFront(pipeline(), front, 0, 11);
    FakeCanvas onBackLate(pipeline(), back, 3, 22);
    FakeCanvas onBackEarly(pipeline(), back, 1, 21);
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_EQ(DrawnTags(list), (std::vector<int>{20, 21, 22, 10, 11, 30, 31}));
    // Only the back camera clears (a depth-only camera keeps what is below it).
    ASSERT_FALSE(list.commands().empty());
    EXPECT_EQ(list.commands().front().kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(list.commands().front().clearColor, Color::Green());
    int clears = 0;
    for (const auto& c : list.commands()) clears += c.kind == DrawCommand::Kind::Clear;
    EXPECT_EQ(clears, 1);

    // A canvas whose camera is switched off still shows, as an overlay.
    front->gameObject().SetActive(false);
    // The list is reused without clearing, so the expected tags also show that BuildDrawList
    // starts it afresh. Canvas 11 has order 0 and lands between the overlays at -1 and 5; sprite
    // 10 vanishes with its camera.
    pipeline().BuildDrawList(list);
    EXPECT_EQ(DrawnTags(list), (std::vector<int>{20, 21, 22, 30, 11, 31}));
}

TEST_F(RenderTest, MaskInteractionClipsToOrAwayFromTheMasks) {
    MakeCamera();  // 1080x1920, 192 pixels per unit, centred on the origin
    auto sprite = WhiteSprite(200, 200);
    auto* inside = MakeSprite("inside", sprite, {}, Tag(1));
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    DrawList list;
    pipeline().BuildDrawList(list);
    EXPECT_TRUE(DrawnTags(list).empty()) << "inside no mask at all is nowhere";

    auto* maskObject = GameObject::Create("mask");
    maskObject->AddComponent<SpriteMask>()->SetSize({1, 1});
    auto* outside = MakeSprite("outside", sprite, {}, Tag(2));
    outside->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    pipeline().BuildDrawList(list);
    // Inside: once, clipped to the mask's square; outside: once per piece around the hole.
    std::vector<Rect> insideClips, outsideClips;
    for (const auto& c : list.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        // A command names only a range of indices, so the tag is reached through its first index
        // and that vertex.
        const int tag = list.vertices()[list.indices()[c.firstIndex]].color.r;
        ASSERT_TRUE(c.clipped);
        (tag == 1 ? insideClips : outsideClips).push_back(c.clip);
    }
    ASSERT_EQ(insideClips.size(), 1u);
    // The one-unit mask is 192 pixels wide and centred at (540, 960), so it starts 96 pixels
    // before the centre.
    EXPECT_NEAR(insideClips[0].x, 540 - 96, 0.01f);
    EXPECT_NEAR(insideClips[0].y, 960 - 96, 0.01f);
    EXPECT_NEAR(insideClips[0].width, 192, 0.01f);
    EXPECT_EQ(outsideClips.size(), 4u);
    float area = 0;
    for (const Rect& r : outsideClips) {
        EXPECT_FALSE(r.Overlaps(insideClips[0]));
        area += r.width * r.height;
    }
    // The pieces cover the whole screen except the hole, not just the sprite. A gap between them
    // would lower the sum and an overlap would raise it.
    EXPECT_NEAR(area, 1080.f * 1920.f - 192.f * 192.f, 1.f);
}

}  // namespace
}  // namespace engine
