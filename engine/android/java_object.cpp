/*
 * Creates Java objects through JNI, calls their methods and passes text messages sent by Java back
 * to native code. A JavaObject looks up its class and constructor, keeps both class and instance
 * as global references, and finds methods by name and signature at the time of the call. Messages
 * travel the other way: bindMessages registers receiveMessage as the body of a Java native method,
 * and that function hands converted strings to the one process-wide sink. The sink should be set
 * before messages are expected, since they are dropped while it is empty.
 */
#include "engine/android/java_object.h"

#include <mutex>

#include "engine/android/jni_env.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Three strings in, void out. RegisterNatives matches on name and signature together, so the Java
// declaration must have exactly these parameters.
constexpr const char* kMessageSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Guards gSink, which Java threads read while another thread may be replacing it. The mutex is not
// recursive, so a sink must not call setJavaMessageSink.
std::mutex gSinkMutex;
JavaMessageSink gSink;

// The sink runs under the lock, so clearing it waits for a message in flight to be posted.
void JNICALL receiveMessage(JNIEnv* env, jclass, jstring target, jstring method, jstring argument) {
    // Converted before the lock is taken, so the lock covers only the delivery. A null Java string
    // arrives as an empty one.
    std::string t = Jni::toUtf8(env, target), m = Jni::toUtf8(env, method), a = Jni::toUtf8(env, argument);
    std::lock_guard lock(gSinkMutex);
    if (gSink) gSink(std::move(t), std::move(m), std::move(a));
}

std::string describe(const std::string& className, const std::string& method, const std::string& signature) {
    return className + "." + method + " " + signature;
}

// Local references for the arguments live until the call returns.
struct JniArgs {
    JNIEnv* env;
    std::vector<jvalue> values;
    std::vector<jobject> locals;

    // Builds one jvalue per argument in the same order, because CallVoidMethodA reads the array by
    // position and has no count to check it against.
    JniArgs(JNIEnv* e, const std::vector<JavaArg>& args) : env(e) {
        for (const JavaArg& arg : args) {
            jvalue v{};
            switch (arg.kind()) {
                case JavaArg::Kind::Int: v.i = arg.asInt(); break;
                case JavaArg::Kind::Bool: v.z = arg.asBool() ? JNI_TRUE : JNI_FALSE; break;
                case JavaArg::Kind::Text:
                    v.l = Jni::newString(env, arg.asText());
                    locals.push_back(v.l);
                    break;
            }
            values.push_back(v);
        }
    }
    // A natively attached thread has no Java frame whose return would free these references, so
    // they would pile up call after call.
    ~JniArgs() {
        for (jobject o : locals) env->DeleteLocalRef(o);
    }
};

}  // namespace

std::unique_ptr<JavaObject> JavaObject::create(const std::string& dottedClassName) {
    JNIEnv* env = Jni::env();
    if (!env) {
        Log::error("no Java VM: cannot create " + dottedClassName);
        return nullptr;
    }
    jclass cls = Jni::findClass(env, dottedClassName);
    if (!cls) {
        Log::error("Java class not found: " + dottedClassName);
        return nullptr;
    }
    // JNI names constructors "<init>" and gives them a void return type.
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    if (!init) {
        // The failed lookup leaves a NoSuchMethodError pending, which has to be cleared before
        // further JNI calls are made.
        Jni::takeException(env);
        Log::error("Java class " + dottedClassName + " has no constructor ()V");
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    jobject object = env->NewObject(cls, init);
    if (std::string thrown = Jni::takeException(env); !thrown.empty() || !object) {
        Log::error("creating " + dottedClassName + " failed: " + thrown);
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    // Local references end with the native frame and belong to one thread; the global ones last
    // until the destructor deletes them.
    auto globalClass = static_cast<jclass>(env->NewGlobalRef(cls));
    jobject globalObject = env->NewGlobalRef(object);
    env->DeleteLocalRef(object);
    env->DeleteLocalRef(cls);
    return std::unique_ptr<JavaObject>(new JavaObject(dottedClassName, globalClass, globalObject));
}

JavaObject::~JavaObject() {
    if (JNIEnv* env = Jni::env()) {
        env->DeleteGlobalRef(object_);
        env->DeleteGlobalRef(class_);
    }
}

bool JavaObject::call(const std::string& method, const std::vector<JavaArg>& args) {
    JNIEnv* env = Jni::env();
    if (!env) return false;
    // The argument kinds fix the signature, so a Java method of the right name but other parameter
    // types counts as not found.
    std::string signature = javaSignature(args, "V");
    jmethodID id = env->GetMethodID(class_, method.c_str(), signature.c_str());
    if (!id) {
        Jni::takeException(env);
        Log::error("Java method not found: " + describe(className_, method, signature));
        return false;
    }
    JniArgs jargs(env, args);
    env->CallVoidMethodA(object_, id, jargs.values.data());
    // A Java exception does not unwind C++ code; it stays pending until it is taken here.
    if (std::string thrown = Jni::takeException(env); !thrown.empty()) {
        Log::error(describe(className_, method, signature) + " threw " + thrown);
        return false;
    }
    return true;
}

std::optional<bool> JavaObject::callStaticBool(const std::string& method) {
    JNIEnv* env = Jni::env();
    if (!env) return std::nullopt;
    jmethodID id = env->GetStaticMethodID(class_, method.c_str(), "()Z");
    if (!id) {
        Jni::takeException(env);
        Log::error("Java static method not found: " + describe(className_, method, "()Z"));
        return std::nullopt;
    }
    jboolean answer = env->CallStaticBooleanMethod(class_, id);
    // Checked before the answer is used, since the returned value means nothing when the method
    // threw.
    if (std::string thrown = Jni::takeException(env); !thrown.empty()) {
        Log::error(describe(className_, method, "()Z") + " threw " + thrown);
        return std::nullopt;
    }
    return answer == JNI_TRUE;
}

void setJavaMessageSink(JavaMessageSink sink) {
    std::lock_guard lock(gSinkMutex);
    gSink = std::move(sink);
}

bool JavaObject::bindMessages(const std::string& method) {
    JNIEnv* env = Jni::env();
    if (!env) return false;
    // The casts are for JNI headers that declare these fields as plain char pointers; the strings
    // are not modified.
    JNINativeMethod native{const_cast<char*>(method.c_str()), const_cast<char*>(kMessageSignature),
                           reinterpret_cast<void*>(&receiveMessage)};
    if (env->RegisterNatives(class_, &native, 1) != JNI_OK) {
        Log::error("cannot bind the native method " + describe(className_, method, kMessageSignature) + ": " +
                   Jni::takeException(env));
        return false;
    }
    return true;
}

}  // namespace eng
