#include "platform/core/AppRegistry.h"

#include "platform/core/DataModule.h"

#include <algorithm>
#include <vector>

namespace {

TCoreApplicationServices& CoreServices() {
    static TCoreApplicationServices services;
    return services;
}

IApplicationServices* g_services = nullptr;

std::vector<TDataModule*>& DataModuleList() {
    static std::vector<TDataModule*> list;
    return list;
}

}  // namespace

IApplicationServices& ApplicationServices() { return g_services ? *g_services : CoreServices(); }

IApplicationServices* SetApplicationServices(IApplicationServices* services) {
    IApplicationServices* previous = &ApplicationServices();
    g_services = services;
    return previous;
}

bool IsForm(const TComponent* c) { return c && ApplicationServices().IsForm(c); }

bool IsDataModule(const TComponent* c) { return dynamic_cast<const TDataModule*>(c) != nullptr; }

TComponent* FindOwnerForm(TComponent* c, bool* isForm) {
    for (; c; c = c->Owner()) {
        const bool form = IsForm(c);
        if (form || IsDataModule(c)) {
            if (isForm) *isForm = form;
            return c;
        }
    }
    if (isForm) *isForm = false;
    return nullptr;
}

int DataModuleCount() { return int(DataModuleList().size()); }

TDataModule* DataModules(int index) {
    const auto& list = DataModuleList();
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

void RegisterDataModule(TDataModule* dm) { DataModuleList().push_back(dm); }

void UnregisterDataModule(TDataModule* dm) {
    auto& list = DataModuleList();
    list.erase(std::remove(list.begin(), list.end(), dm), list.end());
}

bool HandleApplicationException(TObject* Sender) { return ApplicationServices().HandleException(Sender); }
