#include "storage/rsStorageClient.h"

#include "storage/rsStorage.h"

#include <algorithm>

PICTAVO_BEGIN_PROPS(TrsStorageClient, TComponent)
    PICTAVO_PROP_DEFAULT(Active, true)
    PICTAVO_PROP(Storage)
PICTAVO_END_PROPS

TrsStorageClient::TrsStorageClient(TComponent* AOwner) : TComponent(AOwner) {}

TrsStorageClient::~TrsStorageClient() {
    if (storage_) storage_->Clients().Remove(this);
    storage_ = nullptr;
}

void TrsStorageClient::SetActive(bool Value) { active_ = Value; }

void TrsStorageClient::SetStorage(TrsStorage* Value) {
    if (Value == storage_) return;
    if (storage_) {
        storage_->Clients().Remove(this);
        RemoveFreeNotification(storage_);
    }
    storage_ = Value;
    if (storage_) {
        storage_->Clients().Add(this);
        FreeNotification(storage_);
    }
}

void TrsStorageClient::rsNotification(TrsClientNotification, const AnsiString&, int) {}

void TrsStorageClient::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == storage_) {
        storage_->Clients().Remove(this);
        storage_ = nullptr;
    }
}

// ---- TrsClientList --------------------------------------------------------------------------

void TrsClientList::Add(TrsStorageClient* Client) {
    if (!Client || Contains(Client)) return;
    all_.push_back(Client);
    for (int k = scnNone; k <= scnKeyValueModify; ++k)
        if (Client->Notifications().Contains(TrsClientNotification(k))) byKind_[k].push_back(Client);
}

void TrsClientList::Remove(TrsStorageClient* Client) {
    all_.erase(std::remove(all_.begin(), all_.end(), Client), all_.end());
    for (auto& list : byKind_) list.erase(std::remove(list.begin(), list.end(), Client), list.end());
}

bool TrsClientList::Contains(const TrsStorageClient* Client) const {
    return std::find(all_.begin(), all_.end(), Client) != all_.end();
}

void TrsClientList::Notify(TrsClientNotification Kind, const AnsiString& Name, int Extra) const {
    // A handler may register or leave: walk a copy.
    const std::vector<TrsStorageClient*> clients = byKind_[Kind];
    for (TrsStorageClient* c : clients)
        if (c->Active() && Contains(c)) c->rsNotification(Kind, Name, Extra);
}
