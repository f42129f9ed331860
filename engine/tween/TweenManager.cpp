#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Instance() {
    Runtime* runtime = Runtime::CurrentOrNull();
    TweenManager* manager = runtime ? runtime->Get<TweenManager>() : nullptr;
    if (!manager) {
        // At most one line per frame, not one per tween of a forgotten registration.
        static const Runtime* s_warnedRuntime = nullptr;
        static std::int64_t s_warnedFrame = -1;
        static bool s_warnedAtAll = false;
        std::int64_t frame = runtime ? runtime->Clock().frameCount : -1;
        if (!s_warnedAtAll || runtime != s_warnedRuntime || frame != s_warnedFrame) {
            s_warnedAtAll = true;
            s_warnedRuntime = runtime;
            s_warnedFrame = frame;
            Log::Error("There is no TweenManager: tweens and delayed calls do nothing.");
        }
    }
    return manager;
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    // Pending until the next step begins, so nothing is added to a list being walked.
    m_pending.push_back(std::move(tween));
    return handle;
}

void TweenManager::TweenStep() { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    if (m_busy > 0) return;  // a callback stepping the manager again would walk the lists twice
    if (!m_pending.empty()) {
        m_tweens.insert(m_tweens.end(), std::make_move_iterator(m_pending.begin()),
                        std::make_move_iterator(m_pending.end()));
        m_pending.clear();
    }
    ++m_busy;
    // Indexing (not iterators): callbacks only append to m_pending, never to this list.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = m_tweens[i].get();
        if (t->IsNested()) continue;
        t->Advance(scaledDelta, unscaledDelta);
    }
    --m_busy;
    if (m_busy == 0) sweep();
}

void TweenManager::sweep() {
    std::erase_if(m_tweens, [](const std::shared_ptr<Tween>& t) {
        return t->IsNested() || t->IsKilled() || t->IsComplete() || t->TargetLost();
    });
}

template <class Pred>
int TweenManager::killWhere(Pred pred, bool complete) {
    int killed = 0;
    ++m_busy;
    auto visit = [&](std::vector<std::shared_ptr<Tween>>& list) {
        // A completion callback may add tweens: those are not looked at.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<Tween> t = list[i];
            if (t->IsNested() || !t->IsActive() || !pred(*t)) continue;
            t->Kill(complete);
            ++killed;
        }
    };
    visit(m_tweens);
    visit(m_pending);
    --m_busy;
    // Lists are only shrunk when no walk over them is under way (kills may nest through callbacks).
    if (m_busy == 0) sweep();
    return killed;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return killWhere([target](const Tween& t) { return t.HasTarget() && t.Target() == target; }, complete);
}

int TweenManager::KillId(std::string_view id, bool complete) {
    return killWhere([id](const Tween& t) { return t.Id() == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return killWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    auto match = [target](const std::shared_ptr<Tween>& t) {
        return !t->IsNested() && t->IsActive() && t->Target() == target;
    };
    return std::any_of(m_tweens.begin(), m_tweens.end(), match) ||
           std::any_of(m_pending.begin(), m_pending.end(), match);
}

int TweenManager::ActiveCount() const {
    auto live = [](const std::shared_ptr<Tween>& t) { return !t->IsNested() && t->IsActive(); };
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), live) +
                            std::count_if(m_pending.begin(), m_pending.end(), live));
}

int TweenManager::PlayingCount() const {
    auto playing = [](const std::shared_ptr<Tween>& t) { return !t->IsNested() && t->IsPlaying(); };
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), playing) +
                            std::count_if(m_pending.begin(), m_pending.end(), playing));
}

}  // namespace engine
