#pragma once
// The class library's exception classes. Every one carries its text in Message.

#include "platform/core/AnsiString.h"

#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& msg) : Message(msg) {}
    ~Exception() override = default;
    const char* what() const noexcept override { return Message.c_str(); }
    AnsiString Message;
};

#define PICTAVO_EXCEPTION(Name, Base)                                 \
    class Name : public Base {                                        \
    public:                                                           \
        explicit Name(const AnsiString& msg) : Base(msg) {}           \
    }

PICTAVO_EXCEPTION(EConvertError, Exception);
PICTAVO_EXCEPTION(EVariantError, Exception);
PICTAVO_EXCEPTION(EVariantTypeCastError, EVariantError);
PICTAVO_EXCEPTION(EVariantOverflowError, EVariantError);
PICTAVO_EXCEPTION(EVariantBadIndexError, EVariantError);
PICTAVO_EXCEPTION(EVariantInvalidArgError, EVariantError);
PICTAVO_EXCEPTION(EStreamError, Exception);
PICTAVO_EXCEPTION(EFileStreamError, EStreamError);
PICTAVO_EXCEPTION(EFOpenError, EFileStreamError);
PICTAVO_EXCEPTION(EFCreateError, EFileStreamError);
PICTAVO_EXCEPTION(EReadError, EStreamError);
PICTAVO_EXCEPTION(EWriteError, EStreamError);
PICTAVO_EXCEPTION(EZLibError, EStreamError);
PICTAVO_EXCEPTION(EZCompressionError, EZLibError);
PICTAVO_EXCEPTION(EZDecompressionError, EZLibError);
PICTAVO_EXCEPTION(EListError, Exception);
PICTAVO_EXCEPTION(EStringListError, EListError);
PICTAVO_EXCEPTION(ERangeError, Exception);
PICTAVO_EXCEPTION(EComponentError, Exception);
PICTAVO_EXCEPTION(EPropertyError, Exception);
PICTAVO_EXCEPTION(EInvalidOperation, Exception);
PICTAVO_EXCEPTION(EInvalidCast, Exception);
PICTAVO_EXCEPTION(EOutOfMemory, Exception);
PICTAVO_EXCEPTION(EAbort, Exception);
PICTAVO_EXCEPTION(EOSError, Exception);
PICTAVO_EXCEPTION(EIniFileException, Exception);
PICTAVO_EXCEPTION(EThread, Exception);
PICTAVO_EXCEPTION(EInvalidPointer, Exception);

// The silent exception: handlers that show errors ignore it.
[[noreturn]] void Abort();
