/*
 * Holds the shared data behind character animation: a fallback controller, a provider of idle pose
 * numbers and a provider of moving styles. AnimatorWrapper draws from both providers and writes
 * the numbers into animator parameters, handing the style's speed back to its caller. The order of
 * definitions matters: the enum's name table must precede the body of Data::Serialize, which is
 * why that body stands at the end.
 */
#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/content/Archive.h"
#include "engine/content/Enum.h"
#include "game/matching/RandomItemProvider.h"
#include "game/matching/RandomItemProviderBase.h"

namespace GameplayLogic::Animation {

// The shared choices of character animation: the default controller, the idle poses and the walk
// styles with their speeds. One record in the configuration asset, its random cycles run-long.
class CharacterAnimationData {
public:
    // Idle pose numbers 0..m_IdleAnimationAmount-1, each once per cycle.
    class RandomIdleAnimation : public Matching::RandomItemProviderBase<int> {
    public:
        // The only stored setting of the idle cycle; the pose numbers themselves are generated
        // from it.
        int m_IdleAnimationAmount = 0;

        void Serialize(engine::Archive& a) { a("m_IdleAnimationAmount", m_IdleAnimationAmount); }

    protected:
        // Refills the base's list only once it is used up, which is what keeps a pose from
        // repeating within a cycle. An amount of 3 adds 0, 1 and 2.
        void addItemsIfEmpty() override {
            std::vector<int>& available = *m_AvailableItems;
            // A zero or negative amount leaves the list empty, so there is no pose to draw.
            if (!available.empty() || m_IdleAnimationAmount <= 0) return;
            for (int i = 0; i < m_IdleAnimationAmount; ++i) available.push_back(i);
        }
    };

    class RandomMovingAnimation {
    public:
        // The order is the order of the default controller's moving blend.
        enum class AnimationIndex {
            // AnimatorWrapper casts these values to float for MovingIndex, so FastRun is sent as
            // 2. Assets keep the name instead: renumbering leaves them readable but makes them
            // play another motion of the blend.
            DrunkRun = 0,
            Walking_4 = 1,
            FastRun = 2,
            FemaleWalk = 3,
            GoofyRunning = 4,
            HappyWalk = 5,
            MediumRun = 6,
            Run = 7,
            Running = 8,
            SlowRun = 9,
            // The suffix in a name is not its blend position: Walking_1 is 10, while Walking_4 is
            // 1.
            Walking_1 = 10,
            Walking_2 = 11,
        };

        // One walk style and the agent speed that matches its stride.
        class Data {
        public:
            Data() = default;
            Data(AnimationIndex index, float speed) : m_Index(index), m_Speed(speed) {}

            AnimationIndex Index() const { return m_Index; }
            float Speed() const { return m_Speed; }

            // Both fields count and the speeds compare exactly, so the same style at 3.0 and at
            // 3.5 makes two different entries.
            bool operator==(const Data& other) const { return m_Index == other.m_Index && m_Speed == other.m_Speed; }

            // Defined below the name table, and inline because a header included by several
            // sources would otherwise define it repeatedly.
            void Serialize(engine::Archive& a);

        private:
            AnimationIndex m_Index = AnimationIndex::DrunkRun;
            // A style left at its default gives its character a speed of 0 through
            // UpdateMovingAnimation.
            float m_Speed = 0.f;
        };
    };

    // Not owned here. AnimatorWrapper falls back to it when given no controller, and compares
    // against it to decide whether idle poses apply.
    const engine::AnimatorController* DefaultAnimatorController = nullptr;
    RandomIdleAnimation IdleAnimation;
    Matching::RandomItemProvider<RandomMovingAnimation::Data> MovingAnimation;

    // The strings are the keys of the stored record; changing one cuts the field off from data
    // saved under the old key.
    void Serialize(engine::Archive& a) {
        a("DefaultAnimatorController", DefaultAnimatorController);
        a("IdleAnimation", IdleAnimation);
        a("MovingAnimation", MovingAnimation);
    }
};

}  // namespace GameplayLogic::Animation

// A new AnimationIndex value needs an entry here as well, since the enum is read by name.
TT_ENUM(GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex,
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::DrunkRun, "DrunkRun"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::Walking_4, "Walking_4"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::FastRun, "FastRun"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::FemaleWalk, "FemaleWalk"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::GoofyRunning, "GoofyRunning"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::HappyWalk, "HappyWalk"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::MediumRun, "MediumRun"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::Run, "Run"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::Running, "Running"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::SlowRun, "SlowRun"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::Walking_1, "Walking_1"},
        {GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::AnimationIndex::Walking_2, "Walking_2"})

// After the name table, so the enum field reads by name.
inline void GameplayLogic::Animation::CharacterAnimationData::RandomMovingAnimation::Data::Serialize(engine::Archive& a) {
    a("m_Index", m_Index);
    a("m_Speed", m_Speed);
}
