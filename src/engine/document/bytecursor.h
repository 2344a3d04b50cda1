#pragma once
// Reads big-endian numbers and runs of bytes from memory, never past its end: a read that does
// not fit gives nothing and leaves the position where it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes, size_t position = 0)
        : m_bytes(bytes), m_pos(position <= bytes.size() ? position : bytes.size())
    {
    }

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_bytes.size() - m_pos; }

    std::optional<std::string_view> bytes(size_t count)
    {
        if (count > remaining())
            return std::nullopt;
        std::string_view out = m_bytes.substr(m_pos, count);
        m_pos += count;
        return out;
    }

    std::optional<int32_t> int32BE()
    {
        const auto b = bytes(4);
        if (!b)
            return std::nullopt;
        const auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>((*b)[i])); };
        return static_cast<int32_t>((u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3));
    }

private:
    std::string_view m_bytes;
    size_t m_pos;
};
