/*
 * Defines configuration sections as plain nested classes, each holding default values and a
 * Serialize that names its fields to an archive. None of these Serialize methods is virtual: a
 * derived section that adds fields declares its own and calls the base's from it, while one that
 * adds nothing simply inherits it.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/content/Archive.h"
#include "game/core/SingletonScriptableObject.h"
#include "game/currency/CollectableAnimationData.h"

// A forward declaration is enough and the only option: GameConfig derives from the class below,
// which needs its name just as a template argument.
class GameConfig;

// Base of the configuration asset: the shared parts of four of its sections.
class GameConfigBase : public SDK::Patterns::SingletonScriptableObject<GameConfig> {
public:
    class InputVariablesEditorBase {
    public:
        class JoystickData {
        public:
            bool IsShowVisuals = false;
            bool IsStatic = false;
            bool IsResetDirection = false;
            // Inches of screen.
            float Radius = 120.f;
            float HandleRadiusMultiplier = 0.25f;

            void Serialize(engine::Archive& a) {
                a("IsShowVisuals", IsShowVisuals);
                a("IsStatic", IsStatic);
                a("IsResetDirection", IsResetDirection);
                a("Radius", Radius);
                a("HandleRadiusMultiplier", HandleRadiusMultiplier);
            }
        };

        glm::vec2 DragSensitivity{1.f, 1.f};
        bool IsUseJoystick = false;
        JoystickData Joystick;
        bool CalculateMultiTouch = false;

        void Serialize(engine::Archive& a) {
            a("DragSensitivity", DragSensitivity);
            a("IsUseJoystick", IsUseJoystick);
            // The joystick settings are a nested group under one key, with their fields listed by
            // JoystickData itself.
            a("Joystick", Joystick);
            a("CalculateMultiTouch", CalculateMultiTouch);
        }
    };

    class AudioVariablesEditorBase {
    public:
        // Clips are held as const pointers, null until assigned.
        const engine::AudioClip* UiButtonDefaultSound = nullptr;
        const engine::AudioClip* DefaultSoundtrack = nullptr;

        void Serialize(engine::Archive& a) {
            a("UiButtonDefaultSound", UiButtonDefaultSound);
            a("DefaultSoundtrack", DefaultSoundtrack);
        }
    };

    class CollectableVariablesEditorBase {
    public:
        // The coin flight and the wallet's punches.
        const SDK::CollectableAnimationData* CollectableAnimationData = nullptr;

        // Inside this class the bare name means the member, which is why its type is written with
        // the SDK qualifier.
        void Serialize(engine::Archive& a) { a("CollectableAnimationData", CollectableAnimationData); }
    };

    class PopupVariablesEditorBase {
    public:
        // Seconds of every popup's opening and closing fade.
        float m_FadeInTime = 0.5f;
        float m_FadeOutTime = 0.3f;

        void Serialize(engine::Archive& a) {
            // The keys are separate strings that carry the m_ prefix too; renaming a member alone
            // does not change what the archive is asked for.
            a("m_FadeInTime", m_FadeInTime);
            a("m_FadeOutTime", m_FadeOutTime);
        }
    };
};
