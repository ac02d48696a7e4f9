// Every libsane call of the process. One lock serialises them: backends need not be
// thread-safe, and the device list may be fetched on one thread while another reads a scan.
#include "platform/media/Sane.h"

#include "platform/core/LazyLibrary.h"

#include <sane/sane.h>

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace media::sane_detail {

namespace {
bool IsSaneFile(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return std::strncmp(slash ? slash + 1 : path, "libsane", 7) == 0;
}
}  // namespace

bool IsBackendCode(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return false;
    return IsSaneFile(info.dli_fname);
}

}  // namespace media::sane_detail

// The reader threads of SANE's backends (sanei_thread) ask for asynchronous cancellation,
// and the backends cancel them at the end of every pass and on sane_cancel. A thread
// cancelled inside malloc or free dies holding its arena's lock, and every thread that later
// takes that arena hangs. Asked for by a backend, cancellation stays deferred: the reader
// stops at its next write to the pipe or sleep, which it reaches soon. The program's own
// definition is the one the backends, loaded later, bind to.
extern "C" int pthread_setcanceltype(int type, int* oldtype) {
    using Function = int (*)(int, int*);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    if (type == PTHREAD_CANCEL_ASYNCHRONOUS && media::sane_detail::IsBackendCode(__builtin_return_address(0)))
        type = PTHREAD_CANCEL_DEFERRED;
    return next(type, oldtype);
}

namespace media {

namespace {

struct Library {
    std::mutex lock;
    bool started = false;
};

// SANE and its backends, loaded when a scanner is first looked for, not at start-up.
struct SaneApi {
    TLazyLibrary lib{"SANE", {"libsane.so.1"}};
    PICTAVO_LAZY_FUNCTION(lib, cancel, sane_cancel);
    PICTAVO_LAZY_FUNCTION(lib, close, sane_close);
    PICTAVO_LAZY_FUNCTION(lib, control_option, sane_control_option);
    PICTAVO_LAZY_FUNCTION(lib, get_devices, sane_get_devices);
    PICTAVO_LAZY_FUNCTION(lib, get_option_descriptor, sane_get_option_descriptor);
    PICTAVO_LAZY_FUNCTION(lib, get_parameters, sane_get_parameters);
    PICTAVO_LAZY_FUNCTION(lib, init, sane_init);
    PICTAVO_LAZY_FUNCTION(lib, open, sane_open);
    PICTAVO_LAZY_FUNCTION(lib, read, sane_read);
    PICTAVO_LAZY_FUNCTION(lib, start, sane_start);
    PICTAVO_LAZY_FUNCTION(lib, strstatus, sane_strstatus);
};

// Valid once StartSane succeeded, which loads the library.
const SaneApi& Api() { return LazyTable<SaneApi>(); }

// Never destroyed: a device freed late still finds it.
Library& Lib() {
    static Library* library = new Library;
    return *library;
}

AnsiString StatusText(SANE_Status status) { return AnsiString(Api().strstatus(status)); }

// With the lock held.
bool StartSane(AnsiString& error) {
    Library& lib = Lib();
    if (lib.started) return true;
    try {
        Api();
    } catch (const ELibraryMissing& e) {
        error = e.Message;
        return false;
    }
    SANE_Int version = 0;
    const SANE_Status status = Api().init(&version, nullptr);
    if (status != SANE_STATUS_GOOD) {
        error = StatusText(status);
        return false;
    }
    lib.started = true;
    return true;
}

TSaneType TypeOf(SANE_Value_Type type) {
    switch (type) {
    case SANE_TYPE_BOOL: return TSaneType::Bool;
    case SANE_TYPE_INT: return TSaneType::Int;
    case SANE_TYPE_FIXED: return TSaneType::Fixed;
    case SANE_TYPE_STRING: return TSaneType::String;
    case SANE_TYPE_BUTTON: return TSaneType::Button;
    default: return TSaneType::Group;
    }
}

TSaneUnit UnitOf(SANE_Unit unit) {
    switch (unit) {
    case SANE_UNIT_PIXEL: return TSaneUnit::Pixel;
    case SANE_UNIT_BIT: return TSaneUnit::Bit;
    case SANE_UNIT_MM: return TSaneUnit::Mm;
    case SANE_UNIT_DPI: return TSaneUnit::Dpi;
    case SANE_UNIT_PERCENT: return TSaneUnit::Percent;
    case SANE_UNIT_MICROSECOND: return TSaneUnit::Microsecond;
    default: return TSaneUnit::None;
    }
}

double WordToNumber(SANE_Value_Type type, SANE_Word w) { return type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w); }

SANE_Word NumberToWord(SANE_Value_Type type, double v) {
    if (type == SANE_TYPE_FIXED) return SANE_FIX(v);
    if (type == SANE_TYPE_BOOL) return v != 0 ? SANE_TRUE : SANE_FALSE;
    return SANE_Word(std::lround(v));
}

bool IsNumeric(SANE_Value_Type type) {
    return type == SANE_TYPE_BOOL || type == SANE_TYPE_INT || type == SANE_TYPE_FIXED;
}

}  // namespace

bool ListSaneDevices(std::vector<TSaneDeviceInfo>& devices, AnsiString& error) {
    devices.clear();
    std::lock_guard guard(Lib().lock);
    if (!StartSane(error)) return false;
    const SANE_Device** list = nullptr;
    const SANE_Status status = Api().get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        error = StatusText(status);
        return false;
    }
    for (; list && *list; ++list) {
        const SANE_Device* d = *list;
        const auto text = [](const char* s) { return AnsiString(s ? s : ""); };
        devices.push_back({text(d->name), text(d->vendor), text(d->model), text(d->type)});
    }
    return true;
}

double NearestAllowed(const TSaneOption& option, double value) {
    double v = value;
    switch (option.Constraint) {
    case TSaneConstraint::Range:
        v = std::clamp(v, option.Min, option.Max);
        if (option.Quant > 0) {
            v = option.Min + std::round((v - option.Min) / option.Quant) * option.Quant;
            if (v > option.Max) v -= option.Quant;
        }
        break;
    case TSaneConstraint::WordList:
        for (size_t i = 0; i < option.Words.size(); ++i)
            if (i == 0 || std::abs(option.Words[i] - value) < std::abs(v - value)) v = option.Words[i];
        break;
    default: break;
    }
    if (option.Type == TSaneType::Int) v = std::round(v);
    if (option.Type == TSaneType::Bool) v = v != 0 ? 1 : 0;
    return v;
}

// ---- the device ---------------------------------------------------------------------------

struct TSaneDevice::Impl {
    SANE_Handle handle = nullptr;
    // The descriptors as the device gave them last; valid until it asks for a reload.
    std::vector<const SANE_Option_Descriptor*> descriptors;

    // With the lock held.
    void Reload() {
        descriptors.clear();
        SANE_Int count = 0;
        if (Api().control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
        for (SANE_Int i = 0; i < count; ++i) descriptors.push_back(Api().get_option_descriptor(handle, i));
    }

    int IndexOf(const AnsiString& name) const {
        for (size_t i = 1; i < descriptors.size(); ++i)
            if (descriptors[i] && descriptors[i]->name && name == descriptors[i]->name) return int(i);
        return -1;
    }

    TSaneOption Describe(int index) {
        const SANE_Option_Descriptor* d = descriptors[index];
        TSaneOption o;
        o.Name = d->name ? d->name : "";
        o.Title = d->title ? d->title : "";
        o.Description = d->desc ? d->desc : "";
        o.Type = TypeOf(d->type);
        o.Unit = UnitOf(d->unit);
        o.Active = SANE_OPTION_IS_ACTIVE(d->cap);
        o.Settable = SANE_OPTION_IS_SETTABLE(d->cap);
        o.Advanced = d->cap & SANE_CAP_ADVANCED;
        if (IsNumeric(d->type)) o.Count = std::max<int>(1, d->size / int(sizeof(SANE_Word)));
        switch (d->constraint_type) {
        case SANE_CONSTRAINT_RANGE:
            o.Constraint = TSaneConstraint::Range;
            o.Min = WordToNumber(d->type, d->constraint.range->min);
            o.Max = WordToNumber(d->type, d->constraint.range->max);
            o.Quant = WordToNumber(d->type, d->constraint.range->quant);
            break;
        case SANE_CONSTRAINT_WORD_LIST:
            o.Constraint = TSaneConstraint::WordList;
            for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                o.Words.push_back(WordToNumber(d->type, d->constraint.word_list[i]));
            break;
        case SANE_CONSTRAINT_STRING_LIST:
            o.Constraint = TSaneConstraint::StringList;
            for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s) o.Strings.push_back(*s);
            break;
        default: break;
        }
        if (!o.Active || !(d->cap & SANE_CAP_SOFT_DETECT) || d->size <= 0) return o;
        std::vector<SANE_Word> value(size_t(d->size) / sizeof(SANE_Word) + 1, 0);
        if (Api().control_option(handle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return o;
        if (IsNumeric(d->type)) o.Number = WordToNumber(d->type, value[0]);
        else if (d->type == SANE_TYPE_STRING) o.Text = AnsiString(reinterpret_cast<const char*>(value.data()));
        return o;
    }

    // With the lock held. value is the option's whole value buffer.
    SANE_Status Control(int index, SANE_Action action, void* value) {
        SANE_Int info = 0;
        const SANE_Status status = Api().control_option(handle, index, action, value, &info);
        if (status == SANE_STATUS_GOOD && (info & SANE_INFO_RELOAD_OPTIONS)) Reload();
        return status;
    }
};

std::unique_ptr<TSaneDevice> TSaneDevice::Open(const AnsiString& name, AnsiString& error) {
    std::lock_guard guard(Lib().lock);
    if (!StartSane(error)) return nullptr;
    SANE_Handle handle = nullptr;
    const SANE_Status status = Api().open(name.c_str(), &handle);
    if (status != SANE_STATUS_GOOD) {
        error = StatusText(status);
        return nullptr;
    }
    std::unique_ptr<TSaneDevice> device(new TSaneDevice);
    device->name_ = name;
    device->impl_ = std::make_unique<Impl>();
    device->impl_->handle = handle;
    device->impl_->Reload();
    return device;
}

TSaneDevice::~TSaneDevice() {
    if (!impl_ || !impl_->handle) return;
    std::lock_guard guard(Lib().lock);
    Api().close(impl_->handle);
}

std::vector<TSaneOption> TSaneDevice::Options() {
    std::lock_guard guard(Lib().lock);
    std::vector<TSaneOption> options;
    for (size_t i = 1; i < impl_->descriptors.size(); ++i)
        if (impl_->descriptors[i]) options.push_back(impl_->Describe(int(i)));
    return options;
}

bool TSaneDevice::FindOption(const AnsiString& name, TSaneOption& option) {
    std::lock_guard guard(Lib().lock);
    const int index = impl_->IndexOf(name);
    if (index < 0) return false;
    option = impl_->Describe(index);
    return true;
}

bool TSaneDevice::SetNumber(const AnsiString& name, double value) {
    std::lock_guard guard(Lib().lock);
    const int index = impl_->IndexOf(name);
    const SANE_Option_Descriptor* d = index < 0 ? nullptr : impl_->descriptors[index];
    if (!d || !IsNumeric(d->type) || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        lastError_ = "The device has no option \"" + name + "\" to set.";
        return false;
    }
    const double allowed = NearestAllowed(impl_->Describe(index), value);
    std::vector<SANE_Word> words(std::max<size_t>(1, size_t(d->size) / sizeof(SANE_Word)),
                                 NumberToWord(d->type, allowed));
    const SANE_Status status = impl_->Control(index, SANE_ACTION_SET_VALUE, words.data());
    if (status != SANE_STATUS_GOOD) lastError_ = StatusText(status);
    return status == SANE_STATUS_GOOD;
}

bool TSaneDevice::SetText(const AnsiString& name, const AnsiString& value) {
    std::lock_guard guard(Lib().lock);
    const int index = impl_->IndexOf(name);
    const SANE_Option_Descriptor* d = index < 0 ? nullptr : impl_->descriptors[index];
    if (!d || d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        lastError_ = "The device has no option \"" + name + "\" to set.";
        return false;
    }
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        bool offered = false;
        for (const SANE_String_Const* s = d->constraint.string_list; s && *s && !offered; ++s) offered = value == *s;
        if (!offered) {
            lastError_ = "The device does not offer \"" + value + "\" for \"" + name + "\".";
            return false;
        }
    }
    std::vector<char> text(size_t(std::max<SANE_Int>(d->size, 1)), '\0');
    std::memcpy(text.data(), value.c_str(), std::min(text.size() - 1, size_t(value.Length())));
    const SANE_Status status = impl_->Control(index, SANE_ACTION_SET_VALUE, text.data());
    if (status != SANE_STATUS_GOOD) lastError_ = StatusText(status);
    return status == SANE_STATUS_GOOD;
}

// ---- scanning -----------------------------------------------------------------------------

namespace {

// One frame's rows into the picture.
struct FrameRows {
    SANE_Parameters p{};
    int channels = 1;  // samples a pixel of this frame has
    int target = -1;   // the colour this frame fills (0 red, 1 green, 2 blue), -1 all

    int Sample(const uint8_t* row, int x, int c) const {
        const int i = x * channels + c;
        if (p.depth == 16) {
            uint16_t s;
            std::memcpy(&s, row + 2 * i, 2);
            return s >> 8;
        }
        if (p.depth == 8) return row[i];
        const bool bit = row[i / 8] & (0x80 >> (i % 8));
        return (bit != (p.format == SANE_FRAME_GRAY)) ? 255 : 0;  // a set grey bit is black
    }

    void Put(const uint8_t* row, int y, TSaneImage& image) const {
        const size_t rowBytes = size_t(image.Width) * 3;
        if (image.Rgb.size() < (size_t(y) + 1) * rowBytes) image.Rgb.resize((size_t(y) + 1) * rowBytes, 0);
        uint8_t* out = image.Rgb.data() + size_t(y) * rowBytes;
        for (int x = 0; x < image.Width; ++x, out += 3) {
            if (target >= 0) out[target] = uint8_t(Sample(row, x, 0));
            else if (channels == 1) out[0] = out[1] = out[2] = uint8_t(Sample(row, x, 0));
            else
                for (int c = 0; c < 3; ++c) out[c] = uint8_t(Sample(row, x, c));
        }
    }
};

}  // namespace

bool TSaneDevice::Scan(TSaneImage& image, const std::atomic<bool>* cancel) {
    image = TSaneImage{};
    Library& lib = Lib();
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    const auto fail = [&](const AnsiString& why) {
        {
            std::lock_guard guard(lib.lock);
            Api().cancel(impl_->handle);
        }
        lastError_ = why;
        image = TSaneImage{};
        return false;
    };
    std::vector<uint8_t> buffer(64 * 1024);
    int height = 0;
    for (bool first = true;; first = false) {
        if (cancelled()) return fail(StatusText(SANE_STATUS_CANCELLED));
        FrameRows frame;
        SANE_Status status;
        {
            std::lock_guard guard(lib.lock);
            status = Api().start(impl_->handle);
            if (status == SANE_STATUS_GOOD) status = Api().get_parameters(impl_->handle, &frame.p);
        }
        if (status != SANE_STATUS_GOOD) return fail(StatusText(status));
        const SANE_Parameters& p = frame.p;
        switch (p.format) {
        case SANE_FRAME_GRAY: break;
        case SANE_FRAME_RGB: frame.channels = 3; break;
        case SANE_FRAME_RED: frame.target = 0; break;
        case SANE_FRAME_GREEN: frame.target = 1; break;
        case SANE_FRAME_BLUE: frame.target = 2; break;
        default: return fail("The device sends a frame format this program cannot read.");
        }
        if (p.depth != 1 && p.depth != 8 && p.depth != 16) return fail("The device sends samples of an unsupported depth.");
        const long needed = (long(p.pixels_per_line) * frame.channels * p.depth + 7) / 8;
        if (p.pixels_per_line <= 0 || p.bytes_per_line < needed) return fail("The device sends malformed rows.");
        if (first) image.Width = p.pixels_per_line;
        else if (image.Width != p.pixels_per_line) return fail("The device's frames differ in width.");

        std::vector<uint8_t> row(size_t(p.bytes_per_line));
        size_t filled = 0;
        int y = 0;
        for (;;) {
            if (cancelled()) return fail(StatusText(SANE_STATUS_CANCELLED));
            SANE_Int length = 0;
            {
                std::lock_guard guard(lib.lock);
                status = Api().read(impl_->handle, buffer.data(), SANE_Int(buffer.size()), &length);
            }
            if (status == SANE_STATUS_EOF) break;
            if (status != SANE_STATUS_GOOD) return fail(StatusText(status));
            for (SANE_Int i = 0; i < length;) {
                const size_t n = std::min(row.size() - filled, size_t(length - i));
                std::memcpy(row.data() + filled, buffer.data() + i, n);
                filled += n;
                i += SANE_Int(n);
                if (filled < row.size()) continue;
                if (p.lines < 0 || y < p.lines) frame.Put(row.data(), y++, image);
                filled = 0;
            }
        }
        height = std::max(height, y);
        if (p.last_frame) break;
    }
    {
        std::lock_guard guard(lib.lock);
        Api().cancel(impl_->handle);
    }
    image.Height = height;
    image.Rgb.resize(size_t(image.Width) * 3 * size_t(height), 0);
    if (height == 0) return fail("The device sent no image.");
    return true;
}

}  // namespace media
