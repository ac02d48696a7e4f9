#pragma once
// A settings text with the value of every key an encryptor lists sealed as the store's save
// seals it, and every other byte as it was. The copies kept beside a settings file (its
// previous version, one set aside as damaged) are written through it, so that none holds a
// secret in clear text, although the file itself may (a value typed in by hand, or one from
// an older file, is sealed only at the next save).

#include "platform/core/AnsiString.h"

class TrsEncryptor;

struct TrsSealedText {
    AnsiString Text;
    int Sealed = 0;            // clear values sealed (or, without a cipher, emptied)
    bool HoldsListed = false;  // a listed key has a line in the text
};

// A value is clear when the encryptor does not open it; it is sealed as the string it reads
// as. Lines are taken as the settings format reads them (trimmed; comments and lines before
// the first section skipped); each line keeps its ending.
TrsSealedText rsSealListedValues(const AnsiString& Text, TrsEncryptor* Encryptor);
