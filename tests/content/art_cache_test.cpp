#include "app/program_run.h"
#include "content/art_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using programtest::TempDir;

namespace {

engine::Texture Checker(int w, int h)
{
    engine::Texture t;
    t.width = w;
    t.height = h;
    t.repeat = true;
    t.pixels.resize(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    return t;
}

} // namespace

TEST(ArtCache, KeepsPixelsAndSamplingAcrossInstances)
{
    TempDir dir("sandmarch-art-");
    const std::string folder = (dir.path / "art-v").string();
    engine::Texture painted = Checker(6, 5);
    ASSERT_TRUE(ArtCache(folder).Store("Panel Cream 6x5", painted));
    engine::TexturePtr loaded = ArtCache(folder).Load("Panel Cream 6x5", {6, 5});
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pixels, painted.pixels);
    EXPECT_TRUE(loaded->repeat);
    EXPECT_EQ(loaded->name, "Panel Cream 6x5");
    // Read when drawn: the size and sampling come at once, the pixels with EnsurePixels.
    bool repainted = false;
    engine::TexturePtr later = ArtCache(folder).LoadWhenDrawn("Panel Cream 6x5", {6, 5},
                                                              [&](engine::Texture&) { repainted = true; });
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->width, 6);
    EXPECT_TRUE(later->repeat);
    EXPECT_TRUE(later->pixels.empty());
    later->EnsurePixels();
    EXPECT_EQ(later->pixels, painted.pixels);
    EXPECT_FALSE(repainted);
    // Only the finished file is left behind, no temporary one.
    for (const auto& e : fs::directory_iterator(folder)) EXPECT_EQ(e.path().extension(), ".art") << e.path();
}

// Whatever is wrong with a cache file, it reads as a miss (the art is painted again), never as a
// picture of the wrong size or with broken pixels.
TEST(ArtCache, DamagedForeignOrMismatchedFilesAreMisses)
{
    TempDir dir("sandmarch-art-");
    const std::string folder = dir.path.string();
    ArtCache cache(folder);
    const std::string key = "Icon Coin";
    struct Case
    {
        const char* what;
        void (*spoil)(const std::string& path);
        glm::ivec2 askedSize;
        bool headerIntact; // only reading the pixels shows the damage
    };
    const Case cases[] = {
        {"intact, asked at another size", [](const std::string&) {}, {6, 6}, false},
        {"one pixel byte flipped",
         [](const std::string& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             char c = 0;
             f.read(&c, 1);
             f.seekp(40);
             c = static_cast<char>(c ^ 0x40);
             f.write(&c, 1);
         },
         {6, 5},
         true},
        {"cut short", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 9); }, {6, 5}, false},
        {"empty", [](const std::string& p) { fs::resize_file(p, 0); }, {6, 5}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(cache.Store(key, Checker(6, 5)));
        c.spoil(cache.PathOf(key));
        EXPECT_EQ(cache.Load(key, c.askedSize), nullptr) << c.what;
        // Read when drawn, the damage is either seen at once or handed over for painting afresh.
        int repainted = 0;
        engine::TexturePtr later = cache.LoadWhenDrawn(key, c.askedSize, [&](engine::Texture& t) {
            ++repainted;
            EXPECT_TRUE(t.pixels.empty()) << c.what;
            t.pixels.assign(6 * 5 * 4, 7);
        });
        EXPECT_EQ(later != nullptr, c.headerIntact) << c.what;
        if (!later) continue;
        later->EnsurePixels();
        later->EnsurePixels();
        EXPECT_EQ(repainted, 1) << c.what;
        EXPECT_EQ(later->pixels, std::vector<uint8_t>(6 * 5 * 4, 7)) << c.what;
    }
    // A file that holds another key (as after a hash collision) is not taken for this one.
    ASSERT_TRUE(cache.Store("Icon Key", Checker(6, 5)));
    fs::copy_file(cache.PathOf("Icon Key"), cache.PathOf(key), fs::copy_options::overwrite_existing);
    EXPECT_EQ(cache.Load(key, {6, 5}), nullptr);
    EXPECT_EQ(cache.LoadWhenDrawn(key, {6, 5}, [](engine::Texture&) {}), nullptr);
}

TEST(ArtCache, AFolderThatCannotBeWrittenOnlyMisses)
{
    TempDir dir("sandmarch-art-");
    // A file where the folder should be.
    std::ofstream(dir.path / "blocked") << "x";
    ArtCache blocked((dir.path / "blocked" / "art").string());
    EXPECT_FALSE(blocked.Store("Icon Coin", Checker(4, 4)));
    EXPECT_EQ(blocked.Load("Icon Coin", {4, 4}), nullptr);
    ArtCache off("");
    EXPECT_FALSE(off.Store("Icon Coin", Checker(4, 4)));
    EXPECT_EQ(off.Load("Icon Coin", {4, 4}), nullptr);
    EXPECT_EQ(off.LoadWhenDrawn("Icon Coin", {4, 4}, [](engine::Texture&) {}), nullptr);
}
