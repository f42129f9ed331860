/*
 * Draws a frame with OpenGL ES 3.0 level calls: meshes, blob shadows and billboards for each
 * camera view, then the UI, into offscreen targets that are finally copied to the window. Create
 * needs a current context and builds the shared buffers and two built-in textures; programs,
 * targets and GPU copies of meshes and pictures are made on first use. Copies of meshes and
 * material textures hang on their Mesh or Texture and are matched by generation and version, while
 * UI and billboard pictures live in a map that drops entries left unused. DrawFrame runs the
 * passes in order, and ReadPixels reads the finished picture back.
 */
#include "engine/render/GlRenderer.h"

#include "engine/platform/SdlLibrary.h"
// The browser's WebGL 2 is OpenGL ES 3.0 with its own headers; elsewhere epoxy loads the functions.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
// Generated at build time from the files in engine/render/shaders/.
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

namespace {

// GPU copies made by one renderer carry its generation; a copy outliving its context is
// dropped without GL calls (there is nothing left to delete it from).
int g_liveGeneration = 0;
// Starts at 1 because a live generation of 0 means that no renderer exists.
int g_nextGeneration = 1;

// Vertex attribute slots: the mesh's position, normal and uv come first, then one vec4 column per
// slot of the per-instance data (four model-matrix columns, three normal-matrix columns); the
// toon vertex shader declares the same locations.
constexpr int kFirstInstanceAttribute = 3;
// With seven columns per instance the attributes occupy locations 3 to 9, within the 16 that
// OpenGL ES 3.0 guarantees.
constexpr int kInstanceAttributeCount = static_cast<int>(sizeof(MeshInstanceData) / sizeof(glm::vec4));
static_assert(sizeof(MeshInstanceData) % sizeof(glm::vec4) == 0, "instance data is a whole number of vec4 columns");
// A picture no UI source has drawn for this many frames (two seconds at 60 frames a second: a
// closed popup, a freed atlas page) leaves the GPU; drawing it again uploads it again.
constexpr std::int64_t kImageEvictionFrames = 120;

// The GL objects for one mesh, handed to the Mesh by meshOf. The version records which state of
// the mesh was uploaded, so a later change is noticed by comparison.
struct MeshGpu final : GpuResource {
    int generation = 0;
    std::uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    ~MeshGpu() override {
        // GL names are small integers that a new context hands out again, so deleting a stale one
        // could destroy an unrelated object of the current renderer.
        if (generation != g_liveGeneration) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// The same arrangement for a material texture, created in textureOf and dropped without GL calls
// once its renderer is no longer the live one.
struct TextureGpu final : GpuResource {
    int generation = 0;
    std::uint32_t version = 0;
    GLuint tex = 0;
    ~TextureGpu() override {
        if (generation == g_liveGeneration) glDeleteTextures(1, &tex);
    }
};

// Returns 0 after logging when the shader does not compile; link relies on that to tell failure
// from a usable name.
GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader did not compile: {0}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a linked program, or 0 with nothing left allocated. Both shaders are compiled before the
// check, so errors in either one reach the log in a single run.
GLuint link(const char* vs, const char* fs, bool retrievable) {
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#else
    (void)retrievable;
#endif
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // which saves keeping the two names around.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader did not link: {0}", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Uploads a picture with its filtering and wrapping and returns the new name, which the caller
// owns. It leaves the texture bound on the active unit, so callers that need another binding must
// set it afterwards.
GLuint makeTexture(const Bitmap& img, bool nearest, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    bool mips = !nearest;
    // Mipmaps are made here rather than by glGenerateMipmap: a software GPU compiles a shader
    // for each kind of texture it downsizes (tens of milliseconds each, in the first frames).
    if (mips) {
        // Filtering with mipmaps needs a complete chain down to 1x1, with sides halved and rounded
        // down as HalfSize does: 5x3 is followed by 2x1 and then 1x1.
        Bitmap level = img.HalfSize();
        for (int i = 1; !level.Empty(); ++i) {
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
            // HalfSize of a 1x1 picture is 1x1 again, so without this break the loop would not
            // end.
            if (level.width == 1 && level.height == 1) break;
            level = level.HalfSize();
        }
    }
    // GL's default minifying filter expects mipmaps, so a nearest texture with its single level
    // would count as incomplete if this were left unset.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// A corner of a shadow or billboard, already in world space. The attribute pointers set up in
// Create follow this layout, so a changed field needs a change there too.
struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Uniform locations of the toon program, filled once by toonProgram. A name the linked program
// does not use yields -1, which the glUniform calls ignore.
struct ToonUniforms {
    GLint viewProj, albedoMap, color, specular, gooch, rim, saturation, brightness, shininess, bands, emission, toLight,
        lightColor, ambient, cameraPos;
};

}  // namespace

// The state behind GlRenderer: programs, shared buffers, render targets and the picture cache. Its
// methods expect the renderer's context to be current.
struct GlRenderer::Impl {
    int generation = 0;
    int samples = 0;
    // Programs are built when something first draws with them, so the first frame builds only
    // what it shows; a program that will not build stays 0 and its draws are skipped.
    struct Program {
        // The separate flag tells a failed build from one not yet tried; with the id alone, a
        // broken shader would be compiled again at each draw.
        GLuint id = 0;
        bool built = false;
    };
    Program toon, quad, ui;
    std::unique_ptr<ProgramBinaryCache> programCache;
    // Set when a fresh binary enters the cache, so that DrawFrame writes the file once at the end
    // of the frame and not once per program.
    bool programsStored = false;
    int programsLoaded = 0, programsCompiled = 0;
    ToonUniforms tu{};
    GLint quadViewProj = -1, quadTex = -1, uiScreen = -1, uiTex = -1;
    // One buffer for the instance data of all meshes. It is refilled for each camera view, and the
    // batches read their own ranges of it.
    GLuint instanceVbo = 0;
    GLuint quadVao = 0, quadVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint white = 0, softDot = 0;
    // Render targets: the scene's (multisampled) target, resolved into a plain one that can be
    // read; a scene drawn below screen size resolves into a small plain one, stretched from there.
    glm::ivec2 size{0, 0}, sceneSize{0, 0};
    // A framebuffer with renderbuffers behind it. These can be blitted and read back but not
    // sampled by a shader, which is why the passes are joined by blits.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
    };
    Target msTarget, screenTarget, smallTarget;
    struct ImageTexture {
        GLuint tex = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    // Keyed by the picture's address without owning it. Eviction and cleanup touch only the GL
    // name, so an entry may outlast its Bitmap; changed pixels are noticed through the version or
    // the size.
    std::unordered_map<const Bitmap*, ImageTexture> images;
    std::int64_t frame = 0;
    // Corners gathered by pushQuad until drawQuads sends and clears them; kept as a member so that
    // its memory is reused between runs and frames.
    std::vector<QuadVertex> quadScratch;

    ~Impl() {
        // The platform may have taken the context down first; then there is nothing to free.
        if (!sdl().Loaded() || !sdl().GL_GetCurrentContext()) return;
        for (Program* p : {&toon, &quad, &ui})
            if (p->id) glDeleteProgram(p->id);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteBuffers(1, &quadVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVbo);
        glDeleteBuffers(1, &uiIbo);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &softDot);
        for (auto& [img, t] : images) glDeleteTextures(1, &t.tex);
        destroyTargets();
    }

    // GL ignores the name 0 in delete calls, so an unmade target may be passed. Resetting the
    // struct matters because fbo == 0 is how the rest of the code recognises a missing target.
    static void destroy(Target& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }

    void destroyTargets() {
        destroy(msTarget);
        destroy(screenTarget);
        destroy(smallTarget);
    }

    // Colour and depth-stencil at the given size and sample count; left empty when incomplete.
    static bool make(Target& t, int s, glm::ivec2 at) {
        // A sample count of 0 gives ordinary single-sample storage, so the same function makes the
        // screen, small and multisampled targets. The new framebuffer stays bound on success;
        // DrawFrame binds the one it wants afterwards.
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, at.x, at.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, at.x, at.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
        destroy(t);
        return false;
    }

    // The screen-sized target changes only with the screen; the scene's ones also with its scale
    // (checking a new target waits for the GPU, so nothing is remade that need not be).
    void ensureTargets(glm::ivec2 want, glm::ivec2 scene, bool multisampled) {
        if (want != size || !screenTarget.fbo) {
            destroyTargets();
            size = want;
            // No real scene has this size, so the comparison below fails and the scene's targets
            // are set up again for the new screen.
            sceneSize = {0, 0};
            if (!make(screenTarget, 0, size)) Log::Error("Render target {0}x{1} is incomplete", size.x, size.y);
        }
        if (scene != sceneSize) {
            destroy(msTarget);
            destroy(smallTarget);
            sceneSize = scene;
            // At full scale the scene needs no target of its own, and smallTarget staying empty is
            // what sends DrawFrame down the direct path.
            if (scene != size && !make(smallTarget, 0, scene)) {
                Log::Warning("A {0}x{1} scene target is unavailable; drawing the scene at screen size", scene.x, scene.y);
                // Records the size really drawn at, so that a multisampled target made below
                // matches the screen-sized one it will be resolved into.
                sceneSize = size;
            }
        }
        // Made when a camera first draws: until then there is nothing to smooth.
        if (multisampled && samples > 1 && !msTarget.fbo && !make(msTarget, samples, sceneSize)) {
            Log::Warning("Multisampling x{0} is unavailable; drawing without it", samples);
            // Gives up for the life of the renderer, so the allocation is not tried and logged
            // again in each frame.
            samples = 0;
        }
    }

    // A program from the binary cache when the driver takes it back, otherwise compiled (and kept).
    GLuint build(const char* vs, const char* fs) {
#ifndef __EMSCRIPTEN__
        // The key comes from the source text of both shaders, so an edited shader looks up a
        // different entry and not the binary of its older text.
        const std::uint64_t key = programCache ? ProgramBinaryCache::SourceHash(vs, fs) : 0;
        if (const ProgramBinaryCache::Binary* b = programCache ? programCache->Find(key) : nullptr) {
            GLuint p = glCreateProgram();
            glProgramBinary(p, b->format, b->bytes.data(), static_cast<GLsizei>(b->bytes.size()));
            GLint ok = 0;
            glGetProgramiv(p, GL_LINK_STATUS, &ok);
            // A driver may refuse a binary it produced earlier, for instance after an update. That
            // shows up as a failed link status, not as a crash, and the code falls through to
            // compiling.
            if (ok) {
                ++programsLoaded;
                return p;
            }
            glDeleteProgram(p);
            programCache->Reject(key);
        }
        GLuint p = link(vs, fs, programCache != nullptr);
        if (p) ++programsCompiled;
        if (p && programCache) {
            GLint length = 0;
            glGetProgramiv(p, GL_PROGRAM_BINARY_LENGTH, &length);
            ProgramBinaryCache::Binary b;
            b.bytes.resize(static_cast<std::size_t>(std::max(length, 0)));
            GLsizei got = 0;
            GLenum format = 0;
            if (length > 0) glGetProgramBinary(p, length, &got, &format, b.bytes.data());
            // The driver reports the bytes it really wrote, which may be fewer than the length
            // asked for, so the buffer is cut to that count before it is stored.
            b.bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
            b.format = format;
            programCache->Store(key, std::move(b));
            programsStored = true;
        }
        return p;
#else
        GLuint p = link(vs, fs, false);
        if (p) ++programsCompiled;
        return p;
#endif
    }

    GLuint toonProgram() {
        if (toon.built) return toon.id;
        // Marked before building so that a failure also counts as done; later calls then return 0
        // at once and drawMeshes skips its work.
        toon.built = true;
        GLuint p = toon.id = build(shaders::kToonVert, shaders::kToonFrag);
        if (!p) return 0;
        // Locations belong to one linked program, so they are looked up here whether it was
        // compiled or loaded from the cache.
        tu.viewProj = glGetUniformLocation(p, "uViewProj");
        tu.albedoMap = glGetUniformLocation(p, "_AlbedoMap");
        tu.color = glGetUniformLocation(p, "_Color");
        tu.specular = glGetUniformLocation(p, "_SpecularColor");
        tu.gooch = glGetUniformLocation(p, "_GoochDarkColor");
        tu.rim = glGetUniformLocation(p, "_RimColor");
        tu.saturation = glGetUniformLocation(p, "_Saturation");
        tu.brightness = glGetUniformLocation(p, "_Brightness");
        tu.shininess = glGetUniformLocation(p, "_Shininess");
        tu.bands = glGetUniformLocation(p, "_Bands");
        tu.emission = glGetUniformLocation(p, "_Emission");
        tu.toLight = glGetUniformLocation(p, "uToLight");
        tu.lightColor = glGetUniformLocation(p, "uLightColor");
        tu.ambient = glGetUniformLocation(p, "uAmbient");
        tu.cameraPos = glGetUniformLocation(p, "uCameraPos");
        return p;
    }

    // The quad and UI programs: a picture and one other uniform (the view-projection, the screen).
    GLuint texturedProgram(Program& p, const char* vs, GLint& other, const char* otherName, GLint& tex) {
        // Builds on first use and writes the two uniform locations through the references, so the
        // quad and UI programs share this code but keep their own locations.
        if (p.built) return p.id;
        p.built = true;
        p.id = build(vs, shaders::kQuadFrag);
        other = glGetUniformLocation(p.id, otherName);
        tex = glGetUniformLocation(p.id, "uTex");
        return p.id;
    }
    GLuint quadProgram() { return texturedProgram(quad, shaders::kQuadVert, quadViewProj, "uViewProj", quadTex); }
    GLuint uiProgram() { return texturedProgram(ui, shaders::kUiVert, uiScreen, "uScreen", uiTex); }

    GLuint textureOf(const Texture* t) {
        // A material without a picture samples the 1x1 white texture, so the draw code needs no
        // untextured variant.
        if (!t || t->GetBitmap().Empty()) return white;
        auto* gpu = static_cast<TextureGpu*>(t->Gpu());
        // Three reasons to upload: there is no copy yet, the copy belongs to another renderer, or
        // the picture has changed since. Version 3 on the GPU against version 4 in the Texture
        // leads to a new upload.
        if (!gpu || gpu->generation != generation || gpu->version != t->Version()) {
            auto fresh = std::make_unique<TextureGpu>();
            fresh->generation = generation;
            fresh->version = t->Version();
            fresh->tex = makeTexture(t->GetBitmap(), t->nearest, true);
            // The raw pointer is taken before the move, as fresh is empty afterwards.
            gpu = fresh.get();
            t->SetGpu(std::move(fresh));
        }
        return gpu->tex;
    }

    GLuint textureOf(const Bitmap* img, std::uint32_t version) {
        if (!img || img->Empty()) return white;
        // Creates a blank entry for a new picture; its tex of 0 then forces the upload below.
        auto& e = images[img];
        if (!e.tex || e.version != version || e.width != img->width || e.height != img->height) {
            if (e.tex) glDeleteTextures(1, &e.tex);
            // UI pictures and billboards are clamped at the edge, so filtering does not bleed the
            // opposite side in; material textures repeat instead.
            e.tex = makeTexture(*img, false, false);
            e.version = version;
            e.width = img->width;
            e.height = img->height;
        }
        // Stamped on each use, including hits, since evictImages judges by this number.
        e.lastUsed = frame;
        return e.tex;
    }

    // Returns the mesh's GPU copy, uploading first when it is missing, from another renderer or
    // out of date. The vertex array remembers the buffers and the per-vertex layout, so drawing
    // later takes one bind.
    MeshGpu* meshOf(const Mesh* m) {
        auto* gpu = static_cast<MeshGpu*>(m->Gpu());
        if (gpu && gpu->generation == generation && gpu->version == m->Version()) return gpu;
        auto fresh = std::make_unique<MeshGpu>();
        fresh->generation = generation;
        fresh->version = m->Version();
        glGenVertexArrays(1, &fresh->vao);
        glBindVertexArray(fresh->vao);
        glGenBuffers(1, &fresh->vbo);
        glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
        glBufferData(GL_ARRAY_BUFFER, m->Vertices().size() * sizeof(MeshVertex), m->Vertices().data(), GL_STATIC_DRAW);
        glGenBuffers(1, &fresh->ibo);
        // The index buffer binding is stored in the bound vertex array, so this must happen while
        // the mesh's own array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m->Indices().size() * sizeof(std::uint32_t), m->Indices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (int i = 0; i < kInstanceAttributeCount; ++i) {
            glEnableVertexAttribArray(kFirstInstanceAttribute + i);
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            // The pointers for these slots are left to drawMeshes because they differ by batch.
            glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
        }
        // Unbinding keeps a later index buffer bind from changing this mesh's vertex array.
        glBindVertexArray(0);
        gpu = fresh.get();
        m->SetGpu(std::move(fresh));
        return gpu;
    }

    void setMaterial(const Material* m) {
        glUniform4fv(tu.color, 1, &m->GetColor(Material::kColor)[0]);
        glUniform4fv(tu.specular, 1, &m->GetColor(Material::kSpecularColor)[0]);
        glUniform4fv(tu.gooch, 1, &m->GetColor(Material::kGoochDarkColor)[0]);
        glUniform4fv(tu.rim, 1, &m->GetColor(Material::kRimColor)[0]);
        // Saturation and brightness fall back to 1 when the material does not set them, the
        // neutral value for a factor; the other numbers are passed as GetFloat returns them.
        glUniform1f(tu.saturation, m->HasFloat(Material::kSaturation) ? m->GetFloat(Material::kSaturation) : 1.f);
        glUniform1f(tu.brightness, m->HasFloat(Material::kBrightness) ? m->GetFloat(Material::kBrightness) : 1.f);
        glUniform1f(tu.shininess, m->GetFloat(Material::kShininess));
        glUniform1f(tu.bands, m->GetFloat(Material::kBands));
        glUniform1f(tu.emission, m->GetFloat(Material::kEmission));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textureOf(m->GetTexture(Material::kAlbedoMap)));
    }

    // Draws the view's opaque batches with instancing. Testing for batches before asking for the
    // program means that a view without meshes does not trigger a shader build.
    void drawMeshes(const CameraView& view, const FrameLighting& light, RenderStats& stats) {
        if (view.batches.empty() || !toonProgram()) return;
        glUseProgram(toon.id);
        glm::mat4 vp = view.projection * view.view;
        glUniformMatrix4fv(tu.viewProj, 1, GL_FALSE, &vp[0][0]);
        // The light's direction is the way it travels, while the shader gets the vector pointing
        // back towards it.
        glm::vec3 toLight = -glm::normalize(light.direction);
        glUniform3fv(tu.toLight, 1, &toLight[0]);
        glUniform3fv(tu.lightColor, 1, &light.color[0]);
        glUniform3fv(tu.ambient, 1, &light.ambient[0]);
        glUniform3fv(tu.cameraPos, 1, &view.position[0]);
        glUniform1i(tu.albedoMap, 0);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Uploads the instances of all batches in one go; the loop below then only selects ranges.
        // glBufferData replaces the storage, so the driver need not wait for draws still reading
        // the old contents.
        glBufferData(GL_ARRAY_BUFFER, view.instances.size() * sizeof(MeshInstanceData), view.instances.data(), GL_STREAM_DRAW);
        const Material* current = nullptr;
        for (const MeshBatch& b : view.batches) {
            // Uniforms keep their values between draws, so neighbouring batches with the same
            // material set them once.
            if (b.material != current) {
                setMaterial(b.material);
                current = b.material;
            }
            MeshGpu* gpu = meshOf(b.mesh);
            glBindVertexArray(gpu->vao);
            // glVertexAttribPointer captures the buffer bound at the time of the call, and meshOf
            // may have bound another one while uploading.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            const std::size_t stride = sizeof(MeshInstanceData);
            // OpenGL ES 3.0 has no draw call with a first-instance argument, so the pointers are
            // shifted instead. With seven columns, or 112 bytes, per instance, a batch starting at
            // instance 10 begins at byte 1120, and its column 2 at 1152.
            const std::size_t base = b.firstInstance * stride;
            for (int i = 0; i < kInstanceAttributeCount; ++i)
                glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
            // A submesh is a range of the mesh's shared index buffer, and the draw call wants its
            // start in bytes, not in indices.
            const SubMesh& sm = b.mesh->SubMeshes()[b.subMesh];
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(sm.firstIndex * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(b.instanceCount));
            ++stats.drawCalls;
        }
        glBindVertexArray(0);
    }

    // Sends the gathered corners as one draw with a single texture, then empties the list. Depth,
    // blending and culling are left as the caller set them.
    void drawQuads(const glm::mat4& vp, GLuint tex, RenderStats& stats) {
        if (quadScratch.empty()) return;
        if (!quadProgram()) {
            // The corners are dropped even though nothing was drawn; otherwise they would pile up
            // from run to run.
            quadScratch.clear();
            return;
        }
        glUseProgram(quad.id);
        glUniformMatrix4fv(quadViewProj, 1, GL_FALSE, &vp[0][0]);
        glUniform1i(quadTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, quadScratch.size() * sizeof(QuadVertex), quadScratch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadScratch.size()));
        glBindVertexArray(0);
        quadScratch.clear();
        ++stats.drawCalls;
    }

    // Corners come bottom-left, bottom-right, top-right, top-left; pictures keep their top row up.
    void pushQuad(const glm::vec3 c[4], const glm::vec4& color) {
        // The top row is uploaded first and so sits at v = 0, which is why the bottom corners get
        // v = 1. The two triangles share the diagonal from corner 0 to corner 2.
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) quadScratch.push_back({c[i], uv[i], color});
    }

    // Lays each blob flat in the XZ plane and draws the whole set in one call with the soft dot. A
    // size of 2 by 1 spans one unit to either side in x and half a unit in z.
    void drawShadows(const CameraView& view, RenderStats& stats) {
        if (view.shadows.empty()) return;
        for (const ShadowBlob& s : view.shadows) {
            glm::vec3 hx(s.size.x * 0.5f, 0, 0), hz(0, 0, s.size.y * 0.5f);
            // The small lift and the negative polygon offset below both bring the blob in front of
            // the ground it lies on; at equal depth the two surfaces would flicker.
            glm::vec3 c = s.center + glm::vec3(0, 0.005f, 0);
            const glm::vec3 corners[4] = {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
            pushQuad(corners, {0.18f, 0.17f, 0.32f, s.alpha});
        }
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -4.f);
        drawQuads(view.projection * view.view, softDot, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void drawBillboards(const CameraView& view, RenderStats& stats) {
        if (view.billboards.empty()) return;
        // The first two columns of the inverse view are the camera's right and up axes in world
        // space, so quads built from them face the screen.
        glm::mat4 inv = glm::inverse(view.view);
        glm::vec3 right = glm::normalize(glm::vec3(inv[0])), up = glm::normalize(glm::vec3(inv[1]));
        const Bitmap* runTexture = view.billboards.front()->texture;
        std::uint32_t runVersion = view.billboards.front()->textureVersion;
        glm::mat4 vp = view.projection * view.view;
        // A run ends where the picture or its version changes, so changed pixels are uploaded again.
        for (const Billboard* b : view.billboards) {
            // Runs are cut in list order and not sorted by texture, because blended quads must
            // keep the order in which they were queued. Without a picture the version does not
            // matter, as such billboards use the soft dot.
            if (b->texture != runTexture || (runTexture && b->textureVersion != runVersion)) {
                drawQuads(vp, runTexture ? textureOf(runTexture, runVersion) : softDot, stats);
                runTexture = b->texture;
                runVersion = b->textureVersion;
            }
            float a = glm::radians(b->rotation);
            float h = b->size * 0.5f;
            // Turns the two axes in the screen plane: at 90 degrees r points along up and u
            // against right, a counter-clockwise quarter turn.
            glm::vec3 r = (right * std::cos(a) + up * std::sin(a)) * h;
            glm::vec3 u = (up * std::cos(a) - right * std::sin(a)) * h;
            const glm::vec3 corners[4] = {b->position - r - u, b->position + r - u, b->position + r + u, b->position - r + u};
            pushQuad(corners, b->color);
        }
        // The loop draws a run only when the next one begins, so the last run is sent here.
        drawQuads(vp, runTexture ? textureOf(runTexture, runVersion) : softDot, stats);
    }

    // Draws the UI commands in list order over what the bound target already holds. Depth testing
    // is off, so a later command covers an earlier one.
    void drawUi(const UiDrawList& list, RenderStats& stats) {
        if (list.commands.empty() || list.indices.empty() || !uiProgram()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors: the source alpha is added whole, so blending over an opaque
        // target leaves it opaque. With the colour factors, alpha 0.5 over 1 would end at 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui.id);
        // The screen's full size is used even when the scene was scaled, since by then the UI is
        // drawn into a target of that size.
        glUniform2f(uiScreen, static_cast<float>(size.x), static_cast<float>(size.y));
        glUniform1i(uiTex, 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(UiVertex), list.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.indices.size() * sizeof(std::uint32_t), list.indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const UiDrawCommand& c : list.commands) {
            if (c.indexCount == 0) continue;
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                // The origin is rounded down and the size up, so x 10.4 with width 20.2 becomes 10
                // and 21. Negative sizes are raised to 0 because glScissor rejects them. GL counts
                // y from the bottom, and clipRect is passed on unflipped.
                glScissor(static_cast<GLint>(std::floor(c.clipRect.x)), static_cast<GLint>(std::floor(c.clipRect.y)),
                          static_cast<GLsizei>(std::ceil(std::max(0.f, c.clipRect.z))),
                          static_cast<GLsizei>(std::ceil(std::max(0.f, c.clipRect.w))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, textureOf(c.texture, c.textureVersion));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(c.firstIndex * sizeof(std::uint32_t)));
            ++stats.drawCalls;
        }
        // The scissor test also limits clears and framebuffer blits, so a clip left on would cut
        // the copies that follow in DrawFrame.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }

    void evictImages() {
        // Pictures no source used for a while (closed popups, freed atlases) leave the GPU.
        for (auto it = images.begin(); it != images.end();) {
            // A picture last used in frame 100 is still kept in frame 220 and goes in frame 221.
            if (frame - it->second.lastUsed > kImageEvictionFrames) {
                glDeleteTextures(1, &it->second.tex);
                it = images.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Frees the renderer's own objects first, then withdraws its generation, so meshes and textures
// that live longer drop their copies without GL calls. If a newer renderer is live, its generation
// is left alone.
GlRenderer::~GlRenderer() {
    int gen = m_impl ? m_impl->generation : 0;
    m_impl.reset();
    if (g_liveGeneration == gen) g_liveGeneration = 0;
}

// Returns null when there is no context or its version is too low, so callers must be ready to run
// without a renderer. The context has to be current on the calling thread.
std::unique_ptr<GlRenderer> GlRenderer::Create(int msaaSamples) {
    if (!glGetString(GL_VERSION)) {
        Log::Error("No current OpenGL context; the renderer is off");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // A context exists only when the browser gave WebGL 2, which is OpenGL ES 3.0.
    constexpr int glVersion = 30;
#else
    // epoxy encodes the version as ten times the major number plus the minor one, so 3.0 reads as
    // 30.
    const int glVersion = epoxy_gl_version();
#endif
    if (glVersion < 30) {
        Log::Error("OpenGL ES 3.0 is needed; the context offers {0}", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->generation = g_nextGeneration++;
    // From here on, copies made by an earlier renderer count as stale, and meshOf and textureOf
    // upload again when they meet them.
    g_liveGeneration = impl->generation;
    glGenBuffers(1, &impl->instanceVbo);

    // The vertex array records the layout and the buffer once; drawQuads later replaces only the
    // buffer's contents under the same name.
    glGenVertexArrays(1, &impl->quadVao);
    glBindVertexArray(impl->quadVao);
    glGenBuffers(1, &impl->quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, impl->quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));

    glGenVertexArrays(1, &impl->uiVao);
    glBindVertexArray(impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glGenBuffers(1, &impl->uiIbo);
    // Bound while the UI vertex array is current, so drawUi gets its index buffer along with that
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    impl->white = makeTexture(Bitmap(1, 1, {255, 255, 255, 255}), true, true);
    // A soft round dot: the blob shadow and the default particle.
    Bitmap dot(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixel centres are mapped to -1..1, so d is about 0 in the middle and 1 at the middle
            // of a side.
            float d = glm::length(glm::vec2((x + 0.5f) / 32.f - 1.f, (y + 0.5f) / 32.f - 1.f));
            // Solid up to a quarter of the radius, then fading to nothing at the rim: d = 0.625
            // lies halfway and gives alpha 0.5, stored as 128.
            float a = 1.f - glm::smoothstep(0.25f, 1.f, d);
            dot.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f)});
        }
    impl->softDot = makeTexture(dot, false, false);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver offers would make the storage call fail, so the
    // request is cut to the limit. With 0 or 1, ensureTargets makes no multisampled target.
    impl->samples = std::clamp(msaaSamples, 0, static_cast<int>(maxSamples));
    Log::Info("Renderer ready: {0}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

// Runs one frame: pick the targets, clear, draw each view, bring the scene to screen size, add the
// UI and copy the result to the window. A size without area, such as a minimised window, returns
// early and leaves the statistics and the frame counter as they were.
void GlRenderer::DrawFrame(glm::ivec2 size, float sceneScale, const RenderQueue& queue, const UiDrawList& ui,
                           const FrameLighting& light, const glm::vec4& fallbackClear, RenderStats& stats) {
    Impl& g = *m_impl;
    if (size.x <= 0 || size.y <= 0) return;
    ++g.frame;
    stats.drawCalls = 0;
    const float scale = std::clamp(sceneScale, 0.25f, 1.f);
    // Sides are rounded to nearest and kept at 1 or more: 101 at scale 0.5 becomes 51. At full
    // scale the size is used as it is, so it compares equal in ensureTargets.
    const glm::ivec2 scene = scale < 1.f ? glm::max(glm::ivec2(glm::vec2(size) * scale + 0.5f), glm::ivec2(1)) : size;
    // A frame whose scene nothing shows (no camera, or the opening fade's black over all of it)
    // is the UI over a plain clear: it skips the multisampled and small targets and their copies.
    const bool drawsScene = !queue.Views().empty() && !ui.CoversScreen(glm::vec2(size));
    g.ensureTargets(size, scene, drawsScene);
    // The targets may remain from earlier frames, so their existence alone does not mean that this
    // frame uses them.
    const bool multisampled = drawsScene && g.msTarget.fbo != 0;
    const bool small = drawsScene && g.smallTarget.fbo != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? g.msTarget.fbo : small ? g.smallTarget.fbo : g.screenTarget.fbo);
    const glm::ivec2 drawn = small ? g.sceneSize : size;
    glViewport(0, 0, drawn.x, drawn.y);
    // Clears obey the write masks and the scissor box, so these are reset before clearing in case
    // earlier GL work left them narrowed.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(fallbackClear.r, fallbackClear.g, fallbackClear.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    static const std::vector<CameraView> kNoViews;
    for (const CameraView& view : drawsScene ? queue.Views() : kNoViews) {
        const Camera* cam = view.camera;
        // Later views draw over earlier ones in the same target. Color wipes what came before,
        // DepthOnly keeps the picture but lets the new view cover it, and Nothing keeps both.
        if (cam->m_ClearFlags == CameraClear::Color) {
            glClearColor(cam->m_BackgroundColor.r, cam->m_BackgroundColor.g, cam->m_BackgroundColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam->m_ClearFlags == CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The camera's mirrored view turns counter-clockwise fronts clockwise on screen.
        glFrontFace(GL_CW);
        g.drawMeshes(view, light, stats);

        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended quads are still tested against the meshes' depth but do not write their own, so
        // a transparent corner cannot hide what is drawn after it.
        glDepthMask(GL_FALSE);
        g.drawShadows(view, stats);
        g.drawBillboards(view, stats);
        // Restored for the next view, whose depth clear comes before the loop sets the mask again
        // and would otherwise have no effect.
        glDepthMask(GL_TRUE);
    }

    if (small) {
        // Resolve at the scene's size, stretch it over the screen, then draw the UI sharp on top.
        if (multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.smallTarget.fbo);
            // A multisampled source cannot be scaled while it is resolved, hence this copy at
            // equal size first and the stretch as a second blit.
            glBlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, scene.x, scene.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.smallTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.screenTarget.fbo);
        glBlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, g.screenTarget.fbo);
        glViewport(0, 0, size.x, size.y);
        g.drawUi(ui, stats);
        glDisable(GL_BLEND);
    } else {
        // Without scaling, the UI goes into the target still bound from the scene, so with
        // multisampling its edges are smoothed too, and the resolve must come after it.
        g.drawUi(ui, stats);
        glDisable(GL_BLEND);
        if (multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.screenTarget.fbo);
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    // The finished picture stays in screenTarget after this copy, which is what lets ReadPixels
    // fetch it later without depending on the window's own buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.screenTarget.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Runs after the draws, so pictures used in this frame already carry its number.
    g.evictImages();
    // Programs built this frame are kept for the next start (a cold start's frames only).
    if (g.programsStored) {
        g.programsStored = false;
        g.programCache->Save();
    }
}

// Joins four driver strings into one text that identifies the driver to the program cache. It
// needs a current context; a string GL does not supply becomes empty.
std::string GlRenderer::DriverName() {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    return text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " + text(GL_VERSION) + " | " + text(GL_SHADING_LANGUAGE_VERSION);
}

// Call this before the first draw: a program that is already built is not looked up or stored
// again. When the driver offers no binary format the cache stays null, and build simply compiles.
void GlRenderer::UseProgramCache(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // WebGL hands out no program binaries; the browser keeps its own compiled shaders.
    (void)file;
#else
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {
        Log::Info("The graphics driver keeps no program binaries; shaders are compiled at every start");
        return;
    }
    m_impl->programCache = std::make_unique<ProgramBinaryCache>(file, DriverName());
#endif
}

GlRenderer::ProgramCounts GlRenderer::Programs() const { return {m_impl->programsLoaded, m_impl->programsCompiled}; }

// Returns the last drawn frame with its UI, at screen size, or an empty picture before the first
// frame. glReadPixels waits until the GPU has finished, so this is slow for use in each frame.
Bitmap GlRenderer::ReadPixels() const {
    const Impl& g = *m_impl;
    if (!g.screenTarget.fbo || g.size.x <= 0) return {};
    Bitmap img(g.size.x, g.size.y);
    std::vector<std::uint8_t> rows(img.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.screenTarget.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.size.x, g.size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images keep the top row first.
    const std::size_t stride = static_cast<std::size_t>(g.size.x) * 4;
    // With three rows, image row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < g.size.y; ++y)
        std::memcpy(&img.pixels[y * stride], &rows[(g.size.y - 1 - y) * stride], stride);
    return img;
}

}  // namespace engine
