#pragma once
// A combo box of the installed font families. FontName is the chosen family; a name that
// is not installed (the Windows names the settings carry, such as "Arial") is kept as the
// box's text, and drawing finds its substitute when the font is used.

#include "platform/ui/CustomComboBox.h"

class TscFontComboBox : public TCustomComboBox {
    PICTAVO_CLASS(TscFontComboBox)
public:
    explicit TscFontComboBox(TComponent* AOwner);

    AnsiString FontName() const { return Text(); }
    void SetFontName(const AnsiString& v);
    // Reads the installed families again.
    void Reload();
};
