#pragma once

#include <memory>

namespace eng {

/// Liveness token shared by an object or component and every handle to it. The owner resets it
/// when it is destroyed (at the end of the frame), after which every handle reads as empty.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

/// Weak handle to an engine-owned object or component. It never keeps its target alive and
/// reads as empty once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): handles are made from raw targets freely
        if (target) {
            ptr_ = target;
            token_ = target->lifetime().watch();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()) {  // NOLINT(google-explicit-constructor)
        if (ptr_) token_ = ptr_->lifetime().watch();
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace eng
