#pragma once
// Size of the drawable area in pixels (the window, or the virtual screen of a headless run).
namespace engine {

class Screen
{
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height)
    {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

} // namespace engine
