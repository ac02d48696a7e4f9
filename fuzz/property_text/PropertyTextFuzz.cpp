// Property values read from settings text: enumeration and set names, and texts written
// into properties of every value kind. Only the class library's exceptions may come out.

#include "platform/core/Component.h"
#include "platform/core/Sets.h"
#include "platform/core/TypInfo.h"

#include <cstddef>
#include <cstdint>

namespace {

enum TFuzzKind { fkNone, fkOne, fkTwo };
PICTAVO_ENUM_INFO(TFuzzKind, "fkNone", "fkOne", "fkTwo")
using TFuzzKinds = Set<TFuzzKind, fkNone, fkTwo>;

class TFuzzTarget : public TComponent {
    PICTAVO_CLASS(TFuzzTarget)
public:
    TFuzzTarget() : TComponent(nullptr) {}
    TFuzzKind Kind() const { return kind_; }
    void SetKind(TFuzzKind v) { kind_ = v; }
    TFuzzKinds Kinds() const { return kinds_; }
    void SetKinds(TFuzzKinds v) { kinds_ = v; }
    bool Flag() const { return flag_; }
    void SetFlag(bool v) { flag_ = v; }
    char Letter() const { return letter_; }
    void SetLetter(char v) { letter_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }

private:
    TFuzzKind kind_ = fkNone;
    TFuzzKinds kinds_;
    bool flag_ = false;
    char letter_ = 0;
    double ratio_ = 0;
    int64_t big_ = 0;
};

PICTAVO_BEGIN_PROPS(TFuzzTarget, TComponent)
    PICTAVO_PROP(Kind)
    PICTAVO_PROP(Kinds)
    PICTAVO_PROP(Flag)
    PICTAVO_PROP(Letter)
    PICTAVO_PROP(Ratio)
    PICTAVO_PROP(Big)
    PICTAVO_PROP(Tag)
PICTAVO_END_PROPS

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AnsiString text(reinterpret_cast<const char*>(data), int(size));
    GetEnumValue(TypeInfoOf<TFuzzKind>(), text);
    GetEnumValue(TypeInfoOf<char>(), text);
    try {
        StringToSet(TypeInfoOf<TFuzzKinds>(), text);
    } catch (const Exception&) {
    }
    try {
        Set<char, 0, 255>::FromString(text);
    } catch (const Exception&) {
    }
    TFuzzTarget target;
    for (const TPropInfo* p : GetPropList(&target)) {
        try {
            SetPropValue(&target, p, Variant(text));
            GetPropValue(&target, p, true);
        } catch (const Exception&) {
        }
    }
    try {
        FindPropPath(&target, text);
    } catch (const Exception&) {
    }
    return 0;
}
