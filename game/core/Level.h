#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/CameraData.h"

// The behaviour on each level's root node: its time limit and its camera pose.
class Level : public engine::Behaviour {
    TT_TYPE(Level)
public:
    // Raised with the level's time limit whenever a level's node becomes enabled.
    static inline engine::Event<float> onShown;

    // Written only by Level and its subclasses (the cloth level replaces it when enabled).
    ::CameraData CameraData;

    float PlayingTime() const { return m_PlayingTime; }

    void Serialize(engine::Archive& a) override {
        a("m_PlayingTime", m_PlayingTime);
        a("CameraData", CameraData);
    }

    // Subclasses call this first.
    void OnEnable() override;
    // A vehicle level whose starting state cannot be won is named with what it is short of.
    void CheckContent(engine::ContentReport& report) const override;

protected:
    // Seconds; 0 or less shows no timer.
    float m_PlayingTime = 0.f;
};
