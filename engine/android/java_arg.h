#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// One argument of a Java call: an int, a boolean or a String. Separate constructors keep a string
/// literal from turning into a boolean.
class JavaArg {
public:
    enum class Kind { Int, Bool, Text };

    JavaArg(std::int32_t value) : kind_(Kind::Int), int_(value) {}
    JavaArg(bool value) : kind_(Kind::Bool), bool_(value) {}
    JavaArg(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}
    JavaArg(const char* value) : kind_(Kind::Text), text_(value) {}

    Kind kind() const { return kind_; }
    std::int32_t asInt() const { return int_; }
    bool asBool() const { return bool_; }
    const std::string& asText() const { return text_; }

    bool operator==(const JavaArg&) const = default;

private:
    Kind kind_;
    std::int32_t int_ = 0;
    bool bool_ = false;
    std::string text_;
};

/// The JNI type code of one argument kind: "I", "Z" or "Ljava/lang/String;".
const char* javaTypeCode(JavaArg::Kind kind);
/// The JNI method signature for these arguments and a return type code ("V", "Z"), e.g. "(II)V".
std::string javaSignature(const std::vector<JavaArg>& args, const char* returnCode);

}  // namespace eng
