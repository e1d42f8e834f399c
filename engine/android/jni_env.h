#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace eng {

/// The process's Java VM and the per-thread JNI environment. On Android the VM comes from the app's
/// start-up; desktop tests create one in-process.
class Jni {
public:
    static void setVm(JavaVM* vm);
    static JavaVM* vm();
    /// The calling thread's environment, attaching the thread (as a daemon) on first use; null when no
    /// VM is set.
    static JNIEnv* env();
    /// Classes are looked up through this loader when set (a global reference is kept). Threads the app
    /// started natively only see the system classes through FindClass, so Android sets the activity's.
    static void setClassLoader(JNIEnv* env, jobject loader);
    /// A local reference to the class named with dots ("com.example.Plugin"), or null with the
    /// pending exception cleared.
    static jclass findClass(JNIEnv* env, const std::string& dottedName);
    /// If a Java exception is pending: clears it and returns its text; otherwise "".
    static std::string takeException(JNIEnv* env);

    /// Java strings from and to UTF-8. JNI's own UTF functions use a modified encoding that differs for
    /// characters outside the basic plane (emoji), so the text goes through UTF-16.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    static std::string toUtf8(JNIEnv* env, jstring text);
};

}  // namespace eng
