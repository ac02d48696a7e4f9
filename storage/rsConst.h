#pragma once
// Constants of the storage library: version, key type codes and message texts.

#include <cstdint>

inline constexpr const char* rsLibraryVersion = "3.70";

// Key type codes; also the codes of the binary section stream.
using TrsKeyType = uint16_t;
inline constexpr TrsKeyType rsktNone = 0;
inline constexpr TrsKeyType rsktString = 1;
inline constexpr TrsKeyType rsktBinary = 2;
inline constexpr TrsKeyType rsktInteger = 3;
inline constexpr TrsKeyType rsktFloat = 4;
inline constexpr TrsKeyType rsktCurrency = 5;
inline constexpr TrsKeyType rsktDateTime = 6;
inline constexpr TrsKeyType rsktBoolean = 7;
inline constexpr TrsKeyType rsktPoint = 8;
inline constexpr TrsKeyType rsktInt64 = 9;
inline constexpr TrsKeyType rsktPointer = 10;
inline constexpr TrsKeyType rsktLast = rsktPointer;

// Error prefixes by group (see TrsErrorGroup).
inline constexpr const char* SrsGetKeyValueError = "TrsStorage get key value error:";
inline constexpr const char* SrsXMLParserError = "TrsXMLData parser error:";
inline constexpr const char* SrsSetKeyValueError = "TrsStorage set key value error:";
inline constexpr const char* SrsSearchPrepareError = "TrsSearch prepare search error:";
inline constexpr const char* SrsSearchError = "TrsSearch error:";
inline constexpr const char* SrsRegDataError = "TrsRegData error:";
inline constexpr const char* SrsCommonError = "Storage library error:";

// Message texts (Format patterns).
inline constexpr const char* SrsCantReadKeyValue = "Can't read value of key \"%s\" as %s type.";
inline constexpr const char* SrsCantWriteKeyValue = "Can't write value of key \"%s\" as %s type.";
inline constexpr const char* SrsCantLoadSection = "Can't load section \"%s\" from stream.";
inline constexpr const char* SrsCantSaveSection = "Can't save section \"%s\" to stream: the name \"%s\" is longer than 255 bytes.";

// Key option bit that SaveChanges uses to mark the keys it visited.
inline constexpr uint16_t rsKeyOptionVisited = 0x80;

// Settings of the ini text format.
inline constexpr const char* rsIniBodyMarker = "%BODY%";
inline constexpr const char* rsIniDefaultExt = ".ini";
inline constexpr const char* rsFormPlacementKey = "FormPlacement";
