#pragma once
#include <string>
#include <typeinfo>

namespace SDK::Extensions {

// Readable names of C++ types for log lines ("SDK::GameManager").
class TypeExtension {
public:
    static std::string QualifiedName(const std::type_info& type);
    template <class T>
    static std::string QualifiedName() { return QualifiedName(typeid(T)); }
};

}  // namespace SDK::Extensions
