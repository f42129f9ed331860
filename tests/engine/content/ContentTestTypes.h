/*
 * Each type passes its fields to an Archive in Serialize, under the key that content files use for
 * them. TT_TYPE gives the name written as "type" in content and shown in messages, which differs
 * from the class name: Config is "ContentTestConfig". An initial value matters to the tests, since
 * a field keeps it when its entry is refused.
 */
#pragma once
// Small component and asset classes that exercise every kind of field the content code reads.
#include <string>
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace contenttest {

// Content refers to these by the strings in the TT_ENUM at the end, so a new value needs an entry
// there too.
enum class eKind { Small, Large, Huge };

// Neither asset nor component: it has no base class or type name, and is read as a nested value
// through its own non-virtual Serialize.
struct Record {
    int m_Count = 1;
    std::string m_Label = "none";
    void Serialize(engine::Archive& a) {
        a("m_Count", m_Count);
        a("m_Label", m_Label);
    }
};

class Config : public engine::Asset {
    TT_TYPE(ContentTestConfig)
public:
    float m_Speed = 1.f;
    eKind m_Kind = eKind::Small;
    glm::vec4 m_Color{1, 1, 1, 1};
    std::vector<int> m_Numbers;
    // Points at another asset without owning it. Loading one Config also loads the one it names,
    // so a single load can leave two in the database.
    Config* m_Next = nullptr;
    // Counts OnLoaded calls and stays out of Serialize, so content cannot set it.
    int m_LoadedCalls = 0;
    void Serialize(engine::Archive& a) override {
        a("m_Speed", m_Speed);
        a("m_Kind", m_Kind);
        a("m_Color", m_Color);
        a("m_Numbers", m_Numbers);
        a("m_Next", m_Next);
    }
    void OnLoaded() override { ++m_LoadedCalls; }
    void CheckContent(engine::ContentReport& report) const override;
};

// A second asset type, to show that a field of one asset type refuses another.
class OtherConfig : public engine::Asset {
    TT_TYPE(ContentTestOtherConfig)
public:
    int m_Value = 0;
    void Serialize(engine::Archive& a) override { a("m_Value", m_Value); }
};

// An asset type read on first use, as the game's clips and outfits are.
class LateConfig : public engine::Asset {
    TT_TYPE(ContentTestLateConfig)
public:
    int Value() const {
        // Has to come before the read: until the content is loaded, m_Value still holds its
        // initial 0. Next follows the same rule for m_Next.
        EnsureLoaded();
        return m_Value;
    }
    const LateConfig* Next() const {
        EnsureLoaded();
        return m_Next;
    }
    void Serialize(engine::Archive& a) override {
        a("m_Value", m_Value);
        a("m_Next", m_Next);
    }

private:
    // Private so that outside code must go through the accessors, and with them through
    // EnsureLoaded.
    int m_Value = 0;
    LateConfig* m_Next = nullptr;
};

class LateUser : public engine::Behaviour {
    TT_TYPE(ContentTestLateUser)
public:
    std::vector<LateConfig*> m_Late;
    void Serialize(engine::Archive& a) override { a("m_Late", m_Late); }
};

// Records its lifecycle into a shared journal so tests can check the order of setRefs and Awake.
class Probe : public engine::Behaviour {
    TT_TYPE(ContentTestProbe)
public:
    static std::vector<std::string>& Journal();

    int m_Value = 0;
    engine::Handle<engine::Node> m_Target;
    // The referenced node must carry a Probe; pointing at one without it is reported as a broken
    // reference.
    engine::Handle<Probe> m_Peer;
    // Both flags are written by the lifecycle methods, not by Serialize. Comparing them shows at
    // which stage the reference could first be followed.
    bool m_TargetKnownInSetRefs = false;
    bool m_TargetKnownInAwake = false;

    void Serialize(engine::Archive& a) override {
        a("m_Value", m_Value);
        a("m_Target", m_Target);
        a("m_Peer", m_Peer);
    }
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;
    void Awake() override;
    void OnEnable() override;
};

// One field of every supported kind.
class AllFields : public engine::Behaviour {
    TT_TYPE(ContentTestAllFields)
public:
    bool m_Bool = false;
    // Initial values other than zero, such as 7, 3 and 0.5, let a test tell an untouched field
    // from one that was set to zero.
    int m_Int = 7;
    unsigned char m_Byte = 3;
    long long m_Long = 0;
    float m_Float = 0.5f;
    double m_Double = 0.25;
    std::string m_String = "default";
    glm::vec2 m_Vec2{0, 0};
    glm::ivec2 m_IVec2{0, 0};
    glm::vec3 m_Vec3{0, 0, 0};
    glm::vec4 m_Color{1, 1, 1, 1};
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat m_Rotation{1, 0, 0, 0};
    eKind m_Kind = eKind::Small;
    engine::Handle<engine::Node> m_Node;
    engine::Handle<Probe> m_Probe;
    Config* m_Config = nullptr;
    std::vector<float> m_Floats;
    // std::vector<bool> hands out proxies instead of bool references, so code that reads elements
    // by reference cannot treat it like the other vectors.
    std::vector<bool> m_Flags;
    std::vector<eKind> m_Kinds;
    std::vector<engine::Handle<engine::Node>> m_Nodes;
    std::vector<Config*> m_Configs;
    Record m_Record;
    std::vector<Record> m_Records;

    // A field added above must be listed here as well, or its key in a file is never matched to
    // it.
    void Serialize(engine::Archive& a) override {
        a("m_Bool", m_Bool);
        a("m_Int", m_Int);
        a("m_Byte", m_Byte);
        a("m_Long", m_Long);
        a("m_Float", m_Float);
        a("m_Double", m_Double);
        a("m_String", m_String);
        a("m_Vec2", m_Vec2);
        a("m_IVec2", m_IVec2);
        a("m_Vec3", m_Vec3);
        a("m_Color", m_Color);
        a("m_Rotation", m_Rotation);
        a("m_Kind", m_Kind);
        a("m_Node", m_Node);
        a("m_Probe", m_Probe);
        a("m_Config", m_Config);
        a("m_Floats", m_Floats);
        a("m_Flags", m_Flags);
        a("m_Kinds", m_Kinds);
        a("m_Nodes", m_Nodes);
        a("m_Configs", m_Configs);
        a("m_Record", m_Record);
        a("m_Records", m_Records);
    }
};

}  // namespace contenttest

// Stands outside the namespace, which is why every name is written in full.
TT_ENUM(contenttest::eKind, {contenttest::eKind::Small, "Small"}, {contenttest::eKind::Large, "Large"},
        {contenttest::eKind::Huge, "Huge"})
