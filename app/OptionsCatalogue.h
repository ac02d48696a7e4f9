#pragma once
// The options catalogue: the options dialog's controls are the program's settings, and this
// one table says what each is. The builder creates every row's control on its page of the
// dialog (a tab sheet of OptionTreePageControl) or in its container there, named, of its
// class, with its caption or label, hint, items, range and default, laid out in rows (and
// columns where a page runs out of height), and binds the dialog's typed member to it;
// nothing else creates an option control. The savers' entry lists follow the same rows, in
// table order.
//
// A row:
//   OPTION(page, parent, Name, Class, caption, hint, items, default, min, max, saver,
//          properties, protected)
//   page        the tab sheet's name (OptionPages below); "" for the form itself
//   parent      a container row's name on that page; "" for the page itself
//   Name        the control's name, and the TOptionsForm member it is bound to
//   Class       the control's class
//   caption     the control's Caption, or the text of a label put beside it when the class
//               has no caption; "" for none
//   hint        the hint shown over it
//   items       item texts, one per line ("\n" between them)
//   default     the first property's value as the settings file keeps it ("True"/"False",
//               numbers, colours as TColor numbers, texts; a string list's whole text with
//               CR LF after each line)
//   min, max    the range of a number or position; both 0: none
//   saver       Saver1 or Saver2 (rsPropSaver1, rsPropSaver2), or NoSaver: not persisted
//   properties  the persisted properties in entry order, "," between ("Text,Value"); for a
//               row without saver the property its default goes to
//   protected   the settings file keeps the value protected, never in plain text
// HIDDEN_OPTION is a row whose control the user never sees; CHECK a check box's row; BUTTON
// a button of a page (not persisted).
// A key without a control (kept only so that a save removes it) is a row of its own:
//   NO_CONTROL(Name, saver, properties)
// and so is a value the main form answers for the saver (a user entry):
//   USER_ENTRY(Name, saver)

#include "platform/core/TypInfo.h"

#include <cstdint>
#include <functional>
#include <span>

class TComponent;
class TOptionsForm;
class TStrings;

enum class TOptionSaver : uint8_t { NoSaver, Saver1, Saver2 };

struct TOptionPage {
    const char* Name;     // "TabSheetGeneral"
    const char* Caption;  // "Startup Options"; the tree node's text
    const char* Group;    // the tree's group node; "" for a page without node
};

struct TOptionRow {
    const char* Page;
    const char* Parent;
    const char* Name;
    const TClassInfo& (*Class)();             // null for a key without a control
    void (*Bind)(TOptionsForm*, TComponent*); // sets the dialog's member
    const char* Caption;
    const char* Hint;
    const char* Items;
    const char* Default;
    int Min;
    int Max;
    TOptionSaver Saver;
    const char* Properties;
    bool Protected;
    bool Hidden;  // made invisible: internal state kept on a page that shows
    bool User;    // a user entry of the saver, answered by the main form

    bool HasControl() const { return Class != nullptr; }
};

// The command-line mailer template that the e-mail command line is reset to once (the
// first item of ComboBoxCommandlineEmail).
inline constexpr const char* DefaultCommandlineEmail =
    "sendemail -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" -s %host%:%port% -a %files%";

// The pages in the order of the dialog's page control; the tree shows them by group.
std::span<const TOptionPage> OptionPages();
// The rows in page order.
std::span<const TOptionRow> OptionRows();

// The entry list of one of the dialog's savers: one entry per persisted property of each of
// its rows, in table order, with the row's default (and the encrypt letter when protected);
// a user entry names its key and the user letter.
void OptionSaverEntries(TOptionSaver saver, TStrings* entries);

// Creates the pages on the form's OptionTreePageControl, the tree's nodes, and every row's
// control on its page or in its container, and binds the form's members. Raises
// EComponentError for a row whose page or parent is not in the tables. Returns what places
// the rows (sizes and positions, wrapped captions): called once, before anything reads
// them, it lays them out as if called right away.
std::function<void()> BuildOptionsCatalogue(TOptionsForm* form);
