#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace GameplayLogic::Matching {

// Base of every entity and receiver: a behaviour on its own node that hides itself (and tells its
// holder) when it leaves play, and hides itself at every game reset.
class Entity : public engine::Behaviour {
public:
    // Raised when the entity is hidden; holders listen to get back into their pool.
    engine::Event<> onHidden;

    // Identifier for holders; vehicle receivers give their type number.
    virtual int Id() const { return 0; }
    bool IsHidden() const { return m_IsHidden; }

    void OnEnable() override;
    void OnDisable() override;

    // Activates the parent node (the holder) and then the entity's own node.
    virtual void Show();
    // Leaves play unless already hidden.
    void Hide();

    // Raises onHidden while the node is still active, then deactivates the node.
    virtual void disableAndIvokeOnHidden();

protected:
    bool m_IsHidden = false;
};

}  // namespace GameplayLogic::Matching
