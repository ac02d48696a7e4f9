#pragma once
// Sets a flag for one scope and clears it however the scope ends: a handler's guard against
// the change events it causes itself, or a "running" state that must not outlive a throw.

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};
