#include "editor/DialogSaver.h"

#include "app/MainForm.h"
#include "platform/core/Strings.h"

TrsPropSaver* MakeDialogSaver(TComponent* owner, const char* name, const char* section,
                              TrsPropSaverFormPlacements placement, bool keepDefaults,
                              std::initializer_list<const char*> entries) {
    auto* saver = CreateComponent<TrsPropSaver>(owner);
    saver->SetName(name);
    if (MainForm) saver->SetStorage(MainForm->rsStorage1);
    saver->SetRootSection(section);
    saver->SetFormPlacementOptions(placement);
    TrsPropSaverOptions options = saver->Options();
    if (keepDefaults)
        options << poStoreDefValues;
    else
        options >> poStoreDefValues;
    saver->SetOptions(options);
    for (const char* entry : entries) saver->Properties()->Add(entry);
    return saver;
}
