#pragma once
#include <functional>
#include <memory>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/core/TransformDataSaver.h"
#include "game/presentation/CurveGenerator.h"

namespace GameplayLogic::Navigation {

// Remembers where its entity was picked up and takes it home: straight at a set speed after a
// drop on nothing (MoveBack), or along a high arc in a fixed time after a rejection (ThrowBack).
class MoverBase : public engine::Behaviour {
    TT_TYPE(MoverBase)
public:
    // Whether a throw-back also turns the node toward home.
    bool RotationNeeded = true;

    void Awake() override;
    void OnDisable() override;

    // Records home: the current parent, world position and world rotation.
    virtual void StopMoving();

    void MoveBack(std::function<void()> onEnd);
    void ThrowBack(std::function<void()> onEnd, float movingTime);

    float MovingBackSpeed() const { return m_MovingBackSpeed; }
    const SDK::Utilities::TransformDataSaver* Home() const { return m_TransformDataSaver.get(); }

protected:
    virtual void onEndMoving();

    float m_MovingBackSpeed = 0.f;
    std::function<void()> m_OnEndAction;
    std::unique_ptr<SDK::Utilities::TransformDataSaver> m_TransformDataSaver;
    CurveGenerator m_CurveGenerator;

private:
    // Back under the recorded parent, keeping the world position.
    void reparentHome();
};

}  // namespace GameplayLogic::Navigation
