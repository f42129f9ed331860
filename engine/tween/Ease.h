#pragma once
#include <string_view>

#include "engine/content/Enum.h"

namespace engine {

// The standard easing curves; content names them by these identifiers ("OutQuad").
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when no ease is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of `t` in [0, 1]; 0 maps to 0 and 1 to 1, back and elastic overshoot between.
float EvaluateEase(Ease ease, float t);
// Content lookup: the ease of that name, or `fallback` with one warning line when unknown.
Ease EaseFromName(std::string_view name, Ease fallback = kDefaultEase);
std::string_view EaseName(Ease ease);

}  // namespace engine

TT_ENUM(engine::Ease,
        {engine::Ease::Linear, "Linear"},
        {engine::Ease::InSine, "InSine"}, {engine::Ease::OutSine, "OutSine"}, {engine::Ease::InOutSine, "InOutSine"},
        {engine::Ease::InQuad, "InQuad"}, {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
        {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"}, {engine::Ease::InOutCubic, "InOutCubic"},
        {engine::Ease::InQuart, "InQuart"}, {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"},
        {engine::Ease::InQuint, "InQuint"}, {engine::Ease::OutQuint, "OutQuint"}, {engine::Ease::InOutQuint, "InOutQuint"},
        {engine::Ease::InExpo, "InExpo"}, {engine::Ease::OutExpo, "OutExpo"}, {engine::Ease::InOutExpo, "InOutExpo"},
        {engine::Ease::InCirc, "InCirc"}, {engine::Ease::OutCirc, "OutCirc"}, {engine::Ease::InOutCirc, "InOutCirc"},
        {engine::Ease::InBack, "InBack"}, {engine::Ease::OutBack, "OutBack"}, {engine::Ease::InOutBack, "InOutBack"},
        {engine::Ease::InElastic, "InElastic"}, {engine::Ease::OutElastic, "OutElastic"},
        {engine::Ease::InOutElastic, "InOutElastic"},
        {engine::Ease::InBounce, "InBounce"}, {engine::Ease::OutBounce, "OutBounce"},
        {engine::Ease::InOutBounce, "InOutBounce"})
