// The utility library's UI services on the layer's message boxes and clipboard.
#include "util/ui/UiServicesUi.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Application.h"
#include "util/UiServices.h"

namespace {

class LayerServices : public IUiServices {
public:
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        return Application->MessageBox(text, caption, int(flags));
    }
    bool SetClipboardText(const AnsiString& text) override {
        Clipboard()->SetAsText(text);
        return true;
    }
    bool SetClipboardFormats(const std::vector<TClipboardFormat>& formats) override {
        // One item in every representation: published together when the clipboard closes.
        TClipboard* clipboard = Clipboard();
        clipboard->Open();
        for (const TClipboardFormat& f : formats)
            clipboard->SetBuffer(RegisterClipboardFormat(f.MimeType), f.Data.data(), int(f.Data.size()));
        clipboard->Close();
        return true;
    }
};

}  // namespace

IUiServices& LayerUiServices() {
    static LayerServices services;
    return services;
}

void InstallLayerUiServices() {
    if (!GetUiServices()) SetUiServices(&LayerUiServices());
}
