#pragma once
// Scanners and cameras through SANE. The library starts on first use (the first device list
// or open) and is never ended (sane_exit): at the process's exit the backends' own static
// objects are gone before any exit handler could run it, and what a backend holds (files,
// USB handles, sockets) goes with the process. A device is closed when its last owner lets go
// of it. Every libsane call of the process is made in Sane.cpp, one at a time (calls from
// several threads wait for each other). A device handle belongs to one thread at a time: its
// owner sets options, then may hand it to a worker for Scan and take it back when Scan
// returned.
//
// Options go by their SANE names ("resolution", "mode", "tl-x", ...). A number set is first
// brought to the nearest value the option's constraint allows (the range's steps, the
// closest word of a list); the backend may change it again (SANE_INFO_INEXACT), and the
// value read back afterwards is the one the device uses. Fixed-point options read and write
// as decimals, booleans as 0 and 1.
//
// Failures never raise: a false result, and LastError() says why in SANE's words.

#include "platform/core/AnsiString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace media {

struct TSaneDeviceInfo {
    AnsiString Name;  // what Open takes, e.g. "test:0"
    AnsiString Vendor, Model;
    AnsiString Type;  // "flatbed scanner", "still camera", "virtual device", ...
};

// Every device the backends find (network ones too); false with the reason in error.
bool ListSaneDevices(std::vector<TSaneDeviceInfo>& devices, AnsiString& error);

enum class TSaneType { Bool, Int, Fixed, String, Button, Group };
enum class TSaneUnit { None, Pixel, Bit, Mm, Dpi, Percent, Microsecond };
enum class TSaneConstraint { None, Range, WordList, StringList };

// One option as the device describes it now, with its value (the first one for arrays).
struct TSaneOption {
    AnsiString Name;  // empty for groups
    AnsiString Title, Description;
    TSaneType Type = TSaneType::Int;
    TSaneUnit Unit = TSaneUnit::None;
    int Count = 1;  // values in the option: more than 1 for arrays
    bool Active = true, Settable = true, Advanced = false;
    TSaneConstraint Constraint = TSaneConstraint::None;
    double Min = 0, Max = 0, Quant = 0;   // Range
    std::vector<double> Words;            // WordList
    std::vector<AnsiString> Strings;      // StringList
    double Number = 0;                    // Bool, Int, Fixed
    AnsiString Text;                      // String
};

// The nearest value of the option's constraint to value (an unconstrained integer option
// rounds to a whole number).
double NearestAllowed(const TSaneOption& option, double value);

// An image as rows of red, green and blue bytes.
struct TSaneImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;  // Height rows of Width * 3 bytes
};

class TSaneDevice {
public:
    // The opened device, or null with the reason in error.
    static std::unique_ptr<TSaneDevice> Open(const AnsiString& name, AnsiString& error);
    ~TSaneDevice();
    TSaneDevice(const TSaneDevice&) = delete;
    TSaneDevice& operator=(const TSaneDevice&) = delete;

    const AnsiString& Name() const { return name_; }
    const AnsiString& LastError() const { return lastError_; }

    // All options in the device's order, groups included.
    std::vector<TSaneOption> Options();
    // The option by name; false when the device has none.
    bool FindOption(const AnsiString& name, TSaneOption& option);
    // Set the option's value (of every element of an array). A string must be one the
    // option's list offers. False when the device refused or has no such active option.
    bool SetNumber(const AnsiString& name, double value);
    bool SetText(const AnsiString& name, const AnsiString& value);

    // One scan: every frame (three for a three-pass scanner), rows until the end of the data
    // when the device does not know their number beforehand (a hand scanner). Grey 1-bit
    // samples are black for 1; 16-bit samples keep their high byte. cancel, when set (from
    // any thread), ends the scan with false. The device is idle again afterwards.
    bool Scan(TSaneImage& image, const std::atomic<bool>* cancel = nullptr);

private:
    TSaneDevice() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    AnsiString name_;
    AnsiString lastError_;
};

namespace sane_detail {
// True for an address inside libsane or one of its backends.
bool IsBackendCode(const void* address);
}  // namespace sane_detail

}  // namespace media
