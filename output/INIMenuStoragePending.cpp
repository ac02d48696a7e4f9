// Placeholder of the tools menu's store: it keeps its names and reads or writes nothing.
#include "output/INIMenuStorage.h"

#include "app/PendingJournal.h"

PICTAVO_BEGIN_PROPS(TINIMenuStorage, TComponent)
    PICTAVO_PROP(FileName)
    PICTAVO_PROP(Section)
PICTAVO_END_PROPS

TINIMenuStorage::TINIMenuStorage(TComponent* AOwner) : TComponent(AOwner) {}

void TINIMenuStorage::SetFileName(const AnsiString& v) {
    pending::Record("TINIMenuStorage::SetFileName", v);
    fileName_ = v;
}
