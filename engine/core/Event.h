#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Token returned when a lambda subscribes; pass it back to unsubscribe.
using EventToken = std::uint64_t;

// An observer list with multicast-delegate semantics: member functions are compared by
// (object, function) identity, raising calls the handlers subscribed at the moment of raising,
// in subscription order, and changes made during a raise only affect the next one.
template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Entry e;
        e.object = object;
        e.key = keyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) e.life = static_cast<Object*>(object)->Life();
        e.fn = [object, method](Args... args) { (object->*method)(args...); };
        mutableList().push_back(std::move(e));
    }

    // Removes the most recently added matching subscription, like a delegate does.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        auto key = keyOf(method);
        auto& list = mutableList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->object == object && it->key == key) {
                list.erase(std::next(it).base());
                return;
            }
        }
    }

    EventToken Add(Function fn) {
        Entry e;
        EventToken token = ++s_nextToken;
        e.token = token;
        e.fn = std::move(fn);
        mutableList().push_back(std::move(e));
        return token;
    }

    void Remove(EventToken token) {
        if (token == 0) return;
        auto& list = mutableList();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->token == token) {
                list.erase(it);
                return;
            }
    }

    void Invoke(Args... args) const {
        if (!m_list || m_list->empty()) return;
        // Holding the current list keeps it unchanged while handlers subscribe or unsubscribe.
        std::shared_ptr<const List> snapshot = m_list;
        for (const Entry& e : *snapshot) {
            if (e.life && !e.life->object) continue;  // its object was destroyed
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasSubscribers() const { return m_list && !m_list->empty(); }
    std::size_t SubscriberCount() const { return m_list ? m_list->size() : 0; }
    void Clear() { m_list.reset(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* object = nullptr;
        Key key{};
        EventToken token = 0;
        std::shared_ptr<LifeCell> life;
        Function fn;
    };
    using List = std::vector<Entry>;

    template <class M>
    static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    // Copy on write: a raise in progress keeps the old list alive.
    List& mutableList() {
        if (!m_list) m_list = std::make_shared<List>();
        else if (m_list.use_count() > 1) m_list = std::make_shared<List>(*m_list);
        return *m_list;
    }

    std::shared_ptr<List> m_list;
    static inline EventToken s_nextToken = 0;
};

}  // namespace engine
