// Paints the program's icon, the shop portrait of the first soldier on its round badge, at every
// size the desktop asks for, as hicolor/NxN/apps/NAME.png under the given folder. Run by the build;
// each size is painted at its own resolution, so small icons get crisp edges, not a blurred copy.
#include "content/art_palette.h"
#include "content/character_looks.h"
#include "content/portrait_painter.h"
#include "content/sdf_canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool WritePng(const SdfCanvas& canvas, const std::filesystem::path& path)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(canvas.width()) * canvas.height() * 4);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            glm::vec4 c = glm::clamp(canvas.Pixel(x, y), 0.0f, 1.0f);
            // A fully clear pixel is stored as clear black, so the file does not depend on what
            // colour the painter left under it.
            if (c.a <= 0.0f) c = glm::vec4(0.0f);
            for (int i = 0; i < 4; ++i) rgba.push_back(static_cast<std::uint8_t>(std::lround(c[i] * 255.0f)));
        }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.c_str(), canvas.width(), canvas.height(), 4, rgba.data(),
                          canvas.width() * 4) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: make_icons OUTPUT_FOLDER NAME SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    const CharacterLook& look = CharacterLooks::Soldiers().front();
    for (int i = 3; i < argc; ++i) {
        std::string_view text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 8 || size > 4096) {
            std::cerr << "make_icons: '" << text << "' is not an icon size (8 to 4096 pixels)\n";
            return 2;
        }
        SdfCanvas canvas(size, size);
        PortraitPainter::Paint(look, canvas);
        // The shop shows the badge on a panel; on a desktop it sits on any colour, so it gets the
        // house ink outline to stand out from light backgrounds too.
        const float k = static_cast<float>(size) / 256.0f;
        canvas.Stroke(SdfShape::Circle(glm::vec2(128.0f) * k, 120.0f * k), std::max(1.0f, 7.0f * k),
                      ArtPalette::kInk);
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path file = out / "hicolor" / folder / "apps" / (name + ".png");
        if (!WritePng(canvas, file)) {
            std::cerr << "make_icons: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}
