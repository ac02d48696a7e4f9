// Printing: a flattened copy of a view's image, laid out by the print parameters of the
// editor view, on the printer or through the preview dialog.
#include "app/AutoUndoOff.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "output/PrintRules.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <exception>

namespace {

constexpr int kCaptionMinWidth = 500;
constexpr int kCaptionEnlargedWidth = 1000;

// Another view's transparency prints as paper; FlattenOntoBackground would take the save
// background colour, which belongs to the editor's image.
void FlattenOntoWhite(TImageEnView* view) {
    view->SetBackground(clWhite);
    view->Layers(0)->Bitmap()->RemoveAlphaChannel(true, clWhite);
    view->LayersMergeAll();
}

}  // namespace

void TMainForm::PrintScreenshot(bool preview) { DoPrintFull(ImageEnWin, preview, "", ""); }

void TMainForm::DoPrintFull(TImageEnView* view, bool preview, const AnsiString& caption, const AnsiString& job) {
    TImageEnVect* copy = nullptr;
    if (view == ImageEnWin) {
        // Transparency prints as the save background, as a saved flat copy shows it.
        copy = RenderFlattenedView(OptionsForm->ColorBackgroundSave->ActiveColor(), false, true, false);
    } else {
        copy = ImageEnVectVect;
        copy->RemoveAllObjects();
        copy->LayersClear();
        copy->SetBackground(clWhite);
        copy->IEBitmap()->Assign(view->IEBitmap());
        SetViewDpi(copy, view->DPIX(), view->DPIY());
        FlattenOntoWhite(copy);
    }
    AutoUndoOff noUndo(copy->Proc());

    if (OptionsForm->CheckBoxAddCaptionToEveryPrint->Checked()) {
        const int width = copy->IEBitmap()->Width(), height = copy->IEBitmap()->Height();
        if (width > 0 && width < kCaptionMinWidth)
            copy->Proc()->Resample(kCaptionEnlargedWidth, height * kCaptionEnlargedWidth / width,
                                   ResampleFilterFromIndex(ResizeForm->acLabeledComboBoxFilter->ItemIndex()));
        copy->IEBitmap()->SetPixelFormat(ie24RGB);
        const int object = AddAutoCaption(copy, true, caption);
        if (object >= 0) copy->SetObjFontQuality(object, iefqDefault);
        copy->CopyObjectsToBack(OptionsForm->CheckBoxObjAntialias->Checked());
        copy->RemoveAllObjects();
    }
    FlattenOntoWhite(copy);
    if (OptionsForm->CheckBoxInvertPrinting->Checked()) copy->Proc()->Negative();

    copy->IO()->PrintPreviewParams = ImageEnWin->IO()->PrintPreviewParams;
    if (DoPrint(copy->IO(), copy, job, preview)) ImageEnWin->IO()->PrintPreviewParams = copy->IO()->PrintPreviewParams;
    copy->IEBitmap()->FreeImage();
    copy->Update();
}

bool TMainForm::DoPrint(TImageEnIO* io, TImageEnView* view, const AnsiString& job, bool preview) {
    TPrinter* printer = Printer();
    const int ended = printer->EndedDocuments();
    try {
        AnsiString title = "Pictavo";
        if (!job.IsEmpty()) title += " - " + job;

        switch (OptionsForm->RadioGroupPrintUnits->ItemIndex()) {
        case 0:
            io->PrintPreviewUnits = ieuINCHES;
            io->PrintPreviewUnitsSelectable = true;
            break;
        case 1:
            io->PrintPreviewUnits = ieuCENTIMETERS;
            io->PrintPreviewUnitsSelectable = true;
            break;
        default: break;
        }

        const int width = view->IEBitmap()->Width(), height = view->IEBitmap()->Height();
        printer->SetOrientation(PrintOrientationFor(OptionsForm->RadioGroupPrintOrientation2->ItemIndex(), width,
                                                    height, printer->Orientation()));
        io->PrintPreviewParams.Width = PrintLengthInches(width, view->DPIX());
        io->PrintPreviewParams.Height = PrintLengthInches(height, view->DPIY());

        if (preview) {
            io->DoPrintPreviewDialog(title);
        } else {
            printer->SetTitle(title);
            printer->BeginDoc();
            io->PrintImage(printer->Canvas());
            printer->EndDoc();
        }
        // Nothing else shows where a print to a file went, nor that a file holds one copy.
        if (printer->EndedDocuments() != ended && !printer->LastDocumentFile().IsEmpty()) {
            AnsiString text = "The screenshot was printed to the file:\n    " + printer->LastDocumentFile();
            if (printer->Copies() > printer->LastDocumentCopies())
                text += "\nThe file holds one copy, not the " + IntToStr(printer->Copies()) +
                        " asked for: print the file to get more.";
            ShowMessageGuarded(text);
        }
        return true;
    } catch (const std::exception& e) {
        printer->Abort();
        ShowMessageGuarded("There was an error printing: " + AnsiString(e.what()) +
                           ".\r\n You may need to configure the printer to use before you can print.\r\n   See the "
                           "File->Setup Printer menu item.");
        return false;
    }
}

void TMainForm::DoSetupPrinter() {
    PrinterSetupDialog->Execute();
    UpdatePrinterInfo();
}

void TMainForm::UpdatePrinterInfo() { UpdateQuickPrintCaption(); }

void TMainForm::UpdateQuickPrintCaption() {
    // Asked off the window's thread: a print service that does not answer holds neither the
    // start nor a menu, and the caption names the printer once it is known. The answer goes
    // to the main window there is then.
    Printer()->RequestPrinterName([](const AnsiString& name) {
        if (!MainForm || !MainForm->PrintScreenshotQuickItem) return;
        AnsiString caption = "Quick Print";
        if (!name.IsEmpty()) caption += " (" + name + ")";
        MainForm->PrintScreenshotQuickItem->SetCaption(caption);
    });
}

AnsiString TMainForm::GetPrinterName() {
    try {
        return Printer()->PrinterName();
    } catch (const std::exception&) {
        return AnsiString();
    }
}

void TMainForm::PrintScreenshotItemClick(TObject*) { PrintScreenshot(true); }

void TMainForm::PrintScreenshotQuickItemClick(TObject*) { PrintScreenshot(false); }

void TMainForm::MenuItemSetupPrinterClick(TObject*) { DoSetupPrinter(); }

void TMainForm::PrinterSetupDialogShow(TObject*) { PrinterSetupDialog->SetStayOnTop(true); }
