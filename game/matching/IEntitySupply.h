#pragma once

namespace GameplayLogic::Matching {

// A component that keeps bringing entities of every kind while the level runs (a car lane).
class IEntitySupply {
public:
    virtual ~IEntitySupply() = default;
    virtual bool IsSupplying() const = 0;
};

}  // namespace GameplayLogic::Matching
