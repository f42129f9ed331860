/*
 * Moves a heap item between two states: a solid body under gravity, and a kinematic trigger while
 * it is carried or flies home. Grab, Release and ThrowBack make the change through useGravity and
 * the node's layer. The Interactable layer marks a free item, and keepInView relies on it. Update
 * also rescues items that fall below the scene or lie out of view.
 */
#include "game/levels/item_box/Item.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/CameraManager.h"
#include "game/core/PlayView.h"
#include "game/presentation/MoverBase.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

engine::Collider* Item::Collider() const { return m_MeshCollider.Get(); }

// Any of these may be absent, so the code below checks each before use.
void Item::setRefs() {
    MatchingEntity::setRefs();
    m_MeshRenderer = GetComponent<engine::MeshRenderer>();
    m_MeshCollider = GetComponent<engine::MeshCollider>();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    m_Mover = GetComponent<Navigation::MoverBase>();
}

// Runs whenever a pooled item is shown again, so everything an earlier use changed is reset here.
void Item::OnEnable() {
    MatchingEntity::OnEnable();
    // Items fly home along their arc without turning toward it.
    if (m_Mover) m_Mover->RotationNeeded = false;
    // Undoes the shrink of a closed box.
    GetNode()->SetLocalScale(glm::vec3(1.f));
    // Needs m_Config, which the spawner passes through Init before it shows the item.
    setup();
    useGravity(true);
    m_OutOfViewFor = 0.f;
    // Its spawn point is its way home until it is first picked up.
    if (m_Mover) m_Mover->StopMoving();
}

void Item::setup() {
    if (!m_Config) {
        engine::Log::Error("[Item] {0} has no config!", GetNode()->Name());
        return;
    }
    if (m_MeshRenderer) {
        m_MeshRenderer->SetSharedMesh(m_Config->Mesh);
        m_MeshRenderer->SetSharedMaterials(m_Config->Materials);
    }
    if (m_MeshCollider) m_MeshCollider->SetMesh(m_Config->Mesh);
}

// As a trigger the item passes through the heap instead of pushing it aside; gravity on makes it
// solid again.
void Item::useGravity(bool value) {
    if (engine::Rigidbody* body = m_Rigidbody.Get()) {
        body->SetIsKinematic(!value);
        body->SetUseGravity(value);
    }
    if (m_MeshCollider) m_MeshCollider->SetIsTrigger(!value);
}

void Item::Update() {
    engine::Node* node = GetNode();
    const glm::vec3 position = node->Position();
    // At exactly -10 the item is left alone; at -10.5 it is moved to height 1.5 with the same x
    // and z.
    if (position.y >= k_FallLimit) {
        keepInView();
        return;
    }
    // Lost through a gap: back above the scene at the same spot, falling again.
    useGravity(false);
    node->SetPosition({position.x, k_RespawnHeight, position.z});
    useGravity(true);
}

void Item::keepInView() {
    // Only a free item: not carried, placed or flying home.
    if (GetNode()->Layer() != InputData().Interactable.LayerInt) {
        m_OutOfViewFor = 0.f;
        return;
    }
    CameraManager* cameras = CameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    // With no camera the item counts as visible, so it is not thrown back blindly.
    if (!camera || PlayView::Contains(*camera, GetNode()->Position())) {
        m_OutOfViewFor = 0.f;
        return;
    }
    // Only unbroken time out of view adds up, because one visible frame sets it back to 0.
    m_OutOfViewFor += engine::Time::DeltaTime();
    if (m_OutOfViewFor < k_OutOfViewTime) return;
    m_OutOfViewFor = 0.f;
    engine::Log::Info("[Item] {0} lay out of view and flies back", GetNode()->Name());
    // Leaving the Interactable layer keeps this check from starting a second throw during the
    // flight; onThrownBack restores it.
    setLayer(InputData().Overlay.LayerInt);
    ThrowBack();
}

void Item::Grab() {
    // Physics and mover both stop before the base takes over, so neither pulls at a carried item.
    useGravity(false);
    if (m_Mover) m_Mover->StopMoving();
    MatchingEntity::Grab();
}

void Item::Release(bool isTarget) {
    if (isTarget) {
        // The item drops into the box from here. If it is a wrong one, onThrownBack makes it free
        // again after its flight.
        useGravity(true);
        // Placed items can never be picked up again.
        setLayer(0);
        return;
    }
    // While carried the item was a trigger and may overlap others, so it is raised before it turns
    // solid: from height 0.2 to 0.7.
    GetNode()->SetPosition(GetNode()->Position() + glm::vec3(0.f, k_ReleaseLift, 0.f));
    setLayer(InputData().Interactable.LayerInt);
    useGravity(true);
}

void Item::ThrowBack() {
    useGravity(false);
    if (!m_Mover) {
        engine::Log::Warning("[Item] {0} has no mover; it stays where it is.", GetNode()->Name());
        // Finishes at once, or the item would stay kinematic and could not be picked up.
        onThrownBack();
        return;
    }
    // The item may be destroyed during the 0.75 seconds of flight, so the callback resolves a
    // handle.
    engine::Handle<Item> self(this);
    m_Mover->ThrowBack(
        [self] {
            if (Item* item = self.Get()) item->onThrownBack();
        },
        k_ThrowBackTime);
}

void Item::onThrownBack() {
    useGravity(true);
    setLayer(InputData().Interactable.LayerInt);
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::Item)
