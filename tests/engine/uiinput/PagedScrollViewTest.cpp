/*
 * Checks that a paged view comes to rest on whole pages, whether it is moved by swipes, by
 * GoToScreen or by a swipe that starts on a list inside a page. The fixture records two signals
 * separately: pageChanged when the target page changes, and settled when the movement has ended.
 * The tests compare both with the resting position, running a second of frames after a swipe to
 * let the snap finish.
 */
#include <gtest/gtest.h>

#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/uiinput/UiFixture.h"

namespace engine {
namespace {

// Three 1000 px pages in a 1000 px wide view.
class PagedTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* view = Box("Pages", nullptr, {0, 500, 1000, 800});
        view->AddComponent<RectMask2D>();
        pages = view->AddComponent<PagedScrollView>();
        content = Box("Content", view, {0, 0, 3000, 800}, false);
        for (int i = 0; i < 3; ++i) Box("Page" + std::to_string(i), content, {1000.f * i, 0, 1000, 800});
        pages->SetContent(content->GetComponent<RectTransform>());
        changed = pages->onPageChanged.Connect([this](int p) { pageChanged.push_back(p); });
        // Connected before the first frame, and some tests compare these vectors without clearing
        // them, so the initial layout must not report a page.
        ended = pages->onSelectionChangeEnded.Connect([this](int p) { settled.push_back(p); });
        RunFrames(1);
    }
    void ExpectRestingOn(int page) {
        EXPECT_FALSE(pages->snapping());
        EXPECT_EQ(pages->currentPage(), page);
        // The content is 3000 px wide in a 1000 px view, which leaves 2000 px of travel. Page 1
        // sits at 1000 / 2000 = 0.5.
        EXPECT_NEAR(pages->horizontalNormalizedPosition(), page / 2.f, 1e-3f);
    }

    PagedScrollView* pages = nullptr;
    GameObject* content = nullptr;
    std::vector<int> pageChanged, settled;
    ScopedConnection changed, ended;
};

TEST_F(PagedTest, SwipesSnapToWholePages) {
    struct Case {
        const char* label;
        float dx;  // finger travel, + = to the right
        int frames;
        int expectPage;
    };
    // The cases build on each other and must stay in this order: each starts on the page where the
    // previous one ended. The slow long swipes move 10 px a frame and the flick 50 px a frame, so
    // the flick turns the page with only 150 px of travel.
    const Case cases[] = {
        {"slow swipe past the threshold turns the page", -400, 40, 1},
        {"short slow swipe springs back", -100, 20, 1},
        {"quick short flick turns the page", -150, 3, 2},
        {"no page past the last", -400, 40, 2},
        {"slow swipe back", 400, 40, 1},
    };
    int page = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        pageChanged.clear();
        settled.clear();
        Drag({500, 900}, {500 + c.dx, 900}, c.frames);
        RunSeconds(1);
        ExpectRestingOn(c.expectPage);
        // A swipe that ends on its starting page reports no page change, but it still reports that
        // the movement ended.
        EXPECT_EQ(pageChanged, c.expectPage == page ? std::vector<int>{} : std::vector<int>{c.expectPage});
        EXPECT_EQ(settled, std::vector<int>{c.expectPage});
        page = c.expectPage;
    }
}

TEST_F(PagedTest, GoToScreenAnimatesAndClampsBadPages) {
    pages->GoToScreen(2);
    // The new page is announced at once, before the view has moved. The end is announced only when
    // the animation is over.
    EXPECT_EQ(pageChanged, std::vector<int>{2});
    EXPECT_TRUE(settled.empty());
    RunFrames(2);
    EXPECT_TRUE(pages->snapping());
    const float midway = pages->horizontalNormalizedPosition();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    RunSeconds(1);
    ExpectRestingOn(2);
    EXPECT_EQ(settled, std::vector<int>{2});

    // Valid pages are 0 to 2. The bad number is logged and the view stays on page 2, with no
    // further entry in pageChanged.
    pages->GoToScreen(7, false);
    EXPECT_TRUE(log_.Contains("out of range", LogType::Error));
    RunFrames(1);
    ExpectRestingOn(2);
    pages->GoToScreen(0, false);
    // With false there is no animation, so one frame is enough to be at rest.
    RunFrames(1);
    ExpectRestingOn(0);
    EXPECT_EQ(pageChanged, (std::vector<int>{2, 0}));
}

TEST_F(PagedTest, AVerticalListOnAPageHandsSidewaysSwipesToThePages) {
    GameObject* page0 = content->Find("Page0");
    auto* listView = Box("List", page0, {0, 0, 1000, 800});
    listView->AddComponent<RectMask2D>();
    auto* list = listView->AddComponent<ScrollRect>();
    list->SetHorizontal(false);
    list->SetInertia(false);
    // The items are 2000 px high in an 800 px list, and -1200 + 2000 = 800 lines up their top
    // edges, so the list starts at normalized position 1.
    auto* items = Box("Items", listView, {0, -1200, 1000, 2000}, false);
    list->SetContent(items->GetComponent<RectTransform>());
    RunFrames(1);

    Drag({500, 900}, {500, 1100}, 10);  // up: the list scrolls, the pages stay
    EXPECT_LT(list->verticalNormalizedPosition(), 1.f);
    RunSeconds(1);
    ExpectRestingOn(0);

    // This starts over the list as well. The list does not scroll horizontally, so the drag goes
    // to the page view around it.
    Drag({500, 900}, {100, 900}, 40);  // sideways: the page turns
    RunSeconds(1);
    ExpectRestingOn(1);
    EXPECT_EQ(pageChanged, std::vector<int>{1});
}

}  // namespace
}  // namespace engine
