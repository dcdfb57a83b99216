// Error types shared by every subsystem: input/output failures and malformed file data.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A file could not be opened, read or written (the platform's input/output error).
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// File data failed a check (truncated, an offset or count out of range, a bad field).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
