// How the tool panel's lists and the arrow label's one-line edit stand for object values,
// alone in its file so that headless tests can build it without the form.
#include "app/MainForm.h"

#include "platform/imaging/IECharInfo.h"
#include "platform/imaging/IERender.h"
#include "vector/IEVObject.h"

#include <array>
#include <string_view>
#include <string>

namespace {

// The nine entries of every object blend list, by index.
constexpr std::array<TIERenderOperation, 9> kBlendOperations = {
    ielNormal, ielMul, ielAND, ielMIN, ielAverage, ielColorBurn, ielFreeze, ielSubtractive, ielInterpolation};

// A line break of an arrow label as the one-line edit shows it.
constexpr std::string_view kLabelNewline = " **NL** ";

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TIERenderOperation TMainForm::BlendIndexToOperation(int index) {
    return index >= 0 && index < int(kBlendOperations.size()) ? kBlendOperations[size_t(index)] : ielMul;
}

int TMainForm::BlendOperationToIndex(TIERenderOperation operation) {
    for (size_t i = 0; i < kBlendOperations.size(); ++i)
        if (kBlendOperations[i] == operation) return int(i);
    return 1;  // "Multiply"
}

TIEShape TMainForm::ArrowShapeFromIndex(int index) {
    switch (index) {
    case 0: return iesOUTARROW;
    case 1: return iesCircle;
    default: return iesNONE;
    }
}

int TMainForm::ArrowShapeToIndex(TIEShape shape) {
    switch (shape) {
    case iesOUTARROW: return 0;
    case iesCircle: return 1;
    default: return 2;  // "None"
    }
}

TIEAlignment TMainForm::LabelAlignFromIndex(int index) {
    switch (index) {
    case 0: return iejLeft;
    case 1: return iejRight;
    case 2: return iejJustify;
    default: return iejCenter;
    }
}

int TMainForm::LabelAlignToIndex(TIEAlignment align) {
    switch (align) {
    case iejLeft: return 0;
    case iejRight: return 1;
    case iejCenter: return 3;
    default: return 2;  // "Corner"
    }
}

// Stored object files carry the blank on each side: keep it.
AnsiString TMainForm::LabelTextFromEdit(const AnsiString& edit) {
    if (edit.IsEmpty()) return "";
    return AnsiString(" " + ReplaceAll(edit.str(), kLabelNewline, "\n") + " ");
}

AnsiString TMainForm::LabelTextToEdit(const AnsiString& text) {
    return AnsiString(ReplaceAll(text.str(), "\n", kLabelNewline)).Trim();
}
