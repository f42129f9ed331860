#pragma once
#include <glm/vec4.hpp>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "game/matching/LevelDisplayBase.h"

namespace GameplayLogic::Matching {

// The level countdown "mm:ss", armed with the level's playing time when the level is shown,
// counting scaled time only while its visual is on screen, red for the last ten seconds.
class TimerDisplay : public LevelDisplayBase {
    TT_TYPE(TimerDisplay)
public:
    static constexpr const char* k_TimeFormat = "{0:00}:{1:00}";

    // Raised once per arming when the countdown reaches zero.
    static inline engine::Event<> onTimeRunOut;

    void Serialize(engine::Archive& a) override { a("m_RedColor", m_RedColor); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    float TimeRemaining() const { return m_TimeRemaining; }
    bool IsStoped() const { return m_IsStoped; }

private:
    void updateTimer(float time);
    void process();
    void stop();
    void displayTime(float time);
    void updateTime(int minutes, int seconds);

    glm::vec4 m_RedColor{1.f, 0.25f, 0.2f, 1.f};
    bool m_IsStoped = false;
    float m_LastSecondsTime = -1.f;
    float m_TimeRemaining = 0.f;
};

}  // namespace GameplayLogic::Matching
