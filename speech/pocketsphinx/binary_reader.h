// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the binary model files of PocketSphinx (a language model, the senone dump): values as
// the little-endian machines that wrote them store them. Stops at the end: every read after a
// failure fails, and ok() says so.

#include <cstddef>
#include <cstring>
#include <string>

namespace orvoca::speech {

class BinaryReader {
public:
    explicit BinaryReader(std::string bytes) : bytes_(std::move(bytes)) {}
    bool ok() const { return ok_; }
    template <typename T>
    T read() {
        T value{};
        if (const char* at = take(sizeof(T))) std::memcpy(&value, at, sizeof(T));
        return value;
    }
    std::string text(size_t length) {
        const char* at = take(length);
        return at ? std::string(at, length) : std::string();
    }
    bool skip(size_t length) { return take(length) != nullptr; }
    // The next `length` bytes in place; nothing when fewer are left.
    const unsigned char* bytes(size_t length) {
        return reinterpret_cast<const unsigned char*>(take(length));
    }

private:
    const char* take(size_t length) {
        if (!ok_ || length > bytes_.size() - at_) {
            ok_ = false;
            return nullptr;
        }
        at_ += length;
        return bytes_.data() + at_ - length;
    }
    std::string bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace orvoca::speech
