/*
 * Keeps a switch's icon in step with a stored on/off record that the derived class supplies
 * through m_AudioData. Awake remembers the authored picture and wires the tap. OnEnable and each
 * tap that finds a record then repaint from that record, so the icon holds no on/off state of its
 * own.
 */
#include "game/ui/SettingsItem.h"

#include "engine/content/Archive.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"

namespace SDK::Ui::Settings {

void SettingsItem::Serialize(engine::Archive& a) { a("m_IconSpriteOff", m_IconSpriteOff); }

void SettingsItem::setRefs() {
    m_Icon.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Icon"));
    m_Button.Reset(GetComponent<engine::ui::Button>());
}

void SettingsItem::Awake() {
    // The on picture is not serialized: it is whatever the icon shows now, so this must run before
    // updateVisual first swaps the sprite.
    if (engine::ui::Image* icon = m_Icon.Get()) m_IconSpriteOn = icon->GetSprite();
    Extensions::ButtonExtension::Set(m_Button.Get(), this, &SettingsItem::onTap);
}

void SettingsItem::OnEnable() { updateVisual(); }

void SettingsItem::onTap() {
    Savings::AudioDataBase* record = m_AudioData();
    if (!record) return;
    record->SetIsOn(!record->IsOn());
    updateVisual();
}

void SettingsItem::updateVisual() {
    Savings::AudioDataBase* record = m_AudioData();
    engine::ui::Image* icon = m_Icon.Get();
    if (!record || !icon) return;
    const GameConfig* config = GameConfig::Instance();
    // Without a config, default-constructed popup variables supply the colours.
    const VisualData<glm::vec4> colors = config ? config->Popup().SettingsIconColor : PopupVariablesEditor{}.SettingsIconColor;
    const bool on = record->IsOn();
    icon->SetSprite(on ? m_IconSpriteOn : m_IconSpriteOff);
    icon->SetColor(on ? colors.Active : colors.Passive);
}

}  // namespace SDK::Ui::Settings
