#pragma once
// Components: objects with an owner, a name and the components they own.
//
// Lifetime. A component with an owner lives on the heap and is freed by Free() or by its
// owner. Free() marks the component and everything it owns csDestroying (their events are
// dropped from then on, see CanFire), calls BeforeDestruction() (OnDestroy of forms and data
// modules), notifies (opRemove) everyone that asked through FreeNotification, leaves its
// owner (which notifies the owner and its other components) and runs the C++ destructor.
// The destructors keep the class library's order: the most-derived destructor's body runs
// first, with everything the component owns still there; controls then free their child
// controls (~TWinControl) and ~TComponent frees the owned components newest-first, by
// Free() when the component went by Free(). A plain delete does the unlinking in
// ~TComponent and calls no BeforeDestruction anywhere in the tree: constructors and
// destructors fire no events. What a base destructor does (freeing children, hearing of
// them) sees the object as that base class only: a Notification override of a derived
// class no longer hears its components go when its owner is being destroyed.

#include "platform/core/AppRegistry.h"
#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"

#include <memory>
#include <utility>
#include <vector>

enum TOperation { opInsert, opRemove };
PICTAVO_ENUM_INFO(TOperation, "opInsert", "opRemove")

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
PICTAVO_ENUM_INFO(TComponentStateItem, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning",
                  "csAncestor", "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance")
using TComponentState = Set<TComponentStateItem, csLoading, csDesignInstance>;
PICTAVO_SET_INFO(TComponentState)

class TComponent : public TPersistent {
    PICTAVO_CLASS(TComponent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    void Free() override;

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    // Raises EComponentError for a name that is not an identifier or that another component
    // of the same owner has (case-insensitively); the empty name is always allowed.
    virtual void SetName(const AnsiString& NewName);
    int Tag() const { return tag_; }
    void SetTag(int value) { tag_ = value; }

    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const;  // raises EListError outside the list
    int ComponentIndex() const;               // place in the owner's list, -1 without owner
    TComponent* FindComponent(const AnsiString& AName) const;  // case-insensitive; null when none
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponentState ComponentState() const { return state_; }
    bool IsDestroying() const { return state_.Contains(csDestroying); }
    void SetDesigning(bool Value, bool SetChildren = true);
    void Loading() { state_ << csLoading; }
    // End of loading: clears csLoading. Descendants finish their set-up here.
    virtual void Loaded() { state_ >> csLoading; }
    void Updating() { state_ << csUpdating; }
    void Updated() { state_ >> csUpdating; }

    // Both directions: each learns (Notification opRemove) when the other goes.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called by the creating code once the whole constructor ran (see CreateComponent).
    virtual void AfterConstruction() {}
    // Called by Free() after the tree is marked csDestroying and before the destructor runs.
    virtual void BeforeDestruction() {}
    // Marks this component and all it owns csDestroying.
    void Destroying();

protected:
    // True once Free() runs: the destructors free what they own by Free() as well.
    bool FreedByFree() const { return viaFree_; }
    // opInsert/opRemove of AComponent. The base forgets a free-notification link on opRemove
    // and passes opRemove on to the owned components, so that each can clear its references.
    // opInsert is passed on only to the owned components that listen for it (below): passing
    // it to all made building a form cost the square of its component count.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // From now on this component hears (opInsert) of every component its owner gains, as
    // the class library tells all owned components. A component made with its owner is
    // announced once its whole constructor ran (CreateComponent), so that the listener sees
    // its class; one made by a plain new is announced only if it is inserted again.
    void ListenForInserts();
    virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName, const AnsiString& NewName);

private:
    friend TObject* typinfo_detail::AfterConstruct(TComponent* c);
    void AnnounceInsert();
    void TellInsertListeners(TComponent* added);
    void Insert(TComponent* c);
    void Remove(TComponent* c);
    void DestroyComponents(bool viaFree);
    void RemoveFreeNotifications();
    void Unlink(TComponent* other);
    void IndexName(TComponent* c);
    void UnindexName(TComponent* c);

    // The owned components that have a name, found by it case-insensitively; made on the first.
    struct NameIndex;
    struct NameIndexDeleter {
        void operator()(NameIndex* index) const;
    };

    TComponent* owner_ = nullptr;
    AnsiString name_;
    int tag_ = 0;
    TComponentState state_;
    bool freeing_ = false;  // Free() or the destructor runs
    bool viaFree_ = false;  // ... and it was Free()
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    std::vector<TComponent*> insertListeners_;  // owned components that listen for opInsert
    bool listensForInserts_ = false;
    bool unannounced_ = false;  // made with its owner; the listeners hear of it once it is whole
    std::unique_ptr<NameIndex, NameIndexDeleter> names_;
};

// Frees c from within a destructor: by Free() when viaFree, else by delete. An exception of
// c's BeforeDestruction cannot leave a destructor: it goes to the application's handler and
// stops there.
void FreeFromDestructor(TComponent* c, bool viaFree) noexcept;

// False while c (or a component that owns it) is being destroyed: its events are dropped.
inline bool CanFire(const TComponent* c) { return c && !c->IsDestroying(); }

// Calls an event handler; an exception escaping it goes to the application's handler (and
// on when none takes it).
template <class... Args, class... P>
void CallEvent(TObject* Sender, const TClosure<void(Args...)>& event, P&&... args) {
    if (!event) return;
    try {
        event(std::forward<P>(args)...);
    } catch (...) {
        if (!HandleApplicationException(Sender)) throw;
    }
}

// Fires an event of component c, unless c is being destroyed.
template <class... Args, class... P>
void FireEvent(const TComponent* c, const TClosure<void(Args...)>& event, P&&... args) {
    if (CanFire(c)) CallEvent(const_cast<TComponent*>(c), event, std::forward<P>(args)...);
}

// Creates a component and runs its AfterConstruction (OnCreate of data modules). When that
// raises, the component is deleted and the exception goes on.
template <class T, class... A>
T* CreateComponent(TComponent* AOwner, A&&... args) {
    T* c = new T(AOwner, std::forward<A>(args)...);
    typinfo_detail::AfterConstruct(c);
    return c;
}
