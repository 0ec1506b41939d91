/*
 * Finds buttons in a scene, either as a point to tap or as a full listing. LocateButton builds a
 * layout of its own and raycasts it, so its answer rests on what a touch would hit and not on
 * flags alone. ListButtons only reads the objects' state and uses ObjectPath to tell buttons with
 * the same name apart by their place in the tree.
 */
#include "engine/ui/button_directory.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

#include <algorithm>

namespace engine {

std::optional<glm::vec2> LocateButton(Scene& scene, std::string_view name)
{
    UiLayout layout;
    layout.Build(scene);
    const auto& selectables = layout.selectables();
    // Topmost first, so of two buttons with one name the one in front wins.
    for (auto it = selectables.rbegin(); it != selectables.rend(); ++it) {
        auto* button = dynamic_cast<Button*>(it->selectable);
        if (!button || button->gameObject().name != name || !button->IsClickable()) continue;
        // Group alpha does not stop touches, so an invisible button has to be ruled out here.
        if (EffectiveGroupState(button->gameObject()).alpha <= 0.0f) continue;
        auto* rt = button->GetComponent<RectTransform>();
        glm::vec2 centre = rt ? rt->worldRect().center() : glm::vec2(button->transform().position());
        const UiGraphicEntry* hit = layout.Raycast(centre);
        // The graphic hit may be another one than the button's own, as long as its touches go to
        // this button. If something else takes them, the search goes on to the next button of that
        // name.
        if (hit && UiLayout::HandlerFor(*hit->graphic) == button) return centre;
    }
    return std::nullopt;
}

std::string ObjectPath(const GameObject& object)
{
    // Names are gathered from the object up to the root, then joined in reverse.
    std::vector<const std::string*> names;
    for (const Transform* t = &object.transform(); t; t = t->parent()) names.push_back(&t->gameObject().name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::vector<ButtonListing> ListButtons(const Scene& scene)
{
    std::vector<ButtonListing> list;
    for (const auto& go : scene.objects()) {
        if (go->destroyPending()) continue;
        for (Button* b : go->GetComponents<Button>()) {
            if (b->destroyPending()) continue;
            ButtonListing l;
            l.button = Ref<Button>(b);
            l.path = ObjectPath(*go);
            l.handlerCount = b->onClick.listenerCount();
            l.active = b->isActiveAndEnabled();
            l.clickable = b->IsClickable();
            list.push_back(std::move(l));
        }
    }
    return list;
}

} // namespace engine
