/*
 * Pins down the small helpers for clamped indexing, dictionary lookup, text markup, colours,
 * vectors, angles, layer masks and shuffling. Most checks are direct calls compared with worked
 * values. The index and dictionary tests also look at the engine log, because reporting a bad
 * argument is part of those helpers' behaviour.
 */
#include <algorithm>
#include <numeric>

#include "analytics/CommonFunctions.h"
#include "engine/core/GameObject.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace qm::testing {
namespace {

class CommonFunctionsTest : public AnalyticsTest {};

TEST_F(CommonFunctionsTest, IndexOrHighestClampsAndReports) {
    const std::vector<int> three{10, 20, 30};
    struct Case {
        long index;
        int expected;
        bool error;
    };
    // With three elements the valid indexes are 0 to 2. Index 3 is the first one too high and
    // gives the last element, 30; -2 gives the first, 10.
    for (const auto& c : {Case{0, 10, false}, Case{2, 30, false}, Case{7, 30, true},
                          Case{3, 30, true}, Case{-2, 10, true}}) {
        // Drops the previous case's messages, so that each case is judged by its own log output.
        log_.Clear();
        EXPECT_EQ(CommonFunctions::GetIndexOrHighest(three, c.index, true, -1), c.expected)
            << c.index;
        EXPECT_EQ(log_.Contains("Error: array out of bound, index " + std::to_string(c.index),
                                engine::LogType::Error),
                  c.error);
    }
    // An empty list has no element to clamp to, so the last argument comes back as the fallback.
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(std::vector<int>{}, 0, true, -1), -1);
    log_.Clear();
    // With reporting turned off the index is still clamped, but nothing at all is logged.
    EXPECT_EQ(CommonFunctions::GetIndexOrHighest(three, 9, false, -1), 30);
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(three, 1), 10);
    EXPECT_EQ(CommonFunctions::GetArrayStartAtOne(three, 3), 30);
}

TEST_F(CommonFunctionsTest, DictionaryLookupLogsAMissingKeyWhateverShowErrorSays) {
    const std::map<std::string, int> dict{{"hint", 1}};
    EXPECT_EQ(CommonFunctions::GetDict(dict, std::string("hint")), 1);
    EXPECT_EQ(CommonFunctions::GetDict(dict, std::string("radar"), false), std::nullopt);
    EXPECT_TRUE(
        log_.Contains("Error: dictionary does not contain index radar", engine::LogType::Error));
}

TEST_F(CommonFunctionsTest, TextColourAndVectorHelpers) {
    EXPECT_EQ(CommonFunctions::HighlightText("Find the [teapot]!", "red"),
              "Find the <color=red>teapot</color>!");
    auto c = CommonFunctions::SetAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    auto k = CommonFunctions::SetColorKeepAlpha({0, 0, 0, 0.25f}, {1, 0.5f, 0, 1});
    EXPECT_FLOAT_EQ(k.r, 1);
    EXPECT_FLOAT_EQ(k.a, 0.25f);
    EXPECT_EQ(CommonFunctions::YToZ({2, 3}), engine::Vec3(2, 0, 3));
    EXPECT_EQ(CommonFunctions::SetY({1, 2, 3}, 9), engine::Vec3(1, 9, 3));

    struct Angle {
        engine::Vec3 from, to;
        float degrees;
    };
    // Where the target's x is negative, the expected value is 360 minus the unsigned angle: 360 -
    // 135 = 225 and 360 - 90 = 270. The other rows expect the unsigned angle itself.
    for (const auto& a :
         {Angle{{1, 0, 0}, {0, 1, 0}, 90}, Angle{{1, 0, 0}, {1, 1, 0}, 45},
          Angle{{1, 0, 0}, {-1, 1, 0}, 360 - 135}, Angle{{0, 1, 0}, {-1, 0, 0}, 270}}) {
        EXPECT_NEAR(CommonFunctions::GetAngle360(a.from, a.to), a.degrees, 1e-3f);
    }

    auto* object = engine::GameObject::Create("OnUi");
    object->SetLayer(5);
    // The mask holds one bit per layer, so layer 5 matches 1 << 5, which is 32, and not the number
    // 5.
    EXPECT_TRUE(CommonFunctions::IsInLayerMask(*object, 1 << 5));
    EXPECT_FALSE(CommonFunctions::IsInLayerMask(*object, 1 << 0));
}

TEST_F(CommonFunctionsTest, ShuffleIsAPermutationAndDeterministicForAGivenGenerator) {
    std::vector<int> list(50);
    std::iota(list.begin(), list.end(), 0);
    auto a = list, b = list;
    // Two generators with the same seed must give the same order, and the fixed seed keeps the
    // inequality check below repeatable.
    engine::Random r1(7), r2(7);
    CommonFunctions::Shuffle(a, r1);
    CommonFunctions::Shuffle(b, r2);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, list);
    // The list began as 0 to 49 in order, so sorting must restore it exactly if no element was
    // lost or duplicated.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, list);

    std::vector<int> one{1};
    CommonFunctions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{1});
    auto entries = CommonFunctions::Shuffle(std::map<int, char>{{1, 'a'}, {2, 'b'}, {3, 'c'}});
    // The map overload returns its entries as a list of pairs in shuffled order, so they are
    // sorted before comparing.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::pair<int, char>>{{1, 'a'}, {2, 'b'}, {3, 'c'}}));
}

}  // namespace
}  // namespace qm::testing
