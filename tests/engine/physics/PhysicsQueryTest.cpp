/*
 * Places boxes and circles in a headless scene and checks which ones the overlap and ray queries
 * return, and in what order. Overlap results come sorted by what is drawn on top, and ray hits by
 * distance. Most tests compare object names through the Names helper, so the order in which the
 * shapes are created is part of each expectation. Layer names are looked up through static
 * LayerMask functions that follow the table of the live Physics2D.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

struct PhysicsQueryTest : testing::HeadlessTest {
    Physics2D& physics() { return engine().physics(); }

    // A 2x2 box at position, optionally drawn by a sprite renderer.
    BoxCollider2D* Box(const std::string& name, Vec3 position, int layer = 0, const int* sorting = nullptr) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        // sorting points at two ints, the sorting layer and then the order within it. When it is
        // null the object has no renderer at all, which the ordering test relies on.
        if (sorting) {
            auto* r = go->AddComponent<SpriteRenderer>();
            r->SetSortingLayer(sorting[0]);
            r->SetSortingOrder(sorting[1]);
        }
        auto* box = go->AddComponent<BoxCollider2D>();
        // Reaches 1 unit to each side of the position, so a box at x = 3 spans 2 to 4.
        box->SetSize({2, 2});
        return box;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> out;
        for (auto* c : colliders) out.push_back(c->gameObject().name());
        return out;
    }
};

// Sorting layer decides first, so layer 1 wins even with order -10. Then come the higher order,
// the smaller z and last the more recently added collider. A collider without a renderer ranks as
// layer 0, order 0, which puts the plain boxes between order 1 and order -1.
TEST_F(PhysicsQueryTest, ResultsComeTopmostDrawnFirst) {
    const int order1[] = {0, 1};
    const int order5[] = {0, 5};
    const int layer1[] = {1, -10};
    const int behind[] = {0, -1};
    Box("plain-early", {0, 0, 0});
    Box("order1", {0, 0, 0}, 0, order1);
    Box("layer1", {0, 0, 0}, 0, layer1);
    Box("order5", {0, 0, 0}, 0, order5);
    Box("plain-near", {0, 0, -1});
    Box("plain-late", {0, 0, 0});
    Box("behind", {0, 0, 0}, 0, behind);
    Box("elsewhere", {10, 0, 0});
    EXPECT_EQ(Names(physics().OverlapPointAll({0.5f, 0.5f})),
              (std::vector<std::string>{"layer1", "order5", "order1", "plain-near", "plain-late", "plain-early",
                                        "behind"}));
    EXPECT_EQ(physics().OverlapPoint({0.5f, 0.5f})->gameObject().name(), "layer1");
    // The limit cuts the list after sorting, so 2 keeps the two topmost colliders, and 0 gives an
    // empty list.
    EXPECT_EQ(Names(physics().OverlapPointAll({0.5f, 0.5f}, LayerMask::Everything, 2)),
              (std::vector<std::string>{"layer1", "order5"}));
    EXPECT_TRUE(physics().OverlapPointAll({0.5f, 0.5f}, LayerMask::Everything, 0).empty());
    EXPECT_EQ(physics().OverlapPoint({5, 5}), nullptr);
}

TEST_F(PhysicsQueryTest, LayerMasksAndTriggersFilter) {
    Box("default", {0, 0, 0});
    Box("ui", {0, 0, 0}, LayerMask::NameToLayer("UI"));
    auto* trigger = Box("trigger", {0, 0, 0});
    // Queries hit triggers until SetQueriesHitTriggers turns that off below.
    trigger->SetIsTrigger(true);

    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0}, LayerMask::GetMask({"Default"}))),
              (std::vector<std::string>{"trigger", "default"}));
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0}, LayerMask::GetMask({"UI"}))), (std::vector<std::string>{"ui"}));
    EXPECT_TRUE(physics().OverlapPointAll({0, 0}, LayerMask::Nothing).empty());

    physics().SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0})), (std::vector<std::string>{"ui", "default"}));

    std::vector<Collider2D*> results;
    // Spans 0 to 2 on both axes and so overlaps the boxes at the origin, which span -1 to 1.
    auto* probe = Box("probe", {1, 1, 0});
    ContactFilter2D filter;
    filter.useTriggers = false;
    // The return value is the number of results. The probe passes this filter too but isn't among
    // them, because a collider doesn't report itself.
    EXPECT_EQ(physics().OverlapCollider(*probe, filter, results), 2);
    EXPECT_EQ(Names(results), (std::vector<std::string>{"ui", "default"}));
    filter = ContactFilter2D::NoFilter();
    filter.SetLayerMask(LayerMask::GetMask({"UI"}));
    physics().OverlapCollider(*probe, filter, results);
    // The vector still held two entries from the call before, so this shows that results are
    // replaced and not appended.
    EXPECT_EQ(Names(results), (std::vector<std::string>{"ui"}));
}

TEST_F(PhysicsQueryTest, OnlyEnabledCollidersAreFoundAndReenablingRaisesThem) {
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {0, 0, 0});
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0})), (std::vector<std::string>{"b", "a"}));
    a->SetEnabled(false);
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0})), (std::vector<std::string>{"b"}));
    a->SetEnabled(true);
    // Enabling a collider again counts as adding it anew. With equal sorting the latest comes
    // first, so "a" now passes "b".
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0})), (std::vector<std::string>{"a", "b"}));
    b->gameObject().SetActive(false);
    EXPECT_EQ(Names(physics().OverlapPointAll({0, 0})), (std::vector<std::string>{"a"}));
    GameObject::Destroy(&a->gameObject());
    // Destroyed objects go away when a frame runs, so the checks have to wait for it.
    RunFrames(1);
    EXPECT_TRUE(physics().OverlapPointAll({0, 0}).empty());
    // The inactive "b" isn't counted either, although its object still exists.
    EXPECT_EQ(physics().colliderCount(), 0u);
}

TEST_F(PhysicsQueryTest, ShapesFollowPositionOffsetAndScale) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetPosition({10, 0, 0});
    auto* go = GameObject::Create("box", parent);
    auto* box = go->AddComponent<BoxCollider2D>();  // 1x1, scaled to 2x2
    box->SetOffset({1, 0});                         // 2 world units to the right
    // The centre is 10 + 1 * 2 = 12 because the parent's scale also applies to the offset. A width
    // of 1 * 2 then gives x from 11 to 13, written as the lower left corner and the size.
    EXPECT_EQ(box->bounds(), (Rect{11, -1, 2, 2}));
    EXPECT_TRUE(box->OverlapPoint({12.9f, 0.9f}));
    EXPECT_FALSE(box->OverlapPoint({10.9f, 0}));

    auto* round = GameObject::Create("circle");
    // A circle stays round under uneven scale: the larger absolute factor counts, here 3, and the
    // negative sign doesn't matter. The radius is 1.5, so (0, 1.45) is inside, while (1.1, 1.1)
    // lies about 1.56 from the centre and is outside.
    round->transform().SetLocalScale({3, -1, 1});
    auto* circle = round->AddComponent<CircleCollider2D>();  // radius 0.5 * 3
    EXPECT_TRUE(circle->OverlapPoint({0, 1.45f}));
    EXPECT_FALSE(circle->OverlapPoint({1.1f, 1.1f}));

    box->SetSize({-1, 1});
    EXPECT_TRUE(log_.Contains("bad size", LogType::Error));
    // A rejected size leaves the old one in place.
    EXPECT_EQ(box->size(), (Vec2{1, 1}));
}

TEST_F(PhysicsQueryTest, CircleAndBoxAreasFindTouchingShapes) {
    Box("left", {-3, 0, 0});  // spans x -4..-2
    Box("right", {3, 0, 0});  // spans x 2..4
    auto* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 3, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(1);

    // All three shapes start exactly 2 units from the origin, so a radius of 2.1 reaches them and
    // 1.9 reaches none.
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 2.1f)), (std::vector<std::string>{"ball", "right", "left"}));
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 1.9f)), (std::vector<std::string>{}));
    // A circle near a box corner: inside the bounding square but off the corner.
    EXPECT_TRUE(physics().OverlapCircleAll({1.4f, 1.4f}, 0.5f).empty());
    // The area covers y from 0.5 to 2.5 and the box ends at y = 1, so they share a strip 0.5 high.
    // The ball is too far to the left.
    EXPECT_EQ(Names(physics().OverlapBoxAll({3, 1.5f}, {2, 2})), (std::vector<std::string>{"right"}));
    // All three shapes lie in the area. The ball was added last, so it is the one the limit keeps.
    EXPECT_EQ(Names(physics().OverlapBoxAll({0, 0}, {20, 20}, LayerMask::Everything, 1)), (std::vector<std::string>{"ball"}));
    EXPECT_TRUE(physics().OverlapCircleAll({0, 0}, -1).empty());
    EXPECT_TRUE(log_.Contains("bad radius", LogType::Error));
}

TEST_F(PhysicsQueryTest, RaycastsHitTheNearestFirst) {
    Box("near", {3, 0, 0});  // faces at x = 2 and 4
    Box("far", {8, 0, 0});
    auto* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 5, 0});
    ball->AddComponent<CircleCollider2D>()->SetRadius(1);

    RaycastHit2D hit = physics().Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
    // The direction has length 2, yet the distance is in world units, so the length of the
    // direction doesn't scale the result.
    EXPECT_FLOAT_EQ(hit.distance, 2);
    EXPECT_EQ(hit.normal, (Vec2{-1, 0}));

    auto all = physics().RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject().name(), "far");

    // The near face is at 2, beyond the reach of 1.5.
    EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, 1.5f));
    // The fraction is the distance divided by the reach: 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ(physics().Raycast({0, 0}, {1, 0}, 4).fraction, 0.5f);
    // Both boxes are on the default layer, so the UI mask leaves nothing to hit.
    EXPECT_FALSE(physics().Raycast({0, 0}, {1, 0}, -1, LayerMask::GetMask({"UI"})));

    hit = physics().Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(hit);
    // The ball's lowest point is at 5 - 1 = 4, and the normal there points back down at the ray.
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_NEAR(hit.normal.y, -1, 1e-5f);

    hit = physics().Raycast({3, 0.5f}, {-1, 0});  // starts inside
    ASSERT_TRUE(hit);
    // A ray that starts inside a collider hits it at once, at distance 0.
    EXPECT_FLOAT_EQ(hit.distance, 0);

    // A zero vector has no direction to follow, so the query logs an error and returns no hit.
    EXPECT_FALSE(physics().Raycast({0, 0}, {0, 0}));
    EXPECT_TRUE(log_.Contains("zero direction", LogType::Error));
}

TEST_F(PhysicsQueryTest, LayerNamesUseTheStandardTableAndFreeSlots) {
    const std::pair<const char*, int> standard[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Nope", -1}, {"", -1}};
    for (auto [name, layer] : standard) EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
    // Layer 0 sets bit 0 and layer 5 sets bit 5, which makes 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 0b100001);

    EXPECT_TRUE(physics().layers().SetLayerName(8, "Items"));
    EXPECT_EQ(LayerMask::NameToLayer("Items"), 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Items");
    // Three names are refused: slot 5 already belongs to a standard layer, 32 is past the last
    // slot, and "Items" is taken by slot 8.
    EXPECT_FALSE(physics().layers().SetLayerName(5, "Menus"));
    EXPECT_FALSE(physics().layers().SetLayerName(32, "Far"));
    EXPECT_FALSE(physics().layers().SetLayerName(9, "Items"));
    // An unknown name is logged and adds no bit, while the known names still count.
    EXPECT_EQ(LayerMask::GetMask({"Items", "Missing"}), 1 << 8);
    EXPECT_TRUE(log_.Contains("unknown layer 'Missing'", LogType::Error));
}

// Uses plain TEST so that the Physics2D here is created and destroyed within the test. The inner
// braces end its life before the last checks, which show that its custom name went with it and
// that the standard names still resolve.
TEST(PhysicsLayerTable, EachEngineStartsWithTheStandardTable) {
    {
        Physics2D physics;
        physics.layers().SetLayerName(8, "Items");
        EXPECT_EQ(LayerMask::NameToLayer("Items"), 8);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Items"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

}  // namespace
}  // namespace engine
