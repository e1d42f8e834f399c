#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/data/codec/nrbf_reader.h"

namespace st::nrbf {

/// The bytes of one stream as readStream walks them: the position, the first failure (naming the
/// byte where reading stopped) and what the graph has taken so far. No read goes past the end.
class StreamCursor {
public:
    explicit StreamCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    /// The first failure, "at byte N: ...", or empty.
    const std::string& failure() const { return error_; }

    /// Keeps `message` unless a failure is kept already; false, for the read to return.
    bool fail(const std::string& message) {
        if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + message;
        return false;
    }
    bool need(std::size_t n, const char* what) {
        if (remaining() >= n) return true;
        return fail(std::string("the stream ends inside ") + what);
    }
    bool readByte(std::uint8_t& out, const char* what) {
        if (!need(1, what)) return false;
        out = bytes_[pos_++];
        return true;
    }
    bool readRaw(std::size_t n, std::uint64_t& out, const char* what) {
        if (!need(n, what)) return false;
        out = 0;
        for (std::size_t i = 0; i < n; i++) out |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += n;
        return true;
    }
    bool readInt32(std::int32_t& out, const char* what) {
        std::uint64_t v;
        if (!readRaw(4, v, what)) return false;
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    /// Accounts for memory the graph is about to take; refuses it once the total would pass
    /// kMaxGraphBytes.
    bool charge(std::size_t count, std::size_t each, const char* what) {
        std::size_t left = kMaxGraphBytes - charged_;
        if (each != 0 && count > left / each) {
            return fail("reading " + std::string(what) + " would take the stream past " +
                        std::to_string(kMaxGraphBytes >> 20) + " MiB of memory");
        }
        charged_ += count * each;
        return true;
    }
    bool readCount(std::int32_t& out, const char* what) {
        if (!readInt32(out, what)) return false;
        if (out < 0) return fail(std::string("negative ") + what + " " + std::to_string(out));
        return true;
    }
    /// A string after its 7-bit encoded length, at most what remains.
    bool readString(std::string& out, const char* what);
    bool readPrimitiveType(Primitive& out);
    bool readPrimitive(Primitive type, Value& out);

    /// The fewest bytes a value of that primitive takes, so counts can be checked before anything is
    /// allocated.
    static std::size_t minSize(Primitive p);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t charged_ = 0;  // bytes the graph has taken so far, by estimate
    std::string error_;
};

}  // namespace st::nrbf
