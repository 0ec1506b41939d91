/*
 * Draws instanced meshes and interface quads with OpenGL ES 3, keeping GPU copies of the data they
 * come from. BeginFrame clears, DrawView and DrawUi draw on top in call order, and EndFrame closes
 * the frame. Meshes and textures are cached by address, uploaded again when their version differs,
 * and released by a periodic sweep once their owners are gone. With a present function set,
 * EndFrame merely starts the driver and the next BeginFrame shows the result. The GL context must
 * be current for the drawing calls, and also for creation and destruction.
 */
#include "engine/render/gles_render_backend.h"

#include "engine/core/log.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace engine {
namespace {

constexpr int kSweepInterval = 300; // frames between releases of GL objects whose data died

// Buffers are filled in pieces of at most this many bytes. A driver that runs GL calls on a thread
// of its own (Mesa's GL thread) copies a small update into its queue and goes on, but waits for
// everything queued before a large one to be done: the game's thread would wait for the driver to
// finish the frame's 3D view before its interface could be drawn.
constexpr GLsizeiptr kUploadPiece = 4096;

// Gives the buffer bound to `target` `bytes` bytes of new storage (the old storage goes to the
// driver, which may still be reading it) and fills it from `data`.
void FillBuffer(GLenum target, GLsizeiptr bytes, const void* data, GLenum usage)
{
    // Null data allocates without copying, and the loop then fills the storage: 10000 bytes go as
    // 4096, 4096 and 1808. For zero bytes the loop does not run, so `data` may be null then.
    glBufferData(target, bytes, nullptr, usage);
    const auto* from = static_cast<const uint8_t*>(data);
    for (GLsizeiptr at = 0; at < bytes; at += kUploadPiece)
        glBufferSubData(target, at, std::min(kUploadPiece, bytes - at), from + at);
}

// The mesh shaders are compiled once per kind of material in use (see MeshVariant): a software
// rasteriser runs every instruction and every branch of a fragment shader for every pixel, so each
// variant carries only what its material needs. Above all, only transparent variants may discard:
// a shader that can discard makes the rasteriser test depth after shading instead of before, and
// the pixels of the sand hidden behind soldiers would be shaded all the same.
constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_row0;
layout(location = 5) in vec4 i_row1;
layout(location = 6) in vec4 i_row2;
layout(location = 7) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec2 u_textureScale;
uniform vec3 u_lightDirection;
#ifdef LIT
out float v_diffuse; // cosine between the surface's normal and the way to the light, unclamped
#endif
#if defined(TEXTURE) || defined(RADIAL)
out vec2 v_uv;
#endif
out vec4 v_color;
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
#ifdef LIT
    // For a model matrix R·S the normal matrix is R·S⁻¹ = M·S⁻²; S² is the squared column lengths.
    vec3 c0 = vec3(i_row0.x, i_row1.x, i_row2.x);
    vec3 c1 = vec3(i_row0.y, i_row1.y, i_row2.y);
    vec3 c2 = vec3(i_row0.z, i_row1.z, i_row2.z);
    vec3 n = a_normal / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
    n = vec3(dot(i_row0.xyz, n), dot(i_row1.xyz, n), dot(i_row2.xyz, n));
    float len = length(n);
    v_diffuse = dot(len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0), -u_lightDirection);
#endif
#ifdef TEXTURE
    v_uv = a_uv * u_textureScale;
#elif defined(RADIAL)
    v_uv = a_uv * 2.0 - 1.0;
#endif
#ifdef VERTEX_COLORS
    v_color = i_color * a_color;
#else
    v_color = i_color;
#endif
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// There is no #version line here or in the vertex shader: it must come before the defines, so
// ProgramOf puts both in front. Emission is added after the lighting, so it shows at full strength
// in the dark. With DOUBLE_SIDED the cosine changes sign on back faces, as if the normal pointed
// the other way.
constexpr const char* kMeshFragmentShader = R"(
precision highp float;
#ifdef LIT
in float v_diffuse;
#endif
#if defined(TEXTURE) || defined(RADIAL)
in vec2 v_uv;
#endif
in vec4 v_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_texture;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 fragColor;
void main() {
    vec4 c = u_color * v_color;
#if defined(TEXTURE) && TEXTURE == 1
    c *= texture(u_texture, v_uv);
#elif defined(TEXTURE) && TEXTURE == 2
    c.a *= texture(u_texture, v_uv).r;
#endif
#ifdef RADIAL
    // A soft disc over the quad, as a smoothstep of the distance from its centre.
    float a = clamp(1.0 - length(v_uv), 0.0, 1.0);
    c.a *= a * a * (3.0 - 2.0 * a);
#endif
#ifdef LIT
    float diffuse = v_diffuse;
#ifdef DOUBLE_SIDED
    if (!gl_FrontFacing) diffuse = -diffuse;
#endif
    c.rgb *= u_ambient + u_lightColor * max(diffuse, 0.0);
#endif
    c.rgb += u_emission;
#ifdef TRANSPARENT
    if (c.a < 0.004) discard;
    fragColor = c;
#else
    fragColor = vec4(c.rgb, 1.0);
#endif
}
)";

// Positions arrive in window pixels from the bottom left, which is also how clip space runs, so no
// axis is flipped: on a window 800 wide, x = 600 becomes 0.5.
constexpr const char* kUiVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_rect;
layout(location = 4) in float a_radius;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_rect;
out float v_radius;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_rect = a_rect;
    v_radius = a_radius;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_rect;
in float v_radius;
uniform int u_textureMode;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    vec4 c = v_color;
    if (u_textureMode == 1) c *= texture(u_texture, v_uv);
    else if (u_textureMode == 2) c.a *= texture(u_texture, v_uv).r;
    if (v_radius > 0.0) {
        // Signed distance to the rounded rectangle, in pixels; one pixel of antialiasing.
        vec2 q = abs(gl_FragCoord.xy - v_rect.xy) - v_rect.zw + vec2(v_radius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_radius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// One interleaved vertex as it lies in the buffer. The field sizes and offsets must agree with the
// attribute pointers set in Upload, whose locations 0 to 3 are those of the mesh vertex shader.
struct MeshVertex
{
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Returns 0 with the driver's message in `error` when the source does not compile; the shader
// object is deleted then, so the caller has nothing to release. Messages are cut to fit the log
// array.
GLuint Compile(GLenum type, const char* source, std::string& error)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a program the caller must delete, or 0 with `error` filled; on each failing path the
// objects made so far are deleted here.
GLuint Link(const std::string& vs, const std::string& fs, std::string& error)
{
    GLuint v = Compile(GL_VERTEX_SHADER, vs.c_str(), error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs.c_str(), error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // A shader attached to a program is merely marked by this call and goes away with the program,
    // so deleting both before the link status is read does no harm.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// What a mesh shader has to do for a material, as the defines it is compiled with.
struct MeshVariant
{
    // Each flag has a bit of its own, so a combination serves directly as an index into
    // meshPrograms: a lit material with a coverage texture is 1 + 4 = 5.
    enum Bit : uint32_t
    {
        kLit = 1,
        kColorTexture = 2, // the texture multiplies the colour
        kMaskTexture = 4,  // the texture's red channel is coverage
        kVertexColors = 8,
        kTransparent = 16,
        kDoubleSided = 32, // lit from both sides
        kRadial = 64,
    };
    // Seven bits give the values 0 to 127. Adding a flag means doubling this, or ProgramOf would
    // index past the end of its array.
    static constexpr size_t kCount = 128;
    uint32_t bits = 0;

    // textureMode: 0 none, 1 colour, 2 coverage mask.
    static MeshVariant Of(const Material& m, int textureMode)
    {
        MeshVariant v;
        if (m.lit) v.bits |= kLit;
        // An unlit material has no diffuse term to flip, so it shares the single-sided program;
        // DrawView turns culling off for it all the same.
        if (m.lit && m.doubleSided) v.bits |= kDoubleSided;
        if (textureMode == 1) v.bits |= kColorTexture;
        if (textureMode == 2) v.bits |= kMaskTexture;
        if (m.useVertexColors) v.bits |= kVertexColors;
        if (m.transparent) v.bits |= kTransparent;
        if (m.radialFalloff) v.bits |= kRadial;
        return v;
    }

    // The two TEXTURE lines would define one macro twice with different values. Of takes a single
    // textureMode and so sets at most one of those bits; code that fills `bits` by hand has to
    // keep to that.
    std::string Defines() const
    {
        std::string d;
        if (bits & kLit) d += "#define LIT\n";
        if (bits & kColorTexture) d += "#define TEXTURE 1\n";
        if (bits & kMaskTexture) d += "#define TEXTURE 2\n";
        if (bits & kVertexColors) d += "#define VERTEX_COLORS\n";
        if (bits & kTransparent) d += "#define TRANSPARENT\n";
        if (bits & kDoubleSided) d += "#define DOUBLE_SIDED\n";
        if (bits & kRadial) d += "#define RADIAL\n";
        return d;
    }
};

} // namespace

// Owns the GL objects behind the backend and the little state that outlives a call. The caches
// fill on first use, from DrawView and DrawUi.
struct GlesRenderBackend::Impl
{
    struct GpuMesh
    {
        // Weak, so the cache does not keep a mesh alive. It also tells a new mesh from a dead one
        // whose address it got, which the map's key alone cannot.
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture
    {
        std::weak_ptr<Texture> owner;
        uint64_t version = 0;
        GLuint id = 0;
    };
    struct MeshProgram
    {
        GLuint id = 0;
        // Set after a failed build, so that a broken variant is not compiled again for each batch
        // that asks for it.
        bool failed = false;
        uint64_t viewSerial = 0; // the view whose camera and light its uniforms hold
        GLint viewProjection, textureScale, color, emission, texture, lightDirection, lightColor, ambient;
    };
    std::array<MeshProgram, MeshVariant::kCount> meshPrograms;
    // Raised by DrawView before it is compared, so the 0 of a freshly linked program never matches
    // and its uniforms get set.
    uint64_t viewSerial = 0;
    struct UiProgram
    {
        GLuint id = 0;
        GLint screenSize, textureMode, texture;
    } ui;

    // The raw pointers are just keys and may outlive what they point to, so they must not be
    // dereferenced; `owner` says whether the data still exists.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    GLuint instanceBuffer = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // How many quads the interface's index buffer covers. It only grows, since a longer index
    // buffer serves a shorter list as well.
    size_t uiIndexQuads = 0;
    glm::ivec2 frameSize{1, 1};
    int frame = 0;
    bool loggedGlError = false;
    std::function<void()> present;
    bool framePending = false; // drawn, flushed and not shown yet

    // Also runs when Init fails halfway. Names that were never created are 0, and the GL delete
    // calls ignore 0, so no case needs telling apart.
    ~Impl()
    {
        for (auto& [key, m] : meshes) Release(m);
        for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &uiIbo);
        glDeleteVertexArrays(1, &uiVao);
        for (MeshProgram& p : meshPrograms) glDeleteProgram(p.id);
        glDeleteProgram(ui.id);
    }

    // Clears the record after deleting, so no stale GL name stays behind; a zero `vao` is what
    // makes Upload create the objects anew.
    static void Release(GpuMesh& m)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m = {};
    }

    // The program of one variant, linked on first use; null when it cannot be built (logged once).
    MeshProgram* ProgramOf(MeshVariant variant, std::string& error)
    {
        MeshProgram& p = meshPrograms[variant.bits];
        // For a variant that failed earlier `error` is left as it was. DrawView passes an empty
        // string and logs only when text comes back, which is how one failure gives one message.
        if (p.id || p.failed) return p.id ? &p : nullptr;
        const std::string defines = variant.Defines();
        p.id = Link("#version 300 es\n" + defines + kMeshVertexShader,
                    "#version 300 es\n" + defines + kMeshFragmentShader, error);
        if (!p.id) {
            p.failed = true;
            return nullptr;
        }
        // A uniform that the variant's defines leave unused has location -1, and the glUniform
        // calls ignore -1. DrawView can therefore set the same list for whichever variant it uses.
        auto u = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
        p.viewProjection = u("u_viewProjection");
        p.textureScale = u("u_textureScale");
        p.color = u("u_color");
        p.emission = u("u_emission");
        p.texture = u("u_texture");
        p.lightDirection = u("u_lightDirection");
        p.lightColor = u("u_lightColor");
        p.ambient = u("u_ambient");
        return &p;
    }

    // Returns false with `error` filled when a program does not link or GL reports an error;
    // Create then drops the whole object. The buffers made here are still empty and get their
    // storage while drawing.
    bool Init(std::string& error)
    {
        // The most common variant is built now: a context that cannot run it is found at start-up.
        if (!ProgramOf(MeshVariant::Of(Material{}, 0), error)) return false;
        ui.id = Link(kUiVertexShader, kUiFragmentShader, error);
        if (!ui.id) return false;
        auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
        ui.screenSize = u(ui.id, "u_screenSize");
        ui.textureMode = u(ui.id, "u_textureMode");
        ui.texture = u(ui.id, "u_texture");

        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The attribute numbers below are the layout locations in kUiVertexShader, and each offset
        // is taken from UiVertex, so a field added there needs a pointer here and an input in the
        // shader.
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, rect)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, cornerRadius)));
        // The index buffer's binding is stored in the vertex array, so it is made while uiVao is
        // bound and comes back with it. The GL_ARRAY_BUFFER binding is not stored; the pointers
        // above have already captured uiVbo.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBindVertexArray(0);
        GLenum e = glGetError();
        if (e != GL_NO_ERROR) {
            error = "GL error " + std::to_string(e) + " while setting up the renderer";
            return false;
        }
        return true;
    }

    // Returns the GPU copy of a mesh, uploading it when it is new or its version differs, and null
    // when it has no triangle to draw. `source` must not be null. The pointer holds until Sweep
    // erases the entry: an unordered_map does not move its elements when it grows.
    GpuMesh* Upload(const MeshPtr& source)
    {
        GpuMesh& m = meshes[source.get()];
        // The entry may have been made for a mesh that died and whose address was given to this
        // one. Comparing the owners catches that even if both versions are equal.
        bool same = !m.owner.expired() && m.owner.lock() == source;
        if (same && m.version == source->version) return m.indexCount > 0 ? &m : nullptr;
        // The vertex layout is the same for each mesh, so it is set up once. A later version, or
        // another mesh at the same address, replaces just the contents of the buffers.
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(MeshVertex, color)));
            // Attributes 4 to 7 advance once per instance instead of once per vertex. Where they
            // read from depends on the batch, so DrawView sets their pointers before each draw.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (GLuint i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(4 + i);
                glVertexAttribDivisor(4 + i, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBindVertexArray(0);
        }
        m.owner = source;
        m.version = source->version;

        const Mesh& s = *source;
        // A mesh without normals (walls built from outlines, for one) still shades sensibly.
        std::vector<glm::vec3> computed;
        // `computed` is declared outside the branch because this pointer may end up referring to
        // it until the vertices are filled. The normals are worked out on a copy, which leaves the
        // source mesh as it was.
        const std::vector<glm::vec3>* normals = &s.normals;
        if (s.normals.size() != s.vertices.size()) {
            Mesh copy;
            copy.vertices = s.vertices;
            copy.triangles = s.triangles;
            copy.RecalculateNormals();
            computed = std::move(copy.normals);
            normals = &computed;
        }
        std::vector<MeshVertex> vertices(s.vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            MeshVertex& v = vertices[i];
            std::memcpy(v.position, &s.vertices[i], sizeof v.position);
            std::memcpy(v.normal, &(*normals)[i], sizeof v.normal);
            // Missing coordinates read as zero and missing colours as white, which changes nothing
            // when the shader multiplies by it. Arrays shorter than the vertex list are thus
            // accepted.
            glm::vec2 uv = i < s.uvs.size() ? s.uvs[i] : glm::vec2(0.0f);
            glm::vec4 color = i < s.colors.size() ? s.colors[i] : glm::vec4(1.0f);
            std::memcpy(v.uv, &uv, sizeof v.uv);
            std::memcpy(v.color, &color, sizeof v.color);
        }
        // Indices past the vertex array would read outside the buffer on the GPU: drop those triangles.
        std::vector<uint32_t> indices;
        indices.reserve(s.triangles.size());
        size_t dropped = 0;
        // The bound leaves out an incomplete triangle at the end: 8 indices give the triangles at
        // 0 and 3, and the last two are ignored.
        for (size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
            uint32_t a = s.triangles[i], b = s.triangles[i + 1], c = s.triangles[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
                ++dropped;
                continue;
            }
            indices.insert(indices.end(), {a, b, c});
        }
        if (dropped)
            Log::Warning(LogChannel::Render,
                         "mesh '" + s.name + "': " + std::to_string(dropped) +
                             " triangles name vertices it does not have; they are not drawn");
        // Unbound first, because binding an index buffer while a vertex array is bound would store
        // it there, replacing the one that array draws with.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        FillBuffer(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                   vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        FillBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m.indexCount = static_cast<GLsizei>(indices.size());
        return m.indexCount > 0 ? &m : nullptr;
    }

    // Returns the GL name of a texture, uploading it when it is new or its version differs. An
    // upload leaves the texture bound and a cache hit does not, so code that wants to sample it
    // must go through BindTexture.
    GLuint TextureOf(const TexturePtr& source)
    {
        GpuTexture& t = textures[source.get()];
        bool same = !t.owner.expired() && t.owner.lock() == source;
        if (same && t.version == source->version) return t.id;
        if (!t.id) glGenTextures(1, &t.id);
        // Called before the version, size and pixels are read, so that the record and the upload
        // below see its result.
        source->EnsurePixels();
        t.owner = source;
        t.version = source->version;
        const Texture& s = *source;
        const bool r8 = s.format == TextureFormat::R8;
        // Negative sizes count as 0, since converting them to size_t would give a huge number. A
        // 64 by 32 image needs 8192 bytes in colour and 2048 as R8.
        const size_t needed = static_cast<size_t>(std::max(s.width, 0)) *
                              static_cast<size_t>(std::max(s.height, 0)) * (r8 ? 1u : 4u);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Rows are packed without padding. At GL's default alignment of 4, an R8 image 5 pixels
        // wide would be read as if each row took 8 bytes, slanting the picture and running past
        // the array.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL takes the size on trust and would read beyond a short array, so such a texture
        // becomes a single white pixel. In R8 the first byte alone is used and means full
        // coverage.
        if (s.width <= 0 || s.height <= 0 || s.pixels.size() < needed) {
            Log::Warning(LogChannel::Render,
                         "texture '" + s.name + "' has fewer pixels than its size; drawn white");
            const uint8_t white[4] = {255, 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, 1, 1, 0, r8 ? GL_RED : GL_RGBA,
                         GL_UNSIGNED_BYTE, white);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, s.width, s.height, 0, r8 ? GL_RED : GL_RGBA,
                         GL_UNSIGNED_BYTE, s.pixels.data());
        }
        GLint filter = s.linearFilter ? GL_LINEAR : GL_NEAREST;
        GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // No smaller mip levels are uploaded. GL's default minifying filter expects them and would
        // treat the texture as incomplete, so this has to be set even where the filter is of no
        // interest.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return t.id;
    }

    // 0 none, 1 colour, 2 coverage mask
    int BindTexture(const TexturePtr& texture, bool forceMask)
    {
        // Without a texture the binding on unit 0 stays as it was; mode 0 tells the shaders not to
        // sample it.
        if (!texture) return 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(texture));
        // An R8 texture counts as coverage even when the caller did not ask for it: sampled as a
        // colour it would have red and nothing else.
        return forceMask || texture->format == TextureFormat::R8 ? 2 : 1;
    }

    // Releases the GL objects whose mesh or texture has been destroyed. Entries with a living
    // owner stay however long they go unused. Erasing returns the next iterator, so the loops step
    // forward by hand only when they keep an entry.
    void Sweep()
    {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Takes one pending error per call. It goes on asking after the first report, so later errors
    // are cleared silently and do not fill the log frame after frame.
    void CheckErrors()
    {
        GLenum e = glGetError();
        if (e != GL_NO_ERROR && !loggedGlError) {
            loggedGlError = true;
            Log::Error(LogChannel::Render,
                       "GL error " + std::to_string(e) + " while drawing (reported once)");
        }
    }
};

// Returns null with the reason in `error` when the context cannot run the shaders or set up the
// buffers; whatever Init had created is deleted with `impl`.
std::unique_ptr<GlesRenderBackend> GlesRenderBackend::Create(std::string& error)
{
    auto impl = std::make_unique<Impl>();
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<GlesRenderBackend>(new GlesRenderBackend(std::move(impl)));
}

GlesRenderBackend::GlesRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlesRenderBackend::~GlesRenderBackend()
{
    // The last frame drawn is shown too, as it would have been without the deferral.
    if (impl_->framePending) impl_->present();
}

// Entries whose owner has died are counted until the next Sweep, so this number may lag behind the
// meshes in use.
size_t GlesRenderBackend::cachedMeshCount() const { return impl_->meshes.size(); }
size_t GlesRenderBackend::cachedTextureCount() const { return impl_->textures.size(); }

// An empty function means that showing the frame is left to the caller: EndFrame then defers
// nothing and checks for errors itself.
void GlesRenderBackend::SetPresent(std::function<void()> present) { impl_->present = std::move(present); }

void GlesRenderBackend::BeginFrame(glm::ivec2 size, glm::vec4 clearColor)
{
    // The finished frame is still in the framebuffer, so it has to be shown before the clear below
    // wipes it. The flag drops first, so one frame is not shown twice.
    if (impl_->framePending) {
        impl_->framePending = false;
        impl_->present();
        // The driver has done all of that frame's work now: asking for its errors costs no wait.
        impl_->CheckErrors();
    }
    // A window reported as 0 by 0 is treated as 1 by 1, which keeps the interface shader from
    // dividing by zero and gives ReadPixels at least one pixel.
    impl_->frameSize = glm::max(size, glm::ivec2(1));
    glViewport(0, 0, impl_->frameSize.x, impl_->frameSize.y);
    // glClear obeys the scissor rectangle and the write masks, so these are opened first; anything
    // left over from other drawing would make the clear skip part of the frame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera's view into its rectangle, keeping the batches in the order given. Transparent
// batches write no depth, so opaque ones must come before them in the list, or they would paint
// over what lies in front.
void GlesRenderBackend::DrawView(const RenderView& view)
{
    Impl& g = *impl_;
    const glm::ivec4 vp = view.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // glClear ignores the viewport but not the scissor, so this is what confines the clear to the
    // view's own rectangle, for instance when a model is shown inside the interface.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    if (view.clearColor) {
        glClearColor(view.clearColorValue.r, view.clearColorValue.g, view.clearColorValue.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // The colours already there stay as the background. The depths must go, or objects of an
        // earlier view could hide those of this one.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (view.batches.empty()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our world is left-handed: a triangle whose cross(b − a, c − a) faces the viewer appears clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // × 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Meshes and textures that are new or changed are uploaded before anything is drawn, so that a
    // large upload never waits for draws queued before it.
    for (const DrawBatch& batch : view.batches) {
        if (!batch.mesh || !batch.material || batch.instanceCount == 0) continue;
        g.Upload(batch.mesh);
        if (batch.material->texture) g.TextureOf(batch.material->texture);
    }
    // Stream every instance of the view once; batches point into it.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(view.instances.size() * sizeof(InstanceData));
    // FillBuffer writes to whatever is bound, and the uploads above have bound mesh buffers, so
    // the instance buffer is bound after them.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    FillBuffer(GL_ARRAY_BUFFER, bytes, view.instances.data(), GL_STREAM_DRAW);

    // Makes the stored serial of each program out of date, so the first batch that uses one in
    // this view sends the new camera and light.
    ++g.viewSerial;
    Impl::MeshProgram* current = nullptr;
    for (const DrawBatch& batch : view.batches) {
        if (!batch.mesh || !batch.material || batch.instanceCount == 0) continue;
        // Normally just a lookup by now, as the loop above has uploaded the mesh. Null means that
        // it has no valid triangles.
        Impl::GpuMesh* m = g.Upload(batch.mesh);
        if (!m) continue;
        const Material& mat = *batch.material;
        // Comes before the program is chosen, because the texture's format decides between the
        // colour and the coverage variant.
        const int textureMode = g.BindTexture(mat.texture, false);
        std::string error;
        Impl::MeshProgram* program = g.ProgramOf(MeshVariant::Of(mat, textureMode), error);
        if (!program) {
            if (!error.empty())
                Log::Error(LogChannel::Render, "material '" + mat.name + "' is not drawn: " + error);
            continue;
        }
        if (program != current) {
            current = program;
            glUseProgram(program->id);
            // Uniform values belong to a program and survive switching away from it. When two
            // variants alternate within a view, each gets the camera and light once, and the
            // material's values below for each batch.
            if (program->viewSerial != g.viewSerial) {
                program->viewSerial = g.viewSerial;
                glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
                glUniform3fv(program->lightDirection, 1, &view.lightDirection[0]);
                glUniform3fv(program->lightColor, 1, &view.lightColor[0]);
                glUniform3fv(program->ambient, 1, &view.ambientColor[0]);
                glUniform1i(program->texture, 0);
            }
        }
        if (mat.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // Transparent surfaces are still tested against the depth of opaque ones but leave none of
        // their own, so one does not cut a hole into another drawn after it.
        if (mat.transparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniform4fv(program->color, 1, &mat.color[0]);
        glUniform3fv(program->emission, 1, &mat.emission[0]);
        glUniform2fv(program->textureScale, 1, &mat.textureScale[0]);

        glBindVertexArray(m->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
        // GLES 3.0 has no draw call that starts at a given instance, so the start goes into the
        // attribute pointers. For a batch whose first instance is 10, attribute 6 (i = 2) begins
        // 10 strides plus 32 bytes into the buffer. The pointers capture the buffer bound at that
        // moment, hence the bind just above.
        const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(InstanceData);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
    }
    // Hands the next pass a plain state: the whole window, no scissor, no blending, and depth
    // writes on so that a later clear reaches the depth buffer.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g.frameSize.x, g.frameSize.y);
}

// Draws the interface's quads over what the frame holds so far, batch by batch in list order, so
// later ones cover earlier ones. The vertices come in groups of four, and a batch names its range
// by quad number.
void GlesRenderBackend::DrawUi(const UiPass& pass)
{
    Impl& g = *impl_;
    if (pass.batches.empty()) return;
    const size_t quads = pass.vertices.size() / 4;
    // The index pattern does not depend on the quads' contents, so it is rebuilt only when a frame
    // has more quads than any before. Quad 2 starts at vertex 8 and gives the triangles 8, 9, 10
    // and 8, 10, 11.
    if (quads > g.uiIndexQuads) {
        std::vector<uint32_t> indices;
        indices.reserve(quads * 6);
        for (uint32_t q = 0; q < quads; ++q) {
            uint32_t s = q * 4;
            indices.insert(indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
        }
        // Binding the vertex array also brings back its index buffer, which is the one the next
        // call fills.
        glBindVertexArray(g.uiVao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        g.uiIndexQuads = quads;
    }
    glViewport(0, 0, g.frameSize.x, g.frameSize.y);
    // Order alone decides what covers what here, and a quad may be wound either way, so depth
    // testing and culling are off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.ui.id);
    glm::vec2 screen(g.frameSize);
    glUniform2fv(g.ui.screenSize, 1, &screen[0]);
    glUniform1i(g.ui.texture, 0);
    for (const UiBatch& batch : pass.batches)
        if (batch.texture) g.TextureOf(batch.texture); // uploads first, as for the 3D view
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(pass.vertices.size() * sizeof(UiVertex));
    FillBuffer(GL_ARRAY_BUFFER, bytes, pass.vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : pass.batches) {
        // A negative width marks a batch without clipping. A width of 0 is a real rectangle that
        // lets nothing through.
        if (batch.scissor.z >= 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(batch.scissor.x, batch.scissor.y, batch.scissor.z, batch.scissor.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1i(g.ui.textureMode, g.BindTexture(batch.texture, batch.alphaMask));
        // The last argument is an offset in bytes into the index buffer: a batch that starts at
        // quad 3 begins at 3 × 6 × 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Depth writes go back on because glClear obeys the mask too.
    glDepthMask(GL_TRUE);
}

// Copies the frame as tightly packed RGBA rows. On failure `rgba` is untouched, though `size` is
// already set. When showing is deferred, the frame can still be read after EndFrame, until the
// next BeginFrame shows it. The call waits for the GPU to finish drawing.
bool GlesRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size)
{
    size = impl_->frameSize;
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads from the bottom row up; images are stored from the top. The frame is opaque.
    rgba.resize(raw.size());
    // In a frame 3 rows high, image row 0 takes GL's row 2, row 1 stays in place and row 2 takes
    // GL's row 0.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(size.y - 1 - y) * row],
                    row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void GlesRenderBackend::EndFrame()
{
    if (impl_->present) {
        // Starts the driver on the frame now; it is shown when the next one begins, and its errors
        // are asked for then.
        glFlush();
        impl_->framePending = true;
    } else {
        impl_->CheckErrors();
    }
    // Counting before the test puts the first sweep at the end of frame 300 rather than the first.
    // Data that dies right after a sweep keeps its GL memory until the next one.
    if (++impl_->frame % kSweepInterval == 0) impl_->Sweep();
}

} // namespace engine
