// Checked little-endian access to file data: every read and write is bounds-checked and a
// failure names the field and the offset.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const Bytes& b) : ByteReader(b.data(), b.size()) {}
    explicit ByteReader(std::string_view s)
        : ByteReader(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()) {}

    std::size_t size() const { return size_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    void seek(std::size_t pos, const char* field = "position");
    void skip(std::size_t n, const char* field = "gap");
    bool has(std::size_t n) const { return n <= size_ - pos_; }

    std::uint8_t u8(const char* field);
    std::uint16_t u16(const char* field);
    std::uint32_t u32(const char* field);
    std::int32_t i32(const char* field) { return static_cast<std::int32_t>(u32(field)); }
    std::int16_t i16(const char* field) { return static_cast<std::int16_t>(u16(field)); }
    std::string bytes(std::size_t n, const char* field);
    // A fixed-size text field: the bytes up to the first NUL (or all of them).
    std::string fixedString(std::size_t n, const char* field);

    // Reads at an absolute offset without moving the position.
    std::uint32_t u32At(std::size_t offset, const char* field) const;
    std::uint16_t u16At(std::size_t offset, const char* field) const;
    std::uint8_t u8At(std::size_t offset, const char* field) const;

private:
    void need(std::size_t offset, std::size_t n, const char* field) const;
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    ByteWriter() = default;
    const Bytes& data() const { return buf_; }
    Bytes take() { return std::move(buf_); }
    std::size_t size() const { return buf_.size(); }

    void u8(std::uint8_t v) { buf_.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(std::string_view s) { buf_.insert(buf_.end(), s.begin(), s.end()); }
    void bytes(const Bytes& b) { buf_.insert(buf_.end(), b.begin(), b.end()); }
    // Writes s into a field of exactly n bytes, padded with NULs (cut when longer).
    void fixedString(std::string_view s, std::size_t n);
    void zeros(std::size_t n) { buf_.insert(buf_.end(), n, 0); }

private:
    Bytes buf_;
};

// In-place patching of a buffer at fixed offsets, checked against its size.
void putU32(Bytes& buf, std::size_t offset, std::uint32_t v, const char* field);
void putU16(Bytes& buf, std::size_t offset, std::uint16_t v, const char* field);
void putU8(Bytes& buf, std::size_t offset, std::uint8_t v, const char* field);
std::uint32_t getU32(const Bytes& buf, std::size_t offset, const char* field);
std::uint16_t getU16(const Bytes& buf, std::size_t offset, const char* field);
std::uint8_t getU8(const Bytes& buf, std::size_t offset, const char* field);

} // namespace platform
