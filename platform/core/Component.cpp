#include "platform/core/Component.h"

#include "platform/core/AppRegistry.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Threads.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <unordered_set>

PICTAVO_BEGIN_PROPS(TComponent, TPersistent)
    PICTAVO_PROP(Name)
    PICTAVO_PROP_DEFAULT(Tag, 0)
PICTAVO_END_PROPS

namespace {

bool IsValidIdent(const AnsiString& s) {
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.IsEmpty() || !alpha(s[1])) return false;
    for (int i = 2; i <= s.Length(); ++i)
        if (!alpha(s[i]) && !(s[i] >= '0' && s[i] <= '9')) return false;
    return true;
}

void Erase(std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

}  // namespace

namespace component_detail {

// Names compare as SameText does: ASCII letters without regard to case, all else exactly.
inline std::string_view NameOf(const TComponent* c) { return c->Name().str(); }
inline std::string_view NameOf(std::string_view s) { return s; }

struct NameHash {
    using is_transparent = void;
    template <class K>
    size_t operator()(const K& key) const noexcept {
        size_t h = 14695981039346656037ull;
        for (char c : NameOf(key)) h = (h ^ (unsigned char)UpCase(c)) * 1099511628211ull;
        return h;
    }
};

struct NameEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
        return SameAsciiText(NameOf(a), NameOf(b));
    }
};

}  // namespace component_detail

struct TComponent::NameIndex : std::unordered_set<TComponent*, component_detail::NameHash, component_detail::NameEqual> {};

void TComponent::NameIndexDeleter::operator()(NameIndex* index) const { delete index; }

// Owned names are unique (ValidateRename refuses a second), so a name finds one component.
void TComponent::IndexName(TComponent* c) {
    if (c->name_.IsEmpty()) return;
    if (!names_) names_.reset(new NameIndex);
    names_->insert(c);
}

void TComponent::UnindexName(TComponent* c) {
    if (!names_ || c->name_.IsEmpty()) return;
    auto it = names_->find(c);
    if (it != names_->end() && *it == c) names_->erase(it);
}

TComponent::TComponent(TComponent* AOwner) {
    if (!AOwner) return;
    unannounced_ = true;
    AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Calls a worker queued for this component would run on freed memory.
    RemoveQueuedEvents(this);
    if (!freeing_) {
        // A plain delete: the same unlinking as Free, without BeforeDestruction in the tree.
        freeing_ = true;
        Destroying();
    }
    DestroyComponents(viaFree_);
    RemoveFreeNotifications();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Free() {
    if (freeing_) return;  // already on its way out further up the stack
    freeing_ = true;
    viaFree_ = true;
    Destroying();
    std::exception_ptr error;
    try {
        BeforeDestruction();
    } catch (...) {
        // The tear-down goes on; half-destroyed components are worse than a late error.
        error = std::current_exception();
    }
    // The others hear of it while it is whole; what it owns goes after its destructor's body.
    RemoveFreeNotifications();
    if (owner_) owner_->RemoveComponent(this);
    delete this;
    if (error) std::rethrow_exception(error);
}

void TComponent::Destroying() {
    state_ << csDestroying;
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents(bool viaFree) {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        if (c->freeing_) {
            // Its own Free or destructor is further up the stack and finishes it.
            Remove(c);
            continue;
        }
        FreeFromDestructor(c, viaFree);
    }
}

void FreeFromDestructor(TComponent* c, bool viaFree) noexcept {
    if (!viaFree) {
        delete c;
        return;
    }
    try {
        c->Free();
    } catch (...) {
        try {
            HandleApplicationException(nullptr);
        } catch (...) {
        }
    }
}

void TComponent::RemoveFreeNotifications() {
    while (!freeNotifies_.empty()) {
        TComponent* c = freeNotifies_.back();
        freeNotifies_.pop_back();
        Erase(c->freeNotifies_, this);
        c->Notification(this, opRemove);
    }
}

void TComponent::SetName(const AnsiString& NewName) {
    if (name_ == NewName) return;
    if (!NewName.IsEmpty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (owner_) owner_->ValidateRename(this, name_, NewName);
    else ValidateRename(nullptr, name_, NewName);
    if (owner_) owner_->UnindexName(this);
    name_ = NewName;
    if (owner_) owner_->IndexName(this);
}

void TComponent::ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName) {
    if (!AComponent || NewName.IsEmpty() || SameText(CurName, NewName)) return;
    TComponent* other = FindComponent(NewName);
    if (other && other != AComponent) throw EComponentError("A component named " + NewName + " already exists");
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    return components_[size_t(index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    const auto& list = owner_->components_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const {
    if (AName.IsEmpty() || !names_) return nullptr;
    auto it = names_->find(std::string_view(AName.str()));
    return it == names_->end() ? nullptr : *it;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->owner_ == this) return;
    for (const TComponent* o = this; o; o = o->owner_)
        if (o == AComponent) throw EComponentError("A component cannot own itself or its owner");
    ValidateRename(AComponent, AnsiString(), AComponent->name_);
    if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
    Insert(AComponent);
    if (state_.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->owner_ != this) return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
    AComponent->unannounced_ = false;  // whole by now: a later insert is told at once
}

void TComponent::Insert(TComponent* c) {
    components_.push_back(c);
    c->owner_ = this;
    IndexName(c);
    if (c->listensForInserts_) insertListeners_.push_back(c);
}

void TComponent::Remove(TComponent* c) {
    if (c->listensForInserts_) Erase(insertListeners_, c);
    UnindexName(c);
    // Components leave newest-first when their owner goes: look from the end.
    auto it = std::find(components_.rbegin(), components_.rend(), c);
    if (it != components_.rend()) components_.erase(std::next(it).base());
    c->owner_ = nullptr;
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value) state_ << csDesigning;
    else state_ >> csDesigning;
    if (SetChildren)
        for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    // Components of one owner hear of each other through the owner already.
    if (!owner_ || AComponent->owner_ != owner_) {
        if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
            freeNotifies_.push_back(AComponent);
        if (std::find(AComponent->freeNotifies_.begin(), AComponent->freeNotifies_.end(), this) ==
            AComponent->freeNotifies_.end())
            AComponent->freeNotifies_.push_back(this);
    }
    state_ << csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    Erase(freeNotifies_, AComponent);
    Erase(AComponent->freeNotifies_, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opInsert) {
        if (AComponent && !AComponent->unannounced_) TellInsertListeners(AComponent);
        return;
    }
    if (AComponent) RemoveFreeNotification(AComponent);
    // A handler may free components: walk from the end and re-check the bound.
    for (size_t i = components_.size(); i-- > 0;) {
        if (i >= components_.size()) {
            i = components_.size();
            continue;
        }
        components_[i]->Notification(AComponent, Operation);
    }
}

// ---- insert listeners ---------------------------------------------------------------------

void TComponent::ListenForInserts() {
    if (listensForInserts_) return;
    listensForInserts_ = true;
    if (owner_) owner_->insertListeners_.push_back(this);
}

void TComponent::AnnounceInsert() {
    if (!unannounced_) return;
    unannounced_ = false;
    if (owner_) owner_->TellInsertListeners(this);
}

void TComponent::TellInsertListeners(TComponent* added) {
    // A listener may free components: walk from the end and re-check the bound.
    for (size_t i = insertListeners_.size(); i-- > 0;) {
        if (i >= insertListeners_.size()) {
            i = insertListeners_.size();
            continue;
        }
        insertListeners_[i]->Notification(added, opInsert);
    }
}
