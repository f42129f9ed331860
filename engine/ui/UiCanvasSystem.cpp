#include "engine/ui/UiCanvasSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

namespace {

// One graphic's triangles under one texture and clip, with their screen bounds.
struct Piece {
    const engine::Bitmap* texture = nullptr;
    std::uint32_t version = 0;
    bool clip = false;
    glm::vec4 clipRect{0.f};
    std::uint32_t firstIndex = 0, indexCount = 0;
    glm::vec2 min{0.f}, max{0.f};
    int depth = 0;
    int key = 0;  // index of its texture and clip among the canvas's distinct ones
};

bool sameBatch(const Piece& a, const Piece& b) {
    return a.texture == b.texture && a.version == b.version && a.clip == b.clip && (!a.clip || a.clipRect == b.clipRect);
}

// A piece's screen bounds with its level and key.
struct Box {
    float x0, y0, x1, y1;
    int depth, key;
};

// Reused between canvases and frames, so that a steady screen allocates nothing.
struct Scratch {
    UiDrawList list;
    std::vector<Piece> pieces;
    std::vector<const Piece*> keys;  // first piece of each distinct texture and clip
    std::vector<Box> boxes;
    std::vector<std::uint32_t> order;
};

int keyOf(Scratch& s, const Piece& p) {
    // Few distinct textures per canvas, and runs of one: the last key is the likely one.
    for (std::size_t k = s.keys.size(); k-- > 0;)
        if (sameBatch(*s.keys[k], p)) return static_cast<int>(k);
    s.keys.push_back(&p);
    return static_cast<int>(s.keys.size()) - 1;
}

Scratch& scratch() {
    static Scratch s;
    return s;
}

void collect(const Canvas& canvas, Scratch& s) {
    s.list.Clear();
    s.pieces.clear();
    s.keys.clear();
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
    // Keys point into the pieces, so they are made once the vector no longer moves.
    for (Piece& p : s.pieces) p.key = keyOf(s, p);
}

// A piece lies one level above every earlier piece it overlaps that draws from another
// texture, and on the level of earlier overlapping pieces of its own texture. Drawing level by
// level, each level's pieces grouped by texture, keeps every overlapping pair in order.
void assignLevels(std::vector<Piece>& pieces, std::vector<Box>& boxes) {
    // The pairwise loop reads a compact copy of what it needs.
    boxes.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        boxes[i] = {pieces[i].min.x, pieces[i].min.y, pieces[i].max.x, pieces[i].max.y, 0, pieces[i].key};
    int maxDepth = -1;
    for (std::size_t j = 0; j < boxes.size(); ++j) {
        Box& bj = boxes[j];
        int depth = 0;
        // Past maxDepth + 1 no earlier piece can lift it.
        for (std::size_t i = j; i-- > 0 && depth <= maxDepth;) {
            const Box& bi = boxes[i];
            if (bi.x0 < bj.x1 && bj.x0 < bi.x1 && bi.y0 < bj.y1 && bj.y0 < bi.y1)
                depth = std::max(depth, bi.depth + (bi.key == bj.key ? 0 : 1));
        }
        bj.depth = depth;
        pieces[j].depth = depth;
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
    // Sprites drawn for the first time join the atlas while the canvas is walked, which can
    // grow a page and change its version under quads already made: then walk it once more.
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    std::uint64_t changes = atlas.Changes();
    collect(canvas, s);
    if (atlas.Changes() != changes) collect(canvas, s);
    assignLevels(s.pieces, s.boxes);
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
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    std::uint64_t changes = atlas.Changes();
    const std::size_t vertices = list.vertices.size(), indices = list.indices.size(), commands = list.commands.size();
    const std::uint32_t lastCount = commands > 0 ? list.commands[commands - 1].indexCount : 0;
    for (Canvas* canvas : Canvas::ActiveCanvases()) BuildCanvas(*canvas, list);
    if (atlas.Changes() == changes) return;
    // A later canvas changed the atlas under an earlier one's quads: build them all again, now
    // that every sprite on screen has its place.
    list.vertices.resize(vertices);
    list.indices.resize(indices);
    list.commands.resize(commands);
    if (commands > 0) list.commands[commands - 1].indexCount = lastCount;
    for (Canvas* canvas : Canvas::ActiveCanvases()) BuildCanvas(*canvas, list);
}

}  // namespace engine::ui
