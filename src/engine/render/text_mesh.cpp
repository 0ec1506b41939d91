#include "engine/render/text_mesh.h"

namespace engine {
namespace {

// Glyphs come from the atlas rung of this size and are scaled to `size`; large enough to stay sharp
// on a label that fills a good part of the screen.
constexpr float kLayoutPixels = 96.0f;

} // namespace

const MeshPtr& TextMesh::mesh() const
{
    if (mesh_ && builtText_ == text && builtSize_ == size && builtAnchor_ == anchor) return mesh_;
    builtText_ = text;
    builtSize_ = size;
    builtAnchor_ = anchor;
    mesh_.reset();
    if (text.empty() || !Font::Default()) return mesh_;

    std::vector<GlyphQuad> quads = LayoutText(text, kLayoutPixels, anchor, Rect{});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "TextMesh";
    const float scale = size / kLayoutPixels;
    for (const GlyphQuad& q : quads) {
        uint32_t s = static_cast<uint32_t>(mesh->vertices.size());
        glm::vec2 lo = q.min * scale, hi = q.max * scale;
        // uvMin is the glyph's top left in the atlas, whose rows run from the top.
        mesh->vertices.insert(mesh->vertices.end(),
                              {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
        mesh->uvs.insert(
            mesh->uvs.end(),
            {{q.uvMin.x, q.uvMax.y}, {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}});
        mesh->triangles.insert(mesh->triangles.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    }
    mesh->normals.assign(mesh->vertices.size(), glm::vec3(0, 0, -1));
    mesh->MarkChanged();
    mesh_ = std::move(mesh);
    return mesh_;
}

} // namespace engine
