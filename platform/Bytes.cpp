// Checked little-endian byte reader and writer.
#include "platform/Bytes.h"

namespace platform {

namespace {
[[noreturn]] void outOfRange(const char* field, std::size_t offset, std::size_t n, std::size_t size)
{
    throw FormatError(std::string("truncated data: field '") + field + "' needs " + std::to_string(n) +
                      " byte(s) at offset " + std::to_string(offset) + " but the data holds " +
                      std::to_string(size));
}
void check(std::size_t offset, std::size_t n, std::size_t size, const char* field)
{
    if (offset > size || n > size - offset) outOfRange(field, offset, n, size);
}
} // namespace

void ByteReader::need(std::size_t offset, std::size_t n, const char* field) const
{
    check(offset, n, size_, field);
}

void ByteReader::seek(std::size_t pos, const char* field)
{
    need(pos, 0, field);
    pos_ = pos;
}

void ByteReader::skip(std::size_t n, const char* field)
{
    need(pos_, n, field);
    pos_ += n;
}

std::uint8_t ByteReader::u8(const char* field)
{
    std::uint8_t v = u8At(pos_, field);
    pos_ += 1;
    return v;
}

std::uint16_t ByteReader::u16(const char* field)
{
    std::uint16_t v = u16At(pos_, field);
    pos_ += 2;
    return v;
}

std::uint32_t ByteReader::u32(const char* field)
{
    std::uint32_t v = u32At(pos_, field);
    pos_ += 4;
    return v;
}

std::string ByteReader::bytes(std::size_t n, const char* field)
{
    need(pos_, n, field);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
}

std::string ByteReader::fixedString(std::size_t n, const char* field)
{
    std::string s = bytes(n, field);
    auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

std::uint32_t ByteReader::u32At(std::size_t offset, const char* field) const
{
    need(offset, 4, field);
    const std::uint8_t* p = data_ + offset;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ByteReader::u16At(std::size_t offset, const char* field) const
{
    need(offset, 2, field);
    const std::uint8_t* p = data_ + offset;
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint8_t ByteReader::u8At(std::size_t offset, const char* field) const
{
    need(offset, 1, field);
    return data_[offset];
}

void ByteWriter::u16(std::uint16_t v)
{
    buf_.push_back(std::uint8_t(v));
    buf_.push_back(std::uint8_t(v >> 8));
}

void ByteWriter::u32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) buf_.push_back(std::uint8_t(v >> (8 * i)));
}

void ByteWriter::fixedString(std::string_view s, std::size_t n)
{
    std::size_t k = std::min(s.size(), n);
    buf_.insert(buf_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k));
    zeros(n - k);
}

void putU32(Bytes& buf, std::size_t offset, std::uint32_t v, const char* field)
{
    check(offset, 4, buf.size(), field);
    for (int i = 0; i < 4; ++i) buf[offset + i] = std::uint8_t(v >> (8 * i));
}

void putU16(Bytes& buf, std::size_t offset, std::uint16_t v, const char* field)
{
    check(offset, 2, buf.size(), field);
    buf[offset] = std::uint8_t(v);
    buf[offset + 1] = std::uint8_t(v >> 8);
}

void putU8(Bytes& buf, std::size_t offset, std::uint8_t v, const char* field)
{
    check(offset, 1, buf.size(), field);
    buf[offset] = v;
}

std::uint32_t getU32(const Bytes& buf, std::size_t offset, const char* field)
{
    return ByteReader(buf).u32At(offset, field);
}

std::uint16_t getU16(const Bytes& buf, std::size_t offset, const char* field)
{
    return ByteReader(buf).u16At(offset, field);
}

std::uint8_t getU8(const Bytes& buf, std::size_t offset, const char* field)
{
    return ByteReader(buf).u8At(offset, field);
}

} // namespace platform
