#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"

struct stbrp_context;
struct stbrp_node;

namespace engine::ui {

// Shared pages that small UI pictures are packed into, so that a screen of sprites draws from
// one or a few textures and its quads join into few draw calls. Skyline packing (stb_rect_pack)
// on pages of a fixed width that grow downwards in steps as they fill, up to the page height; a full page
// opens the next one. A page reserves its whole size up front but only the rows in use are
// touched, so memory follows what is packed and growing never copies. Every picture keeps a
// padding of its own edge pixels around it and starts on a multiple of four pixels, so that
// filtering at its border reads what clamping would, down to the quarter-size mip level (UI
// pictures are rarely drawn smaller). Pictures larger than the size limit are refused (they
// keep their own texture).
class SpriteAtlas {
public:
    static constexpr int kPageWidth = 1024;
    static constexpr int kPageHeight = 2048;
    static constexpr int kMaxSide = 512;
    static constexpr int kPadding = 4;
    static constexpr int kAlign = 4;  // slot positions and padded sizes are multiples of it
    static constexpr int kGrowStep = 128;  // rows added at a time

    // Where a picture lives: page index and its pixel rectangle (x, y from the top-left, width,
    // height) without the padding. Page -1: not packed.
    struct Slot {
        int page = -1;
        glm::ivec4 rect{0};
        bool Valid() const { return page >= 0; }
    };

    // A slot that gives itself back when it goes; copies start empty (a copied sprite draws from
    // its own pixels until it is packed again).
    class Lease {
    public:
        Lease() = default;
        Lease(const Lease&) {}
        Lease& operator=(const Lease& other);
        ~Lease() { Reset(); }
        void Reset();
        void Assign(SpriteAtlas* atlas, Slot slot);
        bool Valid() const { return m_atlas && m_slot.Valid(); }
        SpriteAtlas* Atlas() const { return m_atlas; }
        const Slot& GetSlot() const { return m_slot; }

    private:
        SpriteAtlas* m_atlas = nullptr;
        Slot m_slot;
    };

    explicit SpriteAtlas(int pageWidth = kPageWidth, int pageHeight = kPageHeight, int maxSide = kMaxSide);
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The atlas every sprite is packed into; it lives until the process ends, so sprites held by
    // other statics may release their slots during shutdown.
    static SpriteAtlas& Shared();

    bool Accepts(int width, int height) const;
    // Packs a picture; an invalid slot when it is empty or larger than the limit.
    Slot Add(const engine::Bitmap& picture);
    // Writes a picture of the slot's size into it again (a sprite rebuilt with new colours).
    // False when the size differs; the slot is left as it was.
    bool Update(const Slot& slot, const engine::Bitmap& picture);
    // Frees the rectangle for later pictures; a page left without pictures starts over.
    void Release(const Slot& slot);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    const engine::Bitmap* PageImage(int page) const;
    // Bumped whenever the page's pixels or size change.
    std::uint32_t PageVersion(int page) const;
    // Pictures packed into the page and not released.
    int LiveCount(int page) const;
    // Texture coordinates u0, v0 (top), u1, v1 (bottom) of a slot in its page's current size.
    glm::vec4 UvOf(const Slot& slot) const;
    // Counts every change of any page (pixels or size): texture coordinates and versions read
    // before a change may be stale after it.
    std::uint64_t Changes() const { return m_changes; }

private:
    struct Page {
        Page();
        ~Page();
        engine::Bitmap image;
        std::uint32_t version = 1;
        // The skyline of what is packed, as stb_rect_pack keeps it.
        std::unique_ptr<stbrp_context> packer;
        std::vector<stbrp_node> nodes;
        std::vector<glm::ivec4> freeRects;  // padded rectangles given back
        int live = 0;
    };

    bool place(Page& page, glm::ivec2 padded, glm::ivec2& pos, bool anyWaste);
    bool growTo(Page& page, int bottom);
    static glm::ivec2 paddedSize(int width, int height);
    void write(Page& page, glm::ivec2 pos, glm::ivec2 padded, const engine::Bitmap& picture);
    Page& newPage();
    void startPacking(Page& page) const;

    int m_pageWidth;
    int m_pageHeight;
    int m_maxSide;
    std::uint64_t m_changes = 0;
    std::vector<std::unique_ptr<Page>> m_pages;  // stable addresses: the renderer keys textures by image
};

}  // namespace engine::ui
