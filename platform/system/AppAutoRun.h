#pragma once
// TacAppAutoRun: the program's start-at-login entry. On this desktop it is the XDG autostart
// entry $XDG_CONFIG_HOME/autostart/<Name>.desktop (~/.config when the variable is unset):
// AutoRun true writes it (Type=Application, Name=, Exec= the program's path quoted by the
// desktop-entry rules, then Parameters), false removes it. The entry is replaced whole (a
// temporary file renamed over it), so a failed write leaves the old one. A path that no
// entry can carry (a line break) writes nothing.

#include "platform/core/Component.h"

class TacAppAutoRun : public TComponent {
    PICTAVO_CLASS(TacAppAutoRun)
public:
    explicit TacAppAutoRun(TComponent* AOwner);

    // The entry's name ("Pictavo"): its file name and its Name= line.
    AnsiString EntryName() const { return entryName_; }
    void SetEntryName(const AnsiString& v) { entryName_ = v; }
    // The program started at login; the running executable unless set.
    AnsiString ApplicationPath() const;
    void SetApplicationPath(const AnsiString& v) { applicationPath_ = v; }
    // Arguments after the program's path, as they go into Exec= ("/autorun").
    AnsiString Parameters() const { return parameters_; }
    void SetParameters(const AnsiString& v) { parameters_ = v; }

    // Whether the entry is there.
    bool AutoRun() const;
    // Writes or removes the entry; false when that failed (the entry stays as it was).
    bool SetAutoRun(bool v);

    // The entry's file.
    AnsiString EntryPath() const;
    // The Exec= value for the program and its arguments (desktopexec::ExecLine,
    // platform/system/DesktopExec.h, which also reads such values).
    static AnsiString ExecLine(const AnsiString& program, const AnsiString& parameters);

private:
    AnsiString entryName_ = "Pictavo";
    AnsiString applicationPath_;
    AnsiString parameters_;
};
