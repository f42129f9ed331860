#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/levels/item_box/ItemBoxMatchingConfig.h"
#include "game/matching/MatchingEntity.h"

namespace engine {
class MeshRenderer;
class MeshCollider;
class Rigidbody;
class Collider;
}  // namespace engine

namespace GameplayLogic::Navigation {
class MoverBase;
}

namespace GameplayLogic::Matching::ItemBoxMatching {

// A physical item of the heap: falls and settles while in play, leaves physics while carried or
// flying home, drops into a box when a box spot takes it.
class Item : public MatchingEntity<ItemBoxMatchingConfig> {
    TT_TYPE(Item)
public:
    // World height below which a lost item is put back above the scene.
    static constexpr float k_FallLimit = -10.f;
    static constexpr float k_RespawnHeight = 1.5f;
    // Rise of an item let go where nothing takes it.
    static constexpr float k_ReleaseLift = 0.5f;
    static constexpr float k_ThrowBackTime = 0.75f;
    // Seconds a free item may lie outside the play view before it flies back into it.
    static constexpr float k_OutOfViewTime = 0.5f;

    engine::Collider* Collider() const;
    engine::Rigidbody* Rigidbody() const { return m_Rigidbody.Get(); }
    engine::MeshRenderer* MeshRenderer() const { return m_MeshRenderer.Get(); }
    Navigation::MoverBase* Mover() const { return m_Mover.Get(); }

    void setRefs() override;
    void OnEnable() override;
    void Update() override;

    void Grab() override;
    void Release(bool isTarget) override;
    void ThrowBack() override;

private:
    // The mesh and materials of the item's kind on its renderer and collider.
    void setup();
    // Off while carried or flying home: kinematic, no gravity, a trigger.
    void useGravity(bool value);
    void onThrownBack();

    // The renderer also holds the mesh, so it serves as the mesh filter too.
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
    engine::Handle<engine::MeshCollider> m_MeshCollider;
    engine::Handle<engine::Rigidbody> m_Rigidbody;
    engine::Handle<Navigation::MoverBase> m_Mover;
    float m_OutOfViewFor = 0.f;

    // A free item resting where the camera does not show it flies back to where it was last
    // picked up (or spawned).
    void keepInView();
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching
