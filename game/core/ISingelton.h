#pragma once

namespace SDK::Patterns {

// What every scene singleton offers besides its Instance: a switch for its search log lines.
class ISingelton {
public:
    virtual ~ISingelton() = default;
    virtual bool IsSingletonLogsEnabled() const = 0;
    virtual void SetIsSingletonLogsEnabled(bool enabled) = 0;
};

}  // namespace SDK::Patterns
