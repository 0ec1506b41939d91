/*
 * Loads the gallery scene, steps it one page duration at a time and checks that exactly one page
 * is visible at each step, that the sequence wraps back to the first page, and that no warning or
 * error was logged.
 */
#include "engine/core/log.h"
#include "engine/test_support.h"
#include "tools/gallery_director.h"
#include "tools/gallery_scene.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(GalleryScene, ShowsEveryPageInTurnWithoutComplaint)
{
    // Zeroed before the scene loads, so the final checks also cover building it.
    Log::ResetCounts();
    enginetest::SceneFixture f;
    f.scene.SetBuilder([](Scene& s, int) { GalleryScene::Build(s); });
    f.scene.LoadSceneNow(2);
    f.Frames(1);
    GalleryDirector* director = f.scene.FindObjectOfType<GalleryDirector>();
    ASSERT_NE(director, nullptr);
    const int pages = static_cast<int>(director->pages.size());
    EXPECT_GE(pages, 6);
    for (int page = 0; page < pages; ++page) {
        EXPECT_EQ(director->currentPage(), page);
        int shown = 0;
        for (const GalleryDirector::Page& p : director->pages)
            shown += (p.root && p.root->activeSelf()) || (p.overlay && p.overlay->activeSelf());
        EXPECT_EQ(shown, 1) << "page " << page;
        f.Frames(static_cast<int>(GalleryScene::kPageSeconds * 60.0f));
    }
    EXPECT_EQ(director->currentPage(), 0);
    EXPECT_EQ(Log::WarningCount(), 0);
    EXPECT_EQ(Log::ErrorCount(), 0);
}
