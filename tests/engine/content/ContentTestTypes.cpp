/*
 * Records the probe's lifecycle, makes the authoring checks and registers the test types with the
 * engine. setRefs and Awake each note whether m_Target resolves by then and add a line to one
 * journal shared by every Probe. Nothing here empties that journal, so a test that compares its
 * contents must clear it first.
 */
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Node.h"

namespace contenttest {

std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::setRefs() {
    m_TargetKnownInSetRefs = m_Target.Get() != nullptr;
    Journal().push_back("setRefs " + GetNode()->Name());
}

void Probe::CheckContent(engine::ContentReport& report) const {
    // Zero passes here, whereas Config below refuses a speed of zero.
    if (m_Value < 0) report.Problem("m_Value must not be negative");
}

void Config::CheckContent(engine::ContentReport& report) const {
    if (m_Speed <= 0.f) report.Problem("m_Speed must be positive");
}

void Probe::Awake() {
    m_TargetKnownInAwake = m_Target.Get() != nullptr;
    Journal().push_back("Awake " + GetNode()->Name());
}

void Probe::OnEnable() { Journal().push_back("OnEnable " + GetNode()->Name()); }

TT_REGISTER_COMPONENT(Probe)
TT_REGISTER_COMPONENT(AllFields)
TT_REGISTER_ASSET(Config)
TT_REGISTER_ASSET(OtherConfig)
TT_REGISTER_ASSET(LateConfig)
TT_REGISTER_COMPONENT(LateUser)
[[maybe_unused]] const bool k_LateReadOnFirstUse = (engine::AssetDatabase::LoadOnFirstUse(typeid(LateConfig)), true);

}  // namespace contenttest
