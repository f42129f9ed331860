#pragma once
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks. Its own ease (linear unless set) maps real time onto the
// timeline; loops restart or yoyo the whole timeline. Its duration is the end of its last element.
class TweenSequence final : public Tween {
public:
    TweenSequence();

    // At the end of the timeline.
    void Append(std::shared_ptr<Tween> tween);
    // Together with the element appended or inserted last.
    void Join(std::shared_ptr<Tween> tween);
    // At `time` seconds from the start of the timeline.
    void Insert(float time, std::shared_ptr<Tween> tween);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void AppendCallback(std::function<void()> fn);
    void InsertCallback(float time, std::function<void()> fn);

    std::size_t ElementCount() const { return m_elements.size(); }

protected:
    void render(float eased, int loop) override;

private:
    struct Element {
        std::shared_ptr<Tween> tween;
        double start = 0.0;
        double end = 0.0;
    };
    bool adopt(const std::shared_ptr<Tween>& tween);
    void place(double start, std::shared_ptr<Tween> tween);
    // Moves the timeline from the last rendered time to `time`, rendering every element the
    // move passes through, in timeline order forwards and in reverse order backwards.
    void moveTo(double time);
    void resetCompletions();

    std::vector<Element> m_elements;
    double m_lastStart = 0.0;
    double m_time = 0.0;
    int m_loop = 0;
    bool m_rendered = false;
};

}  // namespace engine
