#pragma once
// The command map: every entry of the main window's command surfaces (the menu bar with its
// fourteen menus, the object and scanner toolbars, the tray menus and the context menus) as
// one table, and the registry that binds the entries' handler names to members of TMainForm.
// TMainForm::BuildCommandSurfaces creates the items from the table; nothing else creates a
// fixed entry of these surfaces.
//
// A row is one entry, in surface order: the surface it lies on, its nesting below the
// surface's own items (the menu bar's top menus are level 0, their entries level 1, ...),
// its kind, caption, component name ("" gets a generated one), shortcut as key text, the
// names of its click and opening handlers, the submenu whose items it shows instead of its
// own, its Tag and its flags.
//
// Handlers are registered by name, each folder registering the members its subsystem
// builds. An entry whose click handler is not registered is built disabled, so nothing
// half-works; an entry without a handler name stays as it is. A name registered twice, or
// one that neither a row, an opening handler nor a run-time section uses, is a fault:
// CommandRegistryProblems lists them and a debug build refuses to start with any.

#include "platform/core/Events.h"
#include "platform/core/Strings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

class TMainForm;
class TObject;

enum TCommandKind : uint8_t { ckItem, ckSubmenu, ckSeparator, ckSpinEdit };

enum TCommandFlag : uint8_t {
    cfHidden = 1,    // exists and stays bound, but is not shown
    cfCheck = 2,     // a click flips its check mark before the handler runs
    cfRadio = 4,     // one radio group per menu
    cfMarked = 8,    // checked at start
    cfDisabled = 16  // disabled at start
};

struct TCommandRow {
    const char* Surface;
    uint8_t Level;
    TCommandKind Kind;
    const char* Caption;
    const char* Name;
    const char* Keys;
    const char* OnClick;
    const char* OnPopup;
    const char* Link;
    int Tag;
    uint8_t Flags;
};

// The rows in surface order.
std::span<const TCommandRow> CommandRows();
// The surfaces in the table's order; the first is the menu bar, the next two are toolbars,
// the rest popup menus.
std::span<const char* const> CommandSurfaces();

// An opening handler bound to a surface or a submenu by name (not a row of its own).
struct TCommandOpening {
    const char* Target;
    const char* Handler;
};
std::span<const TCommandOpening> CommandOpenings();

// Click handlers that the run-time sections (tools, watermarks, object presets, GoTo, MoveTo,
// SendTo, preset sizes) give the entries they create.
std::span<const char* const> RunTimeSectionHandlers();

// What a built set of surfaces holds, counted the way the table's numbers are: the entries
// of the surfaces and of the menu bar's menus, not the top menus themselves.
struct TCommandCounts {
    int Rows = 0;
    int Separators = 0;
    int Entries = 0;
    int Bound = 0;      // entries with a click handler name
    int Handlers = 0;   // distinct click handler names
    int Hidden = 0;
    int ShortCuts = 0;
    friend bool operator==(const TCommandCounts&, const TCommandCounts&) = default;
};
// The numbers the table must give.
TCommandCounts ExpectedCommandCounts();

// Handlers receive the clicked item as Sender; popup handlers also learn whether the
// submenu was reached through a linked one.
using TCommandHandler = std::function<void(TMainForm* form, TObject* Sender)>;
using TCommandPopupHandler = std::function<void(TMainForm* form, TObject* Sender, bool FromLink)>;

class TCommandRegistry {
public:
    void Add(const char* name, void (TMainForm::*handler)(TObject* Sender));
    void Add(const char* name, TCommandHandler handler);
    void AddPopup(const char* name, void (TMainForm::*handler)(TObject* Sender, bool FromLink));
    void AddPopup(const char* name, TCommandPopupHandler handler);
    // Null when the name is not registered.
    const TCommandHandler* FindClick(const std::string& name) const;
    const TCommandPopupHandler* FindPopup(const std::string& name) const;
    // Names registered twice and names nothing uses, one message each.
    std::vector<std::string> Problems() const;

private:
    std::map<std::string, TCommandHandler> clicks_;
    std::map<std::string, TCommandPopupHandler> popups_;
    std::vector<std::string> twice_;
};

// Each folder's registration of the handlers its subsystem builds.
void RegisterAppCommands(TCommandRegistry& registry);
void RegisterCaptureCommands(TCommandRegistry& registry);  // capturectl/CaptureCommands.cpp
void RegisterEditorCommands(TCommandRegistry& registry);   // editor/EditorCommands.cpp
void RegisterFilesCommands(TCommandRegistry& registry);    // files/FilesCommands.cpp
void RegisterOutputCommands(TCommandRegistry& registry);   // output/OutputCommands.cpp

// The registry of every folder, made once (or the one a test put in its place).
const TCommandRegistry& CommandRegistry();

// Puts another registry in the place of the program's while it lives (tests).
class TScopedCommandRegistry {
public:
    explicit TScopedCommandRegistry(const TCommandRegistry& registry);
    ~TScopedCommandRegistry();
    TScopedCommandRegistry(const TScopedCommandRegistry&) = delete;
    TScopedCommandRegistry& operator=(const TScopedCommandRegistry&) = delete;

private:
    const TCommandRegistry* previous_;
};

// The registered click handler of that name bound to the form; unassigned when the name is
// not registered. Run-time sections give their entries handlers this way.
TClosure<void(TObject*)> CommandClickHandler(TMainForm* form, const char* name);
