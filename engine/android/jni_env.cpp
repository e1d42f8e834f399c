/*
 * Gives native threads their JNI environment, finds Java classes, turns pending exceptions into
 * text and converts strings between UTF-8 and Java's UTF-16. The VM has to be set first, because
 * env() returns null without it, and the other helpers work on the environment the caller passes.
 * Class lookup goes through the stored loader if there is one and otherwise through FindClass.
 * Both string directions replace malformed input with U+FFFD instead of failing.
 */
#include "engine/android/jni_env.h"

#include <atomic>
#include <vector>

namespace eng {

namespace {

// Atomic because threads other than the one that sets it read it in env().
std::atomic<JavaVM*> gVm{nullptr};
// A global reference owned here, or null, in which case findClass falls back to FindClass.
jobject gClassLoader = nullptr;

// Invalid sequences become U+FFFD so odd bytes never stop a call.
std::u16string utf16Of(std::string_view utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
        unsigned char c = byte(i);
        char32_t cp = 0xFFFD;
        // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3,
        // 11110xxx 4. A stray continuation byte gives 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end uses up one byte, so decoding resumes
        // at the very next one.
        if (len == 0 || i + len > utf8.size()) {
            len = 1;
        } else {
            // Keeps the lead byte's payload bits; the loop then adds six per continuation byte.
            // For E2 82 AC: 0x2, then 0x82, then 0x20AC, the euro sign.
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            bool ok = true;
            for (std::size_t k = 1; k < len; k++) {
                if ((byte(i + k) & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (byte(i + k) & 0x3F);
            }
            // Smallest code point allowed for each length, indexed by length. It refuses overlong
            // forms: C0 80 decodes to 0, below the 0x80 that two bytes require.
            constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                len = 1;
            }
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and lower bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which toUtf8 ensures. U+00E9 takes the
// two-byte branch and becomes C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

void Jni::setVm(JavaVM* vm) { gVm = vm; }

JavaVM* Jni::vm() { return gVm; }

JNIEnv* Jni::env() {
    JavaVM* vm = gVm;
    if (!vm) return nullptr;
    void* env = nullptr;
    // Succeeds on a thread that is already attached, so attaching happens only the first time.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    // A daemon thread does not hold up the shutdown of the VM.
    if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

void Jni::setClassLoader(JNIEnv* env, jobject loader) {
    if (gClassLoader) env->DeleteGlobalRef(gClassLoader);
    gClassLoader = loader ? env->NewGlobalRef(loader) : nullptr;
}

jclass Jni::findClass(JNIEnv* env, const std::string& dottedName) {
    // loadClass takes the dotted name as it is; FindClass below needs slashes instead.
    if (gClassLoader) {
        jclass loaderClass = env->GetObjectClass(gClassLoader);
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
        if (!loadClass) {
            takeException(env);
            return nullptr;
        }
        jstring name = newString(env, dottedName);
        auto found = static_cast<jclass>(env->CallObjectMethod(gClassLoader, loadClass, name));
        env->DeleteLocalRef(name);
        if (env->ExceptionCheck()) {
            takeException(env);
            return nullptr;
        }
        return found;
    }
    // "com.example.Plugin" becomes "com/example/Plugin".
    std::string slashed = dottedName;
    for (char& c : slashed)
        if (c == '.') c = '/';
    jclass found = env->FindClass(slashed.c_str());
    if (!found) takeException(env);
    return found;
}

std::string Jni::takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Cleared before the lookups below, because JNI forbids most calls while an exception is
    // pending.
    env->ExceptionClear();
    // Stays as the answer when toString cannot be found, throws or returns null, so the caller
    // still learns that something was thrown.
    std::string text = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto message = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (message) {
            text = toUtf8(env, message);
            env->DeleteLocalRef(message);
        }
    } else {
        // The failed class or method lookup has left an exception of its own.
        env->ExceptionClear();
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

jstring Jni::newString(JNIEnv* env, std::string_view utf8) {
    std::u16string units = utf16Of(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed explicitly, so a zero character inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string Jni::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    for (std::size_t i = 0; i < units.size(); i++) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            i++;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half a pair has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace eng
