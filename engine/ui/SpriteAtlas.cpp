/*
 * Packs small pictures into pages of a fixed width and hands back slots that say where each one
 * landed. Add goes through the pages in order, reusing released rectangles or taking fresh skyline
 * room, and opens a new page when none has space. Placement works on padded rectangles while a
 * slot holds only the picture inside, so the two differ by kPadding at the top left. Changes to a
 * page's pixels or size end in a bump of its version and of m_changes, which is how readers learn
 * that what they kept is stale.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine::ui {

// Takes nothing from the other lease, since two leases on one slot would release it twice;
// assigning a lease to itself keeps its slot.
SpriteAtlas::Lease& SpriteAtlas::Lease::operator=(const Lease& other) {
    if (this != &other) Reset();
    return *this;
}

void SpriteAtlas::Lease::Reset() {
    if (m_atlas && m_slot.Valid()) m_atlas->Release(m_slot);
    m_atlas = nullptr;
    m_slot = {};
}

void SpriteAtlas::Lease::Assign(SpriteAtlas* atlas, Slot slot) {
    Reset();
    m_atlas = atlas;
    m_slot = slot;
}

// The floor of 16 leaves at least 8 as the upper bound of the clamp. m_maxSide reads the page
// sizes, so it must stay declared after them.
SpriteAtlas::SpriteAtlas(int pageWidth, int pageHeight, int maxSide)
    : m_pageWidth(std::max(16, pageWidth)),
      m_pageHeight(std::max(16, pageHeight)),
      m_maxSide(std::clamp(maxSide, 1, std::min(m_pageWidth, m_pageHeight) - 2 * kPadding)) {}

SpriteAtlas& SpriteAtlas::Shared() {
    // Never destroyed: sprites owned by other statics give their slots back after main returns.
    static SpriteAtlas* atlas = new SpriteAtlas();
    return *atlas;
}

bool SpriteAtlas::Accepts(int width, int height) const {
    return width > 0 && height > 0 && width <= m_maxSide && height <= m_maxSide;
}

// Defined here, where stbrp_context and stbrp_node are complete types, as destroying their owners
// requires.
SpriteAtlas::Page::Page() = default;
SpriteAtlas::Page::~Page() = default;

void SpriteAtlas::startPacking(Page& page) const {
    if (!page.packer) page.packer = std::make_unique<stbrp_context>();
    // One node per pixel of width lets stb_rect_pack work without rounding widths up. The packer
    // keeps pointers into nodes, so the vector must not be reallocated without initialising the
    // packer again.
    page.nodes.resize(static_cast<std::size_t>(m_pageWidth));
    stbrp_init_target(page.packer.get(), m_pageWidth, m_pageHeight, page.nodes.data(), static_cast<int>(page.nodes.size()));
}

SpriteAtlas::Page& SpriteAtlas::newPage() {
    auto page = std::make_unique<Page>();
    startPacking(*page);
    page->image.width = m_pageWidth;
    page->image.height = 0;
    // Reserved, not touched: the rows cost memory once they are grown into.
    page->image.pixels.reserve(static_cast<std::size_t>(m_pageWidth) * m_pageHeight * 4);
    m_pages.push_back(std::move(page));
    return *m_pages.back();
}

bool SpriteAtlas::growTo(Page& page, int bottom) {
    if (bottom > m_pageHeight) return false;
    if (bottom <= page.image.height) return true;
    // Rounded up to whole steps, so a bottom of 140 grows the page to 256 rows, and capped at the
    // page height.
    int h = std::min(m_pageHeight, (bottom + kGrowStep - 1) / kGrowStep * kGrowStep);
    // Rows run from the top, so added rows go below and every packed picture stays where it was.
    page.image.pixels.resize(static_cast<std::size_t>(page.image.width) * h * 4, 0);
    page.image.height = h;
    ++page.version;
    ++m_changes;
    return true;
}

// Add calls this up to twice per page. The first pass takes a released rectangle of at most twice
// the needed area, otherwise fresh skyline room; the second, with anyWaste, takes any released
// rectangle that is large enough. For 24 by 24 a released 32 by 32 passes at once, while 64 by 64
// waits for the second pass.
bool SpriteAtlas::place(Page& page, glm::ivec2 padded, glm::ivec2& pos, bool anyWaste) {
    const int area = padded.x * padded.y;
    // A rectangle given back by an earlier picture, the snuggest one.
    int bestFree = -1;
    long long bestArea = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < page.freeRects.size(); ++i) {
        const glm::ivec4& r = page.freeRects[i];
        if (r.z < padded.x || r.w < padded.y) continue;
        long long a = static_cast<long long>(r.z) * r.w;
        if (!anyWaste && a > 2LL * area) continue;
        if (a < bestArea) {
            bestArea = a;
            bestFree = static_cast<int>(i);
        }
    }
    if (bestFree >= 0) {
        glm::ivec4 r = page.freeRects[bestFree];
        page.freeRects.erase(page.freeRects.begin() + bestFree);
        // The whole rectangle is cleared so that mip levels never read the old picture.
        for (int y = r.y; y < r.y + r.w; ++y)
            std::memset(&page.image.pixels[(static_cast<std::size_t>(y) * page.image.width + r.x) * 4], 0,
                        static_cast<std::size_t>(r.z) * 4);
        pos = {r.x, r.y};
        return true;
    }
    if (anyWaste) return false;
    // Bottom-left skyline placement; the page grows to take in the rectangle's lowest row.
    stbrp_rect r{};
    r.w = padded.x;
    r.h = padded.y;
    if (!stbrp_pack_rects(page.packer.get(), &r, 1) || !r.was_packed) return false;
    if (!growTo(page, r.y + r.h)) return false;
    pos = {r.x, r.y};
    return true;
}

glm::ivec2 SpriteAtlas::paddedSize(int width, int height) {
    // A width of 30 becomes 38 with padding and 40 once aligned.
    auto up = [](int v) { return (v + kAlign - 1) / kAlign * kAlign; };
    return {up(width + 2 * kPadding), up(height + 2 * kPadding)};
}

void SpriteAtlas::write(Page& page, glm::ivec2 pos, glm::ivec2 padded, const engine::Bitmap& picture) {
    const int w = picture.width, h = picture.height;
    // For w 30 in 40 columns this is 6: four of padding and two of alignment.
    const int right = padded.x - kPadding - w;  // padding plus the columns up to the alignment
    const std::size_t pageStride = static_cast<std::size_t>(page.image.width) * 4;
    for (int py = 0; py < padded.y; ++py) {
        // The padding repeats the picture's edge rows and columns.
        int sy = std::clamp(py - kPadding, 0, h - 1);
        const std::uint8_t* src = &picture.pixels[static_cast<std::size_t>(sy) * w * 4];
        std::uint8_t* dst = &page.image.pixels[(pos.y + py) * pageStride + static_cast<std::size_t>(pos.x) * 4];
        for (int i = 0; i < kPadding; ++i) std::memcpy(dst + i * 4, src, 4);
        std::memcpy(dst + kPadding * 4, src, static_cast<std::size_t>(w) * 4);
        for (int i = 0; i < right; ++i) std::memcpy(dst + (kPadding + w + i) * 4, src + (w - 1) * 4, 4);
    }
    ++page.version;
    ++m_changes;
}

SpriteAtlas::Slot SpriteAtlas::Add(const engine::Bitmap& picture) {
    if (picture.Empty() || !Accepts(picture.width, picture.height)) return {};
    const glm::ivec2 padded = paddedSize(picture.width, picture.height);
    glm::ivec2 pos{0};
    int pageIndex = -1;
    for (std::size_t i = 0; i < m_pages.size() && pageIndex < 0; ++i) {
        Page& p = *m_pages[i];
        if (place(p, padded, pos, false) || place(p, padded, pos, true)) pageIndex = static_cast<int>(i);
    }
    if (pageIndex < 0) {
        Page& p = newPage();
        pageIndex = static_cast<int>(m_pages.size()) - 1;
        if (!place(p, padded, pos, false)) return {};  // cannot happen: the picture fits an empty page
    }
    Page& page = *m_pages[pageIndex];
    write(page, pos, padded, picture);
    ++page.live;
    return {pageIndex, {pos.x + kPadding, pos.y + kPadding, picture.width, picture.height}};
}

bool SpriteAtlas::Update(const Slot& slot, const engine::Bitmap& picture) {
    if (!slot.Valid() || slot.page >= PageCount()) return false;
    if (picture.width != slot.rect.z || picture.height != slot.rect.w) return false;
    write(*m_pages[slot.page], {slot.rect.x - kPadding, slot.rect.y - kPadding}, paddedSize(slot.rect.z, slot.rect.w), picture);
    return true;
}

void SpriteAtlas::Release(const Slot& slot) {
    if (!slot.Valid() || slot.page >= PageCount()) return;
    Page& page = *m_pages[slot.page];
    if (page.live <= 0) return;
    if (--page.live == 0) {
        // With no picture left, the skyline and the free list start afresh. The pixels are cleared
        // because place does not clear fresh skyline room; the height stays, so the grown rows are
        // reused.
        startPacking(page);
        page.freeRects.clear();
        std::fill(page.image.pixels.begin(), page.image.pixels.end(), std::uint8_t{0});
        ++page.version;
        ++m_changes;
        return;
    }
    glm::ivec2 padded = paddedSize(slot.rect.z, slot.rect.w);
    // A slot must be given back only once: a second entry for the same rectangle would let two
    // pictures share it. Lease sees to this by emptying itself on Reset.
    page.freeRects.push_back({slot.rect.x - kPadding, slot.rect.y - kPadding, padded.x, padded.y});
}

const engine::Bitmap* SpriteAtlas::PageImage(int page) const {
    return page >= 0 && page < PageCount() ? &m_pages[page]->image : nullptr;
}

std::uint32_t SpriteAtlas::PageVersion(int page) const {
    return page >= 0 && page < PageCount() ? m_pages[page]->version : 0;
}

int SpriteAtlas::LiveCount(int page) const { return page >= 0 && page < PageCount() ? m_pages[page]->live : 0; }

glm::vec4 SpriteAtlas::UvOf(const Slot& slot) const {
    const engine::Bitmap* img = PageImage(slot.page);
    if (!img || img->Empty()) return {0.f, 0.f, 1.f, 1.f};
    float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    // v is relative to the rows grown so far: a rectangle from y 68 to 124 spans 0.53 to 0.97 on a
    // page of 128 rows and 0.27 to 0.48 once it has 256, so callers must ask again after growth.
    return {slot.rect.x / w, slot.rect.y / h, (slot.rect.x + slot.rect.z) / w, (slot.rect.y + slot.rect.w) / h};
}

}  // namespace engine::ui
