#include "content/screens/screen_kit.h"

#include "engine/services/localization_service.h"
#include "engine/services/services.h"

namespace ScreenKit {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

GameObject& Rect(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size)
{
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return go;
}

engine::CanvasGroup& Screen(Scene& scene, const std::string& name, Transform& parent)
{
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.Stretch();
    auto& group = go.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    return group;
}

engine::Image& Picture(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, engine::SpritePtr sprite, glm::vec4 color)
{
    auto& image = Rect(scene, name, parent, anchor, position, size).AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Image& IconImage(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, float size, ::Icon icon)
{
    engine::Image& image =
        Picture(scene, name, parent, anchor, position, {size, size}, ArtLibrary::Shared().IconSprite(icon));
    image.preserveAspect = true;
    return image;
}

engine::Image& Board(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size, PanelStyle style)
{
    return Picture(scene, name, parent, anchor, position, size,
                   ArtLibrary::Shared().Panel(style, glm::ivec2(size), 48.0f));
}

engine::Text& Label(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    glm::vec4 color)
{
    auto& t = Rect(scene, name, parent, anchor, position, size).AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.bestFit = true;
    t.minFontSize = fontSize * 0.5f;
    t.color = color;
    // Light captions sit over sand, white stairs and bright buttons: a dark rim keeps them readable.
    if (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.5f) t.outline = kCaptionOutline;
    t.raycastTarget = false;
    return t;
}

engine::Button& FaceButton(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, ButtonStyle style, const std::string& caption,
                           float fontSize)
{
    GameObject& go = Rect(scene, name, parent, anchor, position, size);
    auto& face = go.AddComponent<engine::Image>();
    face.sprite = ArtLibrary::Shared().ButtonFace(style, glm::ivec2(size));
    auto& button = go.AddComponent<engine::Button>();
    if (!caption.empty())
        Label(scene, "Text", go.transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {size.x - 40.0f, size.y - 24.0f},
              caption, fontSize);
    return button;
}

engine::Text* CaptionOf(engine::Button& button)
{
    Transform& t = button.gameObject().transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.GetChild(i)->gameObject().name == "Text")
            return t.GetChild(i)->gameObject().GetComponent<engine::Text>();
    return nullptr;
}

std::string Word(std::string_view wordId) { return engine::Services::localization().GetText(wordId); }

} // namespace ScreenKit
