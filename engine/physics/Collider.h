#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of every collider. A collider is in the physics world while it is enabled on a node
// active in the hierarchy. Alone it is static and follows its node; with a Rigidbody on the
// same node it is that body's shape. Its size follows the node's lossy scale.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // The rigid body that drives this collider, or null when it is static.
    Rigidbody* AttachedRigidbody() const { return m_rigidbody; }
    // World-space bounds of the shape as Bullet sees it (after bringing it up to date).
    bool GetWorldBounds(glm::vec3& min, glm::vec3& max);

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- used by PhysicsWorld and Rigidbody -----------------------------------------------
    btRigidBody* Body() const { return m_body.get(); }
    bool InWorld() const { return m_inWorld; }
    // Brings Bullet's copy of pose, scale and layer up to date when the node changed.
    void SyncFromNode();
    // Writes a dynamic body's pose to the node.
    void WriteToNode();
    // Rebuilds mass, flags and filtering from the attached rigid body (or static).
    void ConfigureBody();
    void SetRigidbody(Rigidbody* rigidbody);
    // Moves the Bullet body to the node's pose; a teleport also resets Bullet's motion history.
    void PlaceBody(bool teleport);
    // The world went away before this collider did.
    void ForgetWorld();
    bool IsDynamic() const;
    // Offset of the shape's centre from the node origin, in the node's local space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.f); }
    // World pose of the Bullet body for the node's current transform.
    void BodyPoseFromNode(glm::vec3& position, glm::quat& rotation) const;
    std::size_t m_worldIndex = 0;

protected:
    // The shape for a node of this lossy scale, centred at the body origin.
    virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) = 0;
    // True when the data the shape was built from changed behind the collider's back.
    virtual bool sourceChanged() const { return false; }
    // Gives the built shape a new scale in place; false when only a rebuild can do it.
    virtual bool rescaleShape(btCollisionShape& /*shape*/, const glm::vec3& /*scale*/) { return false; }
    // True when the kind of shape depends on whether a rigid body drives the collider.
    virtual bool shapeDependsOnBody() const { return false; }
    // Subclasses call this after a size or mesh change.
    void shapeChanged();

    bool m_IsTrigger = false;
    // Set by colliders whose shape source can change without a node change (mesh assets).
    bool m_watchesSource = false;

private:
    friend class PhysicsWorld;
    void rebuildShape();
    // Follows a change of the node's lossy scale: in place when the shape allows, else marks a rebuild.
    void followScale();
    void updateMassProps();
    void applyLayer();
    void attachToWorld();
    void detachFromWorld();
    // Wakes what slept on this collider's place: it has just stopped holding anything up.
    void wakeWhatItHeld();

    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btRigidBody> m_body;
    PhysicsWorld* m_world = nullptr;
    Rigidbody* m_rigidbody = nullptr;
    glm::vec3 m_builtScale{0.f};
    std::uint32_t m_syncedVersion = 0;
    int m_syncedLayer = -1;
    bool m_shapeDirty = true;
    bool m_inWorld = false;
};

}  // namespace engine
