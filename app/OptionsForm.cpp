#include "app/OptionsForm.h"

#include "app/MainForm.h"
#include "app/OptionsCatalogue.h"
#include "platform/ui/PageControl.h"
#include "storage/rsPropSaver.h"
#include "util/ui/Dpifix.h"

TOptionsForm* OptionsForm = nullptr;

PICTAVO_CLASS_INFO(TOptionsForm, TForm)

TOptionsForm::TOptionsForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("OptionsForm");
    SetCaption("Pictavo Options");
    SetClientSize(640, 480);
    OptionTreePageControl = CreateComponent<TPageControl>(this);
    OptionTreePageControl->SetName("OptionTreePageControl");
    OptionTreePageControl->SetParent(this);
    OptionTreePageControl->SetAlign(alClient);
    BuildOptionsCatalogue(this);

    // Both keep the dialog's placement; the second also writes values equal to their
    // defaults.
    struct Saver {
        TrsPropSaver*& member;
        const char* name;
        TOptionSaver rows;
        bool keepDefaults;
    };
    for (const Saver& s : {Saver{rsPropSaver1, "rsPropSaver1", TOptionSaver::Saver1, false},
                           Saver{rsPropSaver2, "rsPropSaver2", TOptionSaver::Saver2, true}}) {
        s.member = CreateComponent<TrsPropSaver>(this);
        s.member->SetName(s.name);
        s.member->SetRootSection(AnsiString("OptionsForm.") + s.name);
        s.member->SetStorage(MainForm ? MainForm->rsStorage1 : nullptr);
        s.member->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState});
        TrsPropSaverOptions options = s.member->Options();
        if (s.keepDefaults) options << poStoreDefValues;
        else options >> poStoreDefValues;
        s.member->SetOptions(options);
        OptionSaverEntries(s.rows, s.member->Properties());
    }
    ResizeControlsforHighDPI(this);
}
