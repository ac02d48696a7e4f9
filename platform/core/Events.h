#pragma once
// The class library's method pointers as bound closures. A closure binds an object and a
// member function (or a free callable); it can be tested for "unassigned" and compared, so a
// saved previous handler can be put back.

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

class TObject;

template <class Sig>
class TClosure;

template <class... Args>
class TClosure<void(Args...)> {
public:
    TClosure() = default;
    TClosure(std::nullptr_t) {}

    // Binds obj->method.
    template <class C, class B>
    TClosure(C* obj, void (B::*method)(Args...)) : data_(static_cast<B*>(obj)) {
        static_assert(sizeof(method) <= sizeof(code_), "member pointer too large");
        std::memcpy(code_, &method, sizeof(method));
        B* target = static_cast<B*>(obj);
        fn_ = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    }

    // Wraps any callable; each wrapped callable compares equal only to copies of itself.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, TClosure>>>
    static TClosure FromFunction(F&& f) {
        TClosure c;
        c.fn_ = std::forward<F>(f);
        c.code_[0] = NextId();
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }

    // The bound object (the class library's TMethod.Data), or null for free callables.
    void* Data() const { return data_; }

    friend bool operator==(const TClosure& a, const TClosure& b) {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        return a.data_ == b.data_ && std::memcmp(a.code_, b.code_, sizeof(a.code_)) == 0;
    }

private:
    static uintptr_t NextId() {
        static uintptr_t id = 0;
        return ++id;
    }
    std::function<void(Args...)> fn_;
    void* data_ = nullptr;
    uintptr_t code_[2] = {0, 0};
};

template <class... Args>
bool Assigned(const TClosure<void(Args...)>& e) {
    return static_cast<bool>(e);
}

using TNotifyEvent = TClosure<void(TObject* Sender)>;
