#pragma once

namespace engine {

// GPU-side copy of an asset, owned by the asset and made by the renderer on first use;
// headless runs never create one.
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

}  // namespace engine
