#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/WorldDrawList.h"

namespace engine {

class ParticleSystem;

// Advances every enabled particle system once per frame with scaled time, after the late-frame
// calls (so effects follow nodes moved there), and hands their particles to the renderer as
// billboards (it joins the runtime's RenderSystem as a world source by itself). Systems join
// when they are enabled; destroyed ones drop out by themselves.
class ParticleSimulator final : public System, public WorldDrawSource {
public:
    // The current runtime's simulator, added to it on first use (null without a runtime).
    static ParticleSimulator* Obtain();

    const char* SystemName() const override { return "ParticleSimulator"; }
    void AfterLateUpdate() override;
    void BuildWorldDrawList(WorldDrawList& list) override;
    void OnSceneCleared() override { m_systems.clear(); }

    // Idempotent; simulation order is the order systems first joined.
    void Add(ParticleSystem* system);
    std::size_t SystemCount() const { return m_systems.size(); }

private:
    void joinRenderer();

    std::vector<Handle<ParticleSystem>> m_systems;
    bool m_joinedRenderer = false;
};

}  // namespace engine
