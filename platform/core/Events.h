#pragma once
// The class library's method pointers as bound closures. A closure binds an object and a
// member function (or a free callable); it can be tested for "unassigned" and compared, so a
// saved previous handler can be put back.

#include <atomic>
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
    TClosure(C* obj, void (B::*method)(Args...)) : rep_(new MemberRep<B>) {
        static_assert(sizeof(method) <= sizeof(rep_->code), "member pointer too large");
        rep_->data = static_cast<B*>(obj);
        std::memcpy(rep_->code, &method, sizeof(method));
    }

    // Wraps any callable; each wrapped callable compares equal only to copies of itself.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, TClosure>>>
    static TClosure FromFunction(F&& f) {
        TClosure c;
        c.rep_ = new FunctionRep<std::decay_t<F>>(std::forward<F>(f));
        c.rep_->code[0] = NextId();
        return c;
    }

    TClosure(const TClosure& other) noexcept : rep_(other.rep_) { Retain(rep_); }
    TClosure(TClosure&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
    TClosure& operator=(const TClosure& other) noexcept {
        Retain(other.rep_);
        Release(std::exchange(rep_, other.rep_));
        return *this;
    }
    TClosure& operator=(TClosure&& other) noexcept {
        if (this != &other) Release(std::exchange(rep_, std::exchange(other.rep_, nullptr)));
        return *this;
    }
    ~TClosure() { Release(rep_); }

    explicit operator bool() const { return rep_ != nullptr; }
    void operator()(Args... args) const {
        if (!rep_) return;
        // A handler may replace the event it was called through.
        const TClosure running(*this);
        running.rep_->Call(std::forward<Args>(args)...);
    }

    // The bound object (the class library's TMethod.Data), or null for free callables.
    void* Data() const { return rep_ ? rep_->data : nullptr; }

    friend bool operator==(const TClosure& a, const TClosure& b) {
        if (!a.rep_ || !b.rep_) return !a.rep_ && !b.rep_;
        return a.rep_->data == b.rep_->data && std::memcmp(a.rep_->code, b.rep_->code, sizeof(a.rep_->code)) == 0;
    }

private:
    // Events are fields of every control and most stay unassigned: an empty closure is one
    // null pointer, and copies of an assigned one share its never-changed body.
    struct Rep {
        virtual ~Rep() = default;
        virtual void Call(Args... args) const = 0;
        mutable std::atomic<uint32_t> refs{1};
        void* data = nullptr;
        uintptr_t code[2] = {0, 0};
    };
    template <class B>
    struct MemberRep final : Rep {
        void Call(Args... args) const override {
            void (B::*method)(Args...);
            std::memcpy(&method, this->code, sizeof(method));
            (static_cast<B*>(this->data)->*method)(std::forward<Args>(args)...);
        }
    };
    template <class F>
    struct FunctionRep final : Rep {
        explicit FunctionRep(F&& f) : fn(std::move(f)) {}
        explicit FunctionRep(const F& f) : fn(f) {}
        void Call(Args... args) const override { fn(std::forward<Args>(args)...); }
        mutable F fn;
    };

    static void Retain(const Rep* r) {
        if (r) r->refs.fetch_add(1, std::memory_order_relaxed);
    }
    static void Release(const Rep* r) {
        if (r && r->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete r;
    }
    static uintptr_t NextId() {
        static uintptr_t id = 0;
        return ++id;
    }
    Rep* rep_ = nullptr;
};

template <class... Args>
bool Assigned(const TClosure<void(Args...)>& e) {
    return static_cast<bool>(e);
}

using TNotifyEvent = TClosure<void(TObject* Sender)>;
