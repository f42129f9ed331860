#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared cell that outlives its object: handles read it to learn whether the target still exists.
struct LifeCell {
    Object* object = nullptr;
};

// Base of everything that lives in a scene (nodes and components). Owns the life cell.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return m_instanceId; }
    const std::shared_ptr<LifeCell>& Life() const { return m_life; }

    // Marks the object for destruction at the end of the frame (nodes take their subtree along).
    static void Destroy(Object* object);
    bool IsDestroyRequested() const { return m_destroyRequested; }

protected:
    friend class Scene;
    bool m_destroyRequested = false;

private:
    std::shared_ptr<LifeCell> m_life;
    std::uint64_t m_instanceId;
};

// Weak reference that reads as null once its target has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { Reset(object); }

    template <class U>
    Handle(const Handle<U>& other) : m_cell(other.Cell()), m_ptr(other.Get()) {}

    void Reset(T* object = nullptr) {
        m_ptr = object;
        if (!object) {
            m_cell.reset();
            return;
        }
        // A T may be an interface mixed into an Object; find the Object base dynamically.
        if constexpr (std::is_base_of_v<Object, T>) {
            m_cell = static_cast<const Object*>(object)->Life();
        } else {
            auto* base = dynamic_cast<Object*>(object);
            m_cell = base ? base->Life() : nullptr;
        }
    }

    T* Get() const { return (m_cell && m_cell->object) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    const std::shared_ptr<LifeCell>& Cell() const { return m_cell; }

private:
    std::shared_ptr<LifeCell> m_cell;
    T* m_ptr = nullptr;
};

}  // namespace engine
