#pragma once
#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace SDK::Extensions {

// Copies of components made field by field, through the fields the class lists in its visitor.
class ComponentExtension {
public:
    // None when the two are of different classes; else `component` takes every field of `other`
    // (references and assets point where the other's do) and is returned as T.
    template <class T>
    static T* GetCopyOf(engine::Component* component, engine::Component* other) {
        if (!copyFields(component, other)) return nullptr;
        return dynamic_cast<T*>(component);
    }

    // A new T on the node, made a copy of the model.
    template <class T>
    static T* AddComponent(engine::Node* node, T* model) {
        if (!node) return nullptr;
        T* added = node->AddComponent<T>();
        return GetCopyOf<T>(added, model);
    }

private:
    static bool copyFields(engine::Component* component, engine::Component* other);
};

}  // namespace SDK::Extensions
