#pragma once

#include <jni.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/java_arg.h"

namespace eng {

/// Text messages a Java class sends to native code: target object name, method name, argument.
/// Called on whichever Java thread sent the message.
using JavaMessageSink = std::function<void(std::string target, std::string method, std::string argument)>;

/// Where bound message methods deliver; one per process, replaced by each call (empty: drop messages).
void setJavaMessageSink(JavaMessageSink sink);

/// A Java object created from native code, with its class; both held as global references. Every
/// failure (missing class or method, wrong signature, a thrown exception) is logged and answered with
/// false or empty; none escapes. Calls must come from the main thread, which logs.
class JavaObject {
public:
    /// An object of `dottedClassName` made with its no-argument constructor; null when that fails.
    static std::unique_ptr<JavaObject> create(const std::string& dottedClassName);
    ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    const std::string& className() const { return className_; }
    /// An instance method returning void, its signature built from the arguments.
    bool call(const std::string& method, const std::vector<JavaArg>& args);
    /// A static method of the class taking nothing and returning a boolean.
    std::optional<bool> callStaticBool(const std::string& method);
    /// Binds the class's `static native void <method>(String, String, String)` to the message sink.
    bool bindMessages(const std::string& method);

private:
    JavaObject(std::string className, jclass cls, jobject object)
        : className_(std::move(className)), class_(cls), object_(object) {}

    std::string className_;
    jclass class_;
    jobject object_;
};

}  // namespace eng
