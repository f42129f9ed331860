#include "engine/ui/UiCanvasSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// One graphic's triangles under one texture and clip, with their screen bounds.
struct Piece {
    const engine::Image* texture = nullptr;
    std::uint32_t version = 0;
    bool clip = false;
    glm::vec4 clipRect{0.f};
    std::uint32_t firstIndex = 0, indexCount = 0;
    glm::vec2 min{0.f}, max{0.f};
    int depth = 0;
    int key = 0;  // first piece with the same texture and clip
};

bool sameBatch(const Piece& a, const Piece& b) {
    return a.texture == b.texture && a.version == b.version && a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

bool overlaps(const Piece& a, const Piece& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Reused between canvases and frames, so that a steady screen allocates nothing.
struct Scratch {
    UiDrawList list;
    std::vector<Piece> pieces;
    std::vector<std::uint32_t> order;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

void collect(const Canvas& canvas, Scratch& s) {
    s.list.Clear();
    s.pieces.clear();
    UiDrawList& geo = s.list;
    CanvasWalker::Walk(canvas, [&](const UiNodeState& state) {
        if (state.alpha <= 0.f) return;
        for (auto* g : state.node->GetComponents<Graphic>()) {
            if (!g->IsActiveAndEnabled()) continue;
            const std::size_t v0 = geo.vertices.size(), c0 = geo.commands.size();
            const auto i0 = static_cast<std::uint32_t>(geo.indices.size());
            g->Populate(geo, state);
            const auto i1 = static_cast<std::uint32_t>(geo.indices.size());
            if (i1 == i0) continue;
            glm::vec2 mn(1e30f), mx(-1e30f);
            for (std::size_t v = v0; v < geo.vertices.size(); ++v) {
                mn = glm::min(mn, geo.vertices[v].position);
                mx = glm::max(mx, geo.vertices[v].position);
            }
            // The graphic's first triangles may have joined the command of the graphic before.
            for (std::size_t c = c0 > 0 ? c0 - 1 : 0; c < geo.commands.size(); ++c) {
                const UiDrawCommand& cmd = geo.commands[c];
                std::uint32_t from = std::max(cmd.firstIndex, i0), to = std::min(cmd.firstIndex + cmd.indexCount, i1);
                if (to <= from) continue;
                Piece p;
                p.texture = cmd.texture;
                p.version = cmd.textureVersion;
                p.clip = cmd.clip;
                p.clipRect = cmd.clipRect;
                p.firstIndex = from;
                p.indexCount = to - from;
                p.min = mn;
                p.max = mx;
                s.pieces.push_back(p);
            }
        }
    });
}

// A piece lies one level above every earlier piece it overlaps that draws from another
// texture, and on the level of earlier overlapping pieces of its own texture. Drawing level by
// level, each level's pieces grouped by texture, keeps every overlapping pair in order.
void assignLevels(std::vector<Piece>& pieces) {
    int maxDepth = -1;
    for (std::size_t j = 0; j < pieces.size(); ++j) {
        Piece& pj = pieces[j];
        pj.key = static_cast<int>(j);
        int depth = 0;
        for (std::size_t i = j; i-- > 0;) {
            const Piece& pi = pieces[i];
            if (pj.key == static_cast<int>(j) && sameBatch(pi, pj)) pj.key = pi.key;
            if (depth > maxDepth) {
                // No earlier piece can lift it higher; only its key is still wanted.
                if (pj.key != static_cast<int>(j)) break;
                continue;
            }
            if (!overlaps(pi, pj)) continue;
            depth = std::max(depth, pi.depth + (sameBatch(pi, pj) ? 0 : 1));
        }
        pj.depth = depth;
        maxDepth = std::max(maxDepth, depth);
    }
}

void emit(const Scratch& s, UiDrawList& out) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), s.list.vertices.begin(), s.list.vertices.end());
    for (std::uint32_t k : s.order) {
        const Piece& p = s.pieces[k];
        UiDrawCommand* cmd = out.commands.empty() ? nullptr : &out.commands.back();
        if (!cmd || cmd->texture != p.texture || cmd->textureVersion != p.version || cmd->clip != p.clip ||
            (p.clip && cmd->clipRect != p.clipRect)) {
            UiDrawCommand c;
            c.texture = p.texture;
            c.textureVersion = p.version;
            c.firstIndex = static_cast<std::uint32_t>(out.indices.size());
            c.clip = p.clip;
            if (p.clip) c.clipRect = p.clipRect;
            out.commands.push_back(c);
            cmd = &out.commands.back();
        }
        for (std::uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) out.indices.push_back(base + s.list.indices[i]);
        cmd->indexCount += p.indexCount;
    }
}

}  // namespace

UiCanvasSystem::UiCanvasSystem() { BeginFrame(); }
UiCanvasSystem::~UiCanvasSystem() = default;

void UiCanvasSystem::BuildCanvas(const Canvas& canvas, UiDrawList& list) {
    Scratch& s = scratch();
    collect(canvas, s);
    assignLevels(s.pieces);
    s.order.resize(s.pieces.size());
    for (std::uint32_t i = 0; i < s.order.size(); ++i) s.order[i] = i;
    std::stable_sort(s.order.begin(), s.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Piece &pa = s.pieces[a], &pb = s.pieces[b];
        return pa.depth != pb.depth ? pa.depth < pb.depth : pa.key < pb.key;
    });
    // Each level starts with the texture the level below ended on, so that they join.
    int lastKey = -1;
    for (std::size_t from = 0; from < s.order.size();) {
        std::size_t to = from;
        int depth = s.pieces[s.order[from]].depth;
        while (to < s.order.size() && s.pieces[s.order[to]].depth == depth) ++to;
        if (lastKey >= 0)
            std::stable_partition(s.order.begin() + static_cast<std::ptrdiff_t>(from), s.order.begin() + static_cast<std::ptrdiff_t>(to),
                                  [&](std::uint32_t k) { return s.pieces[k].key == lastKey; });
        lastKey = s.pieces[s.order[to - 1]].key;
        from = to;
    }
    emit(s, list);
}

void UiCanvasSystem::BeginFrame() {
    if (m_registered) return;
    if (auto* render = Runtime::GetSystem<RenderSystem>()) {
        render->AddUiSource(this);
        m_registered = true;
    }
}

void UiCanvasSystem::BuildUiDrawList(UiDrawList& list) {
    for (Canvas* canvas : Canvas::ActiveCanvases()) BuildCanvas(*canvas, list);
}

}  // namespace engine::ui
