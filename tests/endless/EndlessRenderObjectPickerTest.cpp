/*
 * Tests the field of pictures the player searches: how it is built from a seed, how a right pick
 * swaps or removes a picker, how wanted pictures are drawn and how the shake starts and stops. The
 * fixture makes a field from invented pictures without an atlas. Hashes over names, places and
 * scores turn a whole field into one number, so that two builds can be compared. The seed is also
 * written to a file in the data folder, and several tests disturb that file to show that the field
 * does not depend on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "endless/EndlessObjectPicker.h"
#include "endless/EndlessRenderObjectPicker.h"
#include "endless/PickerTemplate.h"
#include "endless/RandomState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Templates.h"
#include "engine/tween/TweenCore.h"
#include "tests/support/HeadlessTest.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using engine::testing::HeadlessTest;

// Pictures named as the atlas names them, sized as the bake sizes them (the longer side 56..150
// pixels, the other 40..100% of it), numbered by non-decreasing width.
std::vector<std::shared_ptr<const engine::Sprite>> Pictures(uint64_t seed, int count = 40) {
    // A generator of its own keeps the pictures tied to the seed argument, leaving the engine's
    // random sequence untouched.
    engine::Random random(seed);
    std::vector<engine::Vec2> sizes;
    for (int i = 0; i < count; ++i) {
        // Index(95) gives 0 to 94, hence 56 to 150. The other side is a percentage of it: a side
        // of 100 with a draw of 20 gives 60.
        const float side = 56.f + static_cast<float>(random.Index(95));
        const float other = std::round(side * static_cast<float>(40 + random.Index(61)) / 100.f);
        sizes.push_back(random.Index(2) == 0 ? engine::Vec2{side, other} : engine::Vec2{other, side});
    }
    // The number in a name is the place in this order. A stable sort keeps pictures of equal width
    // in the order drawn, so the same seed names them alike on every platform.
    std::stable_sort(sizes.begin(), sizes.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    std::vector<std::shared_ptr<const engine::Sprite>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(engine::Sprite::Create(nullptr, {0, 0, sizes[i].x, sizes[i].y}, {0.5f, 0.5f}, 100,
                                             "Objects_" + std::to_string(i)));
    return out;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, which
// then fails the caller's comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the engine without a screen and offers a ready field, hashes to compare fields, and the
// path of the seed file.
class FieldTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        RegisterPickerTemplate(engine().templates());
    }

    // A 1080 x 1920 field (world units of 100 pixels) of the given pictures.
    EndlessRenderObjectPicker* MakeField(std::vector<std::shared_ptr<const engine::Sprite>> pictures,
                                         int seed = 0, engine::Vec2 size = {10.8f, 19.2f}) {
        auto* root = engine::GameObject::Create("Field");
        auto* group = engine::GameObject::Create("Group", root);
        auto* field = root->AddComponent<EndlessRenderObjectPicker>();
        // Group, size and seed have to be set before BuildField, which places the pickers from
        // them. A seed of 0 means that none is authored, and the field then draws one itself.
        field->objectPickerGroup = group;
        field->bgSize = size;
        field->randomSeed = seed;
        field->Setup(EndlessStageData{});
        field->SetSprites(std::move(pictures));
        field->BuildField();
        return field;
    }

    // The multiplication after the xor makes the order count, so the same pickers in another order
    // give another hash. The overflow is intended and well defined for unsigned numbers.
    static void Mix(uint64_t& h, uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
    static uint64_t HashOf(const std::string& s) {
        uint64_t h = 1469598103934665603ull;
        // Without the cast a byte above 127 could be negative as a char and would widen to a value
        // with all its high bits set.
        for (char c : s) Mix(h, static_cast<unsigned char>(c));
        return h;
    }

    // The field's pictures, places and scores, then what ten right picks and three wanted
    // objects make of it.
    static uint64_t FieldHash(EndlessRenderObjectPicker& field) {
        uint64_t h = 1469598103934665603ull;
        for (const auto& p : field.allObjPicker()) {
            Mix(h, HashOf(p->gameObject().name()));
            const engine::Vec3 at = p->transform().localPosition();
            // Places are rounded to a ten-thousandth of a unit, so 1.23456 goes in as 12346 and
            // smaller float noise does not change the hash.
            Mix(h, static_cast<uint64_t>(std::lround(at.x * 1e4f)));
            Mix(h, static_cast<uint64_t>(std::lround(at.y * 1e4f)));
            Mix(h, static_cast<uint64_t>(p->Score()));
        }
        return h;
    }
    // This changes the field by picking from it, so take FieldHash first if both are needed.
    static uint64_t ReplacementHash(EndlessRenderObjectPicker& field) {
        uint64_t h = 1469598103934665603ull;
        for (int k = 0; k < 10 && !field.allObjPicker().empty(); ++k) {
            // Steps through the list by sevens, wrapped at its current length, because a pick may
            // remove a picker and shorten the list.
            EndlessObjectPicker* p = field.allObjPicker()[static_cast<size_t>(k * 7) % field.allObjPicker().size()].get();
            p->OnPickResult(true);
            Mix(h, HashOf(p->gameObject().name()));
            // The count tells a swap, which keeps it, from a removal, which lowers it by one.
            Mix(h, field.allObjPicker().size());
        }
        std::string wanted;
        for (int k = 0; k < 3; ++k) {
            auto sprite = field.GetSpriteForWanted(wanted);
            if (!sprite) {
                ADD_FAILURE() << "no wanted picture";
                break;
            }
            // Appending each name keeps the pictures already drawn out of the next draw.
            wanted += sprite->name;
        }
        Mix(h, HashOf(wanted));
        return h;
    }

    fs::path StateFile() const { return dataDir_.path() / "RandomState.txt"; }
};

TEST_F(FieldTest, PickersGetTheirPictureAndAHitAreaOfItsSizeWithoutOverlap) {
    EndlessRenderObjectPicker* field = MakeField(Pictures(3));
    ASSERT_GT(field->allObjPicker().size(), 50u);
    // The grid has cells of 4 pixels: 1080 / 4 = 270 and 1920 / 4 = 480.
    EXPECT_EQ(field->widthGrid(), 270);
    EXPECT_EQ(field->hightGrid(), 480);
    // The field's id is the next free number, so after building it equals the number of pickers
    // made.
    EXPECT_EQ(field->id(), static_cast<int>(field->allObjPicker().size()));
    for (const auto& p : field->allObjPicker()) {
        ASSERT_TRUE(p->Sprite());
        EXPECT_EQ(p->gameObject().name(), p->SpriteName() + " " + std::to_string(p->ObjectID()));
        EXPECT_GE(p->Score(), 50);
        EXPECT_LE(p->Score(), 59);
        ASSERT_TRUE(p->RootSize());
        // The hit area must follow the picture's own size, since taps are resolved by colliders
        // and not by pixels.
        EXPECT_EQ(p->boxCollider->size(), p->Sprite()->worldSize());
        EXPECT_TRUE(p->boxCollider->isActiveAndEnabled());
        EXPECT_EQ(p->gameObject().layer(), EndlessObjectPicker::kPickerLayer);
        const engine::Rect r = p->boxCollider->bounds();
        EXPECT_GE(r.x, 0.f);
        EXPECT_GE(r.y, 0.f);
        EXPECT_LE(r.x + r.width, field->bgSize.x);
        EXPECT_LE(r.y + r.height, field->bgSize.y);
        // The hit area at the picture's middle is its own and no other.
        const auto hits = engine().physics().OverlapPointAll(r.center(), 1 << EndlessObjectPicker::kPickerLayer);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0], p->boxCollider.get());
    }
    // The point test above looks only at the middles; this compares the whole rectangles of each
    // pair, so it also finds pictures that touch each other's edges.
    for (size_t i = 0; i < field->allObjPicker().size(); ++i)
        for (size_t j = i + 1; j < field->allObjPicker().size(); ++j)
            EXPECT_FALSE(field->allObjPicker()[i]->boxCollider->bounds().Overlaps(
                field->allObjPicker()[j]->boxCollider->bounds()));
}

TEST_F(FieldTest, TheSameSeedGivesTheSameFieldReplacementsAndWantedObjects) {
    std::vector<uint64_t> fields, replacements;
    // The repeated seed must reproduce both hashes, and the third shows that the hash does react
    // to another seed.
    for (int seed : {77, 77, 78}) {
        EndlessRenderObjectPicker* field = MakeField(Pictures(9), seed);
        fields.push_back(FieldHash(*field));
        replacements.push_back(ReplacementHash(*field));
        // Removes the field, and the frame lets the destruction take place, so the next one is
        // built in an empty scene.
        engine::GameObject::Destroy(&field->gameObject());
        RunFrames(1);
    }
    EXPECT_EQ(fields[0], fields[1]);
    EXPECT_EQ(replacements[0], replacements[1]);
    EXPECT_NE(fields[0], fields[2]);
}

class SeededFieldTest : public FieldTest {
protected:
    // The seed is read while the engine starts, so seed_ has to be set before SetUp runs.
    void Configure(engine::EngineConfig& config) override { config.seed = seed_; }
    uint64_t seed_ = 0;
};

// Without an authored seed the field's seed comes from the engine's generator, so the
// engine's seed (--seed) decides the field and a second run of a session gets a new one.
TEST_F(SeededFieldTest, TheEnginesSeedDecidesTheFieldWhenNoneIsAuthored) {
    auto run = [&](uint64_t engineSeed) {
        // The test framework has already called SetUp, so each run first takes that engine down
        // and starts another with the wanted seed. It leaves one engine up, which the framework's
        // own TearDown ends.
        TearDown();
        seed_ = engineSeed;
        SetUp();
        EndlessRenderObjectPicker* first = MakeField(Pictures(4));
        const int firstSeed = first->randomSeed;
        const uint64_t hash = FieldHash(*first);
        // A second field in the same session draws the next number from the generator and so gets
        // another seed, never 0, which would mean that none was set.
        EndlessRenderObjectPicker* second = MakeField(Pictures(4));
        EXPECT_NE(second->randomSeed, firstSeed);
        EXPECT_NE(second->randomSeed, 0);
        return std::pair{firstSeed, hash};
    };
    const auto a = run(1234);
    const auto b = run(1234);
    const auto c = run(99);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.first, c.first);
    EXPECT_NE(a.second, c.second);
    // The written seed alone rebuilds the field.
    TearDown();
    // The engine seed 5 was not used above, so equal fields can only come from the authored seed
    // passed to MakeField.
    seed_ = 5;
    SetUp();
    EXPECT_EQ(FieldHash(*MakeField(Pictures(4), a.first)), a.second);
}

TEST_F(FieldTest, TheSeedIsWrittenAsDigitsAndASpaceAndOverwrittenEachRun) {
    MakeField(Pictures(1), 31337);
    EXPECT_EQ(ReadFile(StateFile()), "31337 ");
    EXPECT_TRUE(log_.Contains("31337"));
    MakeField(Pictures(1), 8);
    // The shorter seed after the longer one proves that old content goes: written over it in
    // place, the file would read "8 337 ".
    EXPECT_EQ(ReadFile(StateFile()), "8 ");
}

TEST_F(FieldTest, AnUnreadableSeedFileIsReplaced) {
    {
        std::ofstream out(StateFile(), std::ios::binary);
        // The length is given because the text contains a zero byte, at which a plain C string
        // would end after one character.
        out << std::string("\xff\x00\xfe garbage", 11);
    }
    // Without any permission the old file can be opened neither for reading nor for writing by an
    // ordinary user, so the save must replace it. The rights are given back below so that the test
    // can read the result.
    fs::permissions(StateFile(), fs::perms::none);
    MakeField(Pictures(1), 42);
    fs::permissions(StateFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(StateFile()), "42 ");
}

// A seed that cannot be saved is logged with the seed, and the field is built all the same.
TEST_F(FieldTest, ASeedThatCannotBeSavedIsLoggedAndTheFieldIsStillBuilt) {
    // A folder with something in it stands where the file belongs, so the seed can neither be
    // written there nor put in its place by a simple rename.
    fs::create_directories(StateFile() / "in-the-way");
    EndlessRenderObjectPicker* field = MakeField(Pictures(2), 4242);
    EXPECT_GT(field->allObjPicker().size(), 50u);
    EXPECT_TRUE(log_.Contains("Endless field seed 4242 could not be saved", engine::LogType::Error));
    EXPECT_TRUE(log_.Contains("Endless field seed 4242", engine::LogType::Info));
    EXPECT_FALSE(RandomState::Save(dataDir_.str(), 4242));
    EXPECT_TRUE(fs::is_directory(StateFile()));
}

TEST_F(FieldTest, AMissingAtlasLeavesAnEmptyFieldWithAnError) {
    auto* field = engine::GameObject::Create("Field")->AddComponent<EndlessRenderObjectPicker>();
    field->Setup(EndlessStageData{});
    // No pictures were set by hand here, so Render has to look for the atlas, which the test does
    // not provide.
    field->Render();
    EXPECT_TRUE(field->allObjPicker().empty());
    EXPECT_TRUE(log_.Contains("no atlas MiniGame/Endless/Standard/Objects", engine::LogType::Error));
}

TEST_F(FieldTest, ARightPickSwapsThePictureForOneNoLargerThanTheFirst) {
    EndlessRenderObjectPicker* field = MakeField(Pictures(6), 12);
    EndlessObjectPicker* picker = field->allObjPicker()[5].get();
    // Copied before the first pick, because it is the limit for all later pictures; measuring
    // against the current one would let the picker shrink step by step.
    const engine::Vec2 root = *picker->RootSize();
    const engine::Vec3 at = picker->transform().localPosition();
    int swaps = 0;
    // The loop ends early once the picker leaves place 5, and the size check keeps that index
    // valid when the list becomes shorter.
    for (int k = 0; k < 30 && field->allObjPicker().size() > 5 && field->allObjPicker()[5].get() == picker; ++k) {
        const int before = field->id();
        picker->OnPickResult(true);
        // A draw of the picture already shown removes the picker, and then there is no swap to
        // check.
        if (field->allObjPicker()[5].get() != picker) break;
        ++swaps;
        // Each swap uses up one id: with the field at 60 the picker becomes object 60 and the
        // field moves on to 61.
        EXPECT_EQ(field->id(), before + 1);
        EXPECT_EQ(picker->ObjectID(), before);
        EXPECT_LE(picker->Sprite()->worldSize().x, root.x);
        EXPECT_LE(picker->Sprite()->worldSize().y, root.y);
        EXPECT_EQ(*picker->RootSize(), root);
        RunSeconds(0.5);  // the show animation, which sets the hit area again at its end
        EXPECT_EQ(picker->boxCollider->size(), picker->Sprite()->worldSize());
        EXPECT_EQ(picker->transform().localPosition(), at);
    }
    // Guards against a first pick that removes the picker, which would leave the checks in the
    // loop unused.
    EXPECT_GT(swaps, 0);
}

// With a single picture the replacement draw always returns the picture shown, so the picker
// goes instead.
TEST_F(FieldTest, ARightPickThatDrawsTheSamePictureRemovesThePicker) {
    auto pictures = Pictures(2, 1);
    EndlessRenderObjectPicker* field = MakeField(pictures, 3);
    const size_t count = field->allObjPicker().size();
    ASSERT_GT(count, 1u);
    // The reference empties itself when its object is destroyed. The list is shorter at once,
    // while the object itself is gone by the end of the next frame.
    engine::Ref<EndlessObjectPicker> first = field->allObjPicker().front();
    first->OnPickResult(true);
    EXPECT_EQ(field->allObjPicker().size(), count - 1);
    RunFrames(1);
    EXPECT_FALSE(first);
}

TEST_F(FieldTest, APickerWithoutARootSizeIsLeftAsItIs) {
    EndlessRenderObjectPicker* field = MakeField(Pictures(2), 3);
    // Made straight from the template and never placed by the field, so it has no root size to
    // limit a replacement.
    auto* loose = engine().templates().Instantiate(EndlessRenderObjectPicker::kPickerTemplate);
    auto* picker = loose->GetComponent<EndlessObjectPicker>();
    const size_t count = field->allObjPicker().size();
    field->ChangeSpriteObjectWhenPickCorrect(picker);
    EXPECT_TRUE(log_.Contains("object initialized without registered rootSize ", engine::LogType::Error));
    EXPECT_EQ(field->allObjPicker().size(), count);
    EXPECT_FALSE(loose->IsDestroyRequested());
}

TEST_F(FieldTest, AWrongPickIsPassedOnAndATapReachesTheRun) {
    EndlessRenderObjectPicker* field = MakeField(Pictures(2), 3);
    EndlessObjectPicker* picker = field->allObjPicker()[2].get();
    const std::string name = picker->gameObject().name();
    std::vector<EndlessObjectPicker*> wrong, tapped;
    field->onWrongPick.Connect([&](EndlessObjectPicker* p) { wrong.push_back(p); });
    field->onClickObjectPicker.Connect([&](EndlessObjectPicker* p, engine::Vec3) { tapped.push_back(p); });
    // The tap and its verdict are separate calls: OnClick only reports the tap, and OnPickResult
    // later says whether it was right. A wrong verdict leaves the picture as it was.
    picker->OnClick({1, 2, 0});
    picker->OnPickResult(false);
    EXPECT_EQ(tapped, std::vector<EndlessObjectPicker*>{picker});
    EXPECT_EQ(wrong, std::vector<EndlessObjectPicker*>{picker});
    EXPECT_EQ(picker->gameObject().name(), name);
}

// A picture whose name is inside a wanted one's (a prefix of it) is never drawn while that one
// is wanted; with nothing left to draw there is no picture rather than an endless draw.
TEST_F(FieldTest, AWantedPictureIsNeverOneWhoseNameIsInTheWantedNames) {
    EndlessRenderObjectPicker* field = MakeField(Pictures(8, 14), 21);
    std::string wanted = "Objects_13";  // holds "Objects_1" too
    // The draw is random, so one good result proves little. Of the 14 pictures, 12 remain allowed,
    // and 200 draws make a forbidden one very likely to appear if it could.
    for (int k = 0; k < 200; ++k) {
        auto sprite = field->GetSpriteForWanted(wanted);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(wanted.find(sprite->name), std::string::npos) << sprite->name;
        EXPECT_NE(sprite->name, "Objects_1");
    }
    std::string all;
    // With the names of all pickers in one text, every picture of the field is excluded.
    for (const auto& p : field->allObjPicker()) all += p->SpriteName();
    EXPECT_EQ(field->GetSpriteForWanted(all), nullptr);
    EXPECT_TRUE(log_.Contains("no picture left for a new wanted object", engine::LogType::Warning));
}

TEST_F(FieldTest, ShakingStartsOnceAndCalmsDownToAStandstillThenResumes) {
    EndlessRenderObjectPicker* field = MakeField(Pictures(2), 3);
    EndlessObjectPicker* picker = field->allObjPicker()[0].get();
    // The resting places are taken before the shake, because afterwards the local position
    // includes the jitter.
    const engine::Vec3 rest = picker->transform().localPosition();
    std::vector<engine::Vec3> rests;
    for (const auto& p : field->allObjPicker()) rests.push_back(p->transform().localPosition());
    field->ShakeObjects();
    RunFrames(5);
    // Each picker jitters about its own place, never further than the shake's strength.
    for (size_t i = 0; i < rests.size(); ++i) {
        const auto& p = field->allObjPicker()[i];
        const engine::Vec3 d = p->transform().localPosition() - rests[i];
        EXPECT_LE(std::hypot(d.x, d.y), p->strength + 1e-5f);
    }
    ASSERT_TRUE(picker->shakeTweener().IsActive());
    EXPECT_NE(picker->transform().localPosition(), rest);
    // Kept to prove later that the second shake uses the same tween and does not start another on
    // top of it.
    auto core = picker->shakeTweener().core();
    EXPECT_FLOAT_EQ(core->speed, 1);
    field->StopShakeObject();
    // Calming lowers the speed gradually: it is still between 0 and 1 after 0.3 seconds and has
    // reached 0 after 1.5.
    RunSeconds(0.3);
    EXPECT_LT(core->speed, 1);
    EXPECT_GT(core->speed, 0);
    RunSeconds(1.2);
    EXPECT_EQ(core->speed, 0);
    EXPECT_FALSE(picker->calming());
    const engine::Vec3 still = picker->transform().localPosition();
    RunFrames(10);
    EXPECT_EQ(picker->transform().localPosition(), still);
    // The shake lives on through the run: a new shake resumes the same one.
    RunSeconds(5);
    field->ShakeObjects();
    EXPECT_EQ(picker->shakeTweener().core(), core);
    EXPECT_FLOAT_EQ(core->speed, 1);
    RunFrames(3);
    EXPECT_NE(picker->transform().localPosition(), still);
    for (const auto& p : field->allObjPicker()) EXPECT_TRUE(p->shakeTweener().IsActive());
}

}  // namespace
}  // namespace qm
