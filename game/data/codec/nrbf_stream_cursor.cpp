/*
 * Decodes the variable parts of a stream: strings with their lengths, primitive type codes and
 * primitive values. They build on the inline byte reads of the class and share its position and
 * its memory count. Bounds are checked before bytes are touched, and a string is charged before it
 * is copied.
 */
#include "game/data/codec/nrbf_stream_cursor.h"

namespace st::nrbf {

namespace {

// Lets readPrimitiveType cast a byte to Primitive only when its code is accepted here.
bool isPrimitive(std::uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

}  // namespace

// Exact for the types of fixed width. For Char and Decimal it is only a lower bound, which is why
// readPrimitive handles those two before it uses this as a size.
std::size_t StreamCursor::minSize(Primitive p) {
    switch (p) {
        case Primitive::Int16:
        case Primitive::UInt16: return 2;
        case Primitive::Int32:
        case Primitive::UInt32:
        case Primitive::Single: return 4;
        case Primitive::Int64:
        case Primitive::UInt64:
        case Primitive::Double:
        case Primitive::TimeSpan:
        case Primitive::DateTime: return 8;
        default: return 1;
    }
}

bool StreamCursor::readString(std::string& out, const char* what) {
    std::uint32_t length = 0;
    // Each byte adds seven bits, lowest first, and its top bit says that another follows. The
    // bytes 0x96 0x01 give 22 + (1 << 7) = 150.
    for (int i = 0;; i++) {
        std::uint8_t b;
        if (!readByte(b, what)) return false;
        // The fifth byte is shifted by 28, so three bits are all that keep the length within 2^31
        // - 1. The test also refuses a continuation bit, which ends the loop here at the latest.
        if (i == 4 && b > 0x07) return fail(std::string("bad length of ") + what);
        length |= std::uint32_t{b & 0x7fu} << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    if (length > remaining()) {
        return fail(std::string(what) + " of " + std::to_string(length) + " bytes, but only " +
                    std::to_string(remaining()) + " remain");
    }
    if (!charge(length, 1, what)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
}

bool StreamCursor::readPrimitiveType(Primitive& out) {
    std::uint8_t t;
    if (!readByte(t, "a type code")) return false;
    if (!isPrimitive(t)) return fail("unknown primitive type " + std::to_string(t));
    out = static_cast<Primitive>(t);
    return true;
}

bool StreamCursor::readPrimitive(Primitive type, Value& out) {
    out = {};
    out.kind = Value::Kind::Primitive;
    out.type = type;
    switch (type) {
        case Primitive::Decimal: return readString(out.text, "a decimal");
        case Primitive::Char: {
            std::uint8_t lead;
            if (!readByte(lead, "a character")) return false;
            // The lead byte tells the length of the character: 0xE2 matches 0xE0 under the mask
            // 0xF0, so it takes 3 bytes.
            std::size_t n = lead < 0x80             ? 1
                            : (lead & 0xe0) == 0xc0 ? 2
                            : (lead & 0xf0) == 0xe0 ? 3
                            : (lead & 0xf8) == 0xf0 ? 4
                                                    : 0;
            if (n == 0) return fail("bad UTF-8 lead byte of a character");
            if (!need(n - 1, "a character")) return false;
            out.text.assign(1, static_cast<char>(lead));
            out.text.append(reinterpret_cast<const char*>(bytes_.data() + pos_), n - 1);
            pos_ += n - 1;
            return true;
        }
        default: break;
    }
    std::size_t n = minSize(type);
    if (!readRaw(n, out.bits, "a primitive value")) return false;
    bool isSigned = type == Primitive::SByte || type == Primitive::Int16 || type == Primitive::Int32 ||
                    type == Primitive::Int64 || type == Primitive::TimeSpan;
    // Extends the sign to 64 bits. An Int16 stored as FE FF reads as 0xFFFE; bit 15 is set, so the
    // bits above it are filled and the result is -2. The n < 8 test also keeps the shift below 64,
    // where it would be undefined.
    if (isSigned && n < 8 && (out.bits >> (8 * n - 1)) != 0) out.bits |= ~std::uint64_t{0} << (8 * n);
    return true;
}

}  // namespace st::nrbf
