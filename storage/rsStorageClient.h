#pragma once
// Clients of a settings store: components that hear of its changes (the property saver
// derives from TrsStorageClient) and the store's list of them by notification kind.

#include "platform/core/Component.h"
#include "platform/core/Sets.h"

#include <vector>

class TrsStorage;

enum TrsClientNotification {
    scnNone, scnClear, scnLoad, scnSectionAdd, scnSectionDelete, scnSectionModify, scnSectionClear,
    scnRootSectionChanged, scnKeyAdd, scnKeyDelete, scnKeyModify, scnKeyValueModify
};
PICTAVO_ENUM_INFO(TrsClientNotification, "scnNone", "scnClear", "scnLoad", "scnSectionAdd", "scnSectionDelete",
                  "scnSectionModify", "scnSectionClear", "scnRootSectionChanged", "scnKeyAdd", "scnKeyDelete",
                  "scnKeyModify", "scnKeyValueModify")
using TrsClientNotifications = Set<TrsClientNotification, scnNone, scnKeyValueModify>;
PICTAVO_SET_INFO(TrsClientNotifications)

class TrsStorageClient : public TComponent {
    PICTAVO_CLASS(TrsStorageClient)
public:
    explicit TrsStorageClient(TComponent* AOwner);
    ~TrsStorageClient() override;

    bool Active() const { return active_; }
    virtual void SetActive(bool Value);
    TrsStorage* Storage() const { return storage_; }
    // Registers the client in the store's list (and leaves the old store's).
    virtual void SetStorage(TrsStorage* Value);
    // Called for the kinds in Notifications() while the client is active; the base does nothing.
    virtual void rsNotification(TrsClientNotification Kind, const AnsiString& Name, int Extra);

    TrsClientNotifications Notifications() const { return notifications_; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TrsClientNotifications notifications_;

private:
    friend class TrsStorage;
    bool active_ = true;
    TrsStorage* storage_ = nullptr;
};

class TrsClientList {
public:
    void Add(TrsStorageClient* Client);
    void Remove(TrsStorageClient* Client);
    bool Contains(const TrsStorageClient* Client) const;
    int Count() const { return int(all_.size()); }
    TrsStorageClient* Items(int Index) const { return all_[size_t(Index)]; }
    // Calls rsNotification of every active client registered for the kind.
    void Notify(TrsClientNotification Kind, const AnsiString& Name, int Extra) const;

private:
    std::vector<TrsStorageClient*> all_;
    std::vector<TrsStorageClient*> byKind_[scnKeyValueModify + 1];
};
