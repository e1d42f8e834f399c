/*
 * Builds JNI method signatures by joining the arguments' type codes in order: a text, an int and a
 * boolean with return code "V" give "(Ljava/lang/String;IZ)V".
 */
#include "engine/android/java_arg.h"

namespace eng {

const char* javaTypeCode(JavaArg::Kind kind) {
    switch (kind) {
        case JavaArg::Kind::Int: return "I";
        case JavaArg::Kind::Bool: return "Z";
        case JavaArg::Kind::Text: return "Ljava/lang/String;";
    }
    return "";
}

std::string javaSignature(const std::vector<JavaArg>& args, const char* returnCode) {
    std::string signature = "(";
    for (const JavaArg& arg : args) signature += javaTypeCode(arg.kind());
    return signature + ")" + returnCode;
}

}  // namespace eng
