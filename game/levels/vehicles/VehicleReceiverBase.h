#pragma once
#include <array>
#include <type_traits>

#include <glm/vec3.hpp>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "game/core/FindingChildExtension.h"
#include "game/levels/vehicles/Engine.h"
#include "game/levels/vehicles/IVehicleTextureProvider.h"
#include "game/levels/vehicles/IVehicular.h"
#include "game/levels/vehicles/MaterialGradingProperty.h"
#include "game/levels/vehicles/VehicleType.h"
#include "game/matching/MatchingReceiver.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// A receiver that drives away when full: unpainted until its first entity gives it a kind, then
// painted with the kind's texture at full saturation and brightness; when full it bursts and, one
// second later, its engine takes it to its moving point where it hides with its passengers.
template <class MatchingEntityType, class MatchingConfigType>
class VehicleReceiverBase : public MatchingReceiver<MatchingEntityType, MatchingConfigType>, public IVehicular {
    static_assert(std::is_base_of_v<IVehicleTextureProvider, MatchingConfigType>,
                  "a vehicle's kind gives it its paint");
    using Base = MatchingReceiver<MatchingEntityType, MatchingConfigType>;

public:
    // Seconds between the burst of a full vehicle and its ignition.
    static constexpr float k_StartMovingDelay = 1.f;
    static constexpr const char* k_SaturationId = engine::Material::kSaturation;
    static constexpr const char* k_BrightnessId = engine::Material::kBrightness;

    void Serialize(engine::Archive& a) override {
        Base::Serialize(a);
        a("m_CarType", m_CarType);
        a("m_MeshRenderer", m_MeshRenderer);
        a("m_FilledVFX", m_FilledVFX);
        a("m_Engine", m_Engine);
    }

    int Id() const override { return static_cast<int>(m_CarType); }
    VehicleType CarType() const { return m_CarType; }

    // The spots, then "Visual", "FilledVFX" and the engine on this node.
    void setRefs() override {
        Base::setRefs();
        engine::Node* node = this->GetNode();
        m_MeshRenderer = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::MeshRenderer>(node, "Visual");
        m_FilledVFX = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "FilledVFX");
        m_Engine = node->GetComponent<Engine>();
    }

    void Awake() override {
        if (engine::ParticleSystem* vfx = m_FilledVFX.Get()) m_FilledParticleInitPosition = vfx->GetNode()->LocalPosition();
        m_MaterialGradingProperties = {MaterialGradingProperty(m_MeshRenderer.Get(), k_SaturationId),
                                       MaterialGradingProperty(m_MeshRenderer.Get(), k_BrightnessId)};
    }

    // A vehicle back in play has no kind and its authored, washed-out look.
    void OnEnable() override {
        Base::OnEnable();
        this->m_MatchingConfig = nullptr;
        for (MaterialGradingProperty& property : m_MaterialGradingProperties) property.Reset();
        if (m_MeshRenderer && m_HasDefaultTexture)
            if (engine::Material* material = m_MeshRenderer->GetMaterial())
                material->SetTexture(engine::Material::kAlbedoMap, m_DefaultTextureValue);
        if (engine::ParticleSystem* vfx = m_FilledVFX.Get()) {
            vfx->GetNode()->SetParent(this->GetNode(), false);
            vfx->GetNode()->SetLocalPosition(m_FilledParticleInitPosition);
        }
    }

    void OnDisable() override {
        Base::OnDisable();
        m_StartMovingTween.Kill(false);
        m_StartMovingTween.Reset();
    }

    // --- IVehicular ----------------------------------------------------------------------
    engine::Node* Transform() const override { return this->GetNode(); }
    Engine* GetEngine() const override { return m_Engine.Get(); }
    engine::EventToken AddOnFull(std::function<void()> handler) override {
        return Base::AddOnFull(std::move(handler));
    }
    void RemoveOnFull(engine::EventToken token) override { Base::RemoveOnFull(token); }
    void Show() override { Base::Show(); }
    MatchingReceiverBase* Receiver() override { return this; }

    engine::MeshRenderer* MeshRendererOfBody() const { return m_MeshRenderer.Get(); }
    engine::ParticleSystem* FilledVFX() const { return m_FilledVFX.Get(); }
    const std::array<MaterialGradingProperty, 2>& MaterialGradingProperties() const {
        return m_MaterialGradingProperties;
    }

protected:
    void onFirstEntry() override {
        Base::onFirstEntry();
        if (m_MeshRenderer && this->m_MatchingConfig)
            if (engine::Material* material = m_MeshRenderer->GetMaterial()) {
                if (!m_HasDefaultTexture) {
                    m_DefaultTextureValue = material->GetTexture(engine::Material::kAlbedoMap);
                    m_HasDefaultTexture = true;
                }
                material->SetTexture(engine::Material::kAlbedoMap, this->m_MatchingConfig->VehicleReceiverTexture());
            }
        for (MaterialGradingProperty& property : m_MaterialGradingProperties) property.Paint();
    }

    // The burst stays where the vehicle filled up; the drive starts a second later.
    void handleFullPlacement() override {
        if (engine::ParticleSystem* vfx = m_FilledVFX.Get()) {
            vfx->GetNode()->SetParent(nullptr, true);
            vfx->Play();
        }
        engine::Handle<VehicleReceiverBase> self(this);
        m_StartMovingTween = engine::DelayedCall(k_StartMovingDelay, [self] {
                                 if (VehicleReceiverBase* vehicle = self.Get()) vehicle->startMoving();
                             }).SetIgnoreTimeScale(true);
    }

    // Ignites the engine; the vehicle hides (with its passengers) when it arrives.
    virtual void startMoving() {
        engine::Handle<VehicleReceiverBase> self(this);
        if (Engine* motor = m_Engine.Get())
            motor->Ignite([self] {
                if (VehicleReceiverBase* vehicle = self.Get()) vehicle->Hide();
            });
        else
            this->Hide();
    }

    VehicleType m_CarType = VehicleType::DefaultCar;
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
    engine::Handle<engine::ParticleSystem> m_FilledVFX;
    engine::Handle<Engine> m_Engine;
    glm::vec3 m_FilledParticleInitPosition{0.f};
    std::array<MaterialGradingProperty, 2> m_MaterialGradingProperties;

private:
    engine::TweenHandle m_StartMovingTween;
    // The body's texture before any kind painted it.
    bool m_HasDefaultTexture = false;
    const engine::Texture* m_DefaultTextureValue = nullptr;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic
