/*
 * Sorts a heap of items into boxes by choosing a box, the kind it should hold and an item that can
 * be pressed, then queueing one drag. Play samples the movement of items and boxes first, because
 * the later choices rest on those counters. If the wanted items cannot be pressed, it drags a
 * covering item aside and looks again after a wait. Press and drop points are tested with physics
 * rays before use, so a drag is queued only when its press would meet the intended item. PlayWrong
 * shares the same checks but picks an item of another kind.
 */
#include "app/autoplay/ItemBoxLevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "app/autoplay/AutoplayFinger.h"
#include "app/autoplay/ReceiverPlan.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/levels/item_box/Box.h"
#include "game/levels/item_box/BoxHandler.h"
#include "game/levels/item_box/BoxSpot.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingConfig.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"
#include "game/levels/item_box/ItemSpawner.h"

namespace app {

using GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel;
using SDK::InputLogic::DragAndInteract::IDraggableReceiver;

namespace {

// Small offsets around an item's centre, in pixels: a person presses where the item shows.
constexpr glm::vec2 k_PressOffsets[] = {{0, 0}, {6, 0}, {-6, 0}, {0, 6}, {0, -6}, {10, 10}, {-10, -10}, {10, -10}, {-10, 10}};

}  // namespace

ItemBoxLevelPlayer::ItemBoxLevelPlayer(ItemBoxMatchingLevel& level) : m_level(&level) {}

bool ItemBoxLevelPlayer::Recognises(const Level& level) { return dynamic_cast<const ItemBoxMatchingLevel*>(&level) != nullptr; }

// The one pixel inset keeps points off the border: on a screen 800 wide, x must lie from 1 to 799.
bool ItemBoxLevelPlayer::onScreen(const glm::vec3& screen) const {
    engine::Platform* platform = engine::Platform::Current();
    if (!platform || screen.z <= 0.f) return false;
    glm::vec2 size = platform->ScreenSize();
    return screen.x >= 1.f && screen.y >= 1.f && screen.x <= size.x - 1.f && screen.y <= size.y - 1.f;
}

// Asking also records: each call compares the node with its place at the previous call and moves
// both counters on. One call per frame therefore makes the counters mean frames, and a single
// large movement sets them back to zero.
bool ItemBoxLevelPlayer::isStill(const engine::Node* node) {
    Track& track = m_tracks[node];
    glm::vec3 now = node->Position();
    const float moved = glm::distance(now, track.position);
    track.stillFrames = moved < k_StillDistance ? track.stillFrames + 1 : 0;
    track.slowFrames = moved < k_SlowDistance ? track.slowFrames + 1 : 0;
    track.position = now;
    return track.stillFrames >= k_StillFrames;
}

// Reads the slow counter without taking a sample, so it can be asked repeatedly in a frame. A node
// that isStill has never seen counts as not slow.
bool ItemBoxLevelPlayer::wasSlow(const engine::Node* node) const {
    auto it = m_tracks.find(node);
    return it != m_tracks.end() && it->second.slowFrames >= k_StillFrames;
}

ItemBoxLevelPlayer::Box* ItemBoxLevelPlayer::openBox() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    Box* found = nullptr;
    // Every box on the table is looked at each frame, so its stillness is always up to date.
    for (Box* box : runtime->GetScene().FindAll<Box>(false)) {
        if (!box->IsActiveAndEnabled() || box->IsHidden()) continue;
        bool still = isStill(box->GetNode());
        auto* spot = box->GetBoxSpot();
        // A box still moving could carry its drop point away during the drag, and a box with 3 of
        // 3 items placed has no room left.
        if (!still || !spot || spot->PlacedCount() >= spot->NeededAmount()) continue;
        if (!found) found = box;
    }
    return found;
}

bool ItemBoxLevelPlayer::freeItem(Item& item) const {
    if (!item.IsActiveAndEnabled() || item.IsHidden()) return false;
    // Only what lies on the table can be picked up; items in a box or in flight cannot.
    return item.GetNode()->Layer() == item.InputData().Interactable.LayerInt;
}

// A box that already has a kind keeps it. Otherwise the kind with the most free items wins,
// provided enough of it is left over to fill the box; null means no kind qualifies yet.
const ItemBoxLevelPlayer::Config* ItemBoxLevelPlayer::wantedKind(const Box& box) {
    if (const Config* kind = box.MatchingConfig()) return kind;
    ItemBoxMatchingLevel* level = m_level.Get();
    if (!level || !level->GetItemSpawner() || !box.GetBoxSpot()) return nullptr;
    std::map<const Config*, int> freeCount;
    std::vector<const ReceiverPlan::Entity*> inPlay;
    for (const auto& handle : level->GetItemSpawner()->Items())
        if (Item* item = handle.Get(); item && item->IsActiveAndEnabled() && !item->IsHidden()) {
            // The plan counts items that are in play even when they cannot be picked up now, while
            // freeCount holds only those a finger could take.
            inPlay.push_back(item);
            if (freeItem(*item)) ++freeCount[item->Config()];
        }
    // Only a kind with enough items left to fill the box, so no box is left short at the end.
    ReceiverPlan plan = ReceiverPlan::Of(inPlay, {});
    const Config* best = nullptr;
    int bestCount = 0;
    // Level order breaks ties, so the same heap is always sorted the same way.
    for (const Config* kind : level->Configs()) {
        auto it = freeCount.find(kind);
        // For a box needing 3, a kind with 2 left over is refused. Between kinds with 4 and 5 free
        // items and enough left over, the 5 wins; at equal counts the strict comparison keeps the
        // earlier kind.
        if (it != freeCount.end() && it->second > bestCount && plan.LeftOver(kind) >= box.GetBoxSpot()->NeededAmount()) {
            best = kind;
            bestCount = it->second;
        }
    }
    return best;
}

// Gives points in the order they should be tried: the centre and its small offsets, then a grid
// over the visible bounds. These are only guesses from the projection; pressPoint finds out which
// of them really meet the item.
std::vector<glm::vec2> ItemBoxLevelPlayer::pressCandidates(const engine::Camera& camera, Item& item) const {
    std::vector<glm::vec2> points;
    glm::vec3 centre = camera.WorldToScreenPoint(item.GetNode()->Position());
    if (onScreen(centre))
        for (glm::vec2 offset : k_PressOffsets) points.push_back(glm::vec2(centre) + offset);
    // An item half past the screen's edge still shows a part a finger can press: points over
    // the part of its bounds that is on screen, nearest the centre first.
    auto* collider = item.GetNode()->GetComponent<engine::Collider>();
    engine::Platform* platform = engine::Platform::Current();
    glm::vec3 min, max;
    if (!collider || !platform || !collider->GetWorldBounds(min, max)) return points;
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    // The three bits of `corner` choose min or max per axis: corner 5 is binary 101 and gives
    // max.x, min.y, max.z. Eight corners are needed because any of them may be outermost once
    // projected.
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 world((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        // One corner at or behind the camera makes the screen rectangle meaningless, so only the
        // points around the centre are returned.
        if (screen.z <= 0.f) return points;
        low = glm::min(low, glm::vec2(screen));
        high = glm::max(high, glm::vec2(screen));
    }
    const glm::vec2 size = platform->ScreenSize();
    low = glm::max(low, glm::vec2(k_EdgeInset));
    high = glm::min(high, size - glm::vec2(k_EdgeInset));
    // Clipping leaves low above high when the bounds lie wholly outside the inset screen, so there
    // is no area to spread a grid over.
    if (low.x > high.x || low.y > high.y) return points;
    std::vector<glm::vec2> grid;
    // Adding 0.5 aims at the middle of each cell, so no grid point falls on the rim of the
    // rectangle, where a ray would easily miss the item.
    for (int i = 0; i < k_BoundsSteps; ++i)
        for (int j = 0; j < k_BoundsSteps; ++j)
            grid.push_back(glm::mix(low, high, glm::vec2((i + 0.5f) / k_BoundsSteps, (j + 0.5f) / k_BoundsSteps)));
    const glm::vec2 aim(centre);
    std::sort(grid.begin(), grid.end(), [&](glm::vec2 a, glm::vec2 b) { return glm::distance(a, aim) < glm::distance(b, aim); });
    points.insert(points.end(), grid.begin(), grid.end());
    return points;
}

// Tries the candidates in order and accepts the first whose ray meets this item. On the way,
// `onTop` takes the first other item met and is not replaced once set, so a caller passing the
// same pointer through several calls keeps the first blocker of them all.
bool ItemBoxLevelPlayer::pressPoint(const engine::Camera& camera, Item& item, glm::vec2& point, Item*& onTop) const {
    const auto& input = item.InputData();
    for (glm::vec2 candidate : pressCandidates(camera, item)) {
        engine::RaycastHit hit;
        // The press ray sees the interactable layer only and takes the nearest thing on it.
        if (!engine::Physics::Raycast(camera.ScreenPointToRay(candidate), hit, input.CheckingDistance, input.Interactable.LayerMask)) continue;
        engine::Node* node = hit.GetNode();
        Item* hitItem = node ? node->GetComponent<Item>() : nullptr;
        if (hitItem == &item) {
            point = candidate;
            return true;
        }
        if (hitItem && !onTop) onTop = hitItem;
    }
    return false;
}

// Tries the box's spot first and then the box's own centre; without a spot the two aims are the
// same point.
bool ItemBoxLevelPlayer::dropPoint(const engine::Camera& camera, Box& box, glm::vec2& point) const {
    const glm::vec3 aims[] = {box.GetBoxSpot() ? box.GetBoxSpot()->GetNode()->Position() : box.GetNode()->Position(), box.GetNode()->Position()};
    for (const glm::vec3& aim : aims) {
        glm::vec3 screen = camera.WorldToScreenPoint(aim);
        if (!onScreen(screen)) continue;
        // The release hands the item to the first receiver among all hits, in the order the
        // physics reports them: aim only where that receiver is this box.
        for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera.ScreenPointToRay(glm::vec2(screen)))) {
            engine::Node* node = hit.GetNode();
            auto* receiver = node ? node->GetComponent<IDraggableReceiver>() : nullptr;
            if (!receiver) continue;
            // Hits that carry no receiver are passed over, but a different receiver ends this aim
            // at once, since it would get the item even if the box came later in the list.
            if (dynamic_cast<Box*>(receiver) != &box) break;
            point = glm::vec2(screen);
            return true;
        }
    }
    return false;
}

// Finds a place beside the heap, at right angles to the line towards the box, so the moved item
// lies out of the way of later drags.
bool ItemBoxLevelPlayer::asidePoint(const engine::Camera& camera, const Box& box, glm::vec2& point) const {
    ItemBoxMatchingLevel* level = m_level.Get();
    if (!level || !level->GetItemSpawner()) return false;
    const engine::Node* spawner = level->GetItemSpawner()->GetNode();
    glm::vec3 heap = spawner->Position();
    glm::vec3 toBox = box.GetNode()->Position() - heap;
    toBox.y = 0.f;
    // Turning (x, z) into (-z, x) is a quarter turn on the ground: a box at (3, 0, 4) from the
    // heap gives the side (-0.8, 0, 0.6). The fallback direction avoids normalising a vector of no
    // length when the box is level with the heap in x and z.
    glm::vec3 side = glm::length(toBox) > 1e-4f ? glm::normalize(glm::vec3(-toBox.z, 0.f, toBox.x)) : glm::vec3(1.f, 0.f, 0.f);
    // Alternate sides, so moved items do not pile up into a second heap.
    const float sign = (m_asideCount % 2 == 0) ? 1.f : -1.f;
    // A Radius() of 4 gives a reach of 2 + 0.8 = 2.8, and the clamp keeps the square root defined
    // for a negative value.
    const float reach = std::sqrt(std::max(level->GetItemSpawner()->Radius(), 0.f)) + 0.8f;
    glm::vec3 screen = camera.WorldToScreenPoint(heap + side * sign * reach);
    if (!onScreen(screen)) return false;
    point = glm::vec2(screen);
    return true;
}

// Runs in a fixed order: sample movement, count down the wait, pick box and kind, try a direct
// drag, and only then dig. Each return before a drag leaves the wait at zero, so the next call
// tries again with fresh positions.
void ItemBoxLevelPlayer::Play(Level& level, AutoplayFinger& finger) {
    ItemBoxMatchingLevel* itemLevel = m_level.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!itemLevel || itemLevel != &level || !camera || !itemLevel->GetItemSpawner()) return;

    // Movement is tracked every frame, waiting or not.
    bool heapStill = true;
    for (const auto& handle : itemLevel->GetItemSpawner()->Items())
        if (Item* item = handle.Get(); item && item->IsActiveAndEnabled()) {
            // The result is dropped on purpose: the call is made for its sample, which wasSlow
            // reads on the next line.
            isStill(item->GetNode());
            if (!wasSlow(item->GetNode()) && freeItem(*item)) heapStill = false;
        }
    // Called ahead of the wait check because looking for the box also samples how still the boxes
    // are.
    Box* box = openBox();
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (!box) return;
    const Config* kind = wantedKind(*box);
    if (!kind) return;

    glm::vec2 to;
    if (!dropPoint(*camera, *box, to)) return;
    Item* covering = nullptr;
    for (const auto& handle : itemLevel->GetItemSpawner()->Items()) {
        Item* item = handle.Get();
        if (!item || item->Config() != kind || !freeItem(*item)) continue;
        // A rolling item would leave the press point before the finger arrived, so it is passed
        // over while the others are still tried.
        if (!wasSlow(item->GetNode())) continue;
        glm::vec2 from;
        if (pressPoint(*camera, *item, from, covering)) {
            finger.Drag(from, to);
            // The wait starts when the drag is queued, so it has to span the drag's moving frames
            // as well as the time for the item to settle.
            m_waitFrames = AutoplayFinger::k_DragMoveFrames + k_AfterDropFrames;
            return;
        }
    }
    // Every item of the kind is buried or still rolling: wait for the heap, then dig.
    if (!heapStill || !covering) return;
    glm::vec2 from, aside;
    Item* unused = nullptr;
    // The covering item needs a press point of its own, as it may be partly buried too. If it has
    // none, nothing is queued and the heap is looked at again on the next call.
    if (!pressPoint(*camera, *covering, from, unused) || !asidePoint(*camera, *box, aside)) return;
    finger.Drag(from, aside);
    ++m_asideCount;
    m_waitFrames = AutoplayFinger::k_DragMoveFrames + k_AfterDropFrames;
}

// A box without a kind has no wrong item to offer, so false is returned and the caller can choose
// another mistake. The item must still be free, slow and pressable, or the drag would pick up
// nothing or something else.
bool ItemBoxLevelPlayer::PlayWrong(Level& level, AutoplayFinger& finger) {
    ItemBoxMatchingLevel* itemLevel = m_level.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!itemLevel || itemLevel != &level || !camera || !itemLevel->GetItemSpawner()) return false;
    Box* box = openBox();
    glm::vec2 to;
    if (!box || !box->MatchingConfig() || !dropPoint(*camera, *box, to)) return false;
    for (const auto& handle : itemLevel->GetItemSpawner()->Items()) {
        Item* item = handle.Get();
        if (!item || item->Config() == box->MatchingConfig() || !freeItem(*item) || !wasSlow(item->GetNode())) continue;
        glm::vec2 from;
        Item* unused = nullptr;
        if (!pressPoint(*camera, *item, from, unused)) continue;
        finger.Drag(from, to);
        // Sets the same wait as a right move, so Play holds back while the wrong item is carried
        // and dropped.
        m_waitFrames = AutoplayFinger::k_DragMoveFrames + k_AfterDropFrames;
        return true;
    }
    return false;
}

}  // namespace app
