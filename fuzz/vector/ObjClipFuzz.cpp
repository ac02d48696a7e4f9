// Object clips from outside (another program may put anything under the clipboard format):
// a damaged clip changes nothing, the objects and the selection stay as they were; a clip
// that was read selects exactly what it brought, and the view stays usable.
#include "fuzz/vector/FuzzView.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TImageEnVect* v = fuzzview::View();
    if (v->IEBitmap()->Width() != 32) v->IEBitmap()->Allocate(32, 32);
    const int kept = v->AddNewObject(iekBOX, TRect(1, 1, 9, 9), clBlack);
    v->AddSelObject(kept);
    const std::string block(reinterpret_cast<const char*>(data), size);
    const int live = v->ObjectsCount(), slots = v->ObjectsArrayCount();
    if (!v->ObjPasteFromBlock(block, 9, 6)) {
        if (v->ObjectsCount() != live || v->ObjectsArrayCount() != slots) __builtin_trap();
        if (v->SelObjectsCount() != 1 || v->GetSelObjects(0) != kept) __builtin_trap();
    } else if (v->IsSelObject(kept)) {
        __builtin_trap();  // the paste replaces the selection
    }
    TIEBitmap canvas(48, 32);
    v->DrawObjectsToBitmap(&canvas, true, false, true);
    v->RemoveAllObjects();
    return 0;
}
