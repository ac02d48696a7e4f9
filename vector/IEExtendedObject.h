#pragma once
// Objects of kind iekEXTENDED: a class derived from TIEExtendedObject draws the object and
// may take mouse and key input. Classes are registered by name; object streams store the
// name and the instance's own data.

#include "platform/core/AnsiString.h"
#include "platform/core/Streams.h"
#include "platform/core/TObject.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/Control.h"
#include "vector/IEVObject.h"

#include <functional>
#include <memory>
#include <typeindex>

class TBitmap;
class TCanvas;
class TFont;
class TImageEnVect;

class TIEExtendedObject : public TObject {
public:
    TIEExtendedObject() = default;
    ~TIEExtendedObject() override;

    TImageEnVect* Owner = nullptr;       // the view, none at creation
    TIEVObject* Obj = nullptr;           // the record it draws
    int hobj = -1;
    bool MouseInside = false;

    virtual void Initialize() {}
    virtual void Finalize() {}
    // Told the handle of its record.
    virtual void Instance(int handle) { hobj = handle; }
    virtual void SaveToStream(TStream*) {}
    // False when the data is not the object's: the stream reader then stops.
    virtual bool LoadFromStream(TStream*) { return true; }
    // A new instance of the same (registered) class with the same view, initialised; the
    // caller fills in the rest. Null when the class is not registered.
    std::unique_ptr<TIEExtendedObject> Clone() const;
    virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
    virtual void MouseUp(TMouseButton, TShiftState, int, int) {}
    virtual void MouseMove(TShiftState, int, int) {}
    virtual void MouseEnter() { MouseInside = true; }
    virtual void MouseLeave() { MouseInside = false; }
    virtual void KeyDown(Word&, TShiftState) {}
    virtual void Draw(TBitmap* /*dest*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, bool /*drawingAlpha*/,
                      double /*zoomX*/, double /*zoomY*/) {}

    // Invalidates the object's rectangle on the view.
    void Repaint();
    // Selects a font made from the record's font at the given height into canvas (colour:
    // the canvas pen colour); DestroyFont puts the displaced one back.
    void CreateFont(TCanvas* canvas, int height);
    void DestroyFont(TCanvas* canvas);
    virtual TIEFontQuality ObjDisplayConvertFontQuality(TIEFontQuality quality) { return quality; }

private:
    std::unique_ptr<TFont> displaced_;
};

// ---- registry --------------------------------------------------------------------------
// A class is its type and a way to make an instance of it.
using TIEExtendedObjectFactory = std::function<std::unique_ptr<TIEExtendedObject>()>;
// Appends an entry; duplicates are kept (the first one wins on lookup).
void IEVRegisterExtendedObject(std::type_index cls, TIEExtendedObjectFactory factory, const AnsiString& name);
template <class T>
void IEVRegisterExtendedObject(const AnsiString& name) {
    IEVRegisterExtendedObject(typeid(T), [] { return std::unique_ptr<TIEExtendedObject>(new T()); }, name);
}
// A new instance of the first class registered under name (case-sensitive); null when none.
std::unique_ptr<TIEExtendedObject> IEVCreateExtendedObject(const AnsiString& name);
// The name of the first entry of that class; empty when none.
AnsiString IEVGetExtendedObjectName(std::type_index cls);
void IEVRemoveExtendedObjects();
