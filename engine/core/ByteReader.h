#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Reads little-endian fields and byte runs from [0, end) of a file image, refusing to run past
// its end (the caches in the data folder are read with it, and any of them may be damaged).
class ByteReader {
public:
    ByteReader(const std::vector<std::uint8_t>& bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}

    template <class T>
    bool Get(T& value) {
        if (m_end - m_at < sizeof(T)) return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(m_bytes[m_at + i]) << (8 * i);
        value = static_cast<T>(v);
        m_at += sizeof(T);
        return true;
    }
    // Passes over `size` bytes; `at` is where they start.
    bool Skip(std::uint64_t size, std::size_t& at) {
        if (m_end - m_at < size) return false;
        at = m_at;
        m_at += static_cast<std::size_t>(size);
        return true;
    }
    // Passes over `size` bytes; `data` points at them.
    bool Take(std::uint64_t size, const std::uint8_t*& data) {
        std::size_t at = 0;
        if (!Skip(size, at)) return false;
        data = m_bytes.data() + at;
        return true;
    }
    bool AtEnd() const { return m_at == m_end; }

    // Appends `value` little-endian, the layout Get reads.
    template <class T>
    static void Put(std::vector<std::uint8_t>& out, T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xffu));
    }
    static void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_end;
    std::size_t m_at = 0;
};

}  // namespace engine
